// Crash reports: real crashes in child processes (a null pointer, a stack overflow, an abort in a
// second thread) write a report of frames and nothing else; the reports reach a real HTTP server
// on 127.0.0.1 and only those it accepted are deleted; without consent or address nothing is kept.
#include "LocalHttpServer.h"
#include "app/CrashReports.h"
#include "common/TestEnvironment.h"
#include "util/FileIO.h"
#include "util/SignalCleanup.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Exported (the test program is linked with its symbols exported), so the report names them.
extern "C" Q_DECL_EXPORT Q_NEVER_INLINE void kelvaneTestCrashHere(volatile int *where)
{
    *where = 1;
}

// Each call puts 1 KiB of volatile ballast on the stack and reads it after the recursive call
// returns, so the call cannot become a loop and the stack grows until the process takes SIGSEGV.
extern "C" Q_DECL_EXPORT Q_NEVER_INLINE int kelvaneTestRecurse(int depth)
{
    if (depth < 0) // never: the stack runs out first
        return 0;
    volatile char ballast[1024];
    ballast[0] = char(depth);
    return kelvaneTestRecurse(depth + 1) + ballast[0];
}

namespace {

const QUrl address(u"http://0123456789abcdef0123456789abcdef@127.0.0.1:9/1234567890123456"_s);
// The marker copied into the crashing child's heap and stack; the report must not contain it.
const QByteArray secret = "kv-secret-value-4711";

QString folder()
{
    return TestEnvironment::root() + u"/reports"_s;
}

// Returns the only pending report, or empty when there are none or several, so a check on its
// content also fails on a wrong count.
QByteArray readReport()
{
    const QStringList names = CrashReports::pending(folder());
    if (names.size() != 1)
        return {};
    QFile file(folder() + u'/' + names.first());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeReport(const QString &name, const QByteArray &text)
{
    QDir().mkpath(folder());
    QVERIFY(FileIO::writeAtomically(folder() + u'/' + name, text));
}

// A valid report: header lines, then one frame per line, innermost first, each as module+offset
// with a mangled symbol+offset where one is known.
const QByteArray sampleReport = "Kelvane crash report\nversion: 1.2.3\ntime: 1700000000\nsignal: SIGSEGV\nframes:\n"
                                "kelvane+0x1234 _ZN7Kelvane5crashEv+0x10\nlibc.so.6+0x3bfd0\n";

} // namespace

class TestCrashReports : public QObject
{
    Q_OBJECT

private slots:
    void init() { QDir(folder()).removeRecursively(); }
    void addresses_data();
    void addresses();
    void crashWritesFramesOnly_data();
    void crashWritesFramesOnly();
    void reportReadsAsEvent();
    void noConsentNoReports();
    void sending();
    void failedSendingKeepsReports_data();
    void failedSendingKeepsReports();
};

// A good address maps to /api/<project>/store/ on the same scheme, host and port, with the key
// dropped. A missing key or project, a deeper path or a scheme other than http(s) gives an empty
// URL.
void TestCrashReports::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("store");
    QTest::newRow("service") << u"https://0123456789abcdef0123456789abcdef@o1.ingest.example.io/1234567890123456"_s
                             << u"https://o1.ingest.example.io/api/1234567890123456/store/"_s;
    QTest::newRow("with port") << u"http://k@127.0.0.1:8080/7"_s << u"http://127.0.0.1:8080/api/7/store/"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no key") << u"https://example.io/7"_s << QString();
    QTest::newRow("no project") << u"https://k@example.io/"_s << QString();
    QTest::newRow("deeper path") << u"https://k@example.io/a/7"_s << QString();
    QTest::newRow("not http") << u"ftp://k@example.io/7"_s << QString();
}

void TestCrashReports::addresses()
{
    QFETCH(QString, address);
    QFETCH(QString, store);
    QCOMPARE(CrashReports::storeUrl(QUrl(address)).toString(), store);
}

