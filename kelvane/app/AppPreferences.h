#pragma once

#include <QObject>
#include <QSettings>
#include <QVariantMap>

// The shell's own preferences: whether anonymous usage statistics are shared (stored as true on
// the first launch) and the installation's random identity (made once), with the properties the
// installation is described by. Both are created the first time the program starts and kept in
// the preferences store from then on.
class AppPreferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool analyticsEnabled READ analyticsEnabled WRITE setAnalyticsEnabled NOTIFY analyticsEnabledChanged)

public:
    static constexpr const char *analyticsEnabledKey = "kelvane.analyticsEnabled";
    static constexpr const char *distinctIDKey = "kelvane.tramwick.distinctID";

    // Reads the two values, writing them first when the store has none.
    explicit AppPreferences(QSettings *settings, QObject *parent = nullptr);

    bool analyticsEnabled() const { return m_analyticsEnabled; }
    void setAnalyticsEnabled(bool enabled);
    const QString &distinctID() const { return m_distinctID; }

    // "app_version", "build_number", "os_version", "locale" and "preferred_languages", all texts.
    static QVariantMap personProperties(const QString &appVersion, const QString &buildNumber);
    // At most the first two languages, joined with ",".
    static QString preferredLanguagesValue(const QStringList &languages);

signals:
    void analyticsEnabledChanged();

private:
    QSettings *m_settings;
    bool m_analyticsEnabled = true;
    QString m_distinctID;
};
