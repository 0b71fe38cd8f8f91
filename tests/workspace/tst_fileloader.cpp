/*
 * Tests FileLoader, which reads a file off the calling thread and emits loaded with the path,
 * bytes, digest and parsed document, or an error. It also reports progress and loading state. A
 * Gate hook set through setAfterRead holds the worker after its first read, so a test can cancel,
 * start another load or change the file while a load is in flight. The tests cover progress and
 * signal counts, the error codes for a missing, non-UTF-8 and oversized file, cancellation, a
 * later start replacing an earlier one, restarts after an outside change, and readContent with its
 * digest shortcut.
 */
#include "WorkspaceFixture.h"
#include "document/EnvRenderer.h"
#include "util/Paths.h"
#include "workspace/FileLoader.h"

#include <QSemaphore>
#include <QSignalSpy>

#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Holds the worker after its first read of a file until the test lets it go on.
struct Gate {
    // The worker releases this when it reaches the hook, and the test acquires it to know the
    // first read has happened.
    QSemaphore reached;
    // The test releases this to let the held worker go on.
    QSemaphore release;
    // The worker waits at most this long, so a failing test ends rather than hangs.
    static constexpr int safetyMs = 20000;

    void wait()
    {
        // Signals before waiting. A release the test makes early is still counted by the
        // semaphore, so the worker cannot miss it.
        reached.release();
        release.tryAcquire(1, safetyMs);
    }
    // At the first read of each load.
    std::function<void(const QString &, int)> atFirstRead()
    {
        // Only attempt 0 waits. Later attempts within the same load pass straight through, so a
        // restarted read is not held again.
        return [this](const QString &, int attempt) {
            if (attempt == 0)
                wait();
        };
    }
};

// Collects each entry's key in order, so documents can be compared by their keys.
QStringList keysOf(const EnvDocument &document)
{
    QStringList keys;
    for (const EditableEnvEntry &entry : document.entryList())
        keys << entry.key;
    return keys;
}

} // namespace

class TestFileLoader : public QObject
{
    Q_OBJECT

private slots:
    void loadsWithProgress();
    void reportsWhyNot_data();
    void reportsWhyNot();
    void cancels();
    void laterLoadWins();
    void outsideChangeRestarts_data();
    void outsideChangeRestarts();
    void readsContent();
};

void TestFileLoader::loadsWithProgress()
{
    WorkspaceFixture fixture;
    // The text holds a comment, an export prefix, an inline comment, a blank line and a quoted
    // value, so the render comparison below checks that each survives byte for byte.
    const QByteArray bytes = "# Database\nHOST=db\nexport PORT=5432 # default\n\nNAME=\"a b\"\n";
    fixture.write(u".env"_s, bytes);
    FileLoader loader;
    QSignalSpy loaded(&loader, &FileLoader::loaded);
    QSignalSpy loadingChanged(&loader, &FileLoader::loadingChanged);
    QList<double> progress;
    // Records the value at every change so the whole sequence can be checked after the load.
    connect(&loader, &FileLoader::progressChanged, this, [&] { progress << loader.progress(); });

    loader.start(fixture.path(u".env"_s), u".env"_s);
    QVERIFY(loader.isLoading());
    QCOMPARE(loader.fileName(), u".env"_s);
    QCOMPARE(loader.loadingPath(), fixture.path(u".env"_s));
    QVERIFY(loaded.wait());
    QCOMPARE(loaded.size(), 1);
    // loaded carries a single FileLoader::Loaded argument, which is taken out of the spy's
    // QVariant.
    const auto result = loaded.first().first().value<FileLoader::Loaded>();
    QVERIFY(!result.error);
    QCOMPARE(result.path, fixture.path(u".env"_s));
    QCOMPARE(result.bytes, bytes);
    QCOMPARE(result.digest, FileIO::digestOf(bytes));
    QCOMPARE(keysOf(result.document), (QStringList{u"HOST"_s, u"PORT"_s, u"NAME"_s}));
    // Rendering the parsed document must give back exactly the file's text.
    QCOMPARE(EnvRenderer::render(result.document), QString::fromUtf8(bytes));

    // Rising while it loads, back to nothing once it has.
    QVERIFY(progress.size() >= 3);
    QCOMPARE(progress.last(), 0.0);
    // With the final reset dropped, the remaining values must never fall and must end above 0.9.
    progress.removeLast();
    QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
    QVERIFY(progress.last() > 0.9);
    QVERIFY(!loader.isLoading());
    QCOMPARE(loader.fileName(), QString());
    // loadingChanged fires once when the load starts and once when it ends.
    QCOMPARE(loadingChanged.size(), 2);
}

