#include "WorkspaceFixture.h"
#include "document/EnvParser.h"
#include "workspace/FileLoader.h"

#include <QSemaphore>

using namespace Qt::StringLiterals;

namespace {

// Entries up to `bytes` long in all; the last line is "LAST=end".
QByteArray largeText(qsizetype bytes)
{
    QByteArray out;
    out.reserve(bytes + 64);
    for (int i = 0; out.size() < bytes; ++i)
        out += "KEY_" + QByteArray::number(i) + "=value number " + QByteArray::number(i * 7919) + " # note\n";
    return out + "LAST=end\n";
}

// Just large enough to be read in the background.
const QByteArray &backgroundText()
{
    static const QByteArray text = largeText(FileLoader::backgroundSize + 1);
    return text;
}

constexpr int loadTimeoutMs = 60000;

} // namespace

class TestAppModelLoading : public QObject
{
    Q_OBJECT

private slots:
    void largeFileOpensInTheBackground();
    void cancelGoesBackToTheFileShownBefore();
    void laterSelectionWins();
    void outsideChangeDuringTheLoadRestartsIt();
    void largeFileThatCannotBeRead();
    void rescanOfALargeOpenFile_data();
    void rescanOfALargeOpenFile();
    void editKeptFromAConflictWaitsForTheLoad();
};

void TestAppModelLoading::largeFileOpensInTheBackground()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "SMALL=1\n");
    fixture.write(u"p/.env.large"_s, backgroundText());
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QVERIFY(!model->loader()->isLoading()); // a small file is shown at once, as always
    QCOMPARE(model->rawText(), u"SMALL=1\n"_s);

    QSignalSpy replaced(model.get(), &AppModel::documentReplaced);
    model->selectFile(fixture.path(u"p/.env.large"_s));
    QVERIFY(model->loader()->isLoading());
    QCOMPARE(model->loader()->fileName(), u".env.large"_s);
    QCOMPARE(model->selectedFileID(), fixture.path(u"p/.env.large"_s));
    QVERIFY(model->entries().isEmpty());
    QCOMPARE(model->alerts()->statusMessage(), u"Opening .env.large…"_s);
    // Asked for while it loads (adding keys, comparing), it is the file on disk, not the empty editor.
    const Result<EnvDocument> asOnDisk = model->documentOf(fixture.path(u"p/.env.large"_s));
    QVERIFY(asOnDisk);
    QCOMPARE(asOnDisk.value().entryCount(), backgroundText().count('\n'));

    QTRY_VERIFY_WITH_TIMEOUT(!model->loader()->isLoading(), loadTimeoutMs);
    QCOMPARE(model->rawText(), QString::fromUtf8(backgroundText()));
    QCOMPARE(model->entries().size(), backgroundText().count('\n') + 1); // and the trailing blank row
    QCOMPARE(model->alerts()->statusMessage(), u"Autosave is enabled."_s);
    QCOMPARE(replaced.size(), 2); // emptied while it loads, then the file

    // It takes edits and saves them like any other.
    model->editing()->updateValue(idOf(*model, u"LAST"_s), u"changed"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QByteArray expected = backgroundText();
    expected.replace("LAST=end\n", "LAST=changed\n");
    QCOMPARE(fixture.read(u"p/.env.large"_s), expected);
    QCOMPARE(model->alerts()->errorMessage(), std::nullopt);
}

// The largest file Kelvane opens; Cancel while it loads.
void TestAppModelLoading::cancelGoesBackToTheFileShownBefore()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "SMALL=1\n");
    QByteArray largest = largeText(EnvParser::maximumFileSize - 100);
    largest.truncate(largest.lastIndexOf('\n', EnvParser::maximumFileSize - 2) + 1);
    fixture.write(u"p/.env.largest"_s, largest);
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QSignalSpy written(model.get(), &AppModel::saveFinished);

    // An edit waiting for its save is written before the load begins.
    model->editing()->updateValue(idOf(*model, u"SMALL"_s), u"2"_s);
    model->selectFile(fixture.path(u"p/.env.largest"_s));
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("SMALL=2\n"));
    QCOMPARE(written.size(), 1);
    QVERIFY(model->loader()->isLoading());

    // Nothing to edit while it loads: nothing is taken, nothing saved.
    model->editing()->updateRawText(u"TYPED=1\n"_s);
    QCOMPARE(model->rawText(), QString());
    QVERIFY(!model->isSaving());

    model->loader()->cancel();
    QVERIFY(!model->loader()->isLoading());
    QCOMPARE(model->selectedFileID(), fixture.path(u"p/.env"_s));
    QCOMPARE(model->rawText(), u"SMALL=2\n"_s);
    QCOMPARE(model->alerts()->statusMessage(), u"Autosave is enabled."_s);
    QCOMPARE(model->alerts()->errorMessage(), std::nullopt);
    QVERIFY(!model->isSaving());

    // The cancelled load's result never shows, and neither file was written.
    model->editing()->updateValue(idOf(*model, u"SMALL"_s), u"3"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(model->selectedFileID(), fixture.path(u"p/.env"_s));
    QCOMPARE(model->rawText(), u"SMALL=3\n"_s);
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("SMALL=3\n"));
    QCOMPARE(written.size(), 2);
    QVERIFY(fixture.read(u"p/.env.largest"_s) == largest);
}

