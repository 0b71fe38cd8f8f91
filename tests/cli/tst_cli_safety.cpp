// kelvane-cli as an attacker and a careless user meet it: failing and hanging tools, interrupts,
// write limits, links, other users, secrets on the command line. Every case runs the real
// program on real files.
#include "CliRun.h"
#include "common/TestEnvironment.h"
#include "common/TestFiles.h"
#include "util/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray publicKey = "DOTENV_PUBLIC_KEY=\"02" + QByteArray(64, 'a') + "\"\n";

// A stand-in for dotenvx: a shell script.
QString fakeTool(const QString &folder, const QByteArray &body)
{
    const QString path = folder + u"/fake-dotenvx"_s;
    writeFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther | QFile::ReadOther);
    return path;
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Gone, or a zombie nobody reaped yet (PID 1 in a container may not).
bool processIsGone(pid_t pid)
{
    const QByteArray stat = QFile::exists(u"/proc/%1/stat"_s.arg(pid)) ? readFile(u"/proc/%1/stat"_s.arg(pid)) : QByteArray();
    const qsizetype close = stat.lastIndexOf(')');
    return stat.isEmpty() || (close > 0 && stat.mid(close + 2, 1) == "Z");
}

bool waitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 300; ++i) {
        if (condition())
            return true;
        QTest::qWait(50);
    }
    return condition();
}

QString runtimeDir()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR");
}

bool runGit(const QString &folder, const QStringList &arguments)
{
    QProcess git;
    git.setWorkingDirectory(folder);
    git.start(u"git"_s, arguments);
    return git.waitForFinished(60000) && git.exitStatus() == QProcess::NormalExit && git.exitCode() == 0;
}

QStringList privateCopies()
{
    return QDir(runtimeDir()).entryList({u"kelvane-dotenvx-*"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

class TestCliSafety : public QObject
{
    Q_OBJECT

private slots:
    void bareNameFailingToolIsRolledBack();
    void rollbackKeepsLinksModesOwners();
    void interruptedSaveLeavesNothingBehind_data();
    void interruptedSaveLeavesNothingBehind();
    void fileSizeLimitFailsCleanly();
    void leftoversOfKilledRunsAreSwept();
    void valueFromStandardInput();
    void unreadableFoldersAreReported();
    void watchLimitsAndFullOutput();
    void namesThatAreNotUtf8();
    void rollbackKeepsAnotherProgramsChange();
    void readOnlyAndForeignFilesAreRefused();
    void exampleTakesNoValue();
    void exampleNeverWritesThroughOutsideLinks_data();
    void exampleNeverWritesThroughOutsideLinks();
};

void TestCliSafety::bareNameFailingToolIsRolledBack()
{
    // From inside the folder, with a relative tool path: the backup goes beside ".env" in ".",
    // the tool is found, and its silent failure still says why.
    QTemporaryDir dir;
    const QByteArray original = publicKey + "A=1\n";
    writeFile(dir.filePath(u".env"_s), original);
    fakeTool(dir.path(), "exit 3\n");
    const CliRun run = runCli({u"set"_s, u".env"_s, u"NEW"_s, u"x"_s, u"--encrypt"_s, u"--dotenvx"_s, u"./fake-dotenvx"_s},
                              {.workingDirectory = dir.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("exited with status 3"), run.err.constData());
    QCOMPARE(readFile(dir.filePath(u".env"_s)), original);
    QCOMPARE(namesIn(dir.path()), (QStringList{u".env"_s, u"fake-dotenvx"_s}));
}

void TestCliSafety::rollbackKeepsAnotherProgramsChange()
{
    // While dotenvx runs, another program appends a line; dotenvx then fails. The rollback does
    // not write over that change, and says so. When dotenvx succeeds instead, its ciphertext is
    // not stored over the change either.
    QTemporaryDir dir;
    const QString env = dir.filePath(u".env"_s);
    for (const char *exit : {"exit 1\n", "echo 'ignored'\nexit 0\n"}) {
        writeFile(env, publicKey + "A=1\n");
        fakeTool(dir.path(), "echo 'ADDED=by another program' >> '" + QFile::encodeName(env) + "'\n" + exit);
        const CliRun run = runCli({u"set"_s, env, u"A"_s, u"2"_s, u"--encrypt"_s, u"--dotenvx"_s, dir.filePath(u"fake-dotenvx"_s)});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("another program changed") && run.err.contains("its version was kept"), run.err.constData());
        QCOMPARE(readFile(env), publicKey + "A=1\nADDED=by another program\n");
        QCOMPARE(namesIn(dir.path()), (QStringList{u".env"_s, u"fake-dotenvx"_s}));
    }
}

void TestCliSafety::readOnlyAndForeignFilesAreRefused()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as a second user");
    // As an ordinary user in a folder they may write: their own read-only file, and a file of
    // root's, stay as they are (content, mode, owner).
    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const struct passwd *nobody = ::getpwnam("nobody");
    const struct group *nogroup = ::getgrnam("nogroup");
    QVERIFY(nobody && nogroup);
    struct Case {
        const char *name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char *reason;
    };
    for (const Case &c : {Case{"own.env", nobody->pw_uid, nogroup->gr_gid, 0444, "read-only"},
                          Case{"roots.env", 0, 0, 0666, "belongs to another user"}}) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeFile(path, "A=1\n");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), c.owner, c.group), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        const CliRun run = runCli({u"set"_s, path, u"A"_s, u"2"_s}, {.asNobody = true});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(c.reason), run.err.constData());
        QCOMPARE(readFile(path), QByteArray("A=1\n"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, c.mode);
        QCOMPARE(st.st_uid, c.owner);
    }
    // Their own writable file is saved, and stays theirs.
    const QString own = dir.filePath(u"writable.env"_s);
    writeFile(own, "A=1\n");
    QCOMPARE(::chown(QFile::encodeName(own).constData(), nobody->pw_uid, nogroup->gr_gid), 0);
    QCOMPARE(runCli({u"set"_s, own, u"A"_s, u"2"_s}, {.asNobody = true}).exitCode, 0);
    QCOMPARE(readFile(own), QByteArray("A=2\n"));
}

