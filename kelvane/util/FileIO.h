#pragma once

#include "IoError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <cerrno>
#include <functional>
#include <optional>

namespace FileIO {

// A temporary file Kelvane writes beside a file, even for a moment, is named after it:
// "<name>.__kelvane_<hex>.tmp", so that the ignore rules that keep ".env*" out of git cover it
// too, and the project scanner never lists it. Earlier versions named their backups and
// temporaries "<prefix>...", which the scanner still skips.
inline constexpr QLatin1StringView temporaryNamePrefix{".__kelvane_autosave_backup__"};
inline constexpr QLatin1StringView temporaryNameInfix{".__kelvane_"};
QByteArray temporaryNameFor(QByteArrayView name);
bool isTemporaryName(QByteArrayView name);

// Another program changed the file between the moment a caller read it and the replace (the
// code of replaceAtomically's error then).
inline constexpr int changedByAnotherProgram = ESTALE;

// The largest file Kelvane reads (a .env file is a few kilobytes; this is far beyond any).
inline constexpr qint64 maximumFileSize = qint64(512) * 1024 * 1024;

// Calls `visit` with the name and d_type (DT_DIR, DT_REG, DT_LNK, ...; DT_UNKNOWN when it cannot
// be told) of every entry of a folder but "." and "..", asking the file system only when the
// folder listing does not say. A link is reported as a link. False when the folder cannot be
// opened; with `followLink` false a link in place of the folder is not opened either.
bool listFolder(const QByteArray &path, bool followLink, const std::function<void(const char *name, unsigned char type)> &visit);

// Whether this user may replace the file at the path (links followed), or why not: it belongs to
// another user, or they have no write permission for it. Saving through a new file would change
// its owner or undo its read-only mode, so Kelvane leaves such a file alone. The administrator may
// write any file (its owner, group and mode are kept).
Result<void> writable(const QString &path);

// A private folder (0700, this user's, no link) under $XDG_STATE_HOME/kelvane, created when
// missing: backups and recovered edits live there, never inside a project.
Result<QString> privateStateFolder(QLatin1StringView name);

// The SHA-256 of the bytes: what a save remembers of the file it read.
QByteArray digestOf(QByteArrayView bytes);
// The same of a regular file's content, read in pieces (a large file is not held in memory).
Result<QByteArray> digestOfFile(const QString &path);

// Removes a temporary or backup left by a save that was killed outright: only a regular file of
// this user's, older than ten minutes, that no running save holds (saves keep a lock on theirs).
void removeIfStale(const QByteArray &path);

// A temporary copy of Kelvane's (isTemporaryName) beside a file that no running save holds: a
// save killed outright left it. Such a copy holds a whole version of the file, secrets included;
// removeLeftoverCopy removes it (whether it did).
bool isLeftoverCopy(const QByteArray &path);
bool removeLeftoverCopy(const QByteArray &path);

// Writes all of the bytes to an open file (retrying short writes and EINTR); false on an error,
// with errno set.
bool writeFully(int fd, QByteArrayView bytes);
// readAll on an open file.
Result<QByteArray> readAllFrom(int fd, qint64 limit = maximumFileSize);

// Whether anything (a dangling link included) is at the path.
bool exists(const QString &path);
// Whether the path leads to a folder (through links).
bool isDirectory(const QString &path);

// Whether a regular file reads as text: its first 64 KiB hold no NUL byte and are UTF-8.
bool looksLikeText(const QString &path);

// Reads a whole regular file. Directories, FIFOs and devices are refused rather than read, and
// so is a file larger than `limit` (EFBIG).
Result<QByteArray> readAll(const QString &path, qint64 limit = maximumFileSize);

// Reads a whole file that must be valid UTF-8. A byte-order mark is kept as U+FEFF, so writing
// the text back reproduces the file. Invalid UTF-8 fails with EILSEQ; there is no fallback.
Result<QString> readUtf8(const QString &path);

// Creates a folder and every missing folder above it (like mkdir -p); an existing folder is
// fine, anything else in the way is an error.
Result<void> makeDirectories(const QString &path);

// Decodes bytes that must be valid UTF-8, the way readUtf8 does.
Result<QString> decodeUtf8(const QByteArray &bytes);

// Copies a regular file byte for byte to a new file `to` (which must not exist yet), created with
// the source's permission bits (never wider), or with `mode` when given, and flushed to disk.
Result<void> copyFile(const QString &from, const QString &to, std::optional<unsigned> mode = std::nullopt);

// The path a write to `path` really changes: symbolic links followed (a dangling one to the path
// it names), relative link targets taken from the link's folder.
Result<QByteArray> resolvedPath(const QByteArray &path);

// The folder of a path: "." for a bare name, "/" for a name in the root.
QByteArray parentOf(const QByteArray &path);

// Replaces the file at path with bytes, atomically: readers see the old or the new content,
// never a mix, and a failure at any step leaves the old file untouched and no temporary behind.
// The temporary is created in the target's folder with the target's permission bits (a new file
// gets 0666 minus the umask), every write, flush and fsync is checked, and it is renamed over the
// target. A symbolic link is written through: its target is replaced and the link stays.
// `newFileMode` sets the permission bits of a file that does not exist yet (default: 0666 minus
// the umask); an existing file always keeps its own.
Result<void> writeAtomically(const QString &path, QByteArrayView bytes, std::optional<unsigned> newFileMode = std::nullopt);

// Creates a new file at `path` holding the bytes, whole or not at all, and never in place of
// anything: written to a temporary beside it (permission bits `mode`, or 0666 minus the umask),
// flushed, and then given the name only if nothing has it by then. What has the name (a file
// another program created meanwhile, a folder, a link, even a dangling one) is left as it is, and
// the call fails with EEXIST. The name is given with renameat2(RENAME_NOREPLACE); where the file
// system lacks it, with link(2); where that fails too, the file is created with O_CREAT|O_EXCL
// and filled from the temporary.
Result<void> createAtomically(const QString &path, QByteArrayView bytes, std::optional<unsigned> mode = std::nullopt);
// The same with the content written by `write` into the open temporary (false with errno set
// when it fails).
Result<void> createAtomically(const QString &path, const std::function<bool(int fd)> &write,
                              std::optional<unsigned> mode = std::nullopt);

// The same for a file that must exist: a file deleted meanwhile is never brought back, not even
// by a deletion during the write (ENOENT then, and nothing is created). With `expectedDigest`
// (digestOf what the caller read), the content taken out by the exchange must be that: if another
// program wrote in between, its version is put back and the call fails with
// changedByAnotherProgram. A file this user may not write (writable) is refused.
Result<void> replaceAtomically(const QString &path, QByteArrayView bytes,
                               const std::optional<QByteArray> &expectedDigest = std::nullopt);

} // namespace FileIO
