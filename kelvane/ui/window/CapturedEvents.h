#pragma once

#include "app/AnalyticsClient.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the settings window lists of the usage events captured since Kelvane started: one line per
// event, its name and its properties as the JSON that would be sent.
class CapturedEvents : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // None in tests: nothing is captured then.
    Q_PROPERTY(AnalyticsClient *client READ client WRITE setClient NOTIFY clientChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    using QObject::QObject;

    AnalyticsClient *client() const { return m_client; }
    void setClient(AnalyticsClient *client);
    QString text() const;
    // Events as AnalyticsClient.recentEvents holds them: {"event", "properties"}.
    static QString textOf(const QVariantList &events);

signals:
    void clientChanged();
    void textChanged();

private:
    QPointer<AnalyticsClient> m_client;
};
