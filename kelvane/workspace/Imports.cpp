/*
 * Turns URLs and paths handed to the window, the open panels and the command line into projects
 * added through the Workspace callbacks. Every URL entry point goes through localPath, which
 * either yields a local path or emits `failed` and stops. Paths go through importPath, which adds
 * a folder as it is, or opens a file in the innermost known project that holds it, else in its
 * parent folder. processLaunchArguments acts once per object, guarded by a flag.
 */
#include "Imports.h"

#include "discovery/EnvProjectScanner.h"
#include "util/FileIO.h"
#include "util/Paths.h"

using namespace Qt::StringLiterals;

Imports::Imports(Workspace workspace, QObject *parent) : QObject(parent), m_workspace(std::move(workspace)) {}

// A file URL gives its local path, and a non-empty relative URL is taken as a plain path. Anything
// else, a remote URL or an empty one, emits import_path_not_local and yields nothing.
std::optional<QString> Imports::localPath(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.isRelative() && !url.isEmpty())
        return url.path(); // a plain path handed over as text
    emit failed(u"import_path_not_local"_s, tr("Only folders and files on this computer can be opened: ") + url.toDisplayString());
    return std::nullopt;
}

void Imports::importPath(const QString &path, const QString &source)
{
    const QString standardized = Paths::standardized(path);
    if (FileIO::isDirectory(standardized)) {
        m_workspace.addProject(standardized, std::nullopt, source);
        return;
    }
    if (!FileIO::exists(standardized)) {
        emit failed(u"import_path_missing"_s, tr("File or folder not found: ") + Paths::displayText(path));
        return;
    }
    // A file opened by name opens whatever its name, as long as it is text.
    if (!EnvProjectScanner::isEnvFileName(Paths::lastComponent(standardized))) {
        if (!FileIO::looksLikeText(standardized)) {
            emit failed(u"import_not_text"_s, tr("Kelvane edits text files; this is not one: ") + Paths::displayText(path));
            return;
        }
        // Only names that discovery would not list reach this point, and only once they pass the
        // text check.
        m_workspace.rememberOpenedFile(standardized);
    }
    // In a project of the sidebar (the innermost), it opens there; else its folder becomes one.
    QString folder;
    // The longest matching project wins. With projects "/a" and "/a/b", the file "/a/b/.env" lies
    // within both and opens in "/a/b".
    for (const QString &project : m_workspace.projectPaths()) {
        if (Paths::isWithin(standardized, project) && project.size() > folder.size())
            folder = project;
    }
    m_workspace.addProject(folder.isEmpty() ? Paths::parent(standardized).toString() : folder, standardized, source);
}

void Imports::importUrl(const QUrl &url, const QString &source)
{
    if (const std::optional<QString> path = localPath(url))
        importPath(*path, source);
}

void Imports::processLaunchArguments(const QStringList &arguments)
{
    if (m_didProcessLaunchArguments)
        return;
    m_didProcessLaunchArguments = true;
    // Arguments naming nothing on disk are skipped without an alert, where importPath would emit
    // import_path_missing.
    for (const QString &argument : arguments) {
        if (FileIO::exists(Paths::standardized(argument)))
            importPath(argument, u"launch_args"_s);
    }
}

void Imports::chooseProjectFolder(const QString &folder)
{
    m_workspace.addProject(folder, std::nullopt, u"menu"_s);
}

void Imports::chooseProjectFolder(const QUrl &folder)
{
    if (const std::optional<QString> path = localPath(folder))
        chooseProjectFolder(*path);
}

void Imports::chooseEnvFile(const QString &file)
{
    importPath(file, u"menu"_s);
}

void Imports::chooseEnvFile(const QUrl &file)
{
    if (const std::optional<QString> path = localPath(file))
        chooseEnvFile(*path);
}