void TestCliSafety::rollbackKeepsLinksModesOwners()
{
    if (::geteuid() != 0)
        QSKIP("needs root to give the file to another user");
    QTemporaryDir dir;
    const QString real = dir.filePath(u"real.env"_s);
    const QByteArray original = publicKey + "A=1\n";
    writeFile(real, original);
    const struct passwd *nobody = ::getpwnam("nobody");
    const struct group *adm = ::getgrnam("adm");
    QVERIFY(nobody && adm);
    QCOMPARE(::chown(QFile::encodeName(real).constData(), nobody->pw_uid, adm->gr_gid), 0);
    QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    QVERIFY(QFile::link(u"real.env"_s, dir.filePath(u".env"_s)));
    // While the tool runs, it records who may read the backup.
    fakeTool(dir.path(), "stat -c '%a %U %G' \"$XDG_STATE_HOME\"/kelvane/backups/*.backup > '" + QFile::encodeName(dir.path())
                                 + "/backup-mode'\nexit 1\n");
    const CliRun run = runCli(
            {u"set"_s, dir.filePath(u".env"_s), u"A"_s, u"2"_s, u"--encrypt"_s, u"--dotenvx"_s, dir.filePath(u"fake-dotenvx"_s)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readFile(dir.filePath(u"backup-mode"_s)).trimmed(), QByteArray("600 root root"));
    QVERIFY(QFileInfo(dir.filePath(u".env"_s)).isSymLink());
    QCOMPARE(readFile(real), original);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(st.st_uid, nobody->pw_uid);
    QCOMPARE(st.st_gid, adm->gr_gid);
    QCOMPARE(namesIn(dir.path()), (QStringList{u".env"_s, u"backup-mode"_s, u"fake-dotenvx"_s, u"real.env"_s}));
}

void TestCliSafety::interruptedSaveLeavesNothingBehind_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    // A crash undoes the same.
    QTest::newRow("SIGSEGV") << int(SIGSEGV);
    QTest::newRow("SIGABRT") << int(SIGABRT);
}