void TestFileLoader::reportsWhyNot_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size"); // > 0: a file of this size, all holes
    QTest::addColumn<int>("code");
    QTest::newRow("missing") << QByteArray() << qint64(-1) << ENOENT;
    QTest::newRow("not UTF-8") << QByteArray("A=\xff\xfe\n") << qint64(0) << EILSEQ;
    // A file of 65 MiB is rejected as too large with EFBIG. truncate extends it with holes, so no
    // data is written.
    QTest::newRow("too large") << QByteArray() << qint64(65) * 1024 * 1024 << EFBIG;
}

void TestFileLoader::reportsWhyNot()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(int, code);
    WorkspaceFixture fixture;
    const QString path = fixture.path(u".env"_s);
    // A size of -1 writes nothing and leaves the path missing. A size of 0 writes the bytes as
    // given.
    if (size >= 0)
        fixture.write(u".env"_s, bytes);
    if (size > 0)
        QCOMPARE(::truncate(Paths::encode(path).constData(), size), 0);
    FileLoader loader;
    QSignalSpy loaded(&loader, &FileLoader::loaded);
    loader.start(path, u".env"_s);
    QVERIFY(loaded.wait());
    const auto result = loaded.first().first().value<FileLoader::Loaded>();
    QVERIFY(result.error);
    QCOMPARE(result.error->code, code);
    QVERIFY(!result.error->description.isEmpty());
    QVERIFY(result.bytes.isEmpty());
    // On error no document is parsed, so the document has no source.
    QCOMPARE(result.document.source(), nullptr);
}

void TestFileLoader::cancels()
{
    WorkspaceFixture fixture;
    fixture.write(u".env"_s, "A=1\n");
    fixture.write(u".env.local"_s, "B=2\n");
    FileLoader loader;
    Gate gate;
    loader.setAfterRead(gate.atFirstRead());
    QSignalSpy loaded(&loader, &FileLoader::loaded);
    QSignalSpy cancelled(&loader, &FileLoader::cancelled);

    loader.start(fixture.path(u".env"_s), u".env"_s);
    // Waits until the worker has read .env and is held, so the cancel falls in the middle of the
    // load.
    QVERIFY(gate.reached.tryAcquire(1, Gate::safetyMs));
    loader.cancel();
    // cancel reports at once, without waiting for the held worker to finish.
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(!loader.isLoading());
    QCOMPARE(loader.progress(), 0.0);
    loader.cancel(); // nothing to cancel any more
    QCOMPARE(cancelled.size(), 1);
    // Lets the held worker end. Its result must not arrive.
    gate.release.release();

    // The next load runs after the cancelled one has ended: only its result arrives.
    loader.setAfterRead({});
    loader.start(fixture.path(u".env.local"_s), u".env.local"_s);
    QVERIFY(loaded.wait());
    // Runs the queued events once more, so a late loaded from the cancelled load would be counted.
    QCoreApplication::processEvents();
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().first().value<FileLoader::Loaded>().path, fixture.path(u".env.local"_s));
    QCOMPARE(cancelled.size(), 1);
}

void TestFileLoader::laterLoadWins()
{
    WorkspaceFixture fixture;
    fixture.write(u".env"_s, "A=1\n");
    fixture.write(u".env.local"_s, "B=2\n");
    FileLoader loader;
    Gate gate;
    // Only the first read of .env is held, so the .env.local load that follows runs without
    // stopping.
    loader.setAfterRead([&](const QString &path, int attempt) {
        if (path.endsWith(u"/.env"_s) && attempt == 0)
            gate.wait();
    });
    QSignalSpy loaded(&loader, &FileLoader::loaded);
    QSignalSpy cancelled(&loader, &FileLoader::cancelled);
    QSignalSpy loadingChanged(&loader, &FileLoader::loadingChanged);

    loader.start(fixture.path(u".env"_s), u".env"_s);
    QVERIFY(gate.reached.tryAcquire(1, Gate::safetyMs));
    // Starting again while the first load is held replaces it: fileName switches at once and
    // cancelled is not emitted.
    loader.start(fixture.path(u".env.local"_s), u".env.local"_s);
    QCOMPARE(loader.fileName(), u".env.local"_s);
    gate.release.release();
    QVERIFY(loaded.wait());
    QCoreApplication::processEvents();
    QCOMPARE(loaded.size(), 1);
    const auto result = loaded.first().first().value<FileLoader::Loaded>();
    QCOMPARE(result.path, fixture.path(u".env.local"_s));
    QCOMPARE(keysOf(result.document), QStringList{u"B"_s});
    QCOMPARE(cancelled.size(), 0);
    QCOMPARE(loadingChanged.size(), 2); // loading from the first start to the last result
}

void TestFileLoader::outsideChangeRestarts_data()
{
    QTest::addColumn<bool>("replaced"); // renamed over it, else written in place
    QTest::addColumn<bool>("told");     // the change is told (a watcher's rescan), else found at the end of the read
    QTest::newRow("written in place, found") << false << false;
    QTest::newRow("replaced, found") << true << false;
    QTest::newRow("written in place, told") << false << true;
    QTest::newRow("replaced, told") << true << true;
}

