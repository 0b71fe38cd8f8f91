#pragma once

#include "util/IoError.h"
#include "util/Paths.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The installed git program, as GitState asks it: argument lists, never a shell, in an
// environment that no variable a hook inherits can bend, and with nothing a repository names
// run. Internal to discovery/.
namespace GitAccess {

// The file's own folder, its links resolved (as a repository's working folder is).
QString realFolderOf(const QString &path);
QString realPathOf(const QString &path);
// The nearest folder at or above the path that exists (a process needs one to start in).
QString existingFolderOf(QString folder);

struct GitRun {
    bool ran = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool ok() const { return ran && exitCode == 0; }
    QString problem() const;
};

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
    Git();

    bool installed() const { return !m_program.isEmpty(); }

    // The environment for questions about the repository whose data lives in gitDir.
    QProcessEnvironment environmentFor(const QString &gitDir, bool literalPaths = false) const;

    GitRun run(const QString &folder, const QStringList &arguments, const QProcessEnvironment &env,
               const QByteArray &input = {}) const;

private:
    QString m_program;
    QProcessEnvironment m_clean;
    QString m_hookGitDir;
    QString m_hookIndex;

public:
    // The repositories asked about during one question, by where libgit2 finds their data.
    mutable QHash<QString, Repository> known;
};

Repository repositoryOf(const Git &git, const QString &folder);

QByteArray joinedWithNul(const QByteArrayList &items);
QByteArrayList splitNul(const QByteArray &text);

// The paths of these that are in the index (relative to the top), or the error.
Result<QSet<QByteArray>, QString> inIndex(const Git &git, const Repository &repository, const QByteArrayList &relatives);

} // namespace GitAccess
