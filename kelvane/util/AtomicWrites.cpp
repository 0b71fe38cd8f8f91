#include "FileIO.h"

#include "FileIOInternal.h"
#include "Paths.h"
#include "SignalCleanup.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Writing a file whole or not at all: replacing it through a temporary beside it, or creating it
// without ever replacing what has its name.

using namespace FileIOInternal;

namespace {

Result<void> mayReplace(const QByteArray &target, const struct stat &st)
{
    if (::geteuid() == 0)
        return {};
    if (st.st_uid != ::geteuid()) {
        return IoError::withDescription(EACCES, QCoreApplication::translate("FileIO", "The file belongs to another user; "
                                                                                      "Kelvane does not replace it."));
    }
    // A new file gets the user's group, and only a group they are in can be given back.
    gid_t groups[NGROUPS_MAX];
    const int count = ::getgroups(NGROUPS_MAX, groups);
    if (st.st_gid != ::getegid() && std::find(groups, groups + std::max(count, 0), st.st_gid) == groups + std::max(count, 0)) {
        return IoError::withDescription(EACCES, QCoreApplication::translate("FileIO", "The file belongs to a group you are "
                                                                                      "not in; Kelvane does not replace it."));
    }
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
        return IoError::withDescription(EACCES, QCoreApplication::translate("FileIO", "The file is read-only: you have "
                                                                                      "no permission to write it."));
    }
    return {};
}

} // namespace

Result<void> FileIO::writable(const QString &path)
{
    const Result<QByteArray> resolved = resolvedPath(Paths::encode(path));
    if (!resolved)
        return resolved.error();
    struct stat st;
    if (::stat(resolved.value().constData(), &st) != 0)
        return IoError::fromErrno(errno);
    return mayReplace(resolved.value(), st);
}

namespace {

Result<void> writeThroughTemporary(const QString &path, QByteArrayView bytes, std::optional<unsigned> newFileMode, bool mustExist,
                                   const std::optional<QByteArray> &expectedDigest);

} // namespace

Result<void> FileIO::writeAtomically(const QString &path, QByteArrayView bytes, std::optional<unsigned> newFileMode)
{
    return writeThroughTemporary(path, bytes, newFileMode, false, std::nullopt);
}

Result<void> FileIO::replaceAtomically(const QString &path, QByteArrayView bytes, const std::optional<QByteArray> &expectedDigest)
{
    return writeThroughTemporary(path, bytes, std::nullopt, true, expectedDigest);
}

