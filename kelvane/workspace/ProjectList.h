#pragma once

#include "discovery/EnvProject.h"

#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

// The project folders in the sidebar: kept sorted by folder name, remembered in the preferences
// ("kelvane.projectPaths") and recorded in the scan cache whenever a scan changes one.
class ProjectList
{
public:
    static constexpr const char *persistedPathsKey = "kelvane.projectPaths";

    ProjectList(QSettings *settings, QString scanCacheDirectory);

    const QList<EnvProject> &all() const { return m_projects; }
    bool isEmpty() const { return m_projects.isEmpty(); }
    std::optional<EnvProject> find(const QString &id) const;

    // The folders remembered from the last run, in their stored order.
    QStringList storedPaths() const;
    void store() const;

    // Puts a freshly scanned project in its place, replacing the one with its id. Whether the
    // list changed (a scan that found the same tree changes nothing).
    bool update(const EnvProject &project);
    // Whether there was such a project.
    bool remove(const QString &id);

private:
    QSettings *m_settings;
    QString m_scanCacheDirectory;
    QList<EnvProject> m_projects;
};
