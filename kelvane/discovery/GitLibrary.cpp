/*
 * Lets the rest of discovery/ ask libgit2 when no git program is installed: it starts the library
 * once, turns libgit2's last error into text, opens the repository holding a folder along with its
 * index and HEAD's tree, and asks that repository's ignore rules. openLibraryRepository fills a
 * LibraryRepository whose outside and error fields tell callers which of its parts they may use.
 */
#include "GitLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace GitAccess {

void ensureLibrary()
{
    // A function-local static is initialised once even when threads race, so the library starts
    // once per process.
    static const int initialized = git_libgit2_init();
    Q_UNUSED(initialized);
}

QString lastLibraryError()
{
    const git_error *error = git_error_last();
    return error && error->message ? QString::fromUtf8(error->message).trimmed()
                                   : QCoreApplication::translate("GitState", "git failed");
}

std::shared_ptr<LibraryRepository> openLibraryRepository(const QString &folder)
{
    ensureLibrary();
    auto repository = std::make_shared<LibraryRepository>();
    git_repository *raw = nullptr;
    // Any failure to open, not only "no repository found", counts as outside.
    if (git_repository_open_ext(&raw, Paths::encode(existingFolderOf(folder)).constData(), 0, nullptr) != 0) {
        repository->outside = true;
        return repository;
    }
    repository->repo.reset(raw);
    const char *workdir = git_repository_workdir(raw);
    // A bare repository has no working folder, so nothing in it can be tracked.
    if (!workdir) {
        repository->outside = true;
        return repository;
    }
    QString top = Paths::decode(workdir);
    // Drops the final "/" so that relative() can test for the prefix top + "/", e.g. "/p/" becomes
    // "/p".
    if (top.endsWith(u'/'))
        top.chop(1);
    const QString canonical = QFileInfo(top).canonicalFilePath();
    repository->top = canonical.isEmpty() ? top : canonical;
    git_index *index = nullptr;
    // The repository stays open on an index failure, but callers check error before they use the
    // index.
    if (git_repository_index(&index, raw) != 0 || git_index_read(index, false) != 0) {
        repository->error = lastLibraryError();
        if (index)
            git_index_free(index);
        return repository;
    }
    repository->index.reset(index);
    git_object *tree = nullptr;
    // Fails before the first commit; head then stays null.
    if (git_revparse_single(&tree, raw, "HEAD^{tree}") == 0)
        repository->head.reset(reinterpret_cast<git_tree *>(tree));
    return repository;
}

bool libraryIgnores(const LibraryRepository &repository, const QByteArray &relative)
{
    int ignored = 0;
    // A failed lookup counts as not ignored.
    return git_ignore_path_is_ignored(&ignored, repository.repo.get(), relative.constData()) == 0 && ignored;
}

} // namespace GitAccess
