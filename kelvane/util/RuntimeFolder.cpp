/*
 * Returns XDG_RUNTIME_DIR only when lstat shows an absolute directory owned by this user, closed
 * to group and others; otherwise empty.
 */
#include "RuntimeFolder.h"

#include "Paths.h"

#include <sys/stat.h>
#include <unistd.h>

QString RuntimeFolder::privateFolder()
{
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (!folder.startsWith('/') || ::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & 0077) != 0)
        return QString();
    return Paths::decode(folder);
}
