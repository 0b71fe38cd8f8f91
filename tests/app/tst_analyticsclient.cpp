// The usage-event client against a real HTTP server on 127.0.0.1: what it sends, and that it
// sends nothing when unconfigured or opted out, and never waits on a server that hangs.
#include "app/AnalyticsClient.h"
#include "common/TestEnvironment.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Answers each request as told: 200 with an empty JSON body, nothing at all, or garbage.
class HttpServer : public QObject
{
    Q_OBJECT

public:
    enum class Answer { ok, hang, garbage };
    explicit HttpServer(Answer answer) : m_answer(answer)
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }
    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/batch/"_s.arg(m_server.serverPort())); }

    QList<QJsonObject> bodies;
    int connections = 0;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const qsizetype lengthAt = buffer.toLower().indexOf("content-length:");
        const qsizetype length = buffer.mid(lengthAt + 15, buffer.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        bodies << QJsonDocument::fromJson(buffer.mid(end + 4, length)).object();
        buffer.clear();
        if (m_answer == Answer::ok)
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
        else if (m_answer == Answer::garbage)
            socket->write("this is not HTTP\r\n\r\n");
        if (m_answer != Answer::hang)
            socket->disconnectFromHost();
    }

    Answer m_answer;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace

class TestAnalyticsClient : public QObject
{
    Q_OBJECT

private slots:
    void sendsBatchesWithExactProperties();
    void unconfiguredSendsNothing();
    void optedOutSendsNothing();
    void badServersNeitherBlockNorLoseTheQueue();
    void queueIsCapped();
};

void TestAnalyticsClient::sendsBatchesWithExactProperties()
{
    HttpServer server(HttpServer::Answer::ok);
    AnalyticsClient client({server.url(), u"phc_test"_s});
    QSignalSpy sent(&client, &AnalyticsClient::batchSent);
    client.identify(u"ID-1"_s, {{u"app_version"_s, u"0.1.0"_s}});
    client.capture(u"project_added"_s, {{u"source"_s, u"menu"_s}, {u"env_files_found"_s, 3}});
    client.capture(u"skill_install_completed"_s, {{u"tools_failed"_s, QStringList{u"cursor"_s}}, {u"had_failures"_s, true}});
    client.flush();
    QVERIFY(sent.wait(5000));
    QCOMPARE(server.bodies.size(), 1);
    const QJsonObject body = server.bodies.first();
    QCOMPARE(body.value(u"api_key"_s).toString(), u"phc_test"_s);
    const QJsonArray batch = body.value(u"batch"_s).toArray();
    QCOMPARE(batch.size(), 3);
    QCOMPARE(batch[0][u"event"_s].toString(), u"$identify"_s);
    QCOMPARE(batch[1][u"distinct_id"_s].toString(), u"ID-1"_s);
    QCOMPARE(batch[1][u"properties"_s].toObject(),
             (QJsonObject{{u"source"_s, u"menu"_s}, {u"env_files_found"_s, 3}}));
    QCOMPARE(batch[2][u"properties"_s][u"tools_failed"_s].toArray(), QJsonArray{u"cursor"_s});
    QCOMPARE(client.queuedCount(), 0);
    QCOMPARE(client.recentEvents().size(), 2); // what the settings window shows
}

void TestAnalyticsClient::unconfiguredSendsNothing()
{
    HttpServer server(HttpServer::Answer::ok);
    AnalyticsClient client({server.url(), QString()}); // no project key
    client.capture(u"project_removed"_s, {{u"had_files_count"_s, 1}});
    client.flush();
    QTest::qWait(200);
    QCOMPARE(client.queuedCount(), 0);
    QCOMPARE(server.connections, 0);
}

void TestAnalyticsClient::optedOutSendsNothing()
{
    HttpServer server(HttpServer::Answer::ok);
    AnalyticsClient client({server.url(), u"phc_test"_s});
    client.capture(u"before"_s, {});
    client.optOut();
    client.capture(u"after"_s, {});
    client.flush();
    QTest::qWait(200);
    QCOMPARE(server.connections, 0);
    client.optIn();
    client.capture(u"again"_s, {});
    QSignalSpy sent(&client, &AnalyticsClient::batchSent);
    client.flush();
    QVERIFY(sent.wait(5000));
    QCOMPARE(server.bodies.first().value(u"batch"_s).toArray().size(), 1); // only what came after
}

void TestAnalyticsClient::badServersNeitherBlockNorLoseTheQueue()
{
    for (const auto answer : {HttpServer::Answer::hang, HttpServer::Answer::garbage}) {
        HttpServer server(answer);
        AnalyticsClient client({server.url(), u"phc_test"_s});
        client.capture(u"env_file_opened"_s, {{u"mode"_s, u"form"_s}, {u"entries_count"_s, 2}});
        QElapsedTimer timer;
        timer.start();
        client.flush();
        QVERIFY(timer.elapsed() < 100); // the request runs in the background
        QTRY_VERIFY_WITH_TIMEOUT(!server.bodies.isEmpty(), 5000);
        QTest::qWait(300);
        QCOMPARE(client.queuedCount(), 1); // kept for a later try
    }
}

void TestAnalyticsClient::queueIsCapped()
{
    AnalyticsClient client({QUrl(u"http://127.0.0.1:9/batch/"_s), u"phc_test"_s}); // nobody listens
    for (int i = 0; i < 3 * AnalyticsClient::maxQueued; ++i)
        client.capture(u"editor_mode_toggled"_s, {{u"to"_s, u"text"_s}, {u"entries_count"_s, i}});
    QVERIFY(client.queuedCount() <= AnalyticsClient::maxQueued);
}

KELVANE_TEST_MAIN(TestAnalyticsClient)
#include "tst_analyticsclient.moc"
