// The running program, as real processes: a second launch hands its paths to the running window
// and ends; a socket left by a killed instance is replaced; the process keeps no core file; the
// socket lives where only the user can reach it, and neither end talks to another user's program.
#include "app/SingleInstance.h"
#include "common/TestEnvironment.h"
#include "util/FileIO.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <future>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void secondLaunchHandsOver();
    void staleSocketIsReplaced();
    void noCoreFile();
    void peerOfAnotherUserIsRefused_data();
    void peerOfAnotherUserIsRefused();
    void socketStaysInAPrivateFolder_data();
    void socketStaysInAPrivateFolder();
    void listenerOfAnotherUserInTheSharedFolderIsNotUsed();

private:
    QString path(const QString &relative) const { return TestEnvironment::root() + u"/work/"_s + relative; }
    QString socketPath() const { return qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/kelvane-instance"_s; }
    // Starts the program with these arguments in the work folder.
    std::unique_ptr<QProcess> start(const QStringList &arguments) const;
    static QStringList persistedProjects();

    std::vector<std::unique_ptr<QProcess>> m_running;
};

std::unique_ptr<QProcess> TestSingleInstance::start(const QStringList &arguments) const
{
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(path(QString()));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(KELVANE_PROGRAM), arguments);
    return process;
}

QStringList TestSingleInstance::persistedProjects()
{
    QSettings settings(u"Kelvane"_s, u"Kelvane"_s);
    settings.sync();
    return settings.value(u"kelvane.projectPaths"_s).toStringList();
}

void TestSingleInstance::init()
{
    QDir(path(QString())).removeRecursively();
    for (const QString &project : {u"one"_s, u"two"_s, u"three"_s}) {
        QVERIFY(QDir().mkpath(path(project)));
        QVERIFY(FileIO::writeAtomically(path(project + u"/.env"_s), "A=1\n"));
    }
    QSettings(u"Kelvane"_s, u"Kelvane"_s).clear();
}

void TestSingleInstance::cleanup()
{
    for (auto &process : m_running) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(5000);
    }
    m_running.clear();
    QFile::remove(socketPath());
    QFile::remove(qEnvironmentVariable("XDG_STATE_HOME") + u"/kelvane/run/kelvane-instance"_s);
}

void TestSingleInstance::secondLaunchHandsOver()
{
    m_running.push_back(start({path(u"one"_s)}));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath()), 10000);
    QVERIFY((QFileInfo(socketPath()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup)) == 0);

    // A relative path, as a file manager or a shell in the work folder would give it.
    auto second = start({u"two"_s, u"missing"_s});
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(persistedProjects().contains(path(u"two"_s)), 10000);
    QVERIFY(persistedProjects().contains(path(u"one"_s)));
    QCOMPARE(persistedProjects().size(), 2); // the missing path was skipped
    QCOMPARE(m_running.front()->state(), QProcess::Running);
}

void TestSingleInstance::staleSocketIsReplaced()
{
    auto crashed = start({path(u"one"_s)});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath()), 10000);
    ::kill(pid_t(crashed->processId()), SIGKILL);
    QVERIFY(crashed->waitForFinished(5000));
    QVERIFY(QFileInfo::exists(socketPath())); // left behind

    // The next launch does not obey the dead socket: it becomes the instance.
    m_running.push_back(start({path(u"two"_s)}));
    QTest::qWait(1500);
    QCOMPARE(m_running.front()->state(), QProcess::Running);
    auto third = start({path(u"three"_s)});
    QVERIFY(third->waitForFinished(10000));
    QCOMPARE(third->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(persistedProjects().contains(path(u"three"_s)), 10000);
}

void TestSingleInstance::noCoreFile()
{
    m_running.push_back(start({path(u"one"_s)}));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketPath()), 10000);
    QFile limits(u"/proc/%1/limits"_s.arg(m_running.front()->processId()));
    QVERIFY(limits.open(QIODevice::ReadOnly));
    const QByteArray text = limits.readAll();
    const qsizetype at = text.indexOf("Max core file size");
    QVERIFY(at >= 0);
    QCOMPARE(text.mid(at).split('\n').first().simplified(), QByteArray("Max core file size 0 0 bytes"));
}

void TestSingleInstance::peerOfAnotherUserIsRefused_data()
{
    // Another user's program cannot be had as root here without loosening the folder, so each
    // end is told to expect another user than the one at the other end is.
    QTest::addColumn<bool>("serverExpectsAnother");
    QTest::addColumn<bool>("clientExpectsAnother");
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("same user") << false << false << true;
    QTest::newRow("client of another user") << true << false << false;
    QTest::newRow("server of another user") << false << true << false;
}

void TestSingleInstance::peerOfAnotherUserIsRefused()
{
    QFETCH(bool, serverExpectsAnother);
    QFETCH(bool, clientExpectsAnother);
    QFETCH(bool, handedOver);
    const uid_t stranger = ::geteuid() + 4242;
    const QString path = SingleInstance::defaultSocketPath();
    QVERIFY(!path.isEmpty());
    SingleInstance server(path, serverExpectsAnother ? stranger : ::geteuid());
    QVERIFY(server.listen());
    QSignalSpy received(&server, &SingleInstance::pathsReceived);
    const SingleInstance client(path, clientExpectsAnother ? stranger : ::geteuid());
    // The client blocks until answered; the server answers from this thread's event loop.
    std::future<bool> answer = std::async(std::launch::async, [&] { return client.handOver({u"/some/.env"_s}, 5000); });
    QTRY_VERIFY_WITH_TIMEOUT(answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 20000);
    QCOMPARE(answer.get(), handedOver);
    QCoreApplication::processEvents();
    QCOMPARE(received.size(), handedOver ? 1 : 0);
    if (handedOver)
        QCOMPARE(received.first().first().toStringList(), QStringList{u"/some/.env"_s});
}

