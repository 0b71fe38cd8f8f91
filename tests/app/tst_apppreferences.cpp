// The shell's preferences: what the first launch writes, what later launches reuse, and how the
// installation is described.
#include "app/AppPreferences.h"
#include "common/TestEnvironment.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test uses a new INI file in a temporary folder, so the first AppPreferences really finds no
// settings.
class TestAppPreferences : public QObject
{
    Q_OBJECT

private slots:
    void firstAndLaterLaunches();
    void storedOffStaysOff();
    void preferredLanguages_data();
    void preferredLanguages();
    void personProperties();
};

// A first launch on empty settings turns analytics on and writes that at once, and makes a
// distinct ID of uppercase UUID form. A second AppPreferences on the same settings reuses that ID.
void TestAppPreferences::firstAndLaterLaunches()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
    AppPreferences first(&settings);
    QVERIFY(first.analyticsEnabled());
    QCOMPARE(settings.value(u"kelvane.analyticsEnabled"_s), QVariant(true));
    QVERIFY(QRegularExpression(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s)
                    .match(first.distinctID())
                    .hasMatch());

    AppPreferences second(&settings);
    QCOMPARE(second.distinctID(), first.distinctID());

    // The switch writes through at once.
    QSignalSpy changed(&second, &AppPreferences::analyticsEnabledChanged);
    // The switch emits one change and writes through to the settings, so a new AppPreferences
    // built on them reads it as off.
    second.setAnalyticsEnabled(false);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(settings.value(u"kelvane.analyticsEnabled"_s), QVariant(false));
    QVERIFY(!AppPreferences(&settings).analyticsEnabled());
}

// Stored values win over the first-launch defaults: a stored false stays off, and a stored ID is
// kept even though it is not of UUID form.
void TestAppPreferences::storedOffStaysOff()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
    settings.setValue(u"kelvane.analyticsEnabled"_s, false);
    settings.setValue(u"kelvane.tramwick.distinctID"_s, u"KEPT"_s);
    AppPreferences preferences(&settings);
    QVERIFY(!preferences.analyticsEnabled());
    QCOMPARE(preferences.distinctID(), u"KEPT"_s);
}

void TestAppPreferences::preferredLanguages_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("value");
    // At most the first two languages are kept, joined by a comma in the order given; an empty
    // list gives an empty value.
    QTest::newRow("three") << QStringList{u"ko-KR"_s, u"en-US"_s, u"ja-JP"_s} << u"ko-KR,en-US"_s;
    QTest::newRow("one") << QStringList{u"en-US"_s} << u"en-US"_s;
    QTest::newRow("none") << QStringList() << QString();
}

void TestAppPreferences::preferredLanguages()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, value);
    QCOMPARE(AppPreferences::preferredLanguagesValue(languages), value);
}

// With no build number given, "unknown" is sent. There are exactly these five keys, listed in key
// order as a QVariantMap lists them, and every value is a string.
void TestAppPreferences::personProperties()
{
    const QVariantMap properties = AppPreferences::personProperties(u"1.2.3"_s, QString());
    QCOMPARE(properties.keys(),
             (QStringList{u"app_version"_s, u"build_number"_s, u"locale"_s, u"os_version"_s, u"preferred_languages"_s}));
    QCOMPARE(properties.value(u"app_version"_s), QVariant(u"1.2.3"_s));
    QCOMPARE(properties.value(u"build_number"_s), QVariant(u"unknown"_s));
    for (const QVariant &value : properties)
        QCOMPARE(value.typeId(), QMetaType::QString);
}

KELVANE_TEST_MAIN(TestAppPreferences)
#include "tst_apppreferences.moc"
