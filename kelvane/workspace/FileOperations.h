#pragma once

#include "discovery/EnvProject.h"
#include "util/IoError.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Creating, duplicating and deleting .env files, and the folder suggestions of the new-file
// field. Nothing here touches the workspace's state: each operation reports what it did or why
// it did not, with the error code the usage events use and the text the user is shown.
namespace FileOperations {

struct Failure {
    QString code;    // "new_file_invalid_prefix", "duplicate_already_exists", ...
    QString message; // for the alert

    bool operator==(const Failure &) const = default;
};

// The one rule for a new file's name (trimmed first): it starts with ".env" and holds no "/".
// `codePrefix` ("new_file" or "duplicate") names the failure's code.
Result<void, Failure> checkName(const QString &name, const QString &codePrefix);

struct Created {
    QString path;
    bool nameWasDefault = false; // nothing typed: ".env"
};
// What the new-file field typed: a name (created in `baseDirectory`), "/folder/name" inside the
// project, a name ending in "/" (".env" in that folder), or nothing (".env"). Created empty.
Result<Created, Failure> createNewFile(const EnvProject &project, const QString &baseDirectory, const QString &input);

// A copy of `source` beside it, byte for byte or without its values; never wider in mode.
Result<QString, Failure> duplicateFile(const QString &source, const QString &newName, bool withoutValues);

// Deletes the file; the number of entries it had (-1 when it could not be read).
Result<qint64, Failure> deleteFile(const QString &path);

// Every folder of the project that a new file could go into, as paths relative to it, sorted;
// hidden and ignored folders are left out.
QStringList directorySuggestions(const QString &projectFolder);

} // namespace FileOperations

// The suggestions per project, walked once and renewed when the project is rescanned: the
// new-file field asks on every keystroke.
class DirectorySuggestions
{
public:
    const QStringList &of(const QString &projectFolder);
    void invalidate(const QString &projectFolder) { m_cache.remove(projectFolder); }

private:
    QHash<QString, QStringList> m_cache;
};
