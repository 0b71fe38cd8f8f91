/*
 * Finds a project's env files by walking its folder tree with an explicit stack, then builds the
 * folder tree that holds them. Scan lists each folder through FileIO::listFolder with names kept
 * as bytes, queues subfolders that are neither hidden nor ignored, and collects env files under
 * their decoded folder path; run then sorts each folder's files. buildTree adds every ancestor of
 * those folders up to the root, links each folder to its parent, sorts the children with the
 * locale collator and builds the nodes recursively. The name predicates are also used by the
 * watcher, so both apply the same pruning rules.
 */
#include "EnvProjectScanner.h"

#include "util/FileIO.h"
#include "util/Paths.h"

#include <QCollator>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QCollator &collator()
{
    // A collator per thread: the watcher thread compares names too, and QCollator is not safe to
    // share before it has initialised itself.
    thread_local const QCollator instance = [] {
        // Built once per thread, from the default locale at that thread's first use.
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator;
    }();
    return instance;
}

// Case-insensitive ".env" in raw name bytes. No character outside ASCII lower-cases to ".env",
// so a name without these bytes can be rejected before it is decoded.
bool mayBeEnvFileName(const char *name)
{
    // "| 0x20" lower-cases ASCII letters, so ".ENV" and ".Env" match as well as ".env". A trailing
    // "." stops at the terminator, since '\0' | 0x20 is not 'e' and the && stops reading.
    for (const char *p = std::strchr(name, '.'); p; p = std::strchr(p + 1, '.')) {
        if ((p[1] | 0x20) == 'e' && (p[2] | 0x20) == 'n' && (p[3] | 0x20) == 'v')
            return true;
    }
    return false;
}

bool isHiddenName(QStringView name)
{
    // "." and ".." stand for the folder and its parent, not hidden entries.
    return name.startsWith(u'.') && name != u"." && name != u"..";
}

void sortFiles(QList<EnvFile> &files)
{
    std::sort(files.begin(), files.end(), EnvProjectScanner::fileOrder);
}

// One folder of the enumeration: its path in bytes (for the system calls) and, once needed, as text.
struct Folder {
    QByteArray path;
    // True only for entries listed as folders; false for the root and for DT_UNKNOWN entries. Its
    // negation is passed to FileIO::listFolder.
    bool pruneByName = true;
};

class Scan
{
public:
    Scan(const QString &rootPath, const QSet<QString> &ignore) : m_rootPath(rootPath)
    {
        for (const QString &name : ignore)
            m_ignoredNames.insert(Paths::encode(name));
    }

    QStringList unreadable;

    QHash<QString, QList<EnvFile>> run()
    {
        // takeLast makes the walk depth-first. The order does not matter: files are grouped by
        // folder and sorted afterwards, and buildTree sorts the children.
        m_pending.append({Paths::encode(m_rootPath), false});
        while (!m_pending.isEmpty())
            enumerate(m_pending.takeLast());
        for (QList<EnvFile> &files : m_filesByDirectory)
            sortFiles(files);
        return std::move(m_filesByDirectory);
    }

private:
    void enumerate(const Folder &folder)
    {
        QString folderText; // decoded when the folder turns out to hold an env file
        // A folder replaced by a link since it was listed is not followed either.
        const bool listed = FileIO::listFolder(folder.path, !folder.pruneByName, [&](const char *name, unsigned char type) {
            // DT_UNKNOWN entries are queued without the hidden and ignored checks; one that is not
            // a folder fails with ENOTDIR when listed and is dropped below.
            if (type == DT_UNKNOWN) {
                // Nothing is known, so nothing is pruned: try it as a folder.
                m_pending.append({childPath(folder.path, name), false});
            } else if (type == DT_DIR) {
                // Names compared as bytes: no decoding for the folders that are skipped anyway.
                if (name[0] != '.' && !m_ignoredNames.contains(QByteArray::fromRawData(name, qsizetype(std::strlen(name)))))
                    m_pending.append({childPath(folder.path, name), true});
            } else if (type == DT_REG && mayBeEnvFileName(name)) {
                // mayBeEnvFileName is only a byte prefilter; the decoded name is then checked in
                // full, which also rejects temporary names.
                const QString fileName = Paths::decode(name);
                if (!EnvProjectScanner::isEnvFileName(fileName))
                    return;
                // Each folder's path is decoded at most once, and only when it holds an env file.
                if (folderText.isNull())
                    folderText = Paths::decode(folder.path);
                m_filesByDirectory[folderText].append(
                        EnvFile{Paths::child(folderText, fileName), EnvProjectScanner::relativePath(folderText, m_rootPath)});
            }
        });
        // A file or a link where a folder was (a DT_UNKNOWN entry tried as one), or a folder gone
        // meanwhile, is nothing to report.
        if (!listed && errno != ENOENT && errno != ENOTDIR && errno != ELOOP)
            unreadable.append(Paths::decode(folder.path));
    }

