#include "FileIO.h"

#include "Paths.h"
#include "SignalCleanup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <climits>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

IoError IoError::fromErrno(int code)
{
    return {code, qt_error_string(code)};
}

IoError IoError::withDescription(int code, QString description)
{
    return {code, std::move(description)};
}

namespace {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    // Closes now and reports the result: on some file systems close() is where a failed
    // write-back surfaces.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

int openRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

IoError notRegularFile(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return IoError::fromErrno(EISDIR);
    return IoError::withDescription(EINVAL, QCoreApplication::translate("FileIO", "Not a regular file"));
}

// Opens a regular file to read, its status in `st`: -1 and `error` for anything else. O_NONBLOCK
// so that a FIFO does not hang the open; it is refused right after.
int openRegularFile(const QByteArray &path, struct stat &st, IoError &error)
{
    const int fd = openRetrying(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = IoError::fromErrno(errno);
        return -1;
    }
    const bool statted = ::fstat(fd, &st) == 0;
    if (statted && S_ISREG(st.st_mode))
        return fd;
    error = statted ? notRegularFile(st) : IoError::fromErrno(errno);
    ::close(fd);
    return -1;
}

// Reads `fd` to its end in pieces, handing each to `take`: 0, or the errno of the read that
// failed or of `take` (which returns false with errno set).
int readInPieces(int fd, const std::function<bool(QByteArrayView)> &take)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        if (!take(QByteArrayView(buffer, got)))
            return errno;
    }
}

// Follows a chain of symbolic links to the path that is really written. A dangling link yields
// the path it points to, so writing creates the file there and the link keeps working.
std::optional<QByteArray> resolveLinks(QByteArray path, IoError *error)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
        if (length < 0) {
            *error = IoError::fromErrno(errno);
            return std::nullopt;
        }
        target.truncate(length);
        path = target.startsWith('/') ? target : FileIO::parentOf(path) + '/' + target;
    }
    *error = IoError::fromErrno(ELOOP);
    return std::nullopt;
}

} // namespace