void TestCrashReports::crashWritesFramesOnly_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("null pointer") << u"null"_s << QByteArray("SIGSEGV") << QByteArray(" kelvaneTestCrashHere+");
    QTest::newRow("stack overflow") << u"overflow"_s << QByteArray("SIGSEGV") << QByteArray(" kelvaneTestRecurse+");
    QTest::newRow("abort in a thread") << u"thread"_s << QByteArray("SIGABRT") << QByteArray(" abort+");
}

// The crash is made in a forked child, so the test process lives on. The parent checks that the
// child died of the expected signal, left no core dump, and wrote exactly one report without the
// secret.
void TestCrashReports::crashWritesFramesOnly()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, frame);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // A secret in the crashing process's memory, on the heap and on the stack.
        auto *heap = new QByteArray(secret);
        volatile char stack[32];
        std::memcpy(const_cast<char *>(stack), secret.constData(), size_t(secret.size()));
        SignalCleanup::install();
        if (::prctl(PR_GET_DUMPABLE) != 0) // nobody may attach to the process or read its memory
            ::_exit(4);
        // Consent is given; exit code 3 (like 4 above) tells the parent that setup failed rather
        // than that a crash happened.
        if (!CrashReports::start({address, true, folder(), u"1.2.3"_s}))
            ::_exit(3);
        if (how == u"null"_s)
            kelvaneTestCrashHere(nullptr);
        else if (how == u"overflow"_s)
            kelvaneTestRecurse(0);
        else
            std::thread([] { std::abort(); }).join();
        ::_exit(heap->size() + stack[0]);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status), "the crash ends the process by its signal");
    // The child must die of the signal that is named in its report: SIGABRT in the thread row,
    // SIGSEGV in the other two.
    QCOMPARE(WTERMSIG(status), signal == "SIGABRT" ? SIGABRT : SIGSEGV);
    // A core dump would hold the process memory, the secret included.
    QVERIFY(!WCOREDUMP(status));

    const QByteArray report = readReport();
    QVERIFY2(report.startsWith("Kelvane crash report\nversion: 1.2.3\ntime: "), report.constData());
    QVERIFY(report.contains("\nsignal: " + signal + "\nframes:\n"));
    QVERIFY2(report.contains(frame), report.constData());
    QVERIFY(!report.contains(secret));
    // The frames follow "frames:\n", which is 8 bytes long; between 3 and 64 lines are expected.
    const QByteArray frames = report.mid(report.indexOf("frames:\n") + 8);
    QVERIFY(frames.count('\n') >= 3);
    QVERIFY(frames.count('\n') <= 64);
    // Every frame is "?" or module+offset with no slash, so no path on the machine is sent.
    for (const QByteArray &line : frames.trimmed().split('\n')) // modules by file name only
        QVERIFY2(line == "?" || (line.contains("+0x") && !line.contains('/')), line.constData());
    // Only the report's owner may read and write it.
    QCOMPARE(QFile::permissions(folder() + u'/' + CrashReports::pending(folder()).first()),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

void TestCrashReports::reportReadsAsEvent()
{
    // event() builds the JSON: level fatal, release "kelvane@" plus the version, timestamp taken
    // from the time line, a 32-character event id, and the signal as the exception type with its
    // description as the value.
    const QJsonObject event = CrashReports::event(sampleReport);
    QCOMPARE(event.value(u"level"_s).toString(), u"fatal"_s);
    QCOMPARE(event.value(u"release"_s).toString(), u"kelvane@1.2.3"_s);
    QCOMPARE(event.value(u"timestamp"_s).toDouble(), 1700000000.0);
    QCOMPARE(event.value(u"event_id"_s).toString().size(), 32);
    const QJsonObject exception = event.value(u"exception"_s)[u"values"_s][0].toObject();
    QCOMPARE(exception.value(u"type"_s).toString(), u"SIGSEGV"_s);
    QCOMPARE(exception.value(u"value"_s).toString(), u"Segmentation fault"_s);
    // The outermost frame first; symbols demangled.
    const QJsonArray frames = exception.value(u"stacktrace"_s)[u"frames"_s].toArray();
    QCOMPARE(frames.size(), 2);
    // The libc line came last in the report, so it comes first here; with no symbol, the frame's
    // function is its module+offset.
    QCOMPARE(frames[0].toObject(), (QJsonObject{{u"package"_s, u"libc.so.6"_s}, {u"function"_s, u"libc.so.6+0x3bfd0"_s}}));
    QCOMPARE(frames[1].toObject(), (QJsonObject{{u"package"_s, u"kelvane"_s}, {u"function"_s, u"Kelvane::crash() + 0x10"_s}}));
    // Anything else is no report.
    for (const QByteArray &text : {QByteArray(), QByteArray("garbage"), QByteArray("Kelvane crash report\nversion: 1\n")})
        QVERIFY(CrashReports::event(text).isEmpty());
}

void TestCrashReports::noConsentNoReports()
{
    // Reports of a launch that had consent; this one has none (or the build has no address).
    for (const QUrl &launchAddress : {address, QUrl()}) {
        writeReport(u"1-1.crash"_s, sampleReport);
        // Consent is launchAddress.isEmpty(), so the two rounds are an address without consent and
        // consent without an address; start refuses both and deletes the reports already waiting.
        QVERIFY(!CrashReports::start({launchAddress, launchAddress.isEmpty(), folder(), u"1.2.3"_s}));
        QCOMPARE(CrashReports::pending(folder()), QStringList());
    }
}

// Twelve valid reports, named 10 to 21, and one that is no report. The finished count, 9, matches
// the server's requests, and afterwards no file is left, those not sent included.
void TestCrashReports::sending()
{
    LocalHttpServer server(LocalHttpServer::Answer::ok);
    QUrl serverAddress = server.url(u"/42"_s);
    serverAddress.setUserName(u"0123456789abcdef0123456789abcdef"_s);
    // The three oldest beyond ten go unsent; what is not a report is deleted without a request.
    for (int i = 10; i < 22; ++i)
        writeReport(u"%1-1.crash"_s.arg(i), sampleReport);
    writeReport(u"30-1.crash"_s, "cut short");
    CrashReportSender sender(serverAddress, folder(), u"1.2.3"_s);
    QSignalSpy finished(&sender, &CrashReportSender::finished);
    sender.sendPending();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toInt(), 9);
    QCOMPARE(server.requests, 9);
    QCOMPARE(CrashReports::pending(folder()), QStringList());
    const QByteArray head = server.heads.first();
    // The first request is posted to the store path built from the address, with an auth header
    // that carries the user name as key and the client version.
    QVERIFY2(head.startsWith("POST /api/42/store/ HTTP/1.1\r\n"), head.constData());
    QVERIFY(head.contains(
            "X-Sentry-Auth: Sentry sentry_version=7, sentry_client=kelvane/1.2.3, sentry_key=0123456789abcdef0123456789abcdef"));
    QCOMPARE(server.bodies.first().value(u"release"_s).toString(), u"kelvane@1.2.3"_s);
}