void TestCliSafety::interruptedSaveLeavesNothingBehind()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString env = dir.filePath(u".env"_s);
    const QByteArray original = publicKey + "A=1\n";
    writeFile(env, original);
    const QByteArray folder = QFile::encodeName(dir.path());
    // A tool that starts a child of its own and never finishes.
    fakeTool(dir.path(), "sleep 300 &\necho $! > '" + folder + "/child.pid'\ntouch '" + folder + "/started'\nsleep 300\n");
    QProcess cli;
    cli.start(QStringLiteral(KELVANE_CLI_PATH),
              {u"set"_s, env, u"NEW"_s, u"secret"_s, u"--encrypt"_s, u"--dotenvx"_s, dir.filePath(u"fake-dotenvx"_s)});
    QVERIFY(waitFor([&] { return QFile::exists(dir.filePath(u"started"_s)); }));
    QVERIFY(readFile(env).contains("NEW=")); // the save had begun
    QVERIFY(!privateCopies().isEmpty());
    ::kill(pid_t(cli.processId()), signal);
    QVERIFY(cli.waitForFinished(10000));
    QCOMPARE(cli.exitStatus(), QProcess::CrashExit); // ended by the signal, as it asked

    QCOMPARE(readFile(env), original);
    QCOMPARE(namesIn(dir.path()), (QStringList{u".env"_s, u"child.pid"_s, u"fake-dotenvx"_s, u"started"_s}));
    QCOMPARE(privateCopies(), QStringList());
    const pid_t child = pid_t(readFile(dir.filePath(u"child.pid"_s)).trimmed().toInt());
    QVERIFY(child > 0);
    QVERIFY(waitFor([&] { return processIsGone(child); }));
}