bool FileIO::writeFully(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

namespace {

// Temporaries of a save killed outright (SIGKILL cannot be caught) beside `target`, and leftovers
// of earlier versions in its folder: a writer leaves the old or the new file, never a half, and
// a running save holds a lock on its temporary, so an unlocked one is of no use. Looked for
// at every write (a command that only reads deletes nothing): such a copy holds a whole version of
// the file, so it goes as soon as nothing holds it.
void sweepStaleTemporaries(const QByteArray &target)
{
    const QByteArray folder = FileIO::parentOf(target);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray ownPrefix = target.sliced(slash + 1) + QByteArray(FileIO::temporaryNameInfix.data());
    FileIO::listFolder(folder, true, [&](const char *name, unsigned char type) {
        const QByteArrayView entry(name);
        const bool ours = entry.startsWith(ownPrefix) && entry.endsWith(".tmp");
        if ((type != DT_REG && type != DT_UNKNOWN) || !(ours || entry.startsWith(QByteArrayView(FileIO::temporaryNamePrefix.data()))))
            return;
        FileIO::removeLeftoverCopy(folder + '/' + entry.toByteArray());
    });
}

std::optional<IoError> refusalFor(const QByteArray &target, const struct stat &st)
{
    if (::geteuid() == 0)
        return std::nullopt;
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
    return std::nullopt;
}

} // namespace

void FileIO::removeIfStale(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    const bool old = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && ::time(nullptr) - st.st_mtime > 10 * 60;
    if (old && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.constData());
    ::close(fd);
}

namespace {

// An open temporary copy of Kelvane's that no running save holds (`fd` at its path).
bool unheld(int fd, const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    struct stat st;
    return FileIO::isTemporaryName(QByteArrayView(path).sliced(slash + 1)) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
            && (st.st_uid == ::geteuid() || ::geteuid() == 0) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

bool FileIO::isLeftoverCopy(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool leftover = unheld(fd, path);
    ::close(fd); // and the lock with it
    return leftover;
}

bool FileIO::removeLeftoverCopy(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool removed = unheld(fd, path) && ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

QByteArray FileIO::temporaryNameFor(QByteArrayView name)
{
    const QByteArray random = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    // A name near the file system's limit keeps its start: the ignore rules match beginnings.
    return name.first(std::min<qsizetype>(name.size(), 200)).toByteArray() + QByteArray(temporaryNameInfix.data()) + random + ".tmp";
}

bool FileIO::isTemporaryName(QByteArrayView name)
{
    return name.startsWith(QByteArrayView(temporaryNamePrefix.data()))
            || (name.endsWith(".tmp") && name.indexOf(QByteArrayView(temporaryNameInfix.data())) > 0);
}

std::optional<IoError> FileIO::writeRefusal(const QString &path)
{
    IoError error;
    const std::optional<QByteArray> resolved = resolveLinks(Paths::encode(path), &error);
    if (!resolved)
        return error;
    struct stat st;
    if (::stat(resolved->constData(), &st) != 0)
        return IoError::fromErrno(errno);
    return refusalFor(*resolved, st);
}

Result<QString> FileIO::privateStateFolder(QLatin1StringView name)
{
    QByteArray base = qgetenv("XDG_STATE_HOME");
    if (!base.startsWith('/'))
        base = qgetenv("HOME") + "/.local/state";
    if (std::optional<IoError> error = makeDirectories(Paths::decode(base)))
        return *error;
    QByteArray folder = base + "/kelvane";
    for (const QByteArray &step : {folder, folder + '/' + QByteArray(name.data(), name.size())}) {
        if (::mkdir(step.constData(), 0700) != 0 && errno != EEXIST)
            return IoError::fromErrno(errno);
        struct stat st;
        if (::lstat(step.constData(), &st) != 0)
            return IoError::fromErrno(errno);
        if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            return IoError::fromErrno(ENOTDIR);
        if ((st.st_mode & 0077) != 0 && ::chmod(step.constData(), 0700) != 0)
            return IoError::fromErrno(errno);
        folder = step;
    }
    return Paths::decode(folder);
}

QByteArray FileIO::digestOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray FileIO::parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

bool FileIO::exists(const QString &path)
{
    struct stat st;
    return ::lstat(Paths::encode(path).constData(), &st) == 0;
}

bool FileIO::isDirectory(const QString &path)
{
    struct stat st;
    return ::stat(Paths::encode(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<QByteArray> FileIO::resolvedPath(const QByteArray &path)
{
    IoError error;
    const std::optional<QByteArray> resolved = resolveLinks(path, &error);
    if (!resolved)
        return error;
    return *resolved;
}

bool FileIO::listFolder(const QByteArray &path, bool followLink,
                        const std::function<void(const char *name, unsigned char type)> &visit)
{
    const int fd = openRetrying(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const struct dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_FIFO;
        }
        visit(name, type);
    }
    ::closedir(dir);
    return true;
}

Result<QByteArray> FileIO::readAll(const QString &path, qint64 limit)
{
    // O_NONBLOCK so that a FIFO does not hang the open; it is refused right after.
    const int fd = openRetrying(Paths::encode(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return IoError::fromErrno(errno);
    FileDescriptor file(fd);
    return readAllFrom(fd, limit);
}

bool FileIO::looksLikeText(const QString &path)
{
    const int fd = openRetrying(Paths::encode(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    FileDescriptor file(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    constexpr qsizetype sample = 64 * 1024;
    QByteArray bytes(sample, Qt::Uninitialized);
    qsizetype used = 0;
    while (used < sample) {
        const ssize_t got = ::read(fd, bytes.data() + used, size_t(sample - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        used += got;
    }
    bytes.truncate(used);
    if (bytes.contains('\0'))
        return false;
    // A sample cut in the middle of a character: the cut character is not judged.
    if (used == sample) {
        qsizetype start = used;
        while (start > used - 4 && (quint8(bytes[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0 && quint8(bytes[start - 1]) >= 0xC0)
            bytes.truncate(start - 1);
    }
    return QUtf8StringView(bytes).isValidUtf8();
}

Result<QByteArray> FileIO::readAllFrom(int fd, qint64 limit)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return IoError::fromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return notRegularFile(st);
    if (st.st_size > limit)
        return IoError::fromErrno(EFBIG);

    qsizetype used = 0;
    qsizetype capacity = st.st_size > 0 ? qsizetype(st.st_size) + 1 : 4096;
    // Exactly the file's size (+1 to see the end): resize() would round up to a power of two.
    QByteArray data(capacity, Qt::Uninitialized);
    for (;;) {
        if (used == capacity) {
            if (capacity > limit)
                return IoError::fromErrno(EFBIG); // it grew while being read
            capacity *= 2;
            data.resize(capacity);
        }
        const ssize_t got = ::read(fd, data.data() + used, size_t(capacity - used));
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return IoError::fromErrno(errno);
        }
        if (got == 0)
            break;
        used += got;
    }
    data.truncate(used);
    return data;
}

Result<QByteArray> FileIO::digestOfFile(const QString &path)
{
    struct stat st;
    IoError error;
    const int fd = openRegularFile(Paths::encode(path), st, error);
    if (fd < 0)
        return error;
    FileDescriptor file(fd);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (const int failed = readInPieces(fd, [&](QByteArrayView piece) {
            hash.addData(piece);
            return true;
        }))
        return IoError::fromErrno(failed);
    return hash.result();
}

std::optional<IoError> FileIO::makeDirectories(const QString &path)
{
    const QByteArray native = Paths::encode(path);
    struct stat st;
    if (::stat(native.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::nullopt : std::optional(IoError::fromErrno(ENOTDIR));
    if (errno != ENOENT)
        return IoError::fromErrno(errno);
    const QByteArray parent = parentOf(native);
    if (parent != native) {
        if (std::optional<IoError> error = makeDirectories(Paths::decode(parent)))
            return error;
    }
    if (::mkdir(native.constData(), 0777) != 0 && errno != EEXIST)
        return IoError::fromErrno(errno);
    return std::nullopt;
}

Result<QString> FileIO::decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return IoError::withDescription(EILSEQ, QCoreApplication::translate("FileIO", "The file is not valid UTF-8 text"));
    return text;
}

Result<QString> FileIO::readUtf8(const QString &path)
{
    Result<QByteArray> bytes = readAll(path);
    if (!bytes)
        return bytes.error();
    return decodeUtf8(bytes.value());
}

std::optional<IoError> FileIO::copyFile(const QString &from, const QString &to, std::optional<unsigned> mode)
{
    struct stat st;
    IoError error;
    const int source = openRegularFile(Paths::encode(from), st, error);
    if (source < 0)
        return error;
    FileDescriptor in(source);
    const QByteArray target = Paths::encode(to);
    const int fd = openRetrying(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode ? mode_t(*mode) : st.st_mode & 0777);
    if (fd < 0)
        return IoError::fromErrno(errno);
    FileDescriptor out(fd);
    auto fail = [&](int code) -> std::optional<IoError> {
        if (out.get() >= 0)
            out.close();
        ::unlink(target.constData());
        return IoError::fromErrno(code);
    };
    if (const int failed = readInPieces(source, [&](QByteArrayView piece) { return writeFully(fd, piece); }))
        return fail(failed);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (out.close() != 0)
        return fail(errno);
    return std::nullopt;
}

namespace {

std::optional<IoError> writeThroughTemporary(const QString &path, QByteArrayView bytes, std::optional<unsigned> newFileMode,
                                             bool mustExist, const std::optional<QByteArray> &expectedDigest);

} // namespace

std::optional<IoError> FileIO::writeAtomically(const QString &path, QByteArrayView bytes, std::optional<unsigned> newFileMode)
{
    return writeThroughTemporary(path, bytes, newFileMode, false, std::nullopt);
}

std::optional<IoError> FileIO::replaceAtomically(const QString &path, QByteArrayView bytes,
                                                 const std::optional<QByteArray> &expectedDigest)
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

std::optional<IoError> writeThroughTemporary(const QString &path, QByteArrayView bytes, std::optional<unsigned> newFileMode,
                                             bool mustExist, const std::optional<QByteArray> &expectedDigest)
{
    using namespace FileIO;
    IoError error;
    const std::optional<QByteArray> resolved = resolveLinks(Paths::encode(path), &error);
    if (!resolved)
        return error;
    const QByteArray &target = *resolved;

    struct stat st;
    bool exists = true;
    if (::stat(target.constData(), &st) != 0) {
        if (errno != ENOENT || mustExist)
            return IoError::fromErrno(errno);
        exists = false;
    } else if (!S_ISREG(st.st_mode)) {
        return notRegularFile(st);
    } else if (std::optional<IoError> refusal = refusalFor(target, st)) {
        return refusal;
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
    auto fail = [&](int code) -> std::optional<IoError> {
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
    return std::nullopt;
}

} // namespace

namespace {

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

std::optional<IoError> FileIO::createAtomically(const QString &path, QByteArrayView bytes, std::optional<unsigned> mode)
{
    return createAtomically(path, [&](int fd) { return writeFully(fd, bytes); }, mode);
}

std::optional<IoError> FileIO::createAtomically(const QString &path, const std::function<bool(int fd)> &write,
                                                std::optional<unsigned> mode)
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
    auto fail = [&](int code) -> std::optional<IoError> {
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
    return std::nullopt;
}
