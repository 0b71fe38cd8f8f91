/*
 * Finds out where files stand in git (tracked, untracked, ignored or outside any repository) and
 * changes that standing: it adds ignore rules, drops a file from the index, lists staged contents
 * and the ".env" files git would publish. Each public method builds its own Git. When
 * Git::installed() it runs the git program, and otherwise it uses libgit2 through
 * LibraryRepository. askRepository folds both kinds of answer into an Asked, so the methods that
 * edit share one check, reachable. Repositories are looked up once per folder, and files are
 * grouped by working folder so that git runs once per repository for all of its files.
 */
#include "GitState.h"

#include "GitLibrary.h"
#include "GitProgram.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QScopeGuard>

#include <git2.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace GitAccess;

namespace {

// A path as a .gitignore pattern that matches only that file, relative to the .gitignore's folder.
QByteArray anchoredPattern(const QByteArray &relative)
{
    // The leading "/" anchors the rule to the .gitignore's folder, so a file of the same name
    // deeper down is not matched.
    QByteArray pattern = "/";
    for (const char c : relative) {
        // Glob characters and the escape itself become literal, e.g. "a/b*.env" becomes
        // "/a/b\*.env".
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
    // Dropping "\r" lets lines from a CRLF file compare equal to the wanted rules.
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
    // O_NOFOLLOW makes open fail with ELOOP when the last component is a link. The file is opened
    // for reading as well because its lines are checked first.
    const int fd = ::open(encoded.constData(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ELOOP)
            return QCoreApplication::translate("GitState",
                                               "%1 is a symbolic link, which git does not read; replace it with a file of its own")
                    .arg(path);
        return QCoreApplication::translate("GitState", "cannot open %1: %2").arg(path, qt_error_string(errno));
    }
    // Closes the descriptor on every return below.
    const auto closeLater = qScopeGuard([fd] { ::close(fd); });
    struct stat st;
    // The descriptor itself is checked, so a directory or FIFO that was opened under the name is
    // refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return QCoreApplication::translate("GitState", "%1 is not a regular file").arg(path);
    // O_APPEND moves only writes, so this read starts at the beginning of the file.
    const Result<QByteArray> read = FileIO::readAllFrom(fd);
    if (!read)
        return read.error().description;
    const QByteArray &text = read.value();
    const QByteArrayList present = linesOf(text);
    QByteArrayList missing;
    // Lines must match exactly, and wanted duplicates are written once.
    for (const QByteArray &line : wanted) {
        if (!present.contains(line) && !missing.contains(line))
            missing.append(line);
    }
    // When every rule is present nothing is written, so calling again changes nothing.
    if (missing.isEmpty())
        return {};
    // CRLF wins when most newlines belong to "\r\n": 3 of 4 gives 6 > 4. An empty file gives 0 >
    // 0, so "\n".
    const QByteArray ending = text.count("\r\n") * 2 > text.count('\n') ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray chunk;
    // Without this the first new rule would join the file's last line.
    if (!text.isEmpty() && !text.endsWith('\n'))
        chunk += ending;
    for (const QByteArray &line : missing)
        chunk += line + ending;
    // O_APPEND: the write lands after whatever another program appended since the read.
    const ssize_t written = ::write(fd, chunk.constData(), size_t(chunk.size()));
    // A short write sets no errno, so it is reported as ENOSPC. The rules must reach the disk
    // before they are checked again.
    if (written != chunk.size() || ::fsync(fd) != 0)
        return QCoreApplication::translate("GitState", "cannot write %1: %2").arg(path, qt_error_string(written < 0 ? errno : ENOSPC));
    return {};
}

// ---------------------------------------------------------------------------------------------
// One way to answer, whichever asks

// What each answer needs of a repository, from git or libgit2.
struct Asked {
    // relative is set only when the file is inside and there is no error.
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
    // For a file, this is its own folder with links resolved. A folder is used as given.
    const QString folder = isFolder ? path : realFolderOf(path);
    // Only one of byGit and byLibrary is filled, and callers later read the one that matches
    // git.installed().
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
    // A folder may be the top itself and so have no relative path, and that is not an error.
    if (isFolder)
        return asked;
    // After this, a file that is inside and has no error always has relative set, so callers may
    // dereference it once reachable succeeds.
    if (!asked.outside && asked.error.isEmpty() && !asked.relative)
        asked.error = QCoreApplication::translate("GitState", "%1 is not inside its repository's working folder").arg(path);
    return asked;
}

// Whether git ignores the file (tracked or not: the rules alone), or the error.
Result<bool, QString> ignoredByRules(const Git &git, const Repository &byGit, const LibraryRepository *byLibrary,
                                     const QByteArray &relative)
{
    // The repository opened earlier may hold the old rules, so it is opened again to read the
    // .gitignore just appended. If that open fails, the file counts as not ignored.
    if (!git.installed()) {
        // Read again: the rules just changed.
        const std::shared_ptr<LibraryRepository> fresh = openLibraryRepository(byLibrary->top);
        return fresh->repo && libraryIgnores(*fresh, relative);
    }
    // --no-index makes a tracked file be judged by the rules alone. The path goes on stdin, ended
    // by NUL.
    const GitRun checked = git.run(byGit.top, {u"check-ignore"_s, u"-q"_s, u"--no-index"_s, u"--stdin"_s, u"-z"_s},
                                   git.environmentFor(byGit.gitDir), relative + '\0');
    // Exit 0 means ignored and 1 means not ignored; any other status is an error.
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

// Matches names that contain FileIO's temporary infix and end in ".tmp". It is added along with
// each file's own rule.
QByteArray GitState::temporaryCopiesRule()
{
    return "*" + QByteArray(FileIO::temporaryNameInfix.data(), FileIO::temporaryNameInfix.size()) + "*.tmp";
}

QHash<QString, GitState::State> GitState::statesOf(const QStringList &paths)
{
    QHash<QString, State> states;
    const Git git;
    if (!git.installed()) {
        // Files in the same real folder share one opened repository.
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
            // An unreadable repository, or a path that resolves outside the top, gives unknown.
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
        // repositoryOf also caches by the repository's data folder, so two folders of one
        // repository run rev-parse once.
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
        // repositoryByTop keeps a Repository for each top, for its gitDir when git runs below.
        filesByTop[repository.top].append({path, *relative});
        repositoryByTop.insert(repository.top, repository);
    }
    for (auto it = filesByTop.cbegin(); it != filesByTop.cend(); ++it) {
        const Repository &repository = repositoryByTop[it.key()];
        QByteArrayList relatives;
        for (const auto &[path, relative] : it.value())
            relatives << relative;
        // inIndex asks in batches of 256 paths. Any failure makes every file of this repository
        // unknown.
        const Result<QSet<QByteArray>, QString> tracked = inIndex(git, repository, relatives);
        if (!tracked) {
            for (const auto &[path, relative] : it.value())
                states.insert(path, State::unknown);
            continue;
        }
        QByteArrayList rest;
        for (const auto &[path, relative] : it.value()) {
            // Being tracked outranks the ignore rules, so only the rest go to check-ignore.
            if (tracked.value().contains(relative))
                states.insert(path, State::tracked);
            else
                rest << relative;
        }
        if (rest.isEmpty())
            continue;
        // Without -v, check-ignore prints each ignored path, ended by NUL.
        const GitRun ignored = git.run(repository.top, {u"check-ignore"_s, u"--stdin"_s, u"-z"_s},
                                       git.environmentFor(repository.gitDir), joinedWithNul(rest));
        // Exit 1 (nothing ignored) is still an answer, so those files become untracked.
        const bool answered = ignored.ran && (ignored.exitCode == 0 || ignored.exitCode == 1);
        const QByteArrayList ignoredPaths = answered ? splitNul(ignored.out) : QByteArrayList();
        for (const auto &[path, relative] : it.value()) {
            // Skips files already marked tracked.
            if (states.contains(path))
                continue;
            states.insert(path, !answered ? State::unknown : ignoredPaths.contains(relative) ? State::ignored : State::untracked);
        }
    }
    return states;
}

GitState::State GitState::stateOf(const QString &path)
{
    // statesOf inserts every path it is given, so the fallback only covers a missing entry.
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
    // With libgit2, top is set before the index is read, so a repository whose index fails still
    // gives its folder.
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
    // A folder that does not exist has no canonical path, so the result is empty.
    if (start.isEmpty())
        return published;
    QSet<QString> kept;
    // Keeps names that hold ".env" in any case and that the caller wants, and each path only once
    // across repositories.
    const auto keep = [&](const QString &path) {
        const QStringView name = Paths::lastComponent(path);
        if (name.contains(u".env", Qt::CaseInsensitive) && wanted(name) && !kept.contains(path)) {
            kept.insert(path);
            published.paths << path;
        }
    };
    QSet<QString> asked;
    // Entries of alsoIn are asked as file paths: their own folder's repository is found, and each
    // must lie inside its top.
    for (const QString &inside : QStringList{start} + alsoIn) {
        Repository byGit;
        std::shared_ptr<LibraryRepository> byLibrary;
        const Asked repository = askRepository(git, inside, &byGit, &byLibrary, inside == start);
        // asked keeps each repository from being listed twice.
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
            const GitRun listed = git.run(below,
                                          {u"ls-files"_s, u"-z"_s, u"--cached"_s, u"--others"_s, u"--exclude-standard"_s, u"--"_s,
                                           u":(glob,icase)**/*.env*"_s},
                                          git.environmentFor(byGit.gitDir));
            if (!listed.ok()) {
                published.errors << repository.top + u": "_s + listed.problem();
                continue;
            }
            // ls-files prints paths relative to the folder it ran in.
            for (const QByteArray &relative : splitNul(listed.out))
                keep(below + u'/' + Paths::decode(relative));
            continue;
        }
        const LibraryRepository &library = *byLibrary;
        // Takes every index entry, and keep filters the names. Index paths are relative to the
        // top.
        const size_t count = git_index_entrycount(library.index.get());
        for (size_t i = 0; i < count; ++i)
            keep(library.top + u'/' + Paths::decode(git_index_get_byindex(library.index.get(), i)->path));
        // Without the flag for ignored files, the status gives new files that are not ignored, as
        // --exclude-standard does.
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
        // A null head tree is diffed as an empty tree, so before the first commit every index
        // entry shows as added.
        if (git_diff_tree_to_index(&diff, repository->repo.get(), repository->head.get(), repository->index.get(), nullptr) != 0)
            return lastLibraryError();
        for (size_t i = 0, count = git_diff_num_deltas(diff); i < count; ++i) {
            const git_diff_delta *delta = git_diff_get_delta(diff, i);
            // Deletions are skipped because they have no staged content.
            if (delta->status != GIT_DELTA_ADDED && delta->status != GIT_DELTA_MODIFIED && delta->status != GIT_DELTA_RENAMED
                && delta->status != GIT_DELTA_COPIED && delta->status != GIT_DELTA_TYPECHANGE)
                continue;
            Staged file;
            file.path = repository->top + u'/' + Paths::decode(delta->new_file.path);
            git_blob *blob = nullptr;
            // A blob that fails to load leaves the file listed with empty content.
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
    // With --no-renames a rename shows as an addition under its new name.
    const GitRun changed = hasHead ? git.run(repository.top,
                                             {u"diff-index"_s, u"--cached"_s, u"-z"_s, u"--name-only"_s, u"--no-renames"_s,
                                              u"--diff-filter=AMCT"_s, u"HEAD"_s, u"--"_s},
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
    // Literal paths make a name holding "*" or ":" match only itself. Each line reads "<mode>
    // <object> <stage>\t<path>".
    const GitRun entries = git.run(repository.top, arguments, git.environmentFor(repository.gitDir, true));
    if (!entries.ok())
        return entries.problem();
    QByteArrayList objects;
    for (const QByteArray &entry : splitNul(entries.out)) {
        const qsizetype tab = entry.indexOf('\t');
        const QByteArrayList fields = entry.left(tab).split(' ');
        // Mode 160000 marks a submodule.
        if (tab < 0 || fields.size() < 3 || fields[0].startsWith("160")) // a submodule has no content here
            continue;
        // files and objects grow in step, so the Nth answer from cat-file belongs to the Nth file.
        staged.files.append({repository.top + u'/' + Paths::decode(entry.sliced(tab + 1)), {}});
        objects << fields[1];
    }
    const GitRun contents = git.run(repository.top, {u"cat-file"_s, u"--batch"_s}, env, objects.join('\n') + '\n');
    if (!contents.ok())
        return contents.problem();
    // "<object> blob <size>\n<content>\n" for each, in the order asked.
    qsizetype at = 0;
    // For the header "<object> blob 5" followed by "hello\n", content becomes "hello" and at moves
    // 1 + 5 + 1 bytes past the newline.
    for (Staged &file : staged.files) {
        const qsizetype lineEnd = contents.out.indexOf('\n', at);
        if (lineEnd < 0)
            break;
        const QByteArrayList header = contents.out.mid(at, lineEnd - at).split(' ');
        const qsizetype size = header.value(2).toLongLong();
        // A header that is not a blob has no body, so only that line is skipped.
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
    // reachable has passed, so askRepository has set relative.
    const QByteArray &relative = *repository.relative;
    // Each call reads the rules again, after the latest append.
    const auto ignored = [&]() { return ignoredByRules(git, byGit, byLibrary.get(), relative); };

    // The top's .gitignore gets the file's anchored rule and the rule for temporary copies.
    if (const Result<void, QString> appended = appendToIgnoreFile(repository.top + u"/.gitignore"_s,
                                                                  {anchoredPattern(relative), temporaryCopiesRule()});
        !appended)
        return appended;
    Result<bool, QString> verdict = ignored();
    // A .gitignore further down that un-ignores it ("!.env") outranks the top one: the file's own
    // folder says it last.
    const qsizetype slash = relative.lastIndexOf('/');
    // Only a file in a subfolder can have a lower .gitignore. For "config/.env", slash is 6 and
    // "/.env" is appended to top/config/.gitignore.
    if (verdict && !verdict.value() && slash > 0) {
        const QString folder = repository.top + u'/' + Paths::decode(relative.left(slash));
        if (const Result<void, QString> appended = appendToIgnoreFile(folder + u"/.gitignore"_s,
                                                                      {anchoredPattern(relative.sliced(slash + 1))});
            !appended)
            return appended;
        verdict = ignored();
    }
    if (!verdict)
        return verdict.error();
    // Some rule that git weighs later still un-ignores the file.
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
        // A file that is not in the index has nothing to remove.
        const git_index_entry *entry = git_index_get_bypath(library.index.get(), relative.constData(), 0);
        if (!entry)
            return {}; // not in the index
        git_oid inFile;
        // If the file cannot be hashed, only a match with HEAD lets the removal go ahead.
        const bool fileHashed = git_odb_hashfile(&inFile, Paths::encode(realPathOf(path)).constData(), GIT_OBJECT_BLOB) == 0;
        git_tree_entry *inHead = nullptr;
        // head is null before the first commit.
        const bool headHas = library.head && git_tree_entry_bypath(&inHead, library.head.get(), relative.constData()) == 0;
        const bool asHead = headHas && git_oid_equal(git_tree_entry_id(inHead), &entry->id);
        if (inHead)
            git_tree_entry_free(inHead);
        if (!asHead && !(fileHashed && git_oid_equal(&inFile, &entry->id)))
            return lost;
        // The removal lasts only once the index is written back to disk.
        if (git_index_remove_bypath(library.index.get(), relative.constData()) != 0 || git_index_write(library.index.get()) != 0)
            return lastLibraryError();
        return {};
    }

    const QProcessEnvironment literal = git.environmentFor(byGit.gitDir, true);
    const QString name = Paths::decode(relative);
    const GitRun entry = git.run(byGit.top, {u"ls-files"_s, u"-z"_s, u"--stage"_s, u"--"_s, name}, literal);
    if (!entry.ok())
        return entry.problem();
    // Empty output means the file is not in the index.
    if (entry.out.isEmpty())
        return {}; // not in the index
    // From "100644 <object> 0\t.env", field 1 is the object.
    const QByteArray indexed = entry.out.split(' ').value(1);
    // As `git rm --cached` decides, without letting git run a repository's content filters.
    const GitRun head = git.run(byGit.top, {u"ls-tree"_s, u"-z"_s, u"HEAD"_s, u"--"_s, name}, literal);
    // ls-tree prints "<mode> <type> <object>\t<path>". With no HEAD, committed stays empty and
    // never matches.
    const QByteArray committed = head.ok() ? head.out.split('\t').value(0).split(' ').value(2) : QByteArray();
    if (indexed != committed) {
        // A missing file fails here and counts as lost.
        const GitRun hashed = git.run(byGit.top, {u"hash-object"_s, u"--no-filters"_s, u"--"_s, name}, literal);
        if (!hashed.ok() || hashed.out.trimmed() != indexed)
            return lost;
    }
    // --force-remove drops the entry even though the file still exists. The path goes on stdin,
    // ended by NUL.
    const GitRun removed = git.run(byGit.top, {u"update-index"_s, u"--force-remove"_s, u"-z"_s, u"--stdin"_s},
                                   git.environmentFor(byGit.gitDir), relative + '\0');
    if (!removed.ok())
        return removed.problem();
    return {};
}