void TestCliSafety::fileSizeLimitFailsCleanly()
{
    QTemporaryDir dir;
    const QString env = dir.filePath(u".env"_s);
    writeFile(env, "A=1\n");
    QProcess cli;
    cli.setChildProcessModifier([] {
        const struct rlimit limit = {100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    cli.start(QStringLiteral(KELVANE_CLI_PATH), {u"set"_s, env, u"A"_s, QString(200, u'x')});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit); // not killed by SIGXFSZ
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(cli.readAllStandardError().contains("File too large"), "");
    QCOMPARE(readFile(env), QByteArray("A=1\n"));
    QCOMPARE(namesIn(dir.path()), QStringList{u".env"_s});
}

void TestCliSafety::leftoversOfKilledRunsAreSwept()
{
    // Private copies of processes that are gone, found at start-up; the live one stays.
    const QString stale = runtimeDir() + u"/kelvane-dotenvx-999999999-AbCdEf"_s;
    const QString live = runtimeDir() + u"/kelvane-dotenvx-%1-AbCdEf"_s.arg(::getpid());
    for (const QString &folder : {stale, live}) {
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + u"/.env"_s, "A='plaintext'\n");
    }
    QTemporaryDir dir;
    writeFile(dir.filePath(u".env"_s), publicKey);
    fakeTool(dir.path(), "exit 1\n");
    QCOMPARE(runCli({u"set"_s, dir.filePath(u".env"_s), u"A"_s, u"x"_s, u"--encrypt"_s, u"--dotenvx"_s,
                     dir.filePath(u"fake-dotenvx"_s)})
                     .exitCode,
             1);
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(live + u"/.env"_s));
    QDir(live).removeRecursively();

    // Temporaries of saves killed outright, swept by the next write of their file (or of a file
    // beside leftovers of earlier versions): each holds a whole version of its file, so every one
    // no running save holds goes, however new. A command that only reads deletes nothing.
    QTemporaryDir project;
    const QString env = project.filePath(u".env"_s);
    writeFile(env, "A=1\n");
    const QString old = project.filePath(u".env.__kelvane_0123.tmp"_s);
    const QString legacy = project.filePath(u".__kelvane_autosave_backup__-OLD.tmp"_s);
    const QString held = project.filePath(u".env.__kelvane_held.tmp"_s);
    const QString fresh = project.filePath(u".env.__kelvane_fresh.tmp"_s);
    const QString otherFile = project.filePath(u".env.local.__kelvane_0123.tmp"_s);
    for (const QString &path : {old, legacy, held, fresh, otherFile}) {
        // Left as a killed save leaves them (a write of Kelvane's own would sweep them).
        QFile leftover(path);
        QVERIFY(leftover.open(QIODevice::WriteOnly) && leftover.write("SECRET=1\n") == 9);
    }
    const struct utimbuf hourAgo = {::time(nullptr) - 3600, ::time(nullptr) - 3600};
    for (const QString &path : {old, legacy, held, otherFile})
        QCOMPARE(::utime(QFile::encodeName(path).constData(), &hourAgo), 0);
    const int lock = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    QCOMPARE(::flock(lock, LOCK_SH), 0);
    QCOMPARE(runCli({u"scan"_s, project.path()}).exitCode, 0);
    QCOMPARE(runCli({u"keys"_s, env}).exitCode, 0);
    for (const QString &path : {old, legacy, held, fresh, otherFile})
        QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(!runCli({u"scan"_s, project.path()}).out.contains("__kelvane"));
    QCOMPARE(runCli({u"set"_s, env, u"A"_s, u"2"_s}).exitCode, 0);
    ::close(lock);
    QVERIFY(!QFile::exists(old));
    QVERIFY(!QFile::exists(legacy));
    QVERIFY(!QFile::exists(fresh));
    QVERIFY(QFile::exists(held));
    QVERIFY(QFile::exists(otherFile)); // another file's: its own next write sweeps it
}

void TestCliSafety::valueFromStandardInput()
{
    QTemporaryDir dir;
    const QString env = dir.filePath(u".env"_s);
    writeFile(env, "A=1\nB=2\n");
    QCOMPARE(runCli({u"set"_s, env, u"A"_s, u"--stdin"_s}, {.standardInput = "two words\n"}).exitCode, 0);
    QCOMPARE(runCli({u"set"_s, env, u"B"_s, u"--stdin"_s}, {.standardInput = "no line feed"}).exitCode, 0);
    QCOMPARE(readFile(env), QByteArray("A=two words\nB=no line feed\n"));
    // Both a value and --stdin, or a value that is not text: refused.
    QCOMPARE(runCli({u"set"_s, env, u"A"_s, u"x"_s, u"--stdin"_s}).exitCode, 2);
    QCOMPARE(runCli({u"set"_s, env, u"A"_s, u"--stdin"_s}, {.standardInput = "\xff\n"}).exitCode, 2);
    QCOMPARE(readFile(env), QByteArray("A=two words\nB=no line feed\n"));
    QVERIFY(runCli({u"set"_s, u"--help"_s}).out.contains("visible to every local user"));
}

void TestCliSafety::unreadableFoldersAreReported()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString top = dir.filePath(u"top"_s);
    const QString secret = top + u"/secret"_s;
    QVERIFY(QDir().mkpath(secret));
    QFile::setPermissions(top, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(top + u"/.env"_s, "A=1\n");
    writeFile(secret + u"/.env"_s, "B=1\n");

    const CliRun partly = runCli({u"scan"_s, top}, {.asNobody = true});
    QCOMPARE(partly.exitCode, 0);
    QVERIFY2(partly.err.contains("cannot read " + QFile::encodeName(secret)), partly.err.constData());
    QVERIFY(!partly.out.contains("secret"));
    for (const QStringList &arguments : {QStringList{u"scan"_s, secret}, QStringList{u"watch"_s, secret, u"--seconds"_s, u"0"_s}}) {
        const CliRun refused = runCli(arguments, {.asNobody = true});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("Permission denied"), refused.err.constData());
    }
}