    static QByteArray childPath(const QByteArray &parent, const char *name)
    {
        // The root "/" already ends in "/", so its children become "/name" rather than "//name".
        return parent.endsWith('/') ? parent + name : parent + '/' + name;
    }

    const QString m_rootPath;
    QSet<QByteArray> m_ignoredNames;
    QList<Folder> m_pending;
    QHash<QString, QList<EnvFile>> m_filesByDirectory;
};

// Recurses through childrenByParent, which is already sorted. An ancestor folder without files of
// its own gets an empty directFiles from value().
EnvDirectoryNode buildNode(const QString &path, const QString &rootPath, const QHash<QString, QStringList> &childrenByParent,
                           const QHash<QString, QList<EnvFile>> &filesByDirectory)
{
    EnvDirectoryNode node;
    node.path = path;
    node.relativePath = EnvProjectScanner::relativePath(path, rootPath);
    node.directFiles = filesByDirectory.value(path);
    for (const QString &child : childrenByParent.value(path))
        node.children.append(buildNode(child, rootPath, childrenByParent, filesByDirectory));
    return node;
}

} // namespace

const QSet<QString> &EnvProjectScanner::ignoredDirectoryNames()
{
    static const QSet<QString> names = {
            u"node_modules"_s, u"bower_components"_s, u"vendor"_s, u"target"_s, u"build"_s, u"dist"_s, u"out"_s,
            u"Pods"_s,         u"DerivedData"_s,
    };
    return names;
}

bool EnvProjectScanner::isEnvFileName(QStringView name)
{
    // Lower-casing lets ".ENV.local" count, and the temporary-name check is made on the
    // lower-cased name's bytes.
    const QString lower = name.toString().toLower();
    return lower.contains(u".env") && !FileIO::isTemporaryName(Paths::encode(lower));
}

bool EnvProjectScanner::isPrunedDirectoryName(QStringView name, const QSet<QString> &ignore)
{
    return name.startsWith(u'.') || ignore.contains(name.toString());
}

bool EnvProjectScanner::isRelevantEventPath(QStringView path, QStringView projectPath, const QSet<QString> &ignore)
{
    QStringView below = path;
    // The boundary check keeps project "/srv/app" from matching "/srv/app2/x". With an empty
    // project path or "/", the whole path is checked.
    if (!projectPath.isEmpty() && projectPath != u"/" && path.startsWith(projectPath)
        && (path.size() == projectPath.size() || path[projectPath.size()] == u'/'))
        below = path.sliced(projectPath.size());
    const QList<QStringView> components = below.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QStringView component = components[i];
        // The first hidden component decides. The change counts only when that component is the
        // last one and is an env file name or ".gitignore", so any hidden folder above it hides
        // the change.
        if (isHiddenName(component)) // an env file, or a .gitignore (it decides what git would publish)
            return i == components.size() - 1 && (isEnvFileName(component) || component == u".gitignore");
        if (ignore.contains(component.toString()))
            return false;
    }
    // A path with no components, or one whose components are all visible and not ignored, is
    // relevant.
    return true;
}

EnvDirectoryNode EnvProjectScanner::scan(const QString &projectFolder, const QSet<QString> &ignore, QStringList *unreadableFolders)
{
    const QString rootPath = Paths::standardized(projectFolder);
    Scan scan(rootPath, ignore);
    // Files are gathered first, then arranged into the tree; the unreadable list is sorted so that
    // it comes out in a stable order.
    EnvDirectoryNode root = buildTree(rootPath, scan.run());
    if (unreadableFolders) {
        std::sort(scan.unreadable.begin(), scan.unreadable.end());
        *unreadableFolders = std::move(scan.unreadable);
    }
    return root;
}

