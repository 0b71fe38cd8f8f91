#pragma once

#include "util/UsageEvents.h"

#include <QDateTime>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QUrl>

// The anonymous usage events of the program, sent in batches as JSON over HTTPS to the analytics
// service given at build time. Without a service address and project key nothing is ever sent or
// even queued. Opted out, captured events are dropped. Sending never waits on the network: the
// queue is capped (the oldest events go first) and a batch that fails is tried again later.
class AnalyticsClient : public QObject, public UsageEvents
{
    Q_OBJECT
    Q_PROPERTY(QVariantList recentEvents READ recentEvents NOTIFY recentEventsChanged)

public:
    struct Configuration {
        QUrl endpoint;      // where batches are posted
        QString projectKey; // the service's key for this product
        bool isComplete() const { return endpoint.isValid() && !endpoint.isEmpty() && !projectKey.isEmpty(); }
    };
    static constexpr qsizetype maxQueued = 500;
    static constexpr qsizetype batchSize = 50;
    static constexpr int sendIntervalMs = 30'000;
    static constexpr int timeoutMs = 10'000;

    explicit AnalyticsClient(Configuration configuration, QObject *parent = nullptr);

    bool isConfigured() const { return m_configuration.isComplete(); }
    // The installation's id and the properties it is described by.
    void identify(const QString &distinctID, const QVariantMap &personProperties);
    void capture(const QString &name, const QVariantMap &properties) override;
    void optIn() { m_optedOut = false; }
    void optOut();
    bool isOptedOut() const { return m_optedOut; }
    // Sends what is queued now (at quit, or when the batch is full).
    void flush();
    qsizetype queuedCount() const { return m_queue.size(); }

    // Asks the service whether a feature flag is on for this installation; `featureFlagAnswered`
    // tells the answer. Without a service, opted out, or when it cannot be reached: off.
    void queryFeatureFlag(const QString &name);

    // What was captured since the program started, newest last, as it would be sent: the
    // settings window shows it so a user can see what leaves the machine.
    QVariantList recentEvents() const { return m_recent; }

signals:
    void recentEventsChanged();
    // A batch was accepted by the service (tests wait for it).
    void batchSent(qsizetype events);
    void featureFlagAnswered(const QString &name, bool enabled);

private:
    void enqueue(const QString &name, const QVariantMap &properties);

    Configuration m_configuration;
    QNetworkAccessManager m_network;
    QTimer m_timer;
    QString m_distinctID;
    QJsonArray m_queue;
    QVariantList m_recent;
    bool m_optedOut = false;
    bool m_sending = false;
};