void TestCliSafety::watchLimitsAndFullOutput()
{
    QTemporaryDir dir;
    for (const QString &seconds : {u"1e30"_s, u"1e19"_s, u"-1"_s, u"inf"_s})
        QCOMPARE(runCli({u"watch"_s, dir.path(), u"--seconds"_s, seconds}).exitCode, 2);

    QProcess watch;
    watch.setStandardOutputFile(u"/dev/full"_s);
    watch.start(QStringLiteral(KELVANE_CLI_PATH), {u"watch"_s, dir.path(), u"--seconds"_s, u"60"_s});
    QVERIFY(watch.waitForStarted());
    for (int attempt = 0; attempt < 200 && watch.state() != QProcess::NotRunning; ++attempt) {
        writeFile(dir.filePath(u".env"_s), QByteArray::number(attempt));
        watch.waitForFinished(100);
    }
    QCOMPARE(watch.state(), QProcess::NotRunning);
    QCOMPARE(watch.exitCode(), 1);
    QVERIFY(watch.readAllStandardError().contains("cannot write the output"));
}

void TestCliSafety::namesThatAreNotUtf8()
{
    // ".env\xff" and ".env\uFFFD" are two files; each is listed and edited as itself.
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray raw = folder + "/.env\xff";
    const QByteArray replacement = folder + "/.env\xef\xbf\xbd";
    for (const QByteArray &path : {raw, replacement}) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "A=1\n", 4), ssize_t(4));
        ::close(fd);
    }
    const CliRun scan = runCli({u"scan"_s, dir.path()});
    QCOMPARE(scan.exitCode, 0);
    QVERIFY2(scan.out.contains("\".env\\udcff\"") && scan.out.contains("\".env\xef\xbf\xbd\""), scan.out.constData());

    // Arguments go through a shell so that the raw byte reaches the program as it is.
    QProcess shell;
    shell.start(u"sh"_s,
                {u"-c"_s, u"exec \"$0\" set \"$(printf '%s/.env\\377' \"$1\")\" A 2"_s, QStringLiteral(KELVANE_CLI_PATH), dir.path()});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitCode(), 0);
    QCOMPARE(readFile(QFile::decodeName(replacement)), QByteArray("A=1\n"));
    QFile rawFile;
    const int fd = ::open(raw.constData(), O_RDONLY);
    QVERIFY(rawFile.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle));
    QCOMPARE(rawFile.readAll(), QByteArray("A=2\n"));

    // A value that is not text is refused rather than mangled.
    QProcess value;
    value.start(u"sh"_s, {u"-c"_s, u"exec \"$0\" set \"$1\" A \"$(printf 'x\\377')\""_s, QStringLiteral(KELVANE_CLI_PATH),
                          QFile::decodeName(replacement)});
    QVERIFY(value.waitForFinished(30000));
    QCOMPARE(value.exitCode(), 2);
}

// `example` as a user runs it on a file with a certificate in dotenv's "NAME: value" form over
// several lines and tokens parked in comments: neither the created example nor the keys added to
// it later hold any of it.
void TestCliSafety::exampleTakesNoValue()
{
    QTemporaryDir dir;
    const QString env = dir.filePath(u".env"_s);
    const QString example = dir.filePath(u".env.example"_s);
    writeFile(env, "A=1\nCERT: \"-----BEGIN CERTIFICATE-----\n#sk_live_4eC39HqLyjWDarjtT1\nMIIBxyzQWxh=\n"
                   "-----END CERTIFICATE-----\"\n");
    const CliRun created = runCli({u"example"_s, env});
    QCOMPARE(created.exitCode, 0);
    QCOMPARE(created.out, QByteArray("A\nCERT\n"));
    QCOMPARE(readFile(example), QByteArray("A=\nCERT=\n"));

    writeFile(env, "A=1\n\n# MY-TOKEN=ghp_16C7e42F292c6912E7710c838347Ae178B4a\n# old: sk_live_4eC39HqLyjWDarjtT1zdp7dc\nB=2\n");
    const CliRun updated = runCli({u"example"_s, env});
    QCOMPARE(updated.exitCode, 0);
    QCOMPARE(updated.out, QByteArray("B\n"));
    // B heads a section of its own: it comes after the section of A (and CERT), not into it.
    QCOMPARE(readFile(example), QByteArray("A=\nCERT=\n\n# MY-TOKEN=\nB=\n"));
}

