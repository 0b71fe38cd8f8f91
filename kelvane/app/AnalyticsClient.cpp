/*
 * Queues usage events as JSON objects and posts them in batches. A batch goes out when enqueue
 * finds the queue full enough, when the 30-second timer fires, or when flush is called. The queue
 * and the m_sending flag are shared between flush and its reply handler: events leave the queue
 * only once the service has accepted them, and at most one batch is in flight at a time. Captured
 * events are also kept in a separate capped list for display, whether or not they are sent.
 */
#include "AnalyticsClient.h"

#include "HttpJson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace {

constexpr qsizetype maxRecent = 200;

} // namespace

AnalyticsClient::AnalyticsClient(Configuration configuration, QObject *parent)
    : QObject(parent), m_configuration(std::move(configuration))
{
    // The timer runs only when the client is configured; without a configuration, flush would
    // return at once anyway.
    m_timer.setInterval(sendIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &AnalyticsClient::flush);
    if (isConfigured())
        m_timer.start();
}

void AnalyticsClient::identify(const QString &distinctID, const QVariantMap &personProperties)
{
    // Set before enqueueing so that the $identify event already carries the new id.
    m_distinctID = distinctID;
    enqueue(QStringLiteral("$identify"), {{QStringLiteral("$set"), personProperties}});
}

void AnalyticsClient::capture(const QString &name, const QVariantMap &properties)
{
    // This is recorded before enqueue's checks, so the visible list grows even when opted out or
    // unconfigured; past 200 entries the oldest is dropped.
    m_recent.append(QVariantMap{{QStringLiteral("event"), name}, {QStringLiteral("properties"), properties}});
    if (m_recent.size() > maxRecent)
        m_recent.removeFirst();
    emit recentEventsChanged();
    enqueue(name, properties);
}

void AnalyticsClient::optOut()
{
    m_optedOut = true;
    m_queue = QJsonArray(); // what was not sent yet is not sent later either
}

void AnalyticsClient::enqueue(const QString &name, const QVariantMap &properties)
{
    if (!isConfigured() || m_optedOut)
        return;
    QJsonObject event{{QStringLiteral("event"), name},
                      {QStringLiteral("distinct_id"), m_distinctID},
                      {QStringLiteral("properties"), QJsonObject::fromVariantMap(properties)},
                      {QStringLiteral("timestamp"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
    m_queue.append(event);
    // Past 500 events the oldest go; reaching 50 sends a batch at once instead of waiting for the
    // timer.
    while (m_queue.size() > maxQueued)
        m_queue.removeFirst();
    if (m_queue.size() >= batchSize)
        flush();
}

void AnalyticsClient::flush()
{
    if (!isConfigured() || m_optedOut || m_sending || m_queue.isEmpty())
        return;
    QJsonArray batch;
    // The batch is a copy of the first 50 events or fewer; they stay in the queue until the reply
    // reports success.
    for (qsizetype i = 0; i < m_queue.size() && i < batchSize; ++i)
        batch.append(m_queue.at(i));
    m_sending = true;
    QNetworkReply *reply = HttpJson::post(m_network, m_configuration.endpoint,
                                          {{QStringLiteral("api_key"), m_configuration.projectKey}, {QStringLiteral("batch"), batch}},
                                          timeoutMs);
    const qsizetype sent = batch.size();
    connect(reply, &QNetworkReply::finished, this, [this, reply, sent] {
        reply->deleteLater();
        m_sending = false;
        if (!HttpJson::succeeded(reply))
            return; // kept for the next try (the queue stays capped)
        // Removes as many events from the front as were sent; if 50 or more remain, the next batch
        // follows straight away.
        for (qsizetype i = 0; i < sent && !m_queue.isEmpty(); ++i)
            m_queue.removeFirst();
        emit batchSent(sent);
        if (m_queue.size() >= batchSize)
            flush();
    });
}

void AnalyticsClient::queryFeatureFlag(const QString &name)
{
    if (!isConfigured() || m_optedOut) {
        // Answered on the next turn, as a real answer would be.
        QMetaObject::invokeMethod(
                this, [this, name] { emit featureFlagAnswered(name, false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkReply *reply = HttpJson::post(
            m_network, m_configuration.endpoint.resolved(QUrl(QStringLiteral("../flags/"))),
            {{QStringLiteral("api_key"), m_configuration.projectKey}, {QStringLiteral("distinct_id"), m_distinctID}}, timeoutMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply, name] {
        reply->deleteLater();
        const QJsonObject flags = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("flags")).toObject();
        emit featureFlagAnswered(name, HttpJson::succeeded(reply) && flags.value(name).toBool(false));
    });
}
