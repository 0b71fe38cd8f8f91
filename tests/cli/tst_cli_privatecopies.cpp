// The copies kelvane-cli hands to dotenvx hold a value in plaintext: they live only in memory,
// with or without a runtime folder, and nothing of them stays after the command, however it ends.
// Real kelvane-cli, real dotenvx (behind a wrapper that records what it was given).
#include "common/TestEnvironment.h"
#include "common/TestFiles.h"
#include "util/FileIO.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QString script(const QString &path, const QByteArray &body)
{
    writeFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Every file below `folder` whose bytes hold `needle`.
QStringList filesHolding(const QString &folder, const QByteArray &needle)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (readFile(file).contains(needle))
            found << file;
    }
    return found;
}

} // namespace

class TestCliPrivateCopies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void onlyInMemoryWithoutRuntimeFolder_data();
    void onlyInMemoryWithoutRuntimeFolder();
    void interruptedDecryptionLeavesNothing_data();
    void interruptedDecryptionLeavesNothing();
    void killedOutrightLeavesNoPlaintextOnDisk();
    void toolCannotReachTheCommandsOwnDescriptors();

private:
    // kelvane-cli with XDG_RUNTIME_DIR set as the test has it, or unset.
    QProcess *startCli(const QStringList &arguments, bool runtimeFolder);

    QTemporaryDir m_project;
    QTemporaryDir m_tools;
    // What the shared temporary folder is for the command.
    QTemporaryDir m_shared;
    std::unique_ptr<QProcess> m_cli;
};

QProcess *TestCliPrivateCopies::startCli(const QStringList &arguments, bool runtimeFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!runtimeFolder)
        environment.remove(u"XDG_RUNTIME_DIR"_s);
    environment.insert(u"TMPDIR"_s, m_shared.path());
    m_cli = std::make_unique<QProcess>();
    m_cli->setProcessEnvironment(environment);
    m_cli->start(QStringLiteral(KELVANE_CLI_PATH), arguments);
    return m_cli.get();
}

void TestCliPrivateCopies::initTestCase()
{
    QVERIFY(m_project.isValid() && m_tools.isValid() && m_shared.isValid());
    writeFile(m_project.filePath(u".env"_s), "PLAIN=visible\nSECRET='s3cret plaintext'\n");
    QProcess dotenvx;
    dotenvx.setWorkingDirectory(m_project.path());
    dotenvx.setStandardInputFile(QProcess::nullDevice());
    dotenvx.start(QStringLiteral(KELVANE_DOTENVX_2), {u"encrypt"_s, u"-f"_s, m_project.filePath(u".env"_s)});
    QVERIFY(dotenvx.waitForFinished(60000));
    QCOMPARE(dotenvx.exitCode(), 0);
    QVERIFY(!readFile(m_project.filePath(u".env"_s)).contains("s3cret"));
    QVERIFY(QFile::exists(m_project.filePath(u".env.keys"_s)));
}

void TestCliPrivateCopies::onlyInMemoryWithoutRuntimeFolder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("plaintext"); // the value the copy holds
    QTest::newRow("get --decrypt") << QStringList{u"get"_s, u"SECRET"_s, u"--decrypt"_s} << QByteArray("s3cret plaintext");
    QTest::newRow("set --encrypt") << QStringList{u"set"_s, u"NEW"_s, u"n3w plaintext"_s, u"--encrypt"_s}
                                   << QByteArray("n3w plaintext");
}