void TestAppModelLoading::laterSelectionWins()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "SMALL=1\n");
    fixture.write(u"p/.env.large"_s, backgroundText());
    fixture.write(u"p/.env.other"_s, "OTHER=1\n" + backgroundText());
    auto model = fixture.makeModel({fixture.path(u"p"_s)});

    // A small file chosen while a large one loads is shown at once; the large one never is.
    model->selectFile(fixture.path(u"p/.env.large"_s));
    model->selectFile(fixture.path(u"p/.env"_s));
    QVERIFY(!model->loader()->isLoading());
    QCOMPARE(model->rawText(), u"SMALL=1\n"_s);

    // Of two large ones, the later shows.
    QSignalSpy replaced(model.get(), &AppModel::documentReplaced);
    model->selectFile(fixture.path(u"p/.env.large"_s));
    model->selectFile(fixture.path(u"p/.env.other"_s));
    QCOMPARE(model->loader()->fileName(), u".env.other"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!model->loader()->isLoading(), loadTimeoutMs);
    QCOMPARE(model->selectedFileID(), fixture.path(u"p/.env.other"_s));
    QVERIFY(model->rawText().startsWith(u"OTHER=1\n"_s));
    const qsizetype shown = replaced.size();
    model->editing()->updateValue(idOf(*model, u"OTHER"_s), u"2"_s); // and a save of it finds its own file
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QVERIFY(fixture.read(u"p/.env.other"_s).startsWith("OTHER=2\n"));
    QCOMPARE(fixture.read(u"p/.env.large"_s), backgroundText());
    QCOMPARE(replaced.size(), shown);
}

// Another program writes the file while it is read: what it wrote is shown.
void TestAppModelLoading::outsideChangeDuringTheLoadRestartsIt()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "SMALL=1\n");
    fixture.write(u"p/.env.large"_s, backgroundText());
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QSemaphore reached;
    QSemaphore release;
    model->loader()->setAfterRead([&](const QString &, int attempt) {
        if (attempt > 0)
            return;
        reached.release();
        release.tryAcquire(1, loadTimeoutMs);
    });
    QSignalSpy restarted(model->loader(), &FileLoader::restarted);

    model->selectFile(fixture.path(u"p/.env.large"_s));
    QVERIFY(reached.tryAcquire(1, loadTimeoutMs));
    model->loader()->setAfterRead({});
    const QByteArray changed = "CHANGED=1\n" + backgroundText();
    fixture.write(u"p/.env.large"_s, changed);
    // The rescan the change causes finds the file loading, and has it read again.
    QSignalSpy rescanned(model.get(), &AppModel::rescanned);
    QVERIFY(rescanned.wait(10000));
    QCOMPARE(restarted.size(), 1);
    release.release();
    QTRY_VERIFY_WITH_TIMEOUT(!model->loader()->isLoading(), loadTimeoutMs);
    QCOMPARE(model->rawText(), QString::fromUtf8(changed));
    QCOMPARE(restarted.size(), 1);
    QCOMPARE(fixture.read(u"p/.env.large"_s), changed);
}

void TestAppModelLoading::largeFileThatCannotBeRead()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "SMALL=1\n");
    fixture.write(u"p/.env.large"_s, backgroundText() + "BAD=\xff\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    model->selectFile(fixture.path(u"p/.env.large"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!model->loader()->isLoading(), loadTimeoutMs);
    QCOMPARE(model->selectedFileID(), fixture.path(u"p/.env.large"_s));
    QCOMPARE(model->rawText(), QString());
    QVERIFY(!model->openFileState()->readFailure().isEmpty());
    QCOMPARE(model->alerts()->statusMessage(), u"Read failed"_s);
    QVERIFY(model->alerts()->errorMessage()->startsWith(u"Failed to read file: "_s));
    QCOMPARE(fixture.events.errorCodes(), QStringList{u"file_read_failed"_s});
}

