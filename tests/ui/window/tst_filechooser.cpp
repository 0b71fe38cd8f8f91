// The desktop's file chooser through the XDG desktop portal: a private session bus with a
// stand-in portal that records what it was asked and answers as the user would.
#include "common/TestEnvironment.h"
#include "ui/window/FileChooser.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

// org.freedesktop.portal.FileChooser on its own connection: OpenFile is recorded and answered
// on the request's path with `response` and `uris`.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    // The portal keeps its own connection, because the Response signal it answers with must go out
    // on the bus it serves.
    explicit FakePortal(QDBusConnection bus) : m_bus(std::move(bus)) {}
    // options and title record the last OpenFile call; response and uris are what the next answer
    // carries, 0 for a choice and 1 for a cancel as the tests use them.
    QVariantMap options;
    QString title;
    uint response = 0;
    QStringList uris;

public slots:
    // The trailing QDBusMessage parameter makes Qt hand over the incoming call, which is where the
    // caller's unique name comes from.
    QDBusObjectPath OpenFile(const QString &parent, const QString &askedTitle, const QVariantMap &askedOptions,
                             const QDBusMessage &message)
    {
        Q_UNUSED(parent);
        title = askedTitle;
        options = askedOptions;
        // A unique name such as ":1.42" loses its colon and has dots turned into underscores,
        // giving "1_42" as the path element.
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        // The request path is built from the caller and the handle_token it sent, so the caller
        // can know the path before the reply comes.
        const QString path = u"/org/freedesktop/portal/desktop/request/"_s + sender + u'/'
                             + options.value(u"handle_token"_s).toString();
        // Queued, the Response is sent only after this slot has returned and its reply has gone
        // out.
        QMetaObject::invokeMethod(
                this,
                [this, path] {
                    QDBusMessage signal = QDBusMessage::createSignal(path, u"org.freedesktop.portal.Request"_s, u"Response"_s);
                    signal << response << QVariantMap{{u"uris"_s, uris}};
                    m_bus.send(signal);
                },
                Qt::QueuedConnection);
        // The returned handle is the same path the Response signal is emitted on.
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
};

class TestFileChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutAPortalTheWindowChooses();
    void envFileThroughThePortal();
    void folderThroughThePortal();

private:
    QProcess m_daemon;
    std::unique_ptr<FakePortal> m_portal;
};