void TestCliPrivateCopies::onlyInMemoryWithoutRuntimeFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, plaintext);
    // The wrapper writes down what it was given and, for the copy, where that leads in its own
    // process, then runs the real dotenvx.
    const QString log = m_tools.filePath(u"log"_s);
    QFile::remove(log);
    const QString wrapper = script(m_tools.filePath(u"dotenvx"_s),
                                   "log='" + QFile::encodeName(log)
                                           + "'\n"
                                             "previous=\n"
                                             "for a in \"$@\"; do\n"
                                             "  if [ \"$previous\" = -f ]; then\n"
                                             "    printf 'file %s\\n' \"$a\" >> \"$log\"\n"
                                             "    printf 'leads to %s\\n' \"$(readlink -f \"$a\")\" >> \"$log\"\n"
                                             "    printf 'holds %s\\n' \"$(cat \"$a\" | tail -n 1)\" >> \"$log\"\n"
                                             "  fi\n"
                                             "  previous=$a\n"
                                             "done\n"
                                             "exec '"
                                           + QByteArray(KELVANE_DOTENVX_2) + "' \"$@\"\n");
    const QString env = m_project.filePath(u".env"_s);
    QStringList command{arguments.first(), env};
    command << arguments.mid(1) << u"--dotenvx"_s << wrapper;
    QProcess *cli = startCli(command, false);
    QVERIFY(cli->waitForFinished(60000));
    const QByteArray err = cli->readAllStandardError();
    QVERIFY2(cli->exitStatus() == QProcess::NormalExit && cli->exitCode() == 0, err.constData());
    if (arguments.first() == u"get")
        QCOMPARE(cli->readAllStandardOutput(), plaintext + '\n');

    // dotenvx read the copy under the user's file name, from a memory file.
    const QList<QByteArray> lines = readFile(log).split('\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].startsWith("file ") && lines[0].endsWith("/.env"), lines[0].constData());
    QVERIFY2(lines[1].startsWith("leads to /memfd:"), lines[1].constData());
    QVERIFY2(lines[2].contains(arguments.first() == u"get" ? "encrypted:" : plaintext), lines[2].constData());
    // And nothing of it is anywhere now: not in the shared temporary folder, not in the test's
    // home, state or runtime folders, not beside the file.
    QCOMPARE(namesIn(m_shared.path()), QStringList());
    QCOMPARE(filesHolding(TestEnvironment::root(), plaintext), QStringList());
    QCOMPARE(filesHolding(m_project.path(), plaintext), QStringList());
    const QString copies = qEnvironmentVariable("XDG_STATE_HOME") + u"/kelvane/dotenvx"_s;
    QCOMPARE(namesIn(copies), QStringList());
    QCOMPARE(namesIn(qEnvironmentVariable("XDG_RUNTIME_DIR")), QStringList());

    if (arguments.first() == u"set") {
        QVERIFY(readFile(env).contains("\nNEW=encrypted:"));
        QProcess *get = startCli({u"get"_s, env, u"NEW"_s, u"--decrypt"_s, u"--dotenvx"_s, QStringLiteral(KELVANE_DOTENVX_2)}, false);
        QVERIFY(get->waitForFinished(60000));
        QCOMPARE(get->readAllStandardOutput(), plaintext + '\n');
    }
}

void TestCliPrivateCopies::interruptedDecryptionLeavesNothing_data()
{
    QTest::addColumn<bool>("runtimeFolder");
    QTest::addColumn<int>("signal");
    QTest::newRow("runtime folder, SIGINT") << true << int(SIGINT);
    QTest::newRow("runtime folder, SIGTERM") << true << int(SIGTERM);
    QTest::newRow("runtime folder, SIGHUP") << true << int(SIGHUP);
    QTest::newRow("runtime folder, SIGQUIT") << true << int(SIGQUIT);
    QTest::newRow("runtime folder, SIGUSR1") << true << int(SIGUSR1);
    QTest::newRow("runtime folder, SIGALRM") << true << int(SIGALRM);
    QTest::newRow("no runtime folder, SIGINT") << false << int(SIGINT);
    QTest::newRow("no runtime folder, SIGTERM") << false << int(SIGTERM);
}

void TestCliPrivateCopies::interruptedDecryptionLeavesNothing()
{
    QFETCH(bool, runtimeFolder);
    QFETCH(int, signal);
    // A dotenvx that takes its time: the command is interrupted while the copy is out (with the
    // link to .env.keys beside it).
    const QString started = m_tools.filePath(u"started"_s);
    QFile::remove(started);
    const QString slow = script(m_tools.filePath(u"slow-dotenvx"_s), "touch '" + QFile::encodeName(started) + "'\nexec sleep 300\n");
    QProcess *cli = startCli({u"get"_s, m_project.filePath(u".env"_s), u"SECRET"_s, u"--decrypt"_s, u"--dotenvx"_s, slow},
                             runtimeFolder);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 30000);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString state = qEnvironmentVariable("XDG_STATE_HOME") + u"/kelvane/dotenvx"_s;
    QCOMPARE(namesIn(runtimeFolder ? runtime : state).size(), 1); // the copy's folder, while it runs
    ::kill(pid_t(cli->processId()), signal);
    QVERIFY(cli->waitForFinished(10000));
    QCOMPARE(cli->exitStatus(), QProcess::CrashExit); // ended by the signal, as it asked

    QCOMPARE(namesIn(runtime), QStringList());
    QCOMPARE(namesIn(state), QStringList());
    QCOMPARE(namesIn(m_shared.path()), QStringList());
    QCOMPARE(namesIn(m_project.path()), (QStringList{u".env"_s, u".env.keys"_s}));
}