void TestFileLoader::outsideChangeRestarts()
{
    QFETCH(bool, replaced);
    QFETCH(bool, told);
    WorkspaceFixture fixture;
    const QString path = fixture.path(u".env"_s);
    fixture.write(u".env"_s, "OLD=1\n");
    FileLoader loader;
    Gate gate;
    loader.setAfterRead(gate.atFirstRead());
    QSignalSpy loaded(&loader, &FileLoader::loaded);
    QSignalSpy restarted(&loader, &FileLoader::restarted);

    loader.start(path, u".env"_s);
    QVERIFY(gate.reached.tryAcquire(1, Gate::safetyMs));
    // writeAtomically puts a new file over the path. The other branch truncates and rewrites the
    // same file, with different content and size.
    if (replaced) {
        QVERIFY(FileIO::writeAtomically(path, "NEW=2\n"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("NEW=2\nMORE=3\n");
    }
    // In the told cases the hook is cleared before recheck, so the restarted read does not wait at
    // the gate.
    if (told) {
        loader.setAfterRead({});
        loader.recheck();
        // recheck emits restarted at once, because the file no longer matches what was read.
        QCOMPARE(restarted.size(), 1);
    }
    gate.release.release();
    QVERIFY(loaded.wait());
    QCoreApplication::processEvents();
    QCOMPARE(loaded.size(), 1);
    const auto result = loaded.first().first().value<FileLoader::Loaded>();
    QVERIFY(!result.error);
    QCOMPARE(keysOf(result.document).first(), u"NEW"_s);
    // The result holds the new bytes, however the change was made or noticed.
    QCOMPARE(result.bytes, fixture.read(u".env"_s));
    // In the found cases the loader noticed the change itself at the end of the read and restarted
    // once.
    QCOMPARE(restarted.size(), 1);

    // Nothing changed: a recheck reads nothing again.
    loader.setAfterRead(gate.atFirstRead());
    loader.start(path, u".env"_s);
    QVERIFY(gate.reached.tryAcquire(1, Gate::safetyMs));
    loader.recheck();
    gate.release.release();
    QVERIFY(loaded.wait());
    // Still one restart, from the first load.
    QCOMPARE(restarted.size(), 1);
}

void TestFileLoader::readsContent()
{
    WorkspaceFixture fixture;
    fixture.write(u".env"_s, "A=1\n");
    fixture.write(u"binary.env"_s, "A=\xff\n");
    FileLoader loader;
    QList<std::optional<FileLoader::Content>> got;
    // The callback receives nullopt when the file cannot be read; otherwise it receives the digest
    // and the text.
    const auto record = [&](std::optional<FileLoader::Content> content) { got << content; };

    loader.readContent(fixture.path(u".env"_s), record);
    // isReadingContent stays true from the call until the answer is delivered.
    QVERIFY(loader.isReadingContent());
    QTRY_COMPARE(got.size(), 1);
    QVERIFY(!loader.isReadingContent());
    QCOMPARE(got[0]->digest, FileIO::digestOf("A=1\n"));
    QCOMPARE(got[0]->text, u"A=1\n"_s);

    loader.readContent(fixture.path(u"binary.env"_s), record);
    QTRY_COMPARE(got.size(), 2);
    QCOMPARE(got[1]->digest, FileIO::digestOf("A=\xff\n"));
    // Bytes that are not UTF-8 still give a digest, but the text is null.
    QVERIFY(got[1]->text.isNull());

    // A later read replaces an earlier one: only its answer comes.
    loader.readContent(fixture.path(u"missing.env"_s), record);
    // Started straight after the read of the missing file, this read replaces it, so only one
    // answer is added.
    loader.readContent(fixture.path(u".env"_s), record);
    QTRY_VERIFY(!loader.isReadingContent());
    QCOMPARE(got.size(), 3);
    QCOMPARE(got[2]->text, u"A=1\n"_s);

    loader.readContent(fixture.path(u"missing.env"_s), record);
    QTRY_COMPARE(got.size(), 4);
    // A missing file answers with nullopt.
    QVERIFY(!got[3]);

    // Of the digest known already, the text is not read (there is nothing to compare); of
    // another, it is.
    loader.readContent(fixture.path(u".env"_s), record, FileIO::digestOf("A=1\n"));
    QTRY_COMPARE(got.size(), 5);
    QCOMPARE(got[4]->digest, FileIO::digestOf("A=1\n"));
    QVERIFY(got[4]->text.isNull());
    // A digest that differs from the file's makes the text be read as usual.
    loader.readContent(fixture.path(u".env"_s), record, FileIO::digestOf("A=2\n"));
    QTRY_COMPARE(got.size(), 6);
    QCOMPARE(got[5]->digest, FileIO::digestOf("A=1\n"));
    QCOMPARE(got[5]->text, u"A=1\n"_s);
}

QTEST_GUILESS_MAIN(TestFileLoader)
#include "tst_fileloader.moc"