void TestAppModelLoading::rescanOfALargeOpenFile_data()
{
    QTest::addColumn<QString>("written");  // the file another program writes
    QTest::addColumn<bool>("editPending"); // an edit waits for its save meanwhile
    QTest::addColumn<bool>("reloads");
    QTest::newRow("the open file changed") << u".env.large"_s << false << true;
    QTest::newRow("another file changed") << u".env"_s << false << false;
    QTest::newRow("another file changed, an edit waiting") << u".env"_s << true << false;
}

// The open file is read again only when it changed, as for a small file, and without holding the
// window while it is read.
void TestAppModelLoading::rescanOfALargeOpenFile()
{
    QFETCH(QString, written);
    QFETCH(bool, editPending);
    QFETCH(bool, reloads);
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "SMALL=1\n");
    fixture.write(u"p/.env.large"_s, backgroundText());
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    model->selectFile(fixture.path(u"p/.env.large"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!model->loader()->isLoading(), loadTimeoutMs);
    const QUuid last = idOf(*model, u"LAST"_s);
    if (editPending)
        model->editing()->updateValue(last, u"edited"_s);

    QSignalSpy rescanned(model.get(), &AppModel::rescanned);
    const QByteArray outside = "OUTSIDE=1\n" + backgroundText();
    fixture.write(u"p/"_s + written, outside);
    model->rescanProject(fixture.path(u"p"_s));
    QVERIFY(model->loader()->isReadingContent()); // read in the background
    QVERIFY(rescanned.wait(loadTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(!model->loader()->isLoading(), loadTimeoutMs);
    QCOMPARE(model->rawText().startsWith(u"OUTSIDE=1\n"_s), reloads);
    QCOMPARE(idOf(*model, u"LAST"_s) == last, !reloads);
    if (editPending) {
        QVERIFY(WorkspaceFixture::waitForSave(*model));
        QVERIFY(fixture.read(u"p/.env.large"_s).endsWith("LAST=edited\n"));
    }
}

// Another program changes a large file while an edit waits for its save: the edit is kept, and
// "Re-apply My Edit" asked for while the file is read again keeps it until the file can take it.
void TestAppModelLoading::editKeptFromAConflictWaitsForTheLoad()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "SMALL=1\n");
    fixture.write(u"p/.env.large"_s, backgroundText());
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    model->selectFile(fixture.path(u"p/.env.large"_s));
    QTRY_VERIFY_WITH_TIMEOUT(!model->loader()->isLoading(), loadTimeoutMs);
    QSemaphore reached;
    QSemaphore release;
    model->loader()->setAfterRead([&](const QString &, int) {
        reached.release();
        release.tryAcquire(1, loadTimeoutMs);
    });

    model->editing()->updateValue(idOf(*model, u"LAST"_s), u"mine"_s);
    const QByteArray outside = "OUTSIDE=1\n" + backgroundText();
    fixture.write(u"p/.env.large"_s, outside);
    model->rescanProject(fixture.path(u"p"_s));
    QTRY_VERIFY_WITH_TIMEOUT(model->unsavedEdits()->hasUnsavedEdit(), loadTimeoutMs);
    QVERIFY(reached.tryAcquire(1, loadTimeoutMs)); // read again, held here
    model->loader()->setAfterRead({});
    QVERIFY(model->loader()->isLoading());

    model->unsavedEdits()->reapplyUnsavedEdit();
    QVERIFY(model->unsavedEdits()->hasUnsavedEdit());
    QCOMPARE(fixture.read(u"p/.env.large"_s), outside);
    release.release();
    QTRY_VERIFY_WITH_TIMEOUT(!model->loader()->isLoading(), loadTimeoutMs);
    QVERIFY(model->rawText().startsWith(u"OUTSIDE=1\n"_s));

    model->unsavedEdits()->reapplyUnsavedEdit();
    QVERIFY(!model->unsavedEdits()->hasUnsavedEdit());
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QByteArray expected = outside;
    expected.replace("LAST=end\n", "LAST=mine\n");
    QCOMPARE(fixture.read(u"p/.env.large"_s), expected);
}

QTEST_GUILESS_MAIN(TestAppModelLoading)
#include "tst_appmodel_loading.moc"
