// What the settings window lists of the captured usage events: each event's name and its
// properties as the JSON sent, one a line, read again when an event is captured.
#include "WorkspaceFixture.h"
#include "ui/window/CapturedEvents.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

// Checks CapturedEvents two ways: the static textOf over rows of event maps, and a live instance
// that rebuilds its text when the client it follows captures something.
class TestCapturedEvents : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void followsTheClient();
};

void TestCapturedEvents::lines_data()
{
    QTest::addColumn<QVariantList>("events");
    QTest::addColumn<QString>("expected");
    // Each event is a map holding the name under "event" and a map under "properties", which is
    // the shape textOf is handed here.
    const auto event = [](const QString &name, const QVariantMap &properties) {
        return QVariant(QVariantMap{{u"event"_s, name}, {u"properties"_s, properties}});
    };
    QTest::newRow("none") << QVariantList() << u"No events were captured yet."_s;
    QTest::newRow("no properties") << QVariantList{event(u"app_launched"_s, {})} << u"app_launched {}"_s;
    // The properties are given as "source" then "env_files_found", yet the expected line has them
    // sorted by key, as a QVariantMap keeps them; the two events are joined by one newline with
    // none after the last.
    QTest::newRow("two, keys in order") << QVariantList{event(u"project_added"_s,
                                                              {{u"source"_s, u"menu"_s}, {u"env_files_found"_s, 3}}),
                                                        event(u"skill_install_completed"_s,
                                                              {{u"tools_failed"_s, QStringList{u"cursor"_s}},
                                                               {u"had_failures"_s, true}})}
                                        << u"project_added {\"env_files_found\":3,\"source\":\"menu\"}\n"
                                           u"skill_install_completed {\"had_failures\":true,\"tools_failed\":[\"cursor\"]}"_s;
    QTest::newRow("quotes and non-ASCII") << QVariantList{event(u"x"_s, {{u"name"_s, u"a\"b é"_s}})} << u"x {\"name\":\"a\\\"b é\"}"_s;
}

void TestCapturedEvents::lines()
{
    QFETCH(QVariantList, events);
    QFETCH(QString, expected);
    QCOMPARE(CapturedEvents::textOf(events), expected);
}

void TestCapturedEvents::followsTheClient()
{
    CapturedEvents events;
    QCOMPARE(events.text(), u"No events were captured yet."_s); // no client, as in tests
    AnalyticsClient client({});
    QSignalSpy changed(&events, &CapturedEvents::textChanged);
    events.setClient(&client);
    // Setting the client alone emits textChanged once, before anything is captured.
    QCOMPARE(changed.size(), 1);
    client.capture(u"env_file_opened"_s, {{u"mode"_s, u"form"_s}});
    // One capture makes exactly one more emission, and text() already holds the new line.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(events.text(), u"env_file_opened {\"mode\":\"form\"}"_s);
}

KELVANE_TEST_MAIN(TestCapturedEvents)
#include "tst_capturedevents.moc"
