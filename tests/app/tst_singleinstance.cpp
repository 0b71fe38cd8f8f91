// The running program, as real processes: a second launch hands its paths to the running window
// and ends; a socket left by a killed instance is replaced; the process keeps no core file.
#include "common/TestEnvironment.h"
#include "util/FileIO.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <csignal>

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
        QVERIFY(!FileIO::writeAtomically(path(project + u"/.env"_s), "A=1\n"));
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

KELVANE_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