void TestFileChooser::initTestCase()
{
    // --print-address=1 writes the bus address to standard output, and --nofork keeps the daemon
    // as this child process, so terminate in cleanupTestCase reaches it.
    m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon is missing (scripts/bootstrap installs it)");
    // The first line read is the address; nothing connects before it has been set in the
    // environment.
    QVERIFY(m_daemon.waitForReadyRead(10000));
    const QByteArray address = m_daemon.readLine().trimmed();
    // The program's own session bus is this one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

void TestFileChooser::cleanupTestCase()
{
    // The portal and its connection go before the daemon they are connected to is stopped.
    m_portal.reset();
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

void TestFileChooser::withoutAPortalTheWindowChooses()
{
    FileChooser chooser;
    QSignalSpy fallback(&chooser, &FileChooser::fallbackNeeded);
    // The bus is running, but no portal service has been registered on it yet, so the chooser asks
    // for the window's own dialog.
    chooser.open(FileChooser::EnvFile, u"Open"_s, u"/srv/project"_s, nullptr);
    QCOMPARE(fallback.size(), 1);
    // The third argument of fallbackNeeded is the start folder, passed on unchanged.
    QCOMPARE(fallback.first().value(2).toString(), u"/srv/project"_s);
}

void TestFileChooser::envFileThroughThePortal()
{
    // A separate named connection owns the portal's service, so the chooser's calls come from a
    // different bus client than the one answering.
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), u"portal"_s);
    QVERIFY(bus.isConnected());
    m_portal = std::make_unique<FakePortal>(bus);
    // ExportAllSlots makes OpenFile callable over D-Bus on the portal's object path.
    QVERIFY(bus.registerObject(u"/org/freedesktop/portal/desktop"_s, m_portal.get(), QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(u"org.freedesktop.portal.Desktop"_s));

    FileChooser chooser;
    QSignalSpy chosen(&chooser, &FileChooser::chosen);
    QSignalSpy canceled(&chooser, &FileChooser::canceled);
    QSignalSpy fallback(&chooser, &FileChooser::fallbackNeeded);
    m_portal->uris = {u"file:///srv/project/production.env"_s};
    chooser.open(FileChooser::EnvFile, u"Open .env File"_s, u"/srv/project"_s, nullptr);
    QVERIFY(chosen.wait(10000));
    QCOMPARE(chosen.first().value(1).toUrl(), QUrl(u"file:///srv/project/production.env"_s));
    QCOMPARE(fallback.size(), 0);
    QCOMPARE(m_portal->title, u"Open .env File"_s);
    // current_folder is a byte string ending in NUL: 12 characters of "/srv/project" plus the
    // terminator make 13 bytes.
    QCOMPARE(m_portal->options.value(u"current_folder"_s).toByteArray(), QByteArray("/srv/project", 13));
    QVERIFY(!m_portal->options.value(u"directory"_s).toBool());
    // The filters, (sa(us)): env files first (the current one), then all files.
    const QDBusArgument filters = m_portal->options.value(u"filters"_s).value<QDBusArgument>();
    QStringList names;
    QStringList patterns;
    filters.beginArray();
    while (!filters.atEnd()) {
        QString name;
        filters.beginStructure();
        filters >> name;
        names << name;
        filters.beginArray();
        while (!filters.atEnd()) {
            // type starts at 1, so the check against 0 passes only on a value read from the
            // filter.
            uint type = 1;
            QString pattern;
            filters.beginStructure();
            filters >> type >> pattern;
            filters.endStructure();
            QCOMPARE(type, 0u); // a glob
            patterns << pattern;
        }
        filters.endArray();
        filters.endStructure();
    }
    filters.endArray();
    QCOMPARE(names, (QStringList{u".env files"_s, u"All files"_s}));
    // The patterns of both filters are flattened: two for env files, then one for all files.
    QCOMPARE(patterns, (QStringList{u".env*"_s, u"*.env"_s, u"*"_s}));
    // The window's own chooser offers the same.
    QCOMPARE(FileChooser::filterNames(), names);
    // Concatenating the patterns of filters 0 and 1 gives the same flat list the portal received.
    QCOMPARE(FileChooser::filterPatterns(0) + FileChooser::filterPatterns(1), patterns);

    // Canceled in the portal's dialog: nothing chosen.
    m_portal->response = 1;
    m_portal->uris.clear();
    // An empty start folder leaves current_folder out of the options entirely.
    chooser.open(FileChooser::EnvFile, u"Open .env File"_s, QString(), nullptr);
    QVERIFY(canceled.wait(10000));
    // A cancel adds nothing to the chosen spy, which still holds only the earlier choice.
    QCOMPARE(chosen.size(), 1);
    QVERIFY(!m_portal->options.contains(u"current_folder"_s));
}

void TestFileChooser::folderThroughThePortal()
{
    // This test relies on the portal registered by envFileThroughThePortal, so it must run after
    // it.
    QVERIFY(m_portal);
    FileChooser chooser;
    QSignalSpy chosen(&chooser, &FileChooser::chosen);
    m_portal->response = 0;
    m_portal->uris = {u"file:///srv/other"_s};
    chooser.open(FileChooser::Folder, u"Open Project Folder"_s, u"/srv"_s, nullptr);
    QVERIFY(chosen.wait(10000));
    QCOMPARE(chosen.first().value(1).toUrl(), QUrl(u"file:///srv/other"_s));
    // For a folder the portal is asked for a directory, and no filters are sent with the request.
    QVERIFY(m_portal->options.value(u"directory"_s).toBool());
    QVERIFY(!m_portal->options.contains(u"filters"_s));
}

int main(int argc, char **argv)
{
    // The environment is isolated first; the bus address is then removed so nothing reaches a bus
    // before initTestCase starts its own.
    TestEnvironment::isolate();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // until the test's own bus runs
    QCoreApplication app(argc, argv);
    TestFileChooser test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filechooser.moc"
