// The telemetry of a launch, with real preferences files and a real HTTP server on 127.0.0.1: the
// first launch shares and reports crashes; a launch with sharing stored off still identifies the
// installation, then opts out and writes no crash reports; the switch acts at once on usage
// statistics and not on crash reports.
#include "LocalHttpServer.h"
#include "app/KelvaneApp.h"
#include "common/TestEnvironment.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestKelvaneApp : public QObject
{
    Q_OBJECT

private slots:
    void firstLaunchShares();
    void storedOffIdentifiesThenOptsOut();

private:
    static QString preferencesFile() { return TestEnvironment::root() + u"/preferences.ini"_s; }
    KelvaneApp::BuildSettings build(const LocalHttpServer &server) const
    {
        return {u"1.2.3"_s,
                u"7"_s,
                {server.url(u"/batch/"_s), u"phc_test"_s},
                QUrl(u"https://0123456789abcdef0123456789abcdef@127.0.0.1:9/1234567890123456"_s)};
    }
    static QString crashFolder() { return TestEnvironment::root() + u"/crash-reports"_s; }
    // Sends what the client holds; the batch the server received.
    static QJsonArray sent(AnalyticsClient &analytics, LocalHttpServer &server)
    {
        QSignalSpy batchSent(&analytics, &AnalyticsClient::batchSent);
        analytics.flush();
        if (!batchSent.wait(5000))
            return {};
        return server.bodies.last().value(u"batch"_s).toArray();
    }
};

void TestKelvaneApp::firstLaunchShares()
{
    QFile::remove(preferencesFile());
    QSettings settings(preferencesFile(), QSettings::IniFormat);
    AppPreferences preferences(&settings);
    LocalHttpServer server(LocalHttpServer::Answer::ok);
    AnalyticsClient analytics(build(server).analytics);
    QVERIFY(KelvaneApp::configureTelemetry(preferences, analytics, build(server), crashFolder()));
    QCOMPARE(settings.value(u"kelvane.analyticsEnabled"_s), QVariant(true));
    const QString id = settings.value(u"kelvane.tramwick.distinctID"_s).toString();
    QCOMPARE(id.size(), 36);
    QVERIFY(!analytics.isOptedOut());
    analytics.capture(u"project_added"_s, {});
    const QJsonArray batch = sent(analytics, server);
    QCOMPARE(batch.size(), 2);
    QCOMPARE(batch[0][u"event"_s].toString(), u"$identify"_s);
    QCOMPARE(batch[0][u"distinct_id"_s].toString(), id);
    QCOMPARE(batch[0][u"properties"_s][u"$set"_s][u"app_version"_s].toString(), u"1.2.3"_s);
    QCOMPARE(batch[0][u"properties"_s][u"$set"_s][u"build_number"_s].toString(), u"7"_s);

    // Switched off in the settings: nothing more leaves at once.
    preferences.setAnalyticsEnabled(false);
    QVERIFY(analytics.isOptedOut());
    analytics.capture(u"project_removed"_s, {});
    analytics.flush();
    QTest::qWait(200);
    QCOMPARE(server.requests, 1);
}

void TestKelvaneApp::storedOffIdentifiesThenOptsOut()
{
    QFile::remove(preferencesFile());
    {
        QSettings earlier(preferencesFile(), QSettings::IniFormat);
        earlier.setValue(u"kelvane.analyticsEnabled"_s, false);
        earlier.setValue(u"kelvane.tramwick.distinctID"_s, u"0AB1C2D3-0000-4000-8000-000000000001"_s);
    }
    QSettings settings(preferencesFile(), QSettings::IniFormat);
    AppPreferences preferences(&settings);
    LocalHttpServer server(LocalHttpServer::Answer::ok);
    AnalyticsClient analytics(build(server).analytics);
    QVERIFY(!KelvaneApp::configureTelemetry(preferences, analytics, build(server), crashFolder())); // no crash reports
    QVERIFY(analytics.isOptedOut());
    QCOMPARE(analytics.queuedCount(), 0);

    // Switched on: the installation was identified before the opt-out.
    preferences.setAnalyticsEnabled(true);
    QVERIFY(!analytics.isOptedOut());
    analytics.capture(u"env_file_opened"_s, {});
    const QJsonArray batch = sent(analytics, server);
    QCOMPARE(batch.size(), 1);
    QCOMPARE(batch[0][u"distinct_id"_s].toString(), u"0AB1C2D3-0000-4000-8000-000000000001"_s);
    QCOMPARE(settings.value(u"kelvane.analyticsEnabled"_s), QVariant(true));
}

KELVANE_TEST_MAIN(TestKelvaneApp)
#include "tst_kelvaneapp.moc"
