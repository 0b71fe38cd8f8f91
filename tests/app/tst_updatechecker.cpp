// "Check for Updates" against a real HTTP server on 127.0.0.1: a newer release, the same one, a
// server that answers garbage or nothing, and no feed at all.
#include "LocalHttpServer.h"
#include "app/UpdateChecker.h"
#include "common/TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Records every event name the checker reports, so a test can check which events one check
// produces. It also checks that no event carries properties.
class CountingEvents : public UsageEvents
{
public:
    // The name is recorded before the QVERIFY, so an event that wrongly carries properties still
    // shows up in names while the running test is marked failed.
    void capture(const QString &name, const QVariantMap &properties) override
    {
        names << name;
        QVERIFY(properties.isEmpty());
    }
    QStringList names;
};

} // namespace

class TestUpdateChecker : public QObject
{
    Q_OBJECT

private slots:
    void releases_data();
    void releases();
    void badServers();
    void noFeed();
};

// Each row gives the feed body the server returns, whether an update counts as available against
// the installed 0.1.0, and the exact message. A 0.2.0 feed is newer, so it is available. Equal
// 0.1.0 and older 0.0.9 both give the up-to-date message. A JSON object with no version is
// rejected as no release description.
void TestUpdateChecker::releases_data()
{
    QTest::addColumn<QByteArray>("feed");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("message");
    // The notes and download fields are appended after the version to complete the object for the
    // newer and same rows. The older row has only a version, so it needs no download link.
    const QByteArray links = R"(, "notes": "https://example.org/notes", "download": "https://example.org/get")";
    QTest::newRow("newer") << R"({"version": "0.2.0")" + links + "}" << true << u"Kelvane 0.2.0 is available (you have 0.1.0)."_s;
    QTest::newRow("same") << R"({"version": "0.1.0")" + links + "}" << false << u"Kelvane 0.1.0 is the newest version."_s;
    QTest::newRow("older") << QByteArray(R"({"version": "0.0.9"})") << false << u"Kelvane 0.1.0 is the newest version."_s;
    QTest::newRow("not a release") << QByteArray(R"({"hello": 1})") << false
                                   << u"Could not check for updates: the update server's answer is not a release description."_s;
}

// One check against a server that answers once. The second checkForUpdates call, made while the
// first is still running, must be dropped. The single update_check_initiated event and the final
// request count of 1 both prove this.
void TestUpdateChecker::releases()
{
    QFETCH(QByteArray, feed);
    QFETCH(bool, available);
    QFETCH(QString, message);
    LocalHttpServer server(LocalHttpServer::Answer::ok, feed);
    CountingEvents events;
    UpdateChecker checker(server.url(u"/release.json"_s), u"0.1.0"_s, &events);
    QVERIFY(checker.canCheckForUpdates());
    QSignalSpy finished(&checker, &UpdateChecker::finished);
    checker.checkForUpdates();
    QVERIFY(!checker.canCheckForUpdates()); // while it runs
    checker.checkForUpdates();              // ignored
    QVERIFY(finished.wait(5000));
    QCOMPARE(events.names, QStringList{u"update_check_initiated"_s});
    QCOMPARE(checker.updateAvailable(), available);
    QCOMPARE(checker.message(), message);
    if (available)
        QCOMPARE(checker.downloadUrl(), QUrl(u"https://example.org/get"_s));
    QVERIFY(checker.canCheckForUpdates());
    QCOMPARE(server.requests, 1);
}

// A server that answers garbage and one that never answers must both end with finished within five
// seconds, no update, a message with the failure prefix, and the checker ready again. A null
// events pointer must not stop the check.
void TestUpdateChecker::badServers()
{
    for (const auto answer : {LocalHttpServer::Answer::garbage, LocalHttpServer::Answer::hang}) {
        LocalHttpServer server(answer);
        UpdateChecker checker(server.url(u"/release.json"_s), u"0.1.0"_s, nullptr, 500);
        QSignalSpy finished(&checker, &UpdateChecker::finished);
        checker.checkForUpdates();
        QVERIFY(finished.wait(5000));
        QVERIFY(!checker.updateAvailable());
        QVERIFY2(checker.message().startsWith(u"Could not check for updates: "_s), qPrintable(checker.message()));
        QVERIFY(checker.canCheckForUpdates());
    }
}

// With an empty feed URL the checker refuses to check at all, so a call neither runs nor emits the
// initiated event.
void TestUpdateChecker::noFeed()
{
    CountingEvents events;
    UpdateChecker checker(QUrl(), u"0.1.0"_s, &events);
    QVERIFY(!checker.canCheckForUpdates());
    checker.checkForUpdates();
    QVERIFY(events.names.isEmpty());
}

KELVANE_TEST_MAIN(TestUpdateChecker)
#include "tst_updatechecker.moc"
