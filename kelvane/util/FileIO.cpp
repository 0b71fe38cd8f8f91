/*
 * Low-level file helpers built on POSIX calls: retried opens, whole-file and piecewise reads, full
 * writes, SHA-256 digests, folder listing, link resolution, folder creation, UTF-8 decoding and
 * copying. Every failure comes back as a Result holding an IoError, made either from an errno
 * (with qt_error_string's text) or from a translated description. The FileIOInternal helpers
 * (openRetrying, openRegularFile, readInPieces, notRegularFile) are shared with the atomic
 * writers. readInPieces streams through a 64 KiB stack buffer, so digestOfFile and copyFile never
 * hold a whole file in memory.
 */
#include "FileIO.h"

#include "FileIOInternal.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QStringDecoder>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileIOInternal;

IoError IoError::fromErrno(int code)
{
    return {code, qt_error_string(code)};
}

IoError IoError::withDescription(int code, QString description)
{
    return {code, std::move(description)};
}

namespace FileIOInternal {

// Only EINTR is retried. Any other failure returns -1 with open's errno left in place for the
// caller to turn into an IoError. `mode` matters only with O_CREAT.
int openRetrying(const QByteArray &path, int flags, mode_t mode)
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

// The type is checked with fstat on the opened descriptor, so the file checked is the one that
// gets read. O_NONBLOCK keeps a FIFO from blocking the open. On success the caller owns the
// descriptor; on failure it is closed here, after the error has already been built from errno.
Result<int> openRegularFile(const QByteArray &path, struct stat &st)
{
    const int fd = openRetrying(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return IoError::fromErrno(errno);
    const bool statted = ::fstat(fd, &st) == 0;
    if (statted && S_ISREG(st.st_mode))
        return fd;
    const IoError error = statted ? notRegularFile(st) : IoError::fromErrno(errno);
    ::close(fd);
    return error;
}

// Returns 0 at end of file or the errno of a failed read. When `take` returns false it returns
// whatever errno `take` left, so `take` must set errno. EAGAIN is retried because callers open
// with O_NONBLOCK.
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

} // namespace FileIOInternal

// A short write moves on and writes the rest: with 10 bytes, a write that returns 6 is followed by
// one for the last 4.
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

Result<QString> FileIO::privateStateFolder(QLatin1StringView name)
{
    QByteArray base = qgetenv("XDG_STATE_HOME");
    // Only an absolute XDG_STATE_HOME is used. An empty or relative one falls back to
    // $HOME/.local/state.
    if (!base.startsWith('/'))
        base = qgetenv("HOME") + "/.local/state";
    if (const Result<void> made = makeDirectories(Paths::decode(base)); !made)
        return made.error();
    QByteArray folder = base + "/kelvane";
    // There are two steps: kelvane, then kelvane/<name>. An existing entry is accepted only if
    // lstat shows a real folder, not a link, owned by this user; otherwise the result is ENOTDIR.
    // Group and other bits are then removed: a 0755 folder gives 0755 & 0077 = 0055, so it is
    // chmodded to 0700.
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
    // Examples: "a/b" gives "a", "/a" gives "/", and "a" gives ".".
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

Result<QByteArray> FileIO::resolvedPath(const QByteArray &start)
{
    QByteArray path = start;
    // Gives up with ELOOP after 40 hops. If lstat fails (a missing path, for one), the path is
    // returned as it stands, so a dangling link resolves to the path it names.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
        if (length < 0)
            return IoError::fromErrno(errno);
        // readlink writes no terminating NUL, so the buffer is cut to the length it returned.
        target.truncate(length);
        // A relative target is joined to the link's folder: the link "/d/l" pointing to "x/y"
        // gives "/d/x/y".
        path = target.startsWith('/') ? target : FileIO::parentOf(path) + '/' + target;
    }
    return IoError::fromErrno(ELOOP);
}

bool FileIO::listFolder(const QByteArray &path, bool followLink,
                        const std::function<void(const char *name, unsigned char type)> &visit)
{
    const int fd = openRetrying(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    // On success the DIR takes over the descriptor, and closedir below closes both.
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
        // Used when the listing gives no type: fstatat against the folder descriptor, without
        // following links. A type that is not a folder, regular file or link is reported as
        // DT_FIFO. If fstatat fails, the entry stays DT_UNKNOWN.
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
    // readAllFrom refuses anything that is not a regular file, so a FIFO opened here is never
    // read.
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
    // Keeps reading until the 64 KiB sample is full or the file ends.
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
        // Steps back over at most three trailing continuation bytes (10xxxxxx). If the byte before
        // them is a lead byte, it is cut along with them, even when the character was complete.
        // For a sample ending E2 82, start stops at the 82, E2 ≥ 0xC0 holds, and both bytes are
        // dropped.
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
    // Sized one byte past the file, so an unchanged file ends with read returning 0 and no resize.
    // A 100-byte file gets capacity 101, reads 100, then 0. A size of 0, which is also what some
    // special files report, starts at 4096 and doubles from there.
    qsizetype capacity = st.st_size > 0 ? qsizetype(st.st_size) + 1 : 4096;
    // Exactly the file's size (+1 to see the end): resize() would round up to a power of two.
    QByteArray data(capacity, Qt::Uninitialized);
    for (;;) {
        if (used == capacity) {
            // Only a file that outgrows the buffer while being read gets this far. Growing stops
            // with EFBIG once the capacity is above the limit.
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
    const Result<int> opened = openRegularFile(Paths::encode(path), st);
    if (!opened)
        return opened.error();
    const int fd = opened.value();
    FileDescriptor file(fd);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hashing piece by piece gives the same value as digestOf on the whole content, so the two can
    // be compared.
    if (const int failed = readInPieces(fd, [&](QByteArrayView piece) {
            hash.addData(piece);
            return true;
        }))
        return IoError::fromErrno(failed);
    return hash.result();
}

Result<void> FileIO::makeDirectories(const QString &path)
{
    const QByteArray native = Paths::encode(path);
    struct stat st;
    // stat follows links, so a link to a folder counts as an existing folder.
    if (::stat(native.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? Result<void>() : IoError::fromErrno(ENOTDIR);
    if (errno != ENOENT)
        return IoError::fromErrno(errno);
    const QByteArray parent = parentOf(native);
    // The recursion stops at "/" or ".", where parentOf returns the path itself.
    if (parent != native) {
        if (const Result<void> made = makeDirectories(Paths::decode(parent)); !made)
            return made;
    }
    // 0777 is narrowed by the umask. EEXIST is accepted because the folder may have been created
    // between the stat and this call.
    if (::mkdir(native.constData(), 0777) != 0 && errno != EEXIST)
        return IoError::fromErrno(errno);
    return {};
}

Result<QString> FileIO::decodeUtf8(const QByteArray &bytes)
{
    // ConvertInitialBom keeps a leading byte-order mark as U+FEFF. Stateless makes this one call
    // decode the whole input on its own.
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

Result<void> FileIO::copyFile(const QString &from, const QString &to, std::optional<unsigned> mode)
{
    struct stat st;
    const Result<int> opened = openRegularFile(Paths::encode(from), st);
    if (!opened)
        return opened.error();
    const int source = opened.value();
    FileDescriptor in(source);
    const QByteArray target = Paths::encode(to);
    // O_EXCL makes an existing `to` fail with EEXIST, and O_NOFOLLOW refuses a link there. Without
    // `mode` the source's bits are used, narrowed by the umask.
    const int fd = openRetrying(target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                mode ? mode_t(*mode) : st.st_mode & 0777);
    if (fd < 0)
        return IoError::fromErrno(errno);
    FileDescriptor out(fd);
    auto fail = [&](int code) -> Result<void> {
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
    return {};
}
