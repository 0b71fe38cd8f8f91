/*
 * Runs the installer on a background thread, one run at a time. install() sends a click event,
 * sets the busy flag and copies the first catalogue entry, the home folder and the project folders
 * into a thread-pool task. The task runs the blocking installer and queues the finished session
 * back to the application object's thread. There the session is stored, passed to the reports
 * model and signalled, but only if the controller still exists; the completion event is sent
 * either way. dismissSession() clears the session and the model.
 */
#include "SkillsInstallController.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

using namespace Qt::StringLiterals;

SkillsInstallController::SkillsInstallController(UsageEvents *events, QString homeDirectory, QObject *parent,
                                                 std::optional<QList<SkillEntry>> catalogue)
    : QObject(parent), m_events(events), m_homeDirectory(std::move(homeDirectory)), m_catalogue(std::move(catalogue))
{
}

void SkillsInstallController::setInProgress(bool running)
{
    // Emits only on a real change, so bindings on inProgress get one notification per transition.
    if (running != m_inProgress) {
        m_inProgress = running;
        emit inProgressChanged();
    }
}

void SkillsInstallController::install(const QStringList &projectFolders)
{
    // A second call during a run does nothing, not even the click event.
    if (m_inProgress)
        return;
    m_events->capture(u"skill_install_clicked"_s,
                      {{u"project_count"_s, qint64(projectFolders.size())}, {u"has_projects"_s, !projectFolders.isEmpty()}});
    setInProgress(true);
    const InstallContext context{m_homeDirectory, projectFolders};
    // An injected catalogue takes precedence. Otherwise the shipped catalogue is rebuilt on every
    // call, and only its first entry is installed.
    const QList<SkillEntry> entries = m_catalogue ? *m_catalogue : SkillCatalog::skillEntries(SkillCatalog::skillsResourceBundle());
    if (entries.isEmpty()) {
        // With no entry the busy flag drops at once and no completion event is sent.
        setInProgress(false);
        return;
    }
    const SkillEntry entry = entries.first();
    // The QPointer becomes null if the controller is deleted before the queued lambda runs, so the
    // lambda tests it before touching members.
    QPointer<SkillsInstallController> self(this);
    UsageEvents *events = m_events;
    // The run gets copies of everything it needs; its result comes back to the GUI thread, where
    // the session is published if the controller still exists. The completion event is sent
    // either way.
    QThreadPool::globalInstance()->start([self, events, entry, context] {
        InstallSession session = SkillsInstallerService::runInstall(entry, context);
        // Posted to the application object rather than the controller, so the lambda still runs
        // after the controller is gone.
        QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, events, session = std::move(session)] {
                    if (self) {
                        self->m_session = session;
                        self->m_reports.setReports(session.reports);
                        emit self->sessionChanged();
                    }
                    events->capture(u"skill_install_completed"_s, SkillsInstallerService::completionEventProperties(session));
                    // The busy flag drops only after the session is published, so whatever reacts
                    // to inProgressChanged already sees the new session and reports.
                    if (self)
                        self->setInProgress(false);
                },
                Qt::QueuedConnection);
    });
}

void SkillsInstallController::dismissSession()
{
    if (m_session) {
        m_session.reset();
        m_reports.setReports({});
        emit sessionChanged();
    }
}
