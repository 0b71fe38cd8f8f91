/*
 * Keeps one file-system watcher per project and turns their bursts of events into single
 * `rescanDue` signals. `sync` compares the wanted project ids with `m_watchers`, drops watchers
 * that are no longer wanted and creates the missing ones. A watcher's callback filters events with
 * the scanner's relevance test, then queues `scheduleRescan` onto this object's thread. Each path
 * has at most one single-shot timer in `m_pendingRescans`, and every relevant event restarts it,
 * so only the last event of a burst leads to a signal.
 */
#include "ProjectWatchers.h"

#include "discovery/EnvProjectScanner.h"

#include <QSet>

namespace {

constexpr int rescanDelayMs = 120;

} // namespace

ProjectWatchers::~ProjectWatchers()
{
    // Stopping every watcher before the map goes means no callback can queue more work. The timers
    // are deleted here, which also takes them off this object's child list.
    for (auto &[path, watcher] : m_watchers)
        watcher->stop();
    m_watchers.clear();
    qDeleteAll(m_pendingRescans);
}

void ProjectWatchers::sync(const QList<EnvProject> &projects)
{
    // A set, so two projects with the same id still share one watcher.
    QSet<QString> paths;
    for (const EnvProject &project : projects)
        paths.insert(project.id());
    for (auto it = m_watchers.begin(); it != m_watchers.end();) {
        if (paths.contains(it->first)) {
            ++it;
            continue;
        }
        it->second->stop();
        cancelRescan(it->first);
        // `erase` returns the next element, so the loop does not advance past it a second time.
        it = m_watchers.erase(it);
    }
    for (const QString &path : std::as_const(paths)) {
        if (m_watchers.count(path))
            continue;
        // The handler runs on the watcher's thread and only posts here; a post whose receiver is
        // gone is dropped by Qt, and every watcher is stopped before this object dies.
        ProjectWatchers *self = this;
        // `create` can return null, and then the path stays unwatched. The next `sync` tries it
        // again, because the path is still missing from `m_watchers`.
        auto watcher = FSEventWatcher::create({path}, [self, path](const QList<FSEventWatcher::Event> &events) {
            const bool relevant = std::any_of(events.cbegin(), events.cend(), [&](const FSEventWatcher::Event &event) {
                return EnvProjectScanner::isRelevantEventPath(event.path, path, EnvProjectScanner::ignoredDirectoryNames());
            });
            if (relevant) {
                QMetaObject::invokeMethod(
                        self,
                        [self, path] {
                            // A post queued before `sync` removed this path's watcher arrives
                            // after the removal; this check drops it.
                            if (self->m_watchers.count(path))
                                self->scheduleRescan(path);
                        },
                        Qt::QueuedConnection);
            }
        });
        if (watcher)
            m_watchers.emplace(path, std::move(watcher));
    }
}

void ProjectWatchers::scheduleRescan(const QString &projectPath)
{
    // `operator[]` inserts a null entry when the path has no timer, and the reference lets the new
    // timer be stored in place.
    QTimer *&timer = m_pendingRescans[projectPath];
    if (!timer) {
        timer = new QTimer(this); // a child, so none outlives the watchers
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, projectPath] {
            // The entry is taken out before the signal is emitted. A handler then sees
            // `isRescanPending` as false, and a `scheduleRescan` from inside the handler gets a
            // fresh timer. `deleteLater` is used because this code runs inside the timer's own
            // `timeout`.
            if (QTimer *done = m_pendingRescans.take(projectPath))
                done->deleteLater();
            emit rescanDue(projectPath);
        });
    }
    // Restarting stretches the quiet period: with events at 0, 50 and 100 ms, the signal fires at
    // 220 ms.
    timer->start(rescanDelayMs);
}

void ProjectWatchers::cancelRescan(const QString &projectPath)
{
    // Deleting the timer stops it. When nothing is pending, `take` gives null and the `delete`
    // does nothing.
    delete m_pendingRescans.take(projectPath);
}