EnvProject EnvProjectScanner::scanProject(const QString &projectFolder, const QSet<QString> &ignore)
{
    EnvProject project;
    // Standardized here too, so that project.path equals the root path the scan reports in
    // unreadableFolders, which isReadable compares against.
    project.path = Paths::standardized(projectFolder);
    project.root = scan(project.path, ignore, &project.unreadableFolders);
    return project;
}

EnvDirectoryNode EnvProjectScanner::buildTree(const QString &rootPath, const QHash<QString, QList<EnvFile>> &filesByDirectory)
{
    QSet<QString> paths{rootPath};
    for (auto it = filesByDirectory.cbegin(); it != filesByDirectory.cend(); ++it) {
        QString path = it.key();
        // A key shorter than the root cannot lie below it. Example: with root "/srv/app" and files
        // in "/srv/app/a/b", the loop inserts "/srv/app/a/b", "/srv/app/a" and "/srv/app".
        if (path.size() < rootPath.size())
            continue;
        for (;;) {
            paths.insert(path);
            if (path == rootPath)
                break;
            const QString parent = Paths::parent(path).toString();
            // Climbing stops at a path that is its own parent, or once the parent is shorter than
            // the root.
            if (parent == path || parent.size() < rootPath.size())
                break;
            path = parent;
        }
    }
    QHash<QString, QStringList> childrenByParent;
    for (const QString &path : std::as_const(paths)) {
        if (path == rootPath)
            continue;
        const QString parent = Paths::parent(path).toString();
        // A folder is linked only when its parent is in the set; the root is skipped, since
        // nothing in the tree is above it.
        if (parent != path && paths.contains(parent))
            childrenByParent[parent].append(path);
    }
    for (QStringList &children : childrenByParent) {
        // Sorted by last component with the collator, with ties broken by characters.
        std::sort(children.begin(), children.end(),
                  [](const QString &a, const QString &b) { return directoryOrder(Paths::lastComponent(a), Paths::lastComponent(b)); });
    }
    return buildNode(rootPath, rootPath, childrenByParent, filesByDirectory);
}

std::optional<EnvDirectoryNode> EnvProjectScanner::findNode(const EnvDirectoryNode &root, QStringView relativePath)
{
    // Returns a copy of the matching node; the root matches "".
    if (root.relativePath == relativePath)
        return root;
    for (const EnvDirectoryNode &child : root.children) {
        if (auto found = findNode(child, relativePath))
            return found;
    }
    return std::nullopt;
}

QString EnvProjectScanner::relativePath(QStringView path, QStringView rootPath)
{
    if (path == rootPath)
        return QString();
    // With root "/srv/app", path "/srv/app/apps/web" gives "apps/web". A root of "/" is used as
    // the prefix unchanged.
    const QString prefix = rootPath.endsWith(u'/') ? rootPath.toString() : rootPath.toString() + u'/';
    return (path.startsWith(prefix) ? path.sliced(prefix.size()) : path).toString();
}

int EnvProjectScanner::compareNames(QStringView a, QStringView b)
{
    const int order = collator().compare(a, b);
    // The collator counts "Env" and "env" as equal; the character comparison then fixes their
    // order, with 'E' before 'e'.
    return order != 0 ? order : a.compare(b);
}

bool EnvProjectScanner::fileOrder(const EnvFile &a, const EnvFile &b)
{
    const QString nameA = a.name();
    const QString nameB = b.name();
    const bool dotEnvA = nameA == u".env";
    const bool dotEnvB = nameB == u".env";
    // Only the exact name ".env" is put first; ".ENV" is ordered by name with the rest.
    if (dotEnvA != dotEnvB)
        return dotEnvA;
    return compareNames(nameA, nameB) < 0;
}

bool EnvProjectScanner::directoryOrder(QStringView a, QStringView b)
{
    return compareNames(a, b) < 0;
}
