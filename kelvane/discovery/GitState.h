#pragma once

#include "util/IoError.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What git would do with a file. The installed `git` program is the authority: it is asked
// (argument lists, never a shell, and nothing that makes it run a program a repository names),
// so every answer is git's own, whatever the repository's index format or ignore files. Only
// where no `git` is installed is libgit2 asked instead. A repository that cannot be read gives
// `unknown`, never a verdict. In a git hook the index git hands the hook (GIT_INDEX_FILE) is the
// one asked about for that repository.
namespace GitState {

enum class State {
    outside,   // in no repository (or a bare one)
    tracked,   // in the index: the next commit holds it (a committed file is in the index too)
    untracked, // neither, and not ignored: `git add -A` would stage it
    ignored,
    unknown, // in a repository git cannot read (or git failed): nothing can be told
};
QString name(State state);

// Each file's state; each repository is asked once for all the files it holds.
QHash<QString, State> statesOf(const QStringList &paths);
State stateOf(const QString &path);

// The working folder (its real path, no final "/") of the innermost repository holding the path,
// or nothing outside any.
std::optional<QString> workingFolderOf(const QString &path);

// The files below a folder that git tracks or that `git add -A` would add (untracked and not
// ignored), whose names hold ".env" in any letter case and that `wanted` accepts, as absolute
// paths: every folder of the repository
// holding the folder counts, pruned or hidden ones too. `alsoIn` names more files whose
// repositories (nested ones, say) are asked about the same folder. The error when a repository
// cannot be read.
struct Published {
    QStringList paths;
    QStringList errors;
};
Published filesGitWouldPublish(const QString &folder, const std::function<bool(QStringView name)> &wanted,
                               const QStringList &alsoIn = {});

// The files staged in the index of the repository holding `path` (added, changed, renamed or
// copied against HEAD), as absolute paths, each with the content the index holds for it. In a
// hook, the index git hands it. Outside a repository: none, and `outside`; the error when it
// cannot be told.
struct Staged {
    QString path;
    QByteArray content;
};
struct StagedFiles {
    QList<Staged> files;
    bool outside = false;
};
Result<StagedFiles, QString> stagedFiles(const QString &path);

// Git ignores the file afterwards, or the error. The repository's top-level .gitignore gains the
// file's path, relative to the top and anchored ("/apps/web/.env.local"), special characters
// escaped, and a rule for Kelvane's own temporary copies; where a .gitignore further down un-ignores
// the file, the file's own folder's .gitignore gains "/name" as well. Lines are appended in one
// write (a program appending at the same time loses nothing) and every line and line ending
// stays. A .gitignore that is a symbolic link is never written (git does not read one). Success
// only when git then says the file is ignored.
Result<void, QString> addToGitignore(const QString &path);

// The file leaves the index (it stays on disk; nothing is committed), or the error. Like
// `git rm --cached`, it refuses when the index holds a version that is neither HEAD's nor the
// file's: that version would be lost.
Result<void, QString> stopTracking(const QString &path);

// The rule (a .gitignore line) that covers Kelvane's temporary copies of files ("*.__kelvane_*.tmp").
QByteArray temporaryCopiesRule();

} // namespace GitState
