/*
 * Turns the events an AnalyticsClient holds into display text: setClient follows the client's
 * recentEventsChanged as textChanged, and text rebuilds the whole list through textOf on each
 * read.
 */
#include "CapturedEvents.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

void CapturedEvents::setClient(AnalyticsClient *client)
{
    if (client == m_client)
        return;
    if (m_client)
        disconnect(m_client, nullptr, this, nullptr);
    m_client = client;
    if (m_client)
        connect(m_client, &AnalyticsClient::recentEventsChanged, this, &CapturedEvents::textChanged);
    emit clientChanged();
    // The text depends on the client, so a new client, or none, announces a new text as well.
    emit textChanged();
}

QString CapturedEvents::text() const
{
    return textOf(m_client ? m_client->recentEvents() : QVariantList());
}

QString CapturedEvents::textOf(const QVariantList &events)
{
    if (events.isEmpty())
        return tr("No events were captured yet.");
    QStringList lines;
    for (const QVariant &event : events) {
        const QVariantMap map = event.toMap();
        const QJsonObject properties = QJsonObject::fromVariantMap(map.value(u"properties"_s).toMap());
        // e.g. event "env_file_opened" with properties {"mode": "form"} gives the line
        // env_file_opened {"mode":"form"}; an event without properties ends in {}.
        lines << map.value(u"event"_s).toString() + u' ' + QString::fromUtf8(QJsonDocument(properties).toJson(QJsonDocument::Compact));
    }
    return lines.join(u'\n');
}
