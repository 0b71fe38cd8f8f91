#pragma once

#include "util/UsageEvents.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

// "Check for Updates": reads the release feed given at build time (JSON with the latest version
// and the addresses of its release notes and download) and tells whether a newer version exists.
// Without a feed the command is unavailable; while a check runs it cannot be started again.
class UpdateChecker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(QString message READ message NOTIFY finished)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY finished)
    Q_PROPERTY(QUrl releaseNotesUrl READ releaseNotesUrl NOTIFY finished)
    Q_PROPERTY(QUrl downloadUrl READ downloadUrl NOTIFY finished)

public:
    UpdateChecker(QUrl feed, QString currentVersion, UsageEvents *events, int timeoutMs = 10'000, QObject *parent = nullptr);

    bool canCheckForUpdates() const { return !m_feed.isEmpty() && !m_checking; }
    const QString &message() const { return m_message; }
    bool updateAvailable() const { return m_updateAvailable; }
    const QUrl &releaseNotesUrl() const { return m_releaseNotes; }
    const QUrl &downloadUrl() const { return m_download; }

    // Captures "update_check_initiated", then reads the feed; `finished` tells the outcome.
    Q_INVOKABLE void checkForUpdates();

signals:
    void canCheckForUpdatesChanged();
    void finished();

private:
    void setChecking(bool checking);
    void conclude(const QByteArray &feed, const QString &error);

    QUrl m_feed;
    QString m_currentVersion;
    UsageEvents *m_events;
    int m_timeoutMs;
    QNetworkAccessManager m_network;
    bool m_checking = false;
    QString m_message;
    bool m_updateAvailable = false;
    QUrl m_releaseNotes;
    QUrl m_download;
};
