#include "GitState.h"

#include "util/FileIO.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <git2.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("GitState", text);
}

void ensureLibrary()
{
    // Once per process, never shut down: other threads may still ask.
    static const int initialized = git_libgit2_init();
    Q_UNUSED(initialized);
}

QString lastError()
{
    const git_error *error = git_error_last();
    return error && error->message ? QString::fromUtf8(error->message).trimmed() : tr("git failed");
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

// A repository opened for the questions asked here.
struct Repository {
    std::unique_ptr<git_repository, RepositoryFree> repo;
    QByteArray workdir; // with a final "/"
    std::unique_ptr<git_index, IndexFree> index;
    std::unique_ptr<git_tree, TreeFree> head; // null before the first commit

    // The path relative to the working folder, or nothing when it is not inside it.
    std::optional<QByteArray> relative(const QString &path) const
    {
        const QByteArray encoded = Paths::encode(path);
        if (!encoded.startsWith(workdir))
            return std::nullopt;
        return encoded.mid(workdir.size());
    }
};

// The innermost repository holding the folder, with a working folder; null when there is none.
std::shared_ptr<Repository> openRepository(const QString &folder, QString *error = nullptr)
{
    ensureLibrary();
    git_repository *raw = nullptr;
    if (git_repository_open_ext(&raw, Paths::encode(folder).constData(), 0, nullptr) != 0) {
        if (error)
            *error = tr("%1 is not in a git repository").arg(folder);
        return nullptr;
    }
    auto repository = std::make_shared<Repository>();
    repository->repo.reset(raw);
    const char *workdir = git_repository_workdir(raw);
    if (!workdir) {
        if (error)
            *error = tr("%1 is in a repository without a working folder").arg(folder);
        return nullptr;
    }
    // libgit2 gives the folder as it found it; the files are asked for by their real paths.
    QByteArray real = Paths::encode(QFileInfo(QString::fromUtf8(workdir)).canonicalFilePath());
    repository->workdir = (real.isEmpty() ? QByteArray(workdir) : real);
    if (!repository->workdir.endsWith('/'))
        repository->workdir += '/';
    git_index *index = nullptr;
    if (git_repository_index(&index, raw) != 0) {
        if (error)
            *error = lastError();
        return nullptr;
    }
    repository->index.reset(index);
    git_object *tree = nullptr;
    if (git_revparse_single(&tree, raw, "HEAD^{tree}") == 0)
        repository->head.reset(reinterpret_cast<git_tree *>(tree));
    return repository;
}

// The file's own folder, its links resolved (as the repository's working folder is).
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

// In the index: what the next commit holds. A file only HEAD has was taken out of the index
// ("Stop tracking"); the next commit removes it.
bool isTracked(const Repository &repository, const QByteArray &relative)
{
    return git_index_get_bypath(repository.index.get(), relative.constData(), 0) != nullptr;
}

// A path as a .gitignore pattern that matches only that file.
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

// The repository holding a file and the file's path in it, or why there is none.
struct FileInRepository {
    std::shared_ptr<Repository> repository;
    QByteArray relative;
    QString error;
};
FileInRepository findFile(const QString &path)
{
    FileInRepository found;
    found.repository = openRepository(realFolderOf(path), &found.error);
    if (!found.repository)
        return found;
    if (const std::optional<QByteArray> relative = found.repository->relative(realPathOf(path))) {
        found.relative = *relative;
    } else {
        found.repository.reset();
        found.error = tr("%1 is not inside its repository's working folder").arg(path);
    }
    return found;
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
    }
    return {};
}

// Where the repository holding a folder keeps its data (its .git), or "" outside any: cheap, so
// that each repository is opened (and its index read) once however many folders it holds.
QString repositoryOf(const QString &folder)
{
    ensureLibrary();
    git_buf buffer = GIT_BUF_INIT;
    QString found;
    if (git_repository_discover(&buffer, Paths::encode(folder).constData(), 0, nullptr) == 0)
        found = Paths::decode(QByteArray(buffer.ptr, qsizetype(buffer.size)));
    git_buf_dispose(&buffer);
    return found;
}