void TestCliPrivateCopies::killedOutrightLeavesNoPlaintextOnDisk()
{
    // SIGKILL cannot be caught: without a runtime folder, what is left is a folder of links in
    // the private state folder, never the value (the memory file went with the process); the
    // next run sweeps the folder.
    const QByteArray plaintext = "k1lled plaintext";
    const QString started = m_tools.filePath(u"started"_s);
    QFile::remove(started);
    const QString slow = script(m_tools.filePath(u"slow-dotenvx"_s),
                                "echo $$ > '" + QFile::encodeName(started) + "'\nexec sleep 300\n");
    const QString env = m_project.filePath(u".env"_s);
    QProcess *cli = startCli({u"set"_s, env, u"NEW"_s, QString::fromUtf8(plaintext), u"--encrypt"_s, u"--dotenvx"_s, slow}, false);
    QTRY_VERIFY_WITH_TIMEOUT(readFile(started).endsWith('\n'), 30000);
    const pid_t tool = pid_t(readFile(started).trimmed().toInt());
    const auto stopTool = qScopeGuard([tool] { ::kill(tool, SIGKILL); });
    ::kill(pid_t(cli->processId()), SIGKILL);
    QVERIFY(cli->waitForFinished(10000));
    ::kill(tool, SIGKILL);

    QCOMPARE(filesHolding(TestEnvironment::root(), plaintext), QStringList());
    QCOMPARE(filesHolding(m_project.path(), plaintext), QStringList());
    QCOMPARE(filesHolding(m_shared.path(), plaintext), QStringList());
    const QString state = qEnvironmentVariable("XDG_STATE_HOME") + u"/kelvane/dotenvx"_s;
    QCOMPARE(namesIn(state).size(), 1); // the folder of links, until the next run
    QProcess *next = startCli({u"get"_s, env, u"SECRET"_s, u"--decrypt"_s, u"--dotenvx"_s, QStringLiteral(KELVANE_DOTENVX_2)}, false);
    QVERIFY(next->waitForFinished(60000));
    QCOMPARE(next->readAllStandardOutput(), QByteArray("s3cret plaintext\n"));
    QCOMPARE(namesIn(state), QStringList());
}

void TestCliPrivateCopies::toolCannotReachTheCommandsOwnDescriptors()
{
    // As a user who is not the administrator (root may open anything): the tool reads its own
    // copy, but kelvane-cli is not dumpable, so neither the tool nor any other program of the
    // user can open the command's /proc/PID/fd, where every copy of the command is.
    QTemporaryDir open(QDir::tempPath() + u"/kelvane-nobody-XXXXXX"_s);
    QVERIFY(open.isValid());
    QCOMPARE(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    for (const char *name : {"project", "state", "home"}) {
        QVERIFY(QDir(open.path()).mkdir(QString::fromLatin1(name)));
        QCOMPARE(::chmod(QFile::encodeName(open.filePath(QString::fromLatin1(name))).constData(), 0777), 0);
    }
    const QString env = open.filePath(u"project/.env"_s);
    writeFile(env, readFile(m_project.filePath(u".env"_s)));
    ::chmod(QFile::encodeName(env).constData(), 0666);
    const QString report = open.filePath(u"project/report"_s);
    const QString tool = script(
            open.filePath(u"project/tool"_s),
            "previous=\n"
            "for a in \"$@\"; do [ \"$previous\" = -f ] && copy=$a; previous=$a; done\n"
            "{ echo \"own copy: $(tail -n 1 \"$copy\" | cut -c1-17)\"\n"
            "  if ls /proc/$PPID/fd >/dev/null 2>&1; then echo 'parent fds: open'; else echo 'parent fds: closed'; fi\n"
            "} > '" + QFile::encodeName(report)
                    + "'\n"
                      "exit 1\n");
    ::chmod(QFile::encodeName(tool).constData(), 0755);

    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"XDG_RUNTIME_DIR"_s);
    environment.insert(u"HOME"_s, open.filePath(u"home"_s));
    environment.insert(u"XDG_STATE_HOME"_s, open.filePath(u"state"_s));
    environment.insert(u"TMPDIR"_s, m_shared.path());
    cli.setProcessEnvironment(environment);
    cli.start(u"setpriv"_s, {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s, QStringLiteral(KELVANE_CLI_PATH),
                             u"get"_s, env, u"SECRET"_s, u"--decrypt"_s, u"--dotenvx"_s, tool});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 1); // the tool fails on purpose
    QCOMPARE(readFile(report), QByteArray("own copy: SECRET='encrypted\nparent fds: closed\n"));
}

KELVANE_TEST_MAIN(TestCliPrivateCopies)
#include "tst_cli_privatecopies.moc"
