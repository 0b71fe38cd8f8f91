#pragma once

#include "InstallReportsModel.h"
#include "SkillsInstallerService.h"
#include "util/UsageEvents.h"

#include <QObject>

#include <optional>

// Runs a skills installation in the background for the window and publishes its session.
class SkillsInstallController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool inProgress READ inProgress NOTIFY inProgressChanged)
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY sessionChanged)
    // Where the last run's rule body came from: "remoteVerified", "fetchFailed", "hashMismatch",
    // "bundleMissing"; empty without a session.
    Q_PROPERTY(QString origin READ originName NOTIFY sessionChanged)
    // The last run's reports, one row per target.
    Q_PROPERTY(InstallReportsModel *reports READ reports CONSTANT)

public:
    // `events` must outlive every run (the completion event is sent even when the controller has
    // gone meanwhile); `bundle` defaults to the shipped rule files.
    SkillsInstallController(UsageEvents *events, QString homeDirectory, QObject *parent = nullptr,
                            std::optional<QList<SkillEntry>> catalogue = std::nullopt);

    bool inProgress() const { return m_inProgress; }
    bool hasSession() const { return m_session.has_value(); }
    const std::optional<InstallSession> &session() const { return m_session; }

    QString originName() const { return m_session ? m_session->origin.name() : QString(); }
    InstallReportsModel *reports() { return &m_reports; }

    // Starts a run over these project folders; ignored while one runs.
    Q_INVOKABLE void install(const QStringList &projectFolders);
    Q_INVOKABLE void dismissSession();

signals:
    void inProgressChanged();
    void sessionChanged();

private:
    void setInProgress(bool running);

    UsageEvents *m_events;
    QString m_homeDirectory;
    std::optional<QList<SkillEntry>> m_catalogue;
    bool m_inProgress = false;
    std::optional<InstallSession> m_session;
    InstallReportsModel m_reports;
};