QHash<QString, GitState::State> GitState::statesOf(const QStringList &paths)
{
    QHash<QString, State> states;
    QHash<QString, std::shared_ptr<Repository>> byFolder; // null: no repository there
    QHash<QString, std::shared_ptr<Repository>> byRepository;
    for (const QString &path : paths) {
        const QString folder = realFolderOf(path);
        auto found = byFolder.constFind(folder);
        if (found == byFolder.cend()) {
            const QString repository = repositoryOf(folder);
            auto opened = byRepository.constFind(repository);
            if (opened == byRepository.cend())
                opened = byRepository.insert(repository, repository.isEmpty() ? nullptr : openRepository(folder));
            found = byFolder.insert(folder, *opened);
        }
        const std::shared_ptr<Repository> &repository = *found;
        const std::optional<QByteArray> relative = repository ? repository->relative(realPathOf(path)) : std::nullopt;
        if (!relative) {
            states.insert(path, State::outside);
            continue;
        }
        if (isTracked(*repository, *relative)) {
            states.insert(path, State::tracked);
            continue;
        }
        int ignored = 0;
        if (git_ignore_path_is_ignored(&ignored, repository->repo.get(), relative->constData()) != 0)
            ignored = 0;
        states.insert(path, ignored ? State::ignored : State::untracked);
    }
    return states;
}

GitState::State GitState::stateOf(const QString &path)
{
    return statesOf({path}).value(path, State::outside);
}

std::optional<QString> GitState::workingFolderOf(const QString &path)
{
    const QFileInfo info(path);
    const std::shared_ptr<Repository> repository = openRepository(info.isDir() ? info.absoluteFilePath() : realFolderOf(path));
    if (!repository)
        return std::nullopt;
    return Paths::decode(repository->workdir.chopped(1));
}

QList<GitState::Staged> GitState::stagedFiles(const QString &path)
{
    QList<Staged> staged;
    const QFileInfo info(path);
    const std::shared_ptr<Repository> repository = openRepository(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    if (!repository)
        return staged;
    git_diff *diff = nullptr;
    if (git_diff_tree_to_index(&diff, repository->repo.get(), repository->head.get(), repository->index.get(), nullptr) != 0)
        return staged;
    const size_t count = git_diff_num_deltas(diff);
    for (size_t i = 0; i < count; ++i) {
        const git_diff_delta *delta = git_diff_get_delta(diff, i);
        if (delta->status != GIT_DELTA_ADDED && delta->status != GIT_DELTA_MODIFIED && delta->status != GIT_DELTA_RENAMED
            && delta->status != GIT_DELTA_COPIED && delta->status != GIT_DELTA_TYPECHANGE)
            continue;
        Staged file;
        file.path = Paths::decode(repository->workdir + delta->new_file.path);
        git_blob *blob = nullptr;
        if (git_blob_lookup(&blob, repository->repo.get(), &delta->new_file.id) == 0) {
            file.content = QByteArray(static_cast<const char *>(git_blob_rawcontent(blob)), qsizetype(git_blob_rawsize(blob)));
            git_blob_free(blob);
        }
        staged.append(file);
    }
    git_diff_free(diff);
    return staged;
}

std::optional<QString> GitState::addToGitignore(const QString &path)
{
    const FileInRepository found = findFile(path);
    if (!found.repository)
        return found.error;
    const std::shared_ptr<Repository> &repository = found.repository;
    const QByteArray *relative = &found.relative;
    const QByteArray line = anchoredPattern(*relative);
    const QString gitignore = Paths::decode(repository->workdir + ".gitignore");
    QByteArray text;
    if (FileIO::exists(gitignore)) {
        const Result<QByteArray> read = FileIO::readAll(gitignore);
        if (!read)
            return read.error().description;
        text = read.value();
    }
    for (QByteArray existing : text.split('\n')) {
        if (existing.endsWith('\r'))
            existing.chop(1);
        if (existing == line)
            return std::nullopt; // there already
    }
    const QByteArray ending = text.count("\r\n") * 2 > text.count('\n') ? QByteArray("\r\n") : QByteArray("\n");
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += ending;
    text += line + ending;
    if (const std::optional<IoError> failure = FileIO::writeAtomically(gitignore, text))
        return failure->description;
    return std::nullopt;
}

std::optional<QString> GitState::stopTracking(const QString &path)
{
    const FileInRepository found = findFile(path);
    if (!found.repository)
        return found.error;
    const std::shared_ptr<Repository> &repository = found.repository;
    const QByteArray *relative = &found.relative;
    if (!git_index_get_bypath(repository->index.get(), relative->constData(), 0))
        return std::nullopt; // not in the index
    if (git_index_remove_bypath(repository->index.get(), relative->constData()) != 0
        || git_index_write(repository->index.get()) != 0)
        return lastError();
    return std::nullopt;
}