void TestCrashReports::failedSendingKeepsReports_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("hangs") << int(LocalHttpServer::Answer::hang);
    QTest::newRow("garbage") << int(LocalHttpServer::Answer::garbage);
    QTest::newRow("nobody listens") << -1;
}

void TestCrashReports::failedSendingKeepsReports()
{
    QFETCH(int, answer);
    // The -1 row still builds a server but sends to the fixed address, where nothing listens.
    LocalHttpServer server(answer < 0 ? LocalHttpServer::Answer::ok : LocalHttpServer::Answer(answer));
    QUrl serverAddress = answer < 0 ? address : server.url(u"/42"_s);
    // A user name gives the address a key, without which storeUrl gives an empty URL.
    serverAddress.setUserName(u"k"_s);
    writeReport(u"1-1.crash"_s, sampleReport);
    CrashReportSender sender(serverAddress, folder(), u"1.2.3"_s, 500);
    QSignalSpy finished(&sender, &CrashReportSender::finished);
    sender.sendPending();
    QVERIFY(finished.wait(10000));
    // Nothing was accepted, so finished reports 0 and the report stays for a later launch.
    QCOMPARE(finished.first().first().toInt(), 0);
    QCOMPARE(CrashReports::pending(folder()), QStringList{u"1-1.crash"_s});
}

KELVANE_TEST_MAIN(TestCrashReports)
#include "tst_crashreports.moc"
