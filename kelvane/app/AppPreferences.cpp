/*
 * Keeps two values in the QSettings store, the analytics switch and an installation id, both
 * written on first construction. Static helpers describe the installation as text properties.
 */
#include "AppPreferences.h"

#include <QLocale>
#include <QSysInfo>
#include <QUuid>

AppPreferences::AppPreferences(QSettings *settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    const QString analytics = QString::fromLatin1(analyticsEnabledKey);
    if (m_settings->contains(analytics)) {
        m_analyticsEnabled = m_settings->value(analytics).toBool();
    } else {
        m_settings->setValue(analytics, true);
        m_analyticsEnabled = true;
    }
    const QString identity = QString::fromLatin1(distinctIDKey);
    m_distinctID = m_settings->value(identity).toString();
    if (m_distinctID.isEmpty()) {
        // A new uppercase UUID without braces, stored at once so that later launches reuse it.
        m_distinctID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        m_settings->setValue(identity, m_distinctID);
    }
}

void AppPreferences::setAnalyticsEnabled(bool enabled)
{
    // An unchanged value neither writes the store nor emits the signal.
    if (m_analyticsEnabled == enabled)
        return;
    m_analyticsEnabled = enabled;
    m_settings->setValue(QString::fromLatin1(analyticsEnabledKey), enabled);
    emit analyticsEnabledChanged();
}

QVariantMap AppPreferences::personProperties(const QString &appVersion, const QString &buildNumber)
{
    const auto orUnknown = [](const QString &text) { return text.isEmpty() ? QStringLiteral("unknown") : text; };
    return {
            {QStringLiteral("app_version"), orUnknown(appVersion)},
            {QStringLiteral("build_number"), orUnknown(buildNumber)},
            {QStringLiteral("os_version"), QSysInfo::prettyProductName()},
            {QStringLiteral("locale"), QLocale().name()},
            {QStringLiteral("preferred_languages"), preferredLanguagesValue(QLocale().uiLanguages())},
    };
}

QString AppPreferences::preferredLanguagesValue(const QStringList &languages)
{
    // mid copes with short lists: one language gives just that one and none gives an empty text,
    // while three give the first two, e.g. "de-DE,en-US".
    return languages.mid(0, 2).join(u',');
}
