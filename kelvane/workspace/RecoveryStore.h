#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Unsaved edits kept across a crash or a failed save, one file per env file, in a private folder
// ($XDG_STATE_HOME/kelvane/recovery, 0700, never inside a project), named after the SHA-256 of the
// env file's path. Each is a JSON object, written atomically with mode 0600:
//
//   {"version": 1,
//    "path": "/absolute/path/of/the/.env",
//    "base": "<base64 of the bytes the file held when the edit was made>",
//    "text": "<the whole edited file as it would be written>"}
//
// "text" never holds the plaintext of an encrypted value: an edited one is there only as a
// ciphertext. Files written before the format had a version have no "version" and are read as
// version 1; a file of a later version, or one that is not such an object, is passed over.
namespace RecoveryStore {

inline constexpr int version = 1;

struct Recovery {
    QString path; // the env file's
    QByteArray base;
    QString text;
};

// The folder, created when missing; "" when it cannot be.
QString folder();
// Kept for `recovery.path`, replacing an earlier one; whether it was.
bool write(const Recovery &recovery);
// The one kept for the env file at `path`.
std::optional<Recovery> read(const QString &path);
void remove(const QString &path);
// Every one kept, in no particular order.
QList<Recovery> all();

} // namespace RecoveryStore
