#include "GitState.h"

#include "util/FileIO.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>

#include <git2.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The file's own folder, its links resolved (as a repository's working folder is).
QString realFolderOf(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absolutePath() : folder;
}

QString realPathOf(const QString &path)
{
    return realFolderOf(path) + u'/' + QFileInfo(path).fileName();
}

// The nearest folder at or above the path that exists (a process needs one to start in).
QString existingFolderOf(QString folder)
{
    while (!QFileInfo(folder).isDir() && folder != u"/"_s && !folder.isEmpty())
        folder = QFileInfo(folder).absolutePath();
    return folder;
}

// A path as a .gitignore pattern that matches only that file, relative to the .gitignore's folder.
QByteArray anchoredPattern(const QByteArray &relative)
{
    QByteArray pattern = "/";
    for (const char c : relative) {
        if (c == '*' || c == '?' || c == '[' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    // Trailing blanks are dropped by git unless escaped.
    qsizetype end = pattern.size();
    while (end > 0 && pattern[end - 1] == ' ')
        --end;
    QByteArray escaped = pattern.left(end);
    for (qsizetype i = end; i < pattern.size(); ++i)
        escaped += "\\ ";
    return escaped;
}

QByteArrayList linesOf(const QByteArray &text)
{
    QByteArrayList lines = text.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// Appends the lines missing from the ignore file in one write, so that a program appending at
// the same time loses nothing, and keeps its line endings. A link is refused: git does not read
// a .gitignore that is one, and writing through it would change a file elsewhere.
Result<void, QString> appendToIgnoreFile(const QString &path, const QByteArrayList &wanted)
{
    const QByteArray encoded = Paths::encode(path);
    const int fd = ::open(encoded.constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ELOOP)
            return QCoreApplication::translate("GitState",
                                               "%1 is a symbolic link, which git does not read; replace it with a file of its own")
                    .arg(path);
        return QCoreApplication::translate("GitState", "cannot open %1: %2").arg(path, qt_error_string(errno));
    }
    const auto closeLater = qScopeGuard([fd] { ::close(fd); });
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return QCoreApplication::translate("GitState", "%1 is not a regular file").arg(path);
    const Result<QByteArray> read = FileIO::readAllFrom(fd);
    if (!read)
        return read.error().description;
    const QByteArray &text = read.value();
    const QByteArrayList present = linesOf(text);
    QByteArrayList missing;
    for (const QByteArray &line : wanted) {
        if (!present.contains(line) && !missing.contains(line))
            missing.append(line);
    }
    if (missing.isEmpty())
        return {};
    const QByteArray ending = text.count("\r\n") * 2 > text.count('\n') ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray chunk;
    if (!text.isEmpty() && !text.endsWith('\n'))
        chunk += ending;
    for (const QByteArray &line : missing)
        chunk += line + ending;
    // O_APPEND: the write lands after whatever another program appended since the read.
    const ssize_t written = ::write(fd, chunk.constData(), size_t(chunk.size()));
    if (written != chunk.size() || ::fsync(fd) != 0)
        return QCoreApplication::translate("GitState", "cannot write %1: %2").arg(path, qt_error_string(written < 0 ? errno : ENOSPC));
    return {};
}

// ---------------------------------------------------------------------------------------------
// The installed git program

// Variables that point git at another repository, index or configuration: a hook inherits some
// of them, and they must not bend the questions asked about other repositories.
const QStringList localVariables = {
        u"GIT_ALTERNATE_OBJECT_DIRECTORIES"_s,
        u"GIT_CONFIG"_s,
        u"GIT_CONFIG_PARAMETERS"_s,
        u"GIT_CONFIG_COUNT"_s,
        u"GIT_OBJECT_DIRECTORY"_s,
        u"GIT_DIR"_s,
        u"GIT_WORK_TREE"_s,
        u"GIT_IMPLICIT_WORK_TREE"_s,
        u"GIT_GRAFT_FILE"_s,
        u"GIT_INDEX_FILE"_s,
        u"GIT_NO_REPLACE_OBJECTS"_s,
        u"GIT_REPLACE_REF_BASE"_s,
        u"GIT_PREFIX"_s,
        u"GIT_INTERNAL_SUPER_PREFIX"_s,
        u"GIT_SHALLOW_FILE"_s,
        u"GIT_COMMON_DIR"_s,
        u"GIT_CEILING_DIRECTORIES"_s,
        u"GIT_DISCOVERY_ACROSS_FILESYSTEM"_s,
};

struct GitRun {
    bool ran = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool ok() const { return ran && exitCode == 0; }
    QString problem() const;
};

// What git said went wrong, in its own words.
QString GitRun::problem() const
{
    QString text = QString::fromUtf8(err).trimmed();
    if (text.startsWith(u"fatal: "_s))
        text = text.sliced(7);
    if (text.isEmpty()) {
        text = ran ? QCoreApplication::translate("GitState", "git failed (exit status %1)").arg(exitCode)
                   : QCoreApplication::translate("GitState", "git could not be run");
    }
    return text;
}

// A repository as git reports it.
struct Repository {
    QString top;    // its working folder, real path, no final "/"
    QString gitDir; // absolute
    bool outside = false;
    QString error; // git cannot read it: its own words

    std::optional<QByteArray> relative(const QString &path) const
    {
        const QString real = realPathOf(path);
        if (!real.startsWith(top + u'/'))
            return std::nullopt;
        return Paths::encode(real.sliced(top.size() + 1));
    }
};

class Git
{
public:
    Git() : m_program(QStandardPaths::findExecutable(u"git"_s))
    {
        if (m_program.isEmpty())
            return;
        m_clean = QProcessEnvironment::systemEnvironment();
        for (const QString &name : localVariables)
            m_clean.remove(name);
        m_clean.insert(u"LC_ALL"_s, u"C"_s);
        m_clean.remove(u"LANGUAGE"_s);
        m_clean.insert(u"GIT_TERMINAL_PROMPT"_s, u"0"_s);
        m_clean.insert(u"GIT_OPTIONAL_LOCKS"_s, u"0"_s);
        m_clean.insert(u"GIT_LITERAL_PATHSPECS"_s, u"0"_s);
        // In a hook, git hands over the index the commit will be made from; it is the one that
        // counts for the hook's own repository.
        const QString index = qEnvironmentVariable("GIT_INDEX_FILE");
        if (!index.isEmpty()) {
            QProcessEnvironment inherited = QProcessEnvironment::systemEnvironment();
            inherited.insert(u"LC_ALL"_s, u"C"_s);
            const GitRun own = run(QDir::currentPath(), {u"rev-parse"_s, u"--absolute-git-dir"_s}, inherited);
            if (own.ok()) {
                m_hookGitDir = QString::fromUtf8(own.out).trimmed();
                m_hookIndex = QDir::current().absoluteFilePath(index);
            }
        }
    }

    bool installed() const { return !m_program.isEmpty(); }

    // The environment for questions about the repository whose data lives in gitDir.
    QProcessEnvironment environmentFor(const QString &gitDir, bool literalPaths = false) const
    {
        QProcessEnvironment env = m_clean;
        if (!m_hookIndex.isEmpty() && gitDir == m_hookGitDir)
            env.insert(u"GIT_INDEX_FILE"_s, m_hookIndex);
        env.insert(u"GIT_LITERAL_PATHSPECS"_s, literalPaths ? u"1"_s : u"0"_s);
        return env;
    }

    GitRun run(const QString &folder, const QStringList &arguments, const QProcessEnvironment &env, const QByteArray &input = {}) const
    {
        GitRun result;
        QProcess process;
        process.setProgram(m_program);
        // No program a repository's configuration names is run: the file system monitor is the one
        // the commands asked here would start; hooks are never run by them.
        process.setArguments(QStringList{u"--no-pager"_s, u"-c"_s, u"core.fsmonitor=false"_s, u"-c"_s,
                                         u"core.hooksPath=/dev/null"_s}
                             + arguments);
        process.setWorkingDirectory(folder);
        process.setProcessEnvironment(env);
        process.start();
        if (!process.waitForStarted(30000))
            return result;
        if (!input.isEmpty())
            process.write(input);
        process.closeWriteChannel();
        // QProcess drains both pipes while it waits, so a long answer never blocks the child.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished(5000);
            result.err = "git took too long";
            return result;
        }
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        result.ran = process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
        return result;
    }

private:
    QString m_program;
    QProcessEnvironment m_clean;
    QString m_hookGitDir;
    QString m_hookIndex;

public:
    // The repositories asked about during one question, by where libgit2 finds their data.
    mutable QHash<QString, Repository> known;
};

void ensureLibrary();


Repository repositoryOf(const Git &git, const QString &folder)
{
    Repository repository;
    const QString start = existingFolderOf(folder);
    // Finding a repository's data is a cheap walk up the folders: folders that lead to the same
    // data share git's answer, so git is asked once per repository and not once per folder. Where
    // no repository's data is found above the folder, git finds none either.
    ensureLibrary();
    git_buf buffer = GIT_BUF_INIT;
    const bool discovered = git_repository_discover(&buffer, Paths::encode(start).constData(), 0, nullptr) == 0;
    const QString data = discovered ? Paths::decode(QByteArray(buffer.ptr, qsizetype(buffer.size))) : QString();
    git_buf_dispose(&buffer);
    if (!discovered) {
        repository.outside = true;
        return repository;
    }
    if (const auto found = git.known.constFind(data); found != git.known.cend())
        return *found;
    const GitRun found = git.run(start, {u"rev-parse"_s, u"--show-toplevel"_s, u"--absolute-git-dir"_s}, git.environmentFor({}));
    if (!found.ok()) {
        const QString problem = found.problem();
        // Not in a repository, or in one without a working folder (bare, or inside .git).
        if (found.ran && (problem.startsWith(u"not a git repository"_s) || problem.contains(u"must be run in a work tree"_s)))
            repository.outside = true;
        else
            repository.error = problem;
        git.known.insert(data, repository);
        return repository;
    }
    const QList<QByteArray> lines = found.out.split('\n');
    const QString top = Paths::decode(lines.value(0));
    const QString canonical = QFileInfo(top).canonicalFilePath();
    repository.top = canonical.isEmpty() ? top : canonical;
    repository.gitDir = Paths::decode(lines.value(1));
    if (repository.top.isEmpty())
        repository.outside = true;
    git.known.insert(data, repository);
    return repository;
}

QByteArray joinedWithNul(const QByteArrayList &items)
{
    QByteArray joined;
    for (const QByteArray &item : items)
        joined += item + '\0';
    return joined;
}

QByteArrayList splitNul(const QByteArray &text)
{
    QByteArrayList items = text.split('\0');
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

// The paths of these that are in the index (relative to the top), or the error.
Result<QSet<QByteArray>, QString> inIndex(const Git &git, const Repository &repository, const QByteArrayList &relatives)
{
    QSet<QByteArray> found;
    // The arguments stay far below the system's limit however many files a project has.
    for (qsizetype start = 0; start < relatives.size(); start += 256) {
        QStringList arguments{u"ls-files"_s, u"-z"_s, u"--cached"_s, u"--"_s};
        for (const QByteArray &relative : relatives.mid(start, 256))
            arguments << Paths::decode(relative);
        const GitRun listed = git.run(repository.top, arguments, git.environmentFor(repository.gitDir, true));
        if (!listed.ok())
            return repository.error.isEmpty() ? listed.problem() : repository.error;
        for (const QByteArray &path : splitNul(listed.out))
            found.insert(path);
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// libgit2, where no git is installed

void ensureLibrary()
{
    // Once per process, never shut down: other threads may still ask.
    static const int initialized = git_libgit2_init();
    Q_UNUSED(initialized);
}

QString lastLibraryError()
{
    const git_error *error = git_error_last();
    return error && error->message ? QString::fromUtf8(error->message).trimmed() : QCoreApplication::translate("GitState", "git failed");
}

struct RepositoryFree {
    void operator()(git_repository *repo) const { git_repository_free(repo); }
};
struct IndexFree {
    void operator()(git_index *index) const { git_index_free(index); }
};
struct TreeFree {
    void operator()(git_tree *tree) const { git_tree_free(tree); }
};

struct LibraryRepository {
    std::unique_ptr<git_repository, RepositoryFree> repo;
    QString top;
    std::unique_ptr<git_index, IndexFree> index;
    std::unique_ptr<git_tree, TreeFree> head; // null before the first commit
    bool outside = false;
    QString error;

    std::optional<QByteArray> relative(const QString &path) const
    {
        const QString real = realPathOf(path);
        if (!real.startsWith(top + u'/'))
            return std::nullopt;
        return Paths::encode(real.sliced(top.size() + 1));
    }
};

std::shared_ptr<LibraryRepository> openLibraryRepository(const QString &folder)
{
    ensureLibrary();
    auto repository = std::make_shared<LibraryRepository>();
    git_repository *raw = nullptr;
    if (git_repository_open_ext(&raw, Paths::encode(existingFolderOf(folder)).constData(), 0, nullptr) != 0) {
        repository->outside = true;
        return repository;
    }
    repository->repo.reset(raw);
    const char *workdir = git_repository_workdir(raw);
    if (!workdir) {
        repository->outside = true;
        return repository;
    }
    QString top = Paths::decode(workdir);
    if (top.endsWith(u'/'))
        top.chop(1);
    const QString canonical = QFileInfo(top).canonicalFilePath();
    repository->top = canonical.isEmpty() ? top : canonical;
    git_index *index = nullptr;
    if (git_repository_index(&index, raw) != 0 || git_index_read(index, false) != 0) {
        repository->error = lastLibraryError();
        if (index)
            git_index_free(index);
        return repository;
    }
    repository->index.reset(index);
    git_object *tree = nullptr;
    if (git_revparse_single(&tree, raw, "HEAD^{tree}") == 0)
        repository->head.reset(reinterpret_cast<git_tree *>(tree));
    return repository;
}

bool libraryIgnores(const LibraryRepository &repository, const QByteArray &relative)
{
    int ignored = 0;
    return git_ignore_path_is_ignored(&ignored, repository.repo.get(), relative.constData()) == 0 && ignored;
}

// ---------------------------------------------------------------------------------------------
// One way to answer, whichever asks

// What each answer needs of a repository, from git or libgit2.
struct Asked {
    QString top;
    bool outside = false;
    QString error;
    std::optional<QByteArray> relative;
};

// The repository holding the file at `path`, or the folder at `path` when `isFolder`.
Asked askRepository(const Git &git, const QString &path, Repository *byGit, std::shared_ptr<LibraryRepository> *byLibrary,
                    bool isFolder = false)
{
    Asked asked;
    const QString folder = isFolder ? path : realFolderOf(path);
    if (git.installed()) {
        *byGit = repositoryOf(git, folder);
        asked.top = byGit->top;
        asked.outside = byGit->outside;
        asked.error = byGit->error;
        if (!asked.outside && asked.error.isEmpty())
            asked.relative = byGit->relative(path);
    } else {
        *byLibrary = openLibraryRepository(folder);
        asked.top = (*byLibrary)->top;
        asked.outside = (*byLibrary)->outside;
        asked.error = (*byLibrary)->error;
        if (!asked.outside && asked.error.isEmpty())
            asked.relative = (*byLibrary)->relative(path);
    }
    if (isFolder)
        return asked;
    if (!asked.outside && asked.error.isEmpty() && !asked.relative)
        asked.error = QCoreApplication::translate("GitState", "%1 is not inside its repository's working folder").arg(path);
    return asked;
}

// Whether git ignores the file (tracked or not: the rules alone), or the error.
Result<bool, QString> ignoredByRules(const Git &git, const Repository &byGit, const LibraryRepository *byLibrary,
                                     const QByteArray &relative)
{
    if (!git.installed()) {
        // Read again: the rules just changed.
        const std::shared_ptr<LibraryRepository> fresh = openLibraryRepository(byLibrary->top);
        return fresh->repo && libraryIgnores(*fresh, relative);
    }
    const GitRun checked = git.run(byGit.top, {u"check-ignore"_s, u"-q"_s, u"--no-index"_s, u"--stdin"_s, u"-z"_s},
                                   git.environmentFor(byGit.gitDir), relative + '\0');
    if (checked.ran && (checked.exitCode == 0 || checked.exitCode == 1))
        return checked.exitCode == 0;
    return checked.problem();
}

} // namespace

QString GitState::name(State state)
{
    switch (state) {
    case State::outside:
        return u"outside"_s;
    case State::tracked:
        return u"tracked"_s;
    case State::untracked:
        return u"untracked"_s;
    case State::ignored:
        return u"ignored"_s;
    case State::unknown:
        return u"unknown"_s;
    }
    return {};
}

QByteArray GitState::temporaryCopiesRule()
{
    return "*" + QByteArray(FileIO::temporaryNameInfix.data(), FileIO::temporaryNameInfix.size()) + "*.tmp";
}

QHash<QString, GitState::State> GitState::statesOf(const QStringList &paths)
{
    QHash<QString, State> states;
    const Git git;
    if (!git.installed()) {
        QHash<QString, std::shared_ptr<LibraryRepository>> byFolder;
        for (const QString &path : paths) {
            const QString folder = realFolderOf(path);
            auto found = byFolder.constFind(folder);
            if (found == byFolder.cend())
                found = byFolder.insert(folder, openLibraryRepository(folder));
            const LibraryRepository &repository = **found;
            if (repository.outside) {
                states.insert(path, State::outside);
                continue;
            }
            const std::optional<QByteArray> relative = repository.error.isEmpty() ? repository.relative(path) : std::nullopt;
            if (!relative)
                states.insert(path, State::unknown);
            else if (git_index_get_bypath(repository.index.get(), relative->constData(), 0))
                states.insert(path, State::tracked);
            else
                states.insert(path, libraryIgnores(repository, *relative) ? State::ignored : State::untracked);
        }
        return states;
    }

    // Each folder's repository, then one question per repository for all its files.
    QHash<QString, Repository> byFolder;
    QHash<QString, QList<std::pair<QString, QByteArray>>> filesByTop;
    QHash<QString, Repository> repositoryByTop;
    for (const QString &path : paths) {
        const QString folder = realFolderOf(path);
        auto found = byFolder.constFind(folder);
        if (found == byFolder.cend())
            found = byFolder.insert(folder, repositoryOf(git, folder));
        const Repository &repository = *found;
        if (repository.outside) {
            states.insert(path, State::outside);
            continue;
        }
        const std::optional<QByteArray> relative = repository.error.isEmpty() ? repository.relative(path) : std::nullopt;
        if (!relative) {
            states.insert(path, State::unknown);
            continue;
        }
        filesByTop[repository.top].append({path, *relative});
        repositoryByTop.insert(repository.top, repository);
    }
    for (auto it = filesByTop.cbegin(); it != filesByTop.cend(); ++it) {
        const Repository &repository = repositoryByTop[it.key()];
        QByteArrayList relatives;
        for (const auto &[path, relative] : it.value())
            relatives << relative;
        const Result<QSet<QByteArray>, QString> tracked = inIndex(git, repository, relatives);
        if (!tracked) {
            for (const auto &[path, relative] : it.value())
                states.insert(path, State::unknown);
            continue;
        }
        QByteArrayList rest;
        for (const auto &[path, relative] : it.value()) {
            if (tracked.value().contains(relative))
                states.insert(path, State::tracked);
            else
                rest << relative;
        }
        if (rest.isEmpty())
            continue;
        const GitRun ignored = git.run(repository.top, {u"check-ignore"_s, u"--stdin"_s, u"-z"_s},
                                       git.environmentFor(repository.gitDir), joinedWithNul(rest));
        const bool answered = ignored.ran && (ignored.exitCode == 0 || ignored.exitCode == 1);
        const QByteArrayList ignoredPaths = answered ? splitNul(ignored.out) : QByteArrayList();
        for (const auto &[path, relative] : it.value()) {
            if (states.contains(path))
                continue;
            states.insert(path, !answered                         ? State::unknown
                                : ignoredPaths.contains(relative) ? State::ignored
                                                                  : State::untracked);
        }
    }
    return states;
}

GitState::State GitState::stateOf(const QString &path)
{
    return statesOf({path}).value(path, State::outside);
}

std::optional<QString> GitState::workingFolderOf(const QString &path)
{
    const Git git;
    const QString folder = QFileInfo(path).isDir() ? QFileInfo(path).canonicalFilePath() : realFolderOf(path);
    if (git.installed()) {
        const Repository repository = repositoryOf(git, folder);
        if (repository.outside || !repository.error.isEmpty())
            return std::nullopt;
        return repository.top;
    }
    const std::shared_ptr<LibraryRepository> repository = openLibraryRepository(folder);
    if (repository->outside)
        return std::nullopt;
    return repository->top;
}

GitState::Published GitState::filesGitWouldPublish(const QString &folder, const std::function<bool(QStringView name)> &wanted,
                                                   const QStringList &alsoIn)
{
    Published published;
    const Git git;
    const QString start = QFileInfo(folder).canonicalFilePath();
    if (start.isEmpty())
        return published;
    QSet<QString> kept;
    const auto keep = [&](const QString &path) {
        const QStringView name = Paths::lastComponent(path);
        if (name.contains(u".env", Qt::CaseInsensitive) && wanted(name) && !kept.contains(path)) {
            kept.insert(path);
            published.paths << path;
        }
    };
    QSet<QString> asked;
    for (const QString &inside : QStringList{start} + alsoIn) {
        Repository byGit;
        std::shared_ptr<LibraryRepository> byLibrary;
        const Asked repository = askRepository(git, inside, &byGit, &byLibrary, inside == start);
        if (repository.outside || asked.contains(repository.top))
            continue;
        asked.insert(repository.top);
        if (!repository.error.isEmpty()) {
            published.errors << (repository.top.isEmpty() ? folder : repository.top) + u": "_s + repository.error;
            continue;
        }
        // Only what lies below the folder asked about.
        const QString below = Paths::isWithin(start, repository.top) ? start : repository.top;
        if (!Paths::isWithin(below, start))
            continue;
        if (git.installed()) {
            // Every name holding ".env", in any case, tracked or addable; the caller picks.
            const GitRun listed = git.run(below, {u"ls-files"_s, u"-z"_s, u"--cached"_s, u"--others"_s, u"--exclude-standard"_s,
                                                  u"--"_s, u":(glob,icase)**/*.env*"_s},
                                          git.environmentFor(byGit.gitDir));
            if (!listed.ok()) {
                published.errors << repository.top + u": "_s + listed.problem();
                continue;
            }
            for (const QByteArray &relative : splitNul(listed.out))
                keep(below + u'/' + Paths::decode(relative));
            continue;
        }
        const LibraryRepository &library = *byLibrary;
        const size_t count = git_index_entrycount(library.index.get());
        for (size_t i = 0; i < count; ++i)
            keep(library.top + u'/' + Paths::decode(git_index_get_byindex(library.index.get(), i)->path));
        git_status_options options = GIT_STATUS_OPTIONS_INIT;
        options.show = GIT_STATUS_SHOW_WORKDIR_ONLY;
        options.flags = GIT_STATUS_OPT_INCLUDE_UNTRACKED | GIT_STATUS_OPT_RECURSE_UNTRACKED_DIRS;
        git_status_list *list = nullptr;
        if (git_status_list_new(&list, library.repo.get(), &options) != 0) {
            published.errors << library.top + u": "_s + lastLibraryError();
            continue;
        }
        for (size_t i = 0, n = git_status_list_entrycount(list); i < n; ++i) {
            const git_status_entry *entry = git_status_byindex(list, i);
            if ((entry->status & GIT_STATUS_WT_NEW) && entry->index_to_workdir)
                keep(library.top + u'/' + Paths::decode(entry->index_to_workdir->new_file.path));
        }
        git_status_list_free(list);
    }
    // Only what is below the folder (the repository's top may be above it).
    published.paths.erase(std::remove_if(published.paths.begin(), published.paths.end(),
                                         [&](const QString &path) { return !Paths::isWithin(path, start); }),
                          published.paths.end());
    return published;
}

Result<GitState::StagedFiles, QString> GitState::stagedFiles(const QString &path)
{
    StagedFiles staged;
    const Git git;
    const QFileInfo info(path);
    const QString folder = info.isDir() ? info.canonicalFilePath() : realFolderOf(path);
    if (!git.installed()) {
        const std::shared_ptr<LibraryRepository> repository = openLibraryRepository(folder);
        if (repository->outside) {
            staged.outside = true;
            return staged;
        }
        if (!repository->error.isEmpty())
            return repository->error;
        git_diff *diff = nullptr;
        if (git_diff_tree_to_index(&diff, repository->repo.get(), repository->head.get(), repository->index.get(), nullptr) != 0)
            return lastLibraryError();
        for (size_t i = 0, count = git_diff_num_deltas(diff); i < count; ++i) {
            const git_diff_delta *delta = git_diff_get_delta(diff, i);
            if (delta->status != GIT_DELTA_ADDED && delta->status != GIT_DELTA_MODIFIED && delta->status != GIT_DELTA_RENAMED
                && delta->status != GIT_DELTA_COPIED && delta->status != GIT_DELTA_TYPECHANGE)
                continue;
            Staged file;
            file.path = repository->top + u'/' + Paths::decode(delta->new_file.path);
            git_blob *blob = nullptr;
            if (git_blob_lookup(&blob, repository->repo.get(), &delta->new_file.id) == 0) {
                file.content = QByteArray(static_cast<const char *>(git_blob_rawcontent(blob)), qsizetype(git_blob_rawsize(blob)));
                git_blob_free(blob);
            }
            staged.files.append(file);
        }
        git_diff_free(diff);
        return staged;
    }

    const Repository repository = repositoryOf(git, folder);
    if (repository.outside) {
        staged.outside = true;
        return staged;
    }
    if (!repository.error.isEmpty())
        return repository.error;
    const QProcessEnvironment env = git.environmentFor(repository.gitDir);
    // Added, changed, copied or retyped against HEAD; before the first commit, all of the index.
    const bool hasHead = git.run(repository.top, {u"rev-parse"_s, u"-q"_s, u"--verify"_s, u"HEAD^{commit}"_s}, env).ok();
    const GitRun changed = hasHead ? git.run(repository.top, {u"diff-index"_s, u"--cached"_s, u"-z"_s, u"--name-only"_s,
                                                              u"--no-renames"_s, u"--diff-filter=AMCT"_s, u"HEAD"_s, u"--"_s},
                                             env)
                                   : git.run(repository.top, {u"ls-files"_s, u"-z"_s, u"--cached"_s}, env);
    if (!changed.ok())
        return changed.problem();
    const QByteArrayList names = splitNul(changed.out);
    if (names.isEmpty())
        return staged;
    // The index's object for each, then their contents in one run.
    QStringList arguments{u"ls-files"_s, u"-z"_s, u"--stage"_s, u"--"_s};
    for (const QByteArray &name : names)
        arguments << Paths::decode(name);
    const GitRun entries = git.run(repository.top, arguments, git.environmentFor(repository.gitDir, true));
    if (!entries.ok())
        return entries.problem();
    QByteArrayList objects;
    for (const QByteArray &entry : splitNul(entries.out)) {
        const qsizetype tab = entry.indexOf('\t');
        const QByteArrayList fields = entry.left(tab).split(' ');
        if (tab < 0 || fields.size() < 3 || fields[0].startsWith("160")) // a submodule has no content here
            continue;
        staged.files.append({repository.top + u'/' + Paths::decode(entry.sliced(tab + 1)), {}});
        objects << fields[1];
    }
    const GitRun contents = git.run(repository.top, {u"cat-file"_s, u"--batch"_s}, env, objects.join('\n') + '\n');
    if (!contents.ok())
        return contents.problem();
    // "<object> blob <size>\n<content>\n" for each, in the order asked.
    qsizetype at = 0;
    for (Staged &file : staged.files) {
        const qsizetype lineEnd = contents.out.indexOf('\n', at);
        if (lineEnd < 0)
            break;
        const QByteArrayList header = contents.out.mid(at, lineEnd - at).split(' ');
        const qsizetype size = header.value(2).toLongLong();
        if (header.value(1) != "blob") {
            at = lineEnd + 1;
            continue;
        }
        file.content = contents.out.mid(lineEnd + 1, size);
        at = lineEnd + 1 + size + 1;
    }
    return staged;
}

namespace {

// Whether a step on the file at `path` can be taken in its repository, or why not.
Result<void, QString> reachable(const Asked &repository, const QString &path)
{
    if (repository.outside)
        return QCoreApplication::translate("GitState", "%1 is not in a git repository").arg(path);
    if (!repository.error.isEmpty())
        return repository.error;
    return {};
}

} // namespace

Result<void, QString> GitState::addToGitignore(const QString &path)
{
    const Git git;
    Repository byGit;
    std::shared_ptr<LibraryRepository> byLibrary;
    const Asked repository = askRepository(git, path, &byGit, &byLibrary);
    if (const Result<void, QString> reached = reachable(repository, path); !reached)
        return reached;
    const QByteArray &relative = *repository.relative;
    const auto ignored = [&]() { return ignoredByRules(git, byGit, byLibrary.get(), relative); };

    if (const Result<void, QString> appended = appendToIgnoreFile(repository.top + u"/.gitignore"_s,
                                                                 {anchoredPattern(relative), temporaryCopiesRule()}); !appended)
        return appended;
    Result<bool, QString> verdict = ignored();
    // A .gitignore further down that un-ignores it ("!.env") outranks the top one: the file's own
    // folder says it last.
    const qsizetype slash = relative.lastIndexOf('/');
    if (verdict && !verdict.value() && slash > 0) {
        const QString folder = repository.top + u'/' + Paths::decode(relative.left(slash));
        if (const Result<void, QString> appended = appendToIgnoreFile(folder + u"/.gitignore"_s,
                                                                     {anchoredPattern(relative.sliced(slash + 1))}); !appended)
            return appended;
        verdict = ignored();
    }
    if (!verdict)
        return verdict.error();
    if (!verdict.value())
        return QCoreApplication::translate("GitState", "git still does not ignore %1: another rule un-ignores it").arg(path);
    return {};
}

Result<void, QString> GitState::stopTracking(const QString &path)
{
    const Git git;
    Repository byGit;
    std::shared_ptr<LibraryRepository> byLibrary;
    const Asked repository = askRepository(git, path, &byGit, &byLibrary);
    if (const Result<void, QString> reached = reachable(repository, path); !reached)
        return reached;
    const QByteArray &relative = *repository.relative;
    const QString lost = QCoreApplication::translate("GitState",
                                                     "the index holds a version of %1 that is neither the last commit's nor "
                                                     "the file's; it would be lost. Commit it, or unstage it with `git restore "
                                                     "--staged`, first")
                                 .arg(path);

    if (!git.installed()) {
        LibraryRepository &library = *byLibrary;
        const git_index_entry *entry = git_index_get_bypath(library.index.get(), relative.constData(), 0);
        if (!entry)
            return {}; // not in the index
        git_oid inFile;
        const bool fileHashed = git_odb_hashfile(&inFile, Paths::encode(realPathOf(path)).constData(), GIT_OBJECT_BLOB) == 0;
        git_tree_entry *inHead = nullptr;
        const bool headHas = library.head && git_tree_entry_bypath(&inHead, library.head.get(), relative.constData()) == 0;
        const bool asHead = headHas && git_oid_equal(git_tree_entry_id(inHead), &entry->id);
        if (inHead)
            git_tree_entry_free(inHead);
        if (!asHead && !(fileHashed && git_oid_equal(&inFile, &entry->id)))
            return lost;
        if (git_index_remove_bypath(library.index.get(), relative.constData()) != 0 || git_index_write(library.index.get()) != 0)
            return lastLibraryError();
        return {};
    }

    const QProcessEnvironment literal = git.environmentFor(byGit.gitDir, true);
    const QString name = Paths::decode(relative);
    const GitRun entry = git.run(byGit.top, {u"ls-files"_s, u"-z"_s, u"--stage"_s, u"--"_s, name}, literal);
    if (!entry.ok())
        return entry.problem();
    if (entry.out.isEmpty())
        return {}; // not in the index
    const QByteArray indexed = entry.out.split(' ').value(1);
    // As `git rm --cached` decides, without letting git run a repository's content filters.
    const GitRun head = git.run(byGit.top, {u"ls-tree"_s, u"-z"_s, u"HEAD"_s, u"--"_s, name}, literal);
    const QByteArray committed = head.ok() ? head.out.split('\t').value(0).split(' ').value(2) : QByteArray();
    if (indexed != committed) {
        const GitRun hashed = git.run(byGit.top, {u"hash-object"_s, u"--no-filters"_s, u"--"_s, name}, literal);
        if (!hashed.ok() || hashed.out.trimmed() != indexed)
            return lost;
    }
    const GitRun removed = git.run(byGit.top, {u"update-index"_s, u"--force-remove"_s, u"-z"_s, u"--stdin"_s},
                                   git.environmentFor(byGit.gitDir), relative + '\0');
    if (!removed.ok())
        return removed.problem();
    return {};
}
