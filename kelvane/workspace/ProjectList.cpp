/*
 * Holds the sidebar's projects in memory, sorted by folder name. store() writes their paths to the
 * settings, while update() and remove() keep the scan cache in step with each change. Without
 * settings, storedPaths() is empty and store() writes nothing.
 */
#include "ProjectList.h"

#include "discovery/EnvProjectScanner.h"
#include "discovery/ScanCache.h"
#include "util/Paths.h"

#include <QDateTime>

ProjectList::ProjectList(QSettings *settings, QString scanCacheDirectory)
    : m_settings(settings), m_scanCacheDirectory(std::move(scanCacheDirectory))
{
}

std::optional<EnvProject> ProjectList::find(const QString &id) const
{
    for (const EnvProject &project : m_projects) {
        // Linear search by id; the match is returned by value.
        if (project.id() == id)
            return project;
    }
    return std::nullopt;
}

QStringList ProjectList::storedPaths() const
{
    return m_settings ? m_settings->value(QLatin1StringView(persistedPathsKey)).toStringList() : QStringList();
}

void ProjectList::store() const
{
    if (!m_settings)
        return;
    QStringList paths;
    for (const EnvProject &project : m_projects)
        paths << project.path;
    m_settings->setValue(QLatin1StringView(persistedPathsKey), paths);
}

bool ProjectList::update(const EnvProject &project)
{
    const auto existing = std::find_if(m_projects.begin(), m_projects.end(),
                                       [&](const EnvProject &candidate) { return candidate.id() == project.id(); });
    if (existing != m_projects.end()) {
        // An identical rescan writes no cache entry and reports no change.
        if (*existing == project)
            return false;
        *existing = project;
    } else {
        m_projects.append(project);
        // Sorting happens only when a project is appended; a replaced project keeps its position.
        // Being stable, the sort keeps insertion order among equal folder names.
        std::stable_sort(m_projects.begin(), m_projects.end(), [](const EnvProject &a, const EnvProject &b) {
            return EnvProjectScanner::compareNames(Paths::lastComponent(a.path), Paths::lastComponent(b.path)) < 0;
        });
    }
    QStringList files;
    for (const EnvFile &file : project.allFiles())
        files << file.displayPath();
    // New or changed projects record every file's display path with the current UTC time.
    ScanCache::save({project.id(), QDateTime::currentDateTimeUtc(), files}, m_scanCacheDirectory);
    return true;
}

bool ProjectList::remove(const QString &id)
{
    // The cache entry is removed even when no project had this id; the result comes only from the
    // in-memory list.
    ScanCache::remove(id, m_scanCacheDirectory);
    return m_projects.removeIf([&](const EnvProject &candidate) { return candidate.id() == id; }) > 0;
}