void TestSingleInstance::socketStaysInAPrivateFolder_data()
{
    QTest::addColumn<QByteArray>("runtimeState");
    QTest::addColumn<bool>("runtimeUsed");
    QTest::newRow("private runtime folder") << QByteArray("private") << true;
    QTest::newRow("unset") << QByteArray("unset") << false;
    QTest::newRow("relative") << QByteArray("relative") << false;
    QTest::newRow("others may enter") << QByteArray("0711") << false;
    QTest::newRow("another user's") << QByteArray("foreign") << false;
    QTest::newRow("a link to a private folder") << QByteArray("link") << false;
}

void TestSingleInstance::socketStaysInAPrivateFolder()
{
    QFETCH(QByteArray, runtimeState);
    QFETCH(bool, runtimeUsed);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", saved); });
    QTemporaryDir dir;
    const QString runtime = dir.filePath(u"runtime"_s);
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString variable = runtime;
    if (runtimeState == "unset") {
        variable.clear();
    } else if (runtimeState == "relative") {
        variable = u"runtime"_s;
    } else if (runtimeState == "0711") {
        QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0711), 0);
    } else if (runtimeState == "foreign") {
        const passwd *nobody = ::getpwnam("nobody");
        QVERIFY(nobody);
        QCOMPARE(::chown(QFile::encodeName(runtime).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    } else if (runtimeState == "link") {
        variable = dir.filePath(u"link"_s);
        QVERIFY(QFile::link(runtime, variable));
    }
    if (variable.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(variable));

    const QString path = SingleInstance::defaultSocketPath();
    QVERIFY(!path.isEmpty());
    // Else the user's state folder: the shared temporary folder is never used.
    QCOMPARE(path, runtimeUsed ? variable + u"/kelvane-instance"_s
                               : qEnvironmentVariable("XDG_STATE_HOME") + u"/kelvane/run/kelvane-instance"_s);
    // The folder it lies in: this user's, a real folder, nobody else may enter.
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(QFileInfo(path).path()).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, ::geteuid());
    QCOMPARE(st.st_mode & 0077, mode_t(0));
    SingleInstance instance(path);
    QVERIFY(instance.listen());
}

void TestSingleInstance::listenerOfAnotherUserInTheSharedFolderIsNotUsed()
{
    // Without XDG_RUNTIME_DIR, another local user waits in the shared temporary folder: a socket
    // under the name a launch would use, and the folder Qt would fall back to made first (so Qt
    // gives up on it). The launch opens its own window and hands that user nothing.
    QTemporaryDir shared(QDir::tempPath() + u"/kelvane-shared-XXXXXX"_s);
    QVERIFY(shared.isValid());
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const passwd *nobody = ::getpwnam("nobody");
    QVERIFY(nobody);
    const passwd *me = ::getpwuid(::geteuid());
    QVERIFY(me);
    const QByteArray fallback = QFile::encodeName(shared.path()) + "/runtime-" + me->pw_name;
    QCOMPARE(::mkdir(fallback.constData(), 0700), 0);
    QCOMPARE(::chown(fallback.constData(), nobody->pw_uid, nobody->pw_gid), 0);
    const QString trap = shared.filePath(u"kelvane-instance"_s);
    QProcess listener;
    listener.start(u"setpriv"_s, {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, u"/usr/bin/python3"_s, u"-c"_s,
                                  QString::fromLatin1("import os, socket, sys\n"
                                                      "s = socket.socket(socket.AF_UNIX)\n"
                                                      "s.bind(sys.argv[1])\n"
                                                      "os.chmod(sys.argv[1], 0o777)\n"
                                                      "s.listen()\n"
                                                      "print('ready', flush=True)\n"
                                                      "while True:\n"
                                                      "    c, _ = s.accept()\n"
                                                      "    print('got:' + c.recv(65536).decode(errors='replace'), flush=True)\n"
                                                      "    c.sendall(b'ok\\n')\n"
                                                      "    c.close()\n"),
                                  trap});
    const auto stop = qScopeGuard([&] {
        listener.kill();
        listener.waitForFinished(5000);
    });
    QTRY_VERIFY_WITH_TIMEOUT(listener.canReadLine(), 10000);
    QCOMPARE(listener.readLine(), QByteArray("ready\n"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    environment.insert(u"TMPDIR"_s, shared.path());
    auto launch = std::make_unique<QProcess>();
    launch->setProcessEnvironment(environment);
    launch->setWorkingDirectory(path(QString()));
    launch->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launch->start(QStringLiteral(KELVANE_PROGRAM), {path(u"one"_s)});
    // It becomes the instance, with its socket in the user's own state folder.
    const QString own = qEnvironmentVariable("XDG_STATE_HOME") + u"/kelvane/run/kelvane-instance"_s;
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(own) || launch->state() == QProcess::NotRunning, 10000);
    QCOMPARE(launch->state(), QProcess::Running);
    QVERIFY(QFileInfo::exists(own));
    m_running.push_back(std::move(launch));
    QCOMPARE(listener.readAll(), QByteArray());
}

KELVANE_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
