#pragma once

#include "discovery/EnvProject.h"
#include "discovery/FSEventWatcher.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

// One folder watcher per project, and the debounced rescans they ask for: a burst of changes
// (a save, a git checkout) becomes one rescan 0.12 s after the last relevant event.
class ProjectWatchers : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ProjectWatchers() override;

    // Watches exactly these projects: new ones get a watcher, removed ones lose theirs and any
    // rescan they had pending.
    void sync(const QList<EnvProject> &projects);
    // Starts (or restarts) the quiet period of a project.
    void scheduleRescan(const QString &projectPath);
    void cancelRescan(const QString &projectPath);
    bool isRescanPending(const QString &projectPath) const { return m_pendingRescans.contains(projectPath); }

signals:
    void rescanDue(const QString &projectPath);

private:
    std::map<QString, std::unique_ptr<FSEventWatcher>> m_watchers;
    QHash<QString, QTimer *> m_pendingRescans;
};