namespace {

IoError changedMeanwhile()
{
    return IoError::withDescription(FileIO::changedByAnotherProgram,
                                    QCoreApplication::translate("FileIO", "Another program changed the file meanwhile"));
}

bool holds(const QByteArray &path, const QByteArray &digest)
{
    const Result<QByteArray> found = FileIO::digestOfFile(Paths::decode(path));
    return found && found.value() == digest;
}

// A new temporary beside `target`, opened for writing and locked while it exists: a sweep of
// leftovers of killed saves leaves a live one alone. A sweep that came between the creation and
// the lock took it away: then another name is taken. -1 with errno set when none can be made.
int createLockedTemporary(const QByteArray &target, mode_t mode, QByteArray *temporary)
{
    using namespace FileIO;
    for (int attempt = 0; attempt < 8; ++attempt) {
        *temporary = parentOf(target) + '/' + temporaryNameFor(QByteArrayView(target).sliced(target.lastIndexOf('/') + 1));
        const int fd = openRetrying(*temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0)
            return -1;
        struct stat created;
        if (::flock(fd, LOCK_SH) != 0 || ::fstat(fd, &created) != 0 || created.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

Result<void> writeThroughTemporary(const QString &path, QByteArrayView bytes, std::optional<unsigned> newFileMode, bool mustExist,
                                   const std::optional<QByteArray> &expectedDigest)
{
    using namespace FileIO;
    const Result<QByteArray> resolved = resolvedPath(Paths::encode(path));
    if (!resolved)
        return resolved.error();
    const QByteArray &target = resolved.value();

    struct stat st;
    bool exists = true;
    if (::stat(target.constData(), &st) != 0) {
        if (errno != ENOENT || mustExist)
            return IoError::fromErrno(errno);
        exists = false;
    } else if (!S_ISREG(st.st_mode)) {
        return notRegularFile(st);
    } else if (const Result<void> allowed = mayReplace(target, st); !allowed) {
        return allowed;
    }
    sweepStaleTemporaries(target);
    // An existing file keeps its permission bits; a new one gets what any editor would give it.
    const mode_t mode = exists ? (st.st_mode & 0777) : mode_t(newFileMode.value_or(0666) & 0777);

    // The umask can only narrow the mode given here, so the temporary is never wider than the
    // target, not even for the moment before fchmod restores the target's exact bits.
    QByteArray temporary;
    const int fd = createLockedTemporary(target, mode, &temporary);
    if (fd < 0)
        return IoError::fromErrno(errno);
    FileDescriptor file(fd);
    // The lock outlives the writing descriptor until the rename is done.
    FileDescriptor lock(::dup(fd));
    SignalCleanup::Registration cleanup = SignalCleanup::Registration::removeFile(temporary);
    auto fail = [&](int code) -> Result<void> {
        if (file.get() >= 0)
            file.close();
        ::unlink(temporary.constData());
        return IoError::fromErrno(code);
    };

    if (exists || newFileMode) {
        if (::fchmod(fd, mode) != 0)
            return fail(errno);
    }
    if (exists) {
        // The owner and group stay (an administrator may edit anyone's file; a user only their
        // own). A group the user is not in cannot be kept: the file is then refused, since its
        // group bits would apply to another group.
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
            return fail(errno);
    }
    if (!writeFully(fd, bytes))
        return fail(errno);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (file.close() != 0)
        return fail(errno);
    if (mustExist) {
        // Swapped with the target, which must still be there; the old content leaves with the
        // temporary's name, and is checked to be what the caller read: a write by another
        // program since then is swapped back in. File systems without the exchange get the
        // plain rename after the checks.
        if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
            if (expectedDigest && !holds(temporary, *expectedDigest)) {
                if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0)
                    return IoError::fromErrno(errno); // both versions stay: the other one beside the file
                ::unlink(temporary.constData());
                return changedMeanwhile();
            }
            ::unlink(temporary.constData());
        } else if (errno == EINVAL || errno == ENOSYS) {
            if (::access(target.constData(), F_OK) != 0)
                return fail(errno);
            if (expectedDigest && !holds(target, *expectedDigest)) {
                fail(0);
                return changedMeanwhile();
            }
            if (::rename(temporary.constData(), target.constData()) != 0)
                return fail(errno);
        } else {
            return fail(errno);
        }
    } else if (::rename(temporary.constData(), target.constData()) != 0) {
        return fail(errno);
    }

    // Make the rename itself durable. Some file systems do not support syncing a folder; the
    // new content is in place either way, so this is best effort.
    const int dirFd = openRetrying(parentOf(target), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

IoError nameTaken()
{
    return IoError::withDescription(EEXIST, QCoreApplication::translate("FileIO", "Something with this name exists "
                                                                                  "already; Kelvane does not replace it"));
}

// Gives the finished temporary the name `target` unless anything has that name by then (another
// program may have created it meanwhile): without replacing it, ever. 0 or the errno.
int placeWithoutReplacing(const QByteArray &temporary, const QByteArray &target, mode_t mode, bool exactMode)
{
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system without the flag: a second name for the temporary, which link(2) never
    // gives over an existing one.
    if (::link(temporary.constData(), target.constData()) == 0) {
        ::unlink(temporary.constData());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
        return errno;
    // Nor hard links (FAT, some network and FUSE file systems): the file is created exclusively
    // and filled from the temporary. Readers may see it half-written, but nothing is replaced.
    const int to = openRetrying(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (to < 0)
        return errno;
    FileDescriptor out(to);
    const int from = openRetrying(temporary, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    int failed = from < 0 ? errno : 0;
    if (from >= 0) {
        FileDescriptor in(from);
        failed = readInPieces(from, [&](QByteArrayView piece) { return FileIO::writeFully(to, piece); });
    }
    if (!failed && exactMode && ::fchmod(to, mode) != 0)
        failed = errno;
    if (!failed && ::fsync(to) != 0)
        failed = errno;
    if (out.close() != 0 && !failed)
        failed = errno;
    if (failed) {
        ::unlink(target.constData()); // made by this call (O_EXCL): no one else's
        return failed;
    }
    ::unlink(temporary.constData());
    return 0;
}

} // namespace

Result<void> FileIO::createAtomically(const QString &path, QByteArrayView bytes, std::optional<unsigned> mode)
{
    return createAtomically(
            path, [&](int fd) { return writeFully(fd, bytes); }, mode);
}

Result<void> FileIO::createAtomically(const QString &path, const std::function<bool(int fd)> &write, std::optional<unsigned> mode)
{
    const QByteArray target = Paths::encode(path);
    struct stat st;
    if (::lstat(target.constData(), &st) == 0)
        return nameTaken();
    if (errno != ENOENT)
        return IoError::fromErrno(errno);
    sweepStaleTemporaries(target);
    const mode_t bits = mode_t(mode.value_or(0666) & 0777);

    // The umask can only narrow the mode given here: never wider than asked, not even for a moment.
    QByteArray temporary;
    const int fd = createLockedTemporary(target, bits, &temporary);
    if (fd < 0)
        return IoError::fromErrno(errno);
    FileDescriptor file(fd);
    FileDescriptor lock(::dup(fd)); // the lock stays until the temporary has its name
    SignalCleanup::Registration cleanup = SignalCleanup::Registration::removeFile(temporary);
    auto fail = [&](int code) -> Result<void> {
        if (file.get() >= 0)
            file.close();
        ::unlink(temporary.constData());
        return code == EEXIST ? nameTaken() : IoError::fromErrno(code);
    };
    if (mode && ::fchmod(fd, bits) != 0)
        return fail(errno);
    if (!write(fd))
        return fail(errno);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (file.close() != 0)
        return fail(errno);
    if (const int failed = placeWithoutReplacing(temporary, target, bits, mode.has_value()))
        return fail(failed);

    const int dirFd = openRetrying(parentOf(target), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}
