/*
 * Decides whether Kelvane may write to a path on behalf of a source file, checking only paths that
 * are symbolic links. A link's destination is built from its resolved target name joined to the
 * real path of that target's folder. It is then compared with a boundary: the working folder of
 * the repository holding `source`, or else the real folder of `source`. Only a destination
 * strictly inside the boundary, and not inside any ".git" folder of the repository, is allowed.
 * Any other case gives a translated message naming the link and its destination.
 */
#include "LinkBoundary.h"

#include "GitState.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QCoreApplication>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// The real path of a folder (links resolved), or nothing when it cannot be told.
std::optional<QByteArray> realFolder(const QByteArray &folder)
{
    // realpath fills at most PATH_MAX bytes here; when it fails, for a missing or unreadable
    // component or a loop, the folder counts as unknown.
    char resolved[PATH_MAX];
    if (!::realpath(folder.constData(), resolved))
        return std::nullopt;
    return QByteArray(resolved);
}

} // namespace

Result<void, QString> LinkBoundary::mayWrite(const QString &path, const QString &source)
{
    const QByteArray link = Paths::encode(path);
    struct stat st;
    // lstat does not follow the link, so a dangling link is still checked. A path that is no link,
    // or that cannot be examined at all, is allowed.
    if (::lstat(link.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return {};
    const QString shown = Paths::displayText(path);

    // Where a write through the link lands: the last link's target, in its folder's real path.
    const Result<QByteArray> resolved = FileIO::resolvedPath(link);
    // Only the target's folder goes through realpath, not the target itself, so a link to a file
    // that does not exist yet still resolves while its folder exists.
    const std::optional<QByteArray> folder = resolved ? realFolder(FileIO::parentOf(resolved.value())) : std::nullopt;
    const QByteArray name = resolved ? resolved.value().sliced(resolved.value().lastIndexOf('/') + 1) : QByteArray();
    // "." or ".." would leave an unnormalized path that names a folder, possibly one above the
    // boundary, so these are refused with the other unknown targets.
    if (!folder || name.isEmpty() || name == "." || name == "..") {
        return QCoreApplication::translate("LinkBoundary",
                                           "%1 is a symbolic link whose target cannot be told; Kelvane does not write through it.")
                .arg(shown);
    }
    // The root folder is special-cased: folder "/" and name "x" give "/x", not "//x".
    const QString target = Paths::decode(*folder == "/" ? '/' + name : *folder + '/' + name);

    const std::optional<QString> repository = GitState::workingFolderOf(source);
    QString boundary;
    if (repository) {
        boundary = *repository;
    } else if (const std::optional<QByteArray> sourceFolder = realFolder(FileIO::parentOf(Paths::encode(source)))) {
        boundary = Paths::decode(*sourceFolder);
    }
    // An empty boundary refuses every link. A link whose destination is the boundary folder itself
    // is refused too.
    const bool within = !boundary.isEmpty() && target != boundary && Paths::isWithin(target, boundary);
    // Not into git's own files either (its configuration and hooks).
    const bool intoGit = within && repository
                         && QStringView(target).sliced(boundary.size()).split(u'/').contains(QStringView(u".git"));
    if (within && !intoGit)
        return {};
    if (intoGit) {
        return QCoreApplication::translate("LinkBoundary",
                                           "%1 is a symbolic link to %2, among git's own files; Kelvane does not write through it.")
                .arg(shown, Paths::displayText(target));
    }
    // The message names the repository when one was found, and otherwise the source's folder.
    if (repository) {
        return QCoreApplication::translate(
                       "LinkBoundary", "%1 is a symbolic link to %2, outside the repository %3; Kelvane does not write through it.")
                .arg(shown, Paths::displayText(target), Paths::displayText(boundary));
    }
    return QCoreApplication::translate("LinkBoundary",
                                       "%1 is a symbolic link to %2, outside the folder %3; Kelvane does not write through it.")
            .arg(shown, Paths::displayText(target), Paths::displayText(boundary));
}
