#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// What git would do with a file, asked of libgit2 the way git itself answers it: the innermost
// repository holding the file (nested repositories and worktrees included), its index and HEAD,
// and every ignore rule (.gitignore files up the tree, .git/info/exclude, the user's excludes).
namespace GitState {

enum class State {
    outside,   // in no repository (or a bare one)
    tracked,   // in the index: the next commit holds it (a committed file is in the index too)
    untracked, // neither, and not ignored: `git add -A` would stage it
    ignored,
};
QString name(State state);

// Each file's state; repositories are opened once for all the files they hold.
QHash<QString, State> statesOf(const QStringList &paths);
State stateOf(const QString &path);

// The working folder (its real path, no final "/") of the innermost repository holding the path,
// or nothing outside any.
std::optional<QString> workingFolderOf(const QString &path);

// The files staged in the index of the repository holding `path` (added, changed, renamed or
// copied against HEAD), as absolute paths, each with the content the index holds for it; empty
// outside a repository.
struct Staged {
    QString path;
    QByteArray content;
};
QList<Staged> stagedFiles(const QString &path);

// The repository's top-level .gitignore gains the file's path, relative to the top and anchored
// ("/apps/web/.env.local"), special characters escaped; the file is created when missing, and
// keeps its line endings and every line. Nothing changes when the line is there already. The
// error, if any.
std::optional<QString> addToGitignore(const QString &path);

// The file leaves the index (it stays on disk; nothing is committed). The error, if any.
std::optional<QString> stopTracking(const QString &path);

} // namespace GitState
