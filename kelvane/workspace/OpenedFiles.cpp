/*
 * Keeps a list of files opened by name and merges those that exist inside a project into that
 * project's scanned tree. add() rewrites the whole list to the settings on each new path.
 * addedTo() groups the project's files by folder, appends the missing opened files, re-sorts each
 * folder and rebuilds the tree.
 */
#include "OpenedFiles.h"

#include "discovery/EnvProjectScanner.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QHash>

OpenedFiles::OpenedFiles(QSettings *settings) : m_settings(settings)
{
    if (m_settings)
        m_files = m_settings->value(QLatin1StringView(persistedKey)).toStringList();
}

void OpenedFiles::add(const QString &path)
{
    // A path already remembered changes nothing and is not written again.
    if (m_files.contains(path))
        return;
    m_files.append(path);
    if (m_settings)
        m_settings->setValue(QLatin1StringView(persistedKey), m_files);
}

EnvProject OpenedFiles::addedTo(EnvProject project) const
{
    QHash<QString, QList<EnvFile>> filesByDirectory;
    bool added = false;
    for (const QString &file : m_files) {
        const QString folder = Paths::parent(file).toString();
        if (!Paths::isWithin(folder, project.path) || !FileIO::exists(file))
            continue;
        // The grouping is built only once the first opened file is found in this project, so
        // projects without any skip it.
        if (filesByDirectory.isEmpty()) {
            for (const EnvFile &found : project.allFiles())
                filesByDirectory[Paths::parent(found.path).toString()].append(found);
        }
        QList<EnvFile> &files = filesByDirectory[folder];
        // A file the scan already lists is not added twice.
        if (std::any_of(files.cbegin(), files.cend(), [&](const EnvFile &f) { return f.path == file; }))
            continue;
        files.append({file, EnvProjectScanner::relativePath(folder, project.path)});
        added = true;
    }
    // When nothing was added, the project comes back with its scanned root untouched.
    if (added) {
        for (QList<EnvFile> &files : filesByDirectory)
            std::sort(files.begin(), files.end(), EnvProjectScanner::fileOrder);
        project.root = EnvProjectScanner::buildTree(project.path, filesByDirectory);
    }
    return project;
}
