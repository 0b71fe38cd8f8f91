#pragma once

#include "IoError.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// What FileIO's parts (reading, atomic writes, leftover copies) share. Internal to util/.
namespace FileIOInternal {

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

int openRetrying(const QByteArray &path, int flags, mode_t mode = 0);
IoError notRegularFile(const struct stat &st);
// Opens a regular file to read, its status in `st`: the descriptor, or the error for anything
// else. O_NONBLOCK so that a FIFO does not hang the open; it is refused right after.
Result<int> openRegularFile(const QByteArray &path, struct stat &st);
// Reads `fd` to its end in pieces, handing each to `take`: 0, or the errno of the read that
// failed or of `take` (which returns false with errno set).
int readInPieces(int fd, const std::function<bool(QByteArrayView)> &take);
// Temporaries of a save killed outright (SIGKILL cannot be caught) beside `target`, and leftovers
// of earlier versions in its folder: a writer leaves the old or the new file, never a half, and
// a running save holds a lock on its temporary, so an unlocked one is of no use. Looked for
// at every write (a command that only reads deletes nothing): such a copy holds a whole version of
// the file, so it goes as soon as nothing holds it.
void sweepStaleTemporaries(const QByteArray &target);

} // namespace FileIOInternal
