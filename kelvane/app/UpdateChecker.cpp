/*
 * Runs one GET of the feed at a time. checkForUpdates raises the checking flag, which turns
 * canCheckForUpdates false, and the reply's finished handler passes either the body or an error
 * text to conclude. conclude first clears the previous result, then fills in the message, the
 * update flag and the two links. It lowers the flag before emitting finished.
 */
#include "UpdateChecker.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QVersionNumber>

UpdateChecker::UpdateChecker(QUrl feed, QString currentVersion, UsageEvents *events, int timeoutMs, QObject *parent)
    : QObject(parent), m_feed(std::move(feed)), m_currentVersion(std::move(currentVersion)), m_events(events), m_timeoutMs(timeoutMs)
{
}

void UpdateChecker::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    emit canCheckForUpdatesChanged();
}

void UpdateChecker::checkForUpdates()
{
    if (!canCheckForUpdates())
        return;
    if (m_events)
        m_events->capture(QStringLiteral("update_check_initiated"), {});
    setChecking(true);
    QNetworkRequest request(m_feed);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply *reply = m_network.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A reply cut off by the transfer timeout ends as OperationCanceledError, so that case
        // gets a message of its own rather than Qt's error string.
        if (reply->error() != QNetworkReply::NoError)
            conclude({}, reply->error() == QNetworkReply::OperationCanceledError ? tr("The update server did not answer in time.")
                                                                                 : reply->errorString());
        else if (status < 200 || status >= 300)
            conclude({}, tr("The update server answered with status %1.").arg(status));
        else
            conclude(reply->readAll(), {});
    });
}

void UpdateChecker::conclude(const QByteArray &feed, const QString &error)
{
    m_updateAvailable = false;
    m_releaseNotes.clear();
    m_download.clear();
    const QJsonObject release = QJsonDocument::fromJson(feed).object();
    // Reading the version before looking at the error is harmless. An empty or non-JSON body, or
    // one without "version", gives a null version here.
    const QVersionNumber latest = QVersionNumber::fromString(release.value(QStringLiteral("version")).toString());
    if (!error.isEmpty()) {
        m_message = tr("Could not check for updates: %1").arg(error);
    } else if (latest.isNull()) {
        m_message = tr("Could not check for updates: the update server's answer is not a release description.");
    } else if (latest > QVersionNumber::fromString(m_currentVersion)) {
        m_updateAvailable = true;
        m_releaseNotes = QUrl(release.value(QStringLiteral("notes")).toString());
        m_download = QUrl(release.value(QStringLiteral("download")).toString());
        m_message = tr("Kelvane %1 is available (you have %2).").arg(latest.toString(), m_currentVersion);
    } else {
        m_message = tr("Kelvane %1 is the newest version.").arg(m_currentVersion);
    }
    // The flag is lowered before finished, so a handler of finished already sees
    // canCheckForUpdates true and may start another check.
    setChecking(false);
    emit finished();
}