void TestCliSafety::exampleNeverWritesThroughOutsideLinks_data()
{
    QTest::addColumn<bool>("repository");
    QTest::addColumn<QByteArray>("linkTarget"); // from project/, where .env is
    QTest::addColumn<bool>("allowed");
    QTest::newRow("repository: to a file of the user's") << true << QByteArray("../home/.bashrc") << false;
    QTest::newRow("repository: to a file not there yet") << true << QByteArray("../home/new-file") << false;
    QTest::newRow("repository: through a link inside") << true << QByteArray("docs/hop") << false;
    QTest::newRow("repository: into git's own files") << true << QByteArray(".git/config") << false;
    QTest::newRow("repository: to a file inside") << true << QByteArray("docs/env.example") << true;
    QTest::newRow("no repository: to another folder") << false << QByteArray("../home/.bashrc") << false;
    QTest::newRow("no repository: beside the file") << false << QByteArray("env.example") << true;
}

// A project (a cloned repository, say) that ships .env.example as a link decides nothing about
// where `example` writes: a link leading out of the repository (out of the file's folder when
// there is none) is refused with a message naming it, and nothing is written or created.
void TestCliSafety::exampleNeverWritesThroughOutsideLinks()
{
    QFETCH(bool, repository);
    QFETCH(QByteArray, linkTarget);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    const QString project = dir.filePath(u"project"_s);
    QVERIFY(QDir().mkpath(project + u"/docs"_s));
    QVERIFY(QDir().mkpath(dir.filePath(u"home"_s)));
    if (repository)
        QVERIFY(runGit(project, {u"init"_s, u"-q"_s}));
    const QByteArray bashrc = "alias ll='ls -l'\n";
    writeFile(dir.filePath(u"home/.bashrc"_s), bashrc);
    writeFile(project + u"/docs/env.example"_s, "A=\n");
    writeFile(project + u"/env.example"_s, "A=\n");
    QCOMPARE(::symlink("../../home/.bashrc", QFile::encodeName(project + u"/docs/hop"_s).constData()), 0);
    writeFile(project + u"/.env"_s, "A=1\nDATABASE_URL=postgres://u:p@db/app\n");
    const QString example = project + u"/.env.example"_s;
    QCOMPARE(::symlink(linkTarget.constData(), QFile::encodeName(example).constData()), 0);
    const QByteArray gitConfig = repository ? readFile(project + u"/.git/config"_s) : QByteArray();

    const CliRun run = runCli({u"example"_s, project + u"/.env"_s});
    if (allowed) {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("DATABASE_URL\n"));
        QCOMPARE(readFile(project + u"/"_s + QString::fromUtf8(linkTarget)), QByteArray("A=\nDATABASE_URL=\n"));
        QVERIFY(QFileInfo(example).isSymLink());
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QFile::encodeName(example)) && run.err.contains("symbolic link"), run.err.constData());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(readFile(dir.filePath(u"home/.bashrc"_s)), bashrc);
    QCOMPARE(namesIn(dir.filePath(u"home"_s)), QStringList{u".bashrc"_s});
    QCOMPARE(readFile(project + u"/docs/env.example"_s), QByteArray("A=\n"));
    if (repository)
        QCOMPARE(readFile(project + u"/.git/config"_s), gitConfig);
}

KELVANE_TEST_MAIN(TestCliSafety)
#include "tst_cli_safety.moc"
