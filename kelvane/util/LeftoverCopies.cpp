/*
 * Finds and removes temporary copies that no running save holds. A copy counts as a leftover only
 * when its name fits the temporary patterns, it is a regular file owned by the effective user (or
 * the process runs as root), and an exclusive non-blocking flock on it succeeds; the lock is taken
 * on an open descriptor and goes with its close. sweepStaleTemporaries lists the target's folder
 * and hands each matching name to removeLeftoverCopy, while removeIfStale judges by age and lock
 * instead of by name. temporaryNameFor makes the names that isTemporaryName recognizes.
 */
#include "FileIO.h"

#include "FileIOInternal.h"

#include <QRandomGenerator>

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Kelvane's temporary copies beside a file: their names, and removing those a killed save left.

void FileIOInternal::sweepStaleTemporaries(const QByteArray &target)
{
    const QByteArray folder = FileIO::parentOf(target);
    const qsizetype slash = target.lastIndexOf('/');
    // The name to match is the target's last component plus the infix, e.g. "/a/b/.env" gives
    // ".env" followed by the infix; with no slash, lastIndexOf gives -1 and the whole target is
    // used.
    const QByteArray ownPrefix = target.sliced(slash + 1) + QByteArray(FileIO::temporaryNameInfix.data());
    FileIO::listFolder(folder, true, [&](const char *name, unsigned char type) {
        const QByteArrayView entry(name);
        const bool ours = entry.startsWith(ownPrefix) && entry.endsWith(".tmp");
        // DT_UNKNOWN is let through because some file systems report no type in the listing; the
        // real check is the fstat in unheld.
        if ((type != DT_REG && type != DT_UNKNOWN) || !(ours || entry.startsWith(QByteArrayView(FileIO::temporaryNamePrefix.data()))))
            return;
        // Removal checks name, type, owner and lock again on an open descriptor, so the listing
        // only filters.
        FileIO::removeLeftoverCopy(folder + '/' + entry.toByteArray());
    });
}

void FileIO::removeIfStale(const QByteArray &path)
{
    // O_NOFOLLOW makes a symbolic link fail to open, so nothing behind a link is judged or
    // removed; O_NONBLOCK keeps a FIFO from blocking the open.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    // Stale means modified more than 600 seconds ago.
    const bool old = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                     && ::time(nullptr) - st.st_mtime > 10 * 60;
    // The unlink runs while the exclusive lock is held.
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
    // The && chain takes the flock last, so a copy that fails any earlier test is never locked.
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
    // The unlink runs only after the lock is taken, and before close gives it up.
    const bool removed = unheld(fd, path) && ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

QByteArray FileIO::temporaryNameFor(QByteArrayView name)
{
    // 64 random bits as hex: up to 16 digits.
    const QByteArray random = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    // A name near the file system's limit keeps its start: the ignore rules match beginnings.
    return name.first(std::min<qsizetype>(name.size(), 200)).toByteArray() + QByteArray(temporaryNameInfix.data()) + random + ".tmp";
}

bool FileIO::isTemporaryName(QByteArrayView name)
{
    // indexOf > 0 needs some name before the infix: a name that begins with the infix and ends in
    // ".tmp" does not match this branch.
    return name.startsWith(QByteArrayView(temporaryNamePrefix.data()))
           || (name.endsWith(".tmp") && name.indexOf(QByteArrayView(temporaryNameInfix.data())) > 0);
}
