// The usage-event client against a real HTTP server on 127.0.0.1: what it sends, and that it
// sends nothing when unconfigured or opted out, and never waits on a server that hangs.
#include "LocalHttpServer.h"
#include "app/AnalyticsClient.h"
#include "common/TestEnvironment.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAnalyticsClient : public QObject
{
    Q_OBJECT

private slots:
    void sendsBatchesWithExactProperties();
    void unconfiguredSendsNothing();
    void optedOutSendsNothing();
    void badServersNeitherBlockNorLoseTheQueue();
    void queueIsCapped();
    void featureFlags();
};

// One identify and two captures, then one flush, must reach the server as one request body that
// holds all three events in the order they were called, with the identify first as "$identify".
// The distinct id it set is then carried by the captures that follow.
void TestAnalyticsClient::sendsBatchesWithExactProperties()
{
    LocalHttpServer server(LocalHttpServer::Answer::ok);
    AnalyticsClient client({server.url(u"/batch/"_s), u"phc_test"_s});
    QSignalSpy sent(&client, &AnalyticsClient::batchSent);
    client.identify(u"ID-1"_s, {{u"app_version"_s, u"0.1.0"_s}});
    client.capture(u"project_added"_s, {{u"source"_s, u"menu"_s}, {u"env_files_found"_s, 3}});
    client.capture(u"skill_install_completed"_s, {{u"tools_failed"_s, QStringList{u"cursor"_s}}, {u"had_failures"_s, true}});
    client.flush();
    // The send is asynchronous: the test waits up to 5 s for batchSent before reading what the
    // server kept.
    QVERIFY(sent.wait(5000));
    QCOMPARE(server.bodies.size(), 1);
    const QJsonObject body = server.bodies.first();
    QCOMPARE(body.value(u"api_key"_s).toString(), u"phc_test"_s);
    const QJsonArray batch = body.value(u"batch"_s).toArray();
    QCOMPARE(batch.size(), 3);
    QCOMPARE(batch[0][u"event"_s].toString(), u"$identify"_s);
    QCOMPARE(batch[1][u"distinct_id"_s].toString(), u"ID-1"_s);
    QCOMPARE(batch[1][u"properties"_s].toObject(), (QJsonObject{{u"source"_s, u"menu"_s}, {u"env_files_found"_s, 3}}));
    QCOMPARE(batch[2][u"properties"_s][u"tools_failed"_s].toArray(), QJsonArray{u"cursor"_s});
    // Once the server has answered 200 the queue is empty; recentEvents counts the two captures
    // but not the identify.
    QCOMPARE(client.queuedCount(), 0);
    QCOMPARE(client.recentEvents().size(), 2); // what the settings window shows
}

// An empty project key: the capture is neither queued nor sent, and the server sees no connection
// at all.
void TestAnalyticsClient::unconfiguredSendsNothing()
{
    LocalHttpServer server(LocalHttpServer::Answer::ok);
    AnalyticsClient client({server.url(u"/batch/"_s), QString()}); // no project key
    client.capture(u"project_removed"_s, {{u"had_files_count"_s, 1}});
    client.flush();
    // A fixed wait gives a stray request time to connect; the check is that none did.
    QTest::qWait(200);
    QCOMPARE(client.queuedCount(), 0);
    QCOMPARE(server.connections, 0);
}

// Events captured before optOut and while opted out are dropped, not held back until optIn.
void TestAnalyticsClient::optedOutSendsNothing()
{
    LocalHttpServer server(LocalHttpServer::Answer::ok);
    AnalyticsClient client({server.url(u"/batch/"_s), u"phc_test"_s});
    client.capture(u"before"_s, {});
    client.optOut();
    client.capture(u"after"_s, {});
    client.flush();
    QTest::qWait(200);
    QCOMPARE(server.connections, 0);
    client.optIn();
    client.capture(u"again"_s, {});
    // The spy is made after the earlier flush, so it waits only for the send that follows optIn.
    QSignalSpy sent(&client, &AnalyticsClient::batchSent);
    client.flush();
    QVERIFY(sent.wait(5000));
    QCOMPARE(server.bodies.first().value(u"batch"_s).toArray().size(), 1); // only what came after
}

// A server that never answers and one that answers with no HTTP: in both cases flush returns at
// once, the request still arrives, and the event stays queued.
void TestAnalyticsClient::badServersNeitherBlockNorLoseTheQueue()
{
    for (const auto answer : {LocalHttpServer::Answer::hang, LocalHttpServer::Answer::garbage}) {
        LocalHttpServer server(answer);
        AnalyticsClient client({server.url(u"/batch/"_s), u"phc_test"_s});
        client.capture(u"env_file_opened"_s, {{u"mode"_s, u"form"_s}, {u"entries_count"_s, 2}});
        QElapsedTimer timer;
        timer.start();
        client.flush();
        QVERIFY(timer.elapsed() < 100); // the request runs in the background
        QTRY_VERIFY_WITH_TIMEOUT(!server.bodies.isEmpty(), 5000);
        // Gives the client time to take in the failure or the silence before the queue is counted.
        QTest::qWait(300);
        QCOMPARE(client.queuedCount(), 1); // kept for a later try
    }
}

// Three times the cap is captured with no flush; the check is only an upper bound, so which events
// are dropped is not tested.
void TestAnalyticsClient::queueIsCapped()
{
    AnalyticsClient client({QUrl(u"http://127.0.0.1:9/batch/"_s), u"phc_test"_s}); // nobody listens
    for (int i = 0; i < 3 * AnalyticsClient::maxQueued; ++i)
        client.capture(u"editor_mode_toggled"_s, {{u"to"_s, u"text"_s}, {u"entries_count"_s, i}});
    QVERIFY(client.queuedCount() <= AnalyticsClient::maxQueued);
}

void TestAnalyticsClient::featureFlags()
{
    // Every request to this server gets the flag body with the flag set true, so a false answer
    // from a client can come only from that client.
    LocalHttpServer server(LocalHttpServer::Answer::ok, R"({"flags": {"text_editor_uses_monospace": true}})");
    // True only if featureFlagAnswered arrives within 5 s and its second argument is true.
    const auto answer = [](AnalyticsClient &client) {
        QSignalSpy answered(&client, &AnalyticsClient::featureFlagAnswered);
        client.queryFeatureFlag(u"text_editor_uses_monospace"_s);
        return answered.wait(5000) && answered.first().at(1).toBool();
    };
    AnalyticsClient configured({server.url(u"/batch/"_s), u"phc_test"_s});
    QVERIFY(answer(configured));
    // The flag query, like a batch, carries the project key in its JSON body.
    QCOMPARE(server.bodies.last().value(u"api_key"_s).toString(), u"phc_test"_s);
    AnalyticsClient unconfigured({server.url(u"/batch/"_s), QString()});
    QVERIFY(!answer(unconfigured));
    // A server that answers with no HTTP: the flag must still be answered, and answered false.
    LocalHttpServer garbage(LocalHttpServer::Answer::garbage);
    AnalyticsClient unreachable({garbage.url(u"/batch/"_s), u"phc_test"_s});
    QVERIFY(!answer(unreachable));
}

KELVANE_TEST_MAIN(TestAnalyticsClient)
#include "tst_analyticsclient.moc"
