#pragma once

#include "GitProgram.h"
#include "util/Paths.h"

#include <QByteArray>
#include <QString>

#include <git2.h>

#include <memory>
#include <optional>

// libgit2, asked where no git program is installed. Internal to discovery/.
namespace GitAccess {

// Starts the library once per process (never shut down: other threads may still ask).
void ensureLibrary();
// What libgit2 said last went wrong on this thread.
QString lastLibraryError();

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

// The repository holding the folder, read with its index and HEAD's tree.
std::shared_ptr<LibraryRepository> openLibraryRepository(const QString &folder);
// Whether the repository's rules ignore the path (relative to its top).
bool libraryIgnores(const LibraryRepository &repository, const QByteArray &relative);

} // namespace GitAccess
