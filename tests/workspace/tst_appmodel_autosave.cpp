/*
 * Exercises the model's autosave against real files in a temporary folder. A burst of edits
 * becomes one delayed write, and a pending edit is flushed when the user switches files. A failed,
 * oversized, conflicting or partly re-encrypted save leaves the file's bytes as they were. Each
 * test makes a model over one project, edits through editing(), waits on isSaving() or
 * saveFinished, and reads the bytes back. Outcomes are checked through Alerts' texts, the recorded
 * error codes, and unsavedEdits(), which keeps an edit that never reached disk and can apply it
 * again.
 */
#include "WorkspaceFixture.h"
#include "common/TestFiles.h"
#include "discovery/EnvProjectScanner.h"
#include "document/EnvParser.h"

#include <QElapsedTimer>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QStringList namesIn(const QString &folder)
{
    // Hidden is needed because ".env" starts with a dot. Listing every file also catches a stray
    // temporary or backup file left beside it.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    ::stat(QFile::encodeName(path).constData(), &st);
    // Only the permission bits are kept, so the result compares directly with 0600.
    return st.st_mode & 0777;
}

} // namespace

class TestAppModelAutosave : public QObject
{
    Q_OBJECT

private slots:
    void burstOfEditsWritesOnce();
    void switchingFilesSavesThePendingEdit();
    void loadShowsTheTextAsWritten();
    void deletedFileIsNotRecreated();
    void unreadableFile_data();
    void unreadableFile();
    void editPastTheSizeLimitIsRefused();
    void keepsModeAndLeavesNoBackup();
    void failedWriteLeavesTheFile();
    void failuresInARowAreSaidOnce();
    void failedReencryptionRollsBack();
    void outsideChangeWins();
    void editNotOnDiskIsRecoverable();
    void marksItsOwnWrites();
};

void TestAppModelAutosave::burstOfEditsWritesOnce()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QSignalSpy saved(model.get(), &AppModel::saveFinished);
    const QUuid a = idOf(*model, u"A"_s);
    QElapsedTimer timer;
    timer.start();
    // Three edits in quick succession to the same row.
    model->editing()->updateValue(a, u"a"_s);
    model->editing()->updateValue(a, u"ab"_s);
    model->editing()->updateValue(a, u"abc"_s);
    // Saving is delayed, so right after the edits the file is unchanged.
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=\n")); // nothing yet
    QVERIFY(saved.wait(5000));
    // At least 240 ms pass from the first edit to the save's end, and that single write carries
    // only the last value.
    QVERIFY(timer.elapsed() >= 240);
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=abc\n"));
    // Another 400 ms with no further saveFinished shows the burst produced exactly one write.
    QTest::qWait(400);
    QCOMPARE(saved.size(), 1);
    QVERIFY(model->alerts()->statusMessage().startsWith(u"Autosaved · "_s));
    QCOMPARE(model->alerts()->errorMessage(), std::nullopt);
}

void TestAppModelAutosave::switchingFilesSavesThePendingEdit()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"p/.env.local"_s, "B=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    model->editing()->updateValue(idOf(*model, u"A"_s), u"2"_s);
    // The file is read at once, with no wait, because the switch writes the pending edit before it
    // loads the other file.
    model->selectFile(fixture.path(u"p/.env.local"_s));
    // The edit typed just before the switch is not lost: it is written at once.
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=2\n"));
    QCOMPARE(model->rawText(), u"B=1\n"_s);
    QCOMPARE(model->alerts()->statusMessage(), u"Autosave is enabled."_s);
}

void TestAppModelAutosave::loadShowsTheTextAsWritten()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "export  A = 1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QCOMPARE(model->rawText(), u"export  A = 1\n"_s);
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("export  A = 1\n")); // not rewritten until an edit
    // The loader still finds one entry, even though the text keeps its export prefix and spaces.
    QCOMPARE(model->currentDocument().entryCount(), 1);
}

void TestAppModelAutosave::deletedFileIsNotRecreated()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"p/.env.other"_s, "B=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    // The file is removed behind the model's back before the edit is made.
    QVERIFY(QFile::remove(fixture.path(u"p/.env"_s)));
    model->editing()->updateValue(idOf(*model, u"A"_s), u"2"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QVERIFY(!QFile::exists(fixture.path(u"p/.env"_s)));
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/.env.other"_s))); // the rescan moved on
    // The user is told, and the edit is not lost: on request the file is written again with it.
    QVERIFY(model->alerts()->errorMessage()->startsWith(u".env was deleted by another program"_s));
    QCOMPARE(fixture.events.errorCodes(), QStringList{u"autosave_file_deleted"_s});
    QVERIFY(model->unsavedEdits()->hasUnsavedEdit());
    QVERIFY(model->unsavedEdits()->hasEditNotOnDisk());
    QCOMPARE(model->unsavedEdits()->recoveries().size(), 1);
    // Reapplying writes the file again and selects it.
    model->unsavedEdits()->reapplyUnsavedEdit();
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=2\n"));
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/.env"_s)));
    QCOMPARE(model->rawText(), u"A=2\n"_s);
    QVERIFY(model->unsavedEdits()->recoveries().isEmpty());
}

void TestAppModelAutosave::unreadableFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("description");
    // The file holds a Latin-1 byte, which is not valid UTF-8, so the read fails as text.
    QTest::newRow("latin-1") << QByteArray("A=caf\xe9\n") << u"The file is not valid UTF-8 text"_s;
}

void TestAppModelAutosave::unreadableFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, description);
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, bytes);
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QCOMPARE(model->alerts()->errorMessage(), std::optional(u"Failed to read file: "_s + description));
    QCOMPARE(model->alerts()->statusMessage(), u"Read failed"_s);
    QVERIFY(model->entries().isEmpty());
    QCOMPARE(model->rawText(), QString());
    QCOMPARE(fixture.events.errorCodes(), QStringList{u"file_read_failed"_s});
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/.env"_s))); // the selection stays
    // The emptied editor takes no typing (the window says why), so nothing can overwrite the
    // file Kelvane could not read.
    QVERIFY(model->openFileState()->readOnlyReason().startsWith(u"Read-only: Kelvane cannot read this file as text ("_s
                                                                + description));
    // Typing into the read-only editor changes nothing: the text stays empty, no save starts, and
    // the bytes on disk are untouched.
    model->editing()->updateRawText(u"A=typed\n"_s);
    QCOMPARE(model->rawText(), QString());
    QVERIFY(!model->isSaving());
    QCOMPARE(fixture.read(u"p/.env"_s), bytes);
}

void TestAppModelAutosave::editPastTheSizeLimitIsRefused()
{
    // A file of exactly the largest size Kelvane opens: an edit that would make it larger is not
    // written (the file could not be opened again), one that keeps it within the limit is.
    WorkspaceFixture fixture;
    QByteArray bytes = "SMALL=1\nBIG=";
    // The prefix "SMALL=1\nBIG=" is 12 bytes. Adding maximumFileSize - 13 'x's and a newline makes
    // the file exactly maximumFileSize bytes long.
    bytes += QByteArray(EnvParser::maximumFileSize - bytes.size() - 1, 'x') + '\n';
    fixture.write(u"p/.env"_s, bytes);
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    // A file this large is read in the background, so the test waits up to 60 s before editing.
    QTRY_VERIFY_WITH_TIMEOUT(!model->loader()->isLoading(), 60000); // read in the background
    QCOMPARE(model->openFileState()->readOnlyReason(), QString());
    // Changing "1" to "12" adds one byte, which pushes the file past the limit.
    model->editing()->updateValue(idOf(*model, u"SMALL"_s), u"12"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QVERIFY(model->alerts()->errorMessage()->contains(u"larger than 64 MiB"_s));
    QCOMPARE(model->alerts()->statusMessage(), u"Save failed"_s);
    QCOMPARE(fixture.read(u"p/.env"_s), bytes);
    // "2" keeps the original length, so this save is within the limit and goes through.
    model->editing()->updateValue(idOf(*model, u"SMALL"_s), u"2"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    // Only the first 8 bytes are compared, which avoids comparing the whole 64 MiB.
    QCOMPARE(fixture.read(u"p/.env"_s).first(8), QByteArray("SMALL=2\n"));
}

void TestAppModelAutosave::keepsModeAndLeavesNoBackup()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    // Mode 0600 differs from what a freshly created file would normally get, so keeping it shows
    // the replace carried the original mode over.
    QCOMPARE(::chmod(QFile::encodeName(fixture.path(u"p/.env"_s)).constData(), 0600), 0);
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    model->editing()->updateValue(idOf(*model, u"A"_s), u"2"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=2\n"));
    QCOMPARE(int(modeOf(fixture.path(u"p/.env"_s))), 0600);
    // Only .env remains, so no temporary or backup file was left behind.
    QCOMPARE(namesIn(fixture.path(u"p"_s)), QStringList{u".env"_s});
}

void TestAppModelAutosave::failedWriteLeavesTheFile()
{
    WorkspaceFixture fixture;
    const QByteArray original = "A=1\n";
    fixture.write(u"p/.env"_s, original);
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    // A 64 KiB value is far above the 4096-byte limit set below.
    model->editing()->updateValue(idOf(*model, u"A"_s), QString(64 * 1024, u'x'));

    bool finished = false;
    {
        // The save runs while the limit object is in scope, which makes the write fail with "File
        // too large". The wait happens inside that scope for the same reason.
        const FileSizeLimit limit(4096);
        finished = WorkspaceFixture::waitForSave(*model);
    }

    QVERIFY(finished);
    QCOMPARE(fixture.read(u"p/.env"_s), original);
    QCOMPARE(model->alerts()->statusMessage(), u"Save failed"_s);
    QCOMPARE(model->alerts()->errorMessage(), std::optional(u"Autosave failed: File too large"_s));
    QCOMPARE(fixture.events.errorCodes(), QStringList{u"autosave_failed"_s});
    QCOMPARE(namesIn(fixture.path(u"p"_s)), QStringList{u".env"_s});
    // The edit stays in the form; the next edit tries again.
    model->editing()->updateValue(idOf(*model, u"A"_s), u"small"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=small\n"));
}

void TestAppModelAutosave::failuresInARowAreSaidOnce()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QSignalSpy shown(model->alerts(), &Alerts::errorShown);
    QSignalSpy announced(model->alerts(), &Alerts::announced);
    const QUuid a = idOf(*model, u"A"_s);

    // A full disk: each keystroke's save fails, the user hears of it once.
    bool finished = true;
    {
        const FileSizeLimit limit(4096);
        // Each of the three oversized edits fails in turn.
        for (const QChar c : {u'x', u'y', u'z'}) {
            model->editing()->updateValue(a, QString(64 * 1024, c));
            finished = finished && WorkspaceFixture::waitForSave(*model);
        }
    }
    QVERIFY(finished);
    QCOMPARE(model->alerts()->statusMessage(), u"Save failed"_s);
    // Three failures in a row give one errorShown and one announcement.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.first().first().toString(), u"Autosave failed: File too large"_s);

    // A save that works ends the streak: the next failure is said again.
    model->editing()->updateValue(a, u"small"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=small\n"));
    {
        const FileSizeLimit limit(4096);
        model->editing()->updateValue(a, QString(64 * 1024, u'w'));
        // After the successful save, a new failure raises errorShown again (count 2), and the file
        // keeps "A=small".
        finished = WorkspaceFixture::waitForSave(*model);
    }
    QVERIFY(finished);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=small\n"));
}

void TestAppModelAutosave::failedReencryptionRollsBack()
{
    WorkspaceFixture fixture;
    // A and B carry the fake's ciphertext prefix, so they can be revealed; C is plain text.
    const QByteArray original = "DOTENV_PUBLIC_KEY=\"02ab\"\nA=encrypted:1\nB=encrypted:2\nC=plain\n";
    fixture.write(u"p/.env"_s, original);
    fixture.dotenvx->failEncryptFromCall = 2; // the first re-encryption succeeds, the second fails
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QSignalSpy revealed(model.get()->encryptedValues(), &EncryptedValues::revealFinished);
    // Revealing A and B, and waiting for each decrypt to finish, means the new values for them
    // must be encrypted on save.
    for (const QString &key : {u"A"_s, u"B"_s}) {
        model->encryptedValues()->toggleEncryptionReveal(idOf(*model, key));
        QVERIFY(revealed.wait(5000));
    }
    model->editing()->updateValue(idOf(*model, u"A"_s), u"new a"_s);
    model->editing()->updateValue(idOf(*model, u"B"_s), u"new b"_s);
    model->editing()->updateValue(idOf(*model, u"C"_s), u"changed"_s);
    // Re-encrypting A is call 1 and passes; B is call 2 and fails, so the whole save is abandoned.
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env"_s), original); // including A, which had been re-encrypted
    QCOMPARE(model->alerts()->errorMessage(), std::optional(u"Re-encryption failed: locked"_s));
    QCOMPARE(model->alerts()->statusMessage(), u"Save failed"_s);
    QCOMPARE(namesIn(fixture.path(u"p"_s)), QStringList{u".env"_s});
    // The entries keep their states, so the next save retries them.
    QCOMPARE(model->entries()[1].encryption.kind(), EncryptionState::Kind::revealed);
    // With failures off, the next save re-encrypts both new values through the fake and writes all
    // three changes together.
    fixture.dotenvx->failEncryptFromCall = 0;
    model->editing()->updateValue(idOf(*model, u"C"_s), u"again"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env"_s), "DOTENV_PUBLIC_KEY=\"02ab\"\nA=" + FakeDotenvx::ciphertextOf(u"new a"_s).toUtf8()
                                                + "\nB=" + FakeDotenvx::ciphertextOf(u"new b"_s).toUtf8() + "\nC=again\n");
}

void TestAppModelAutosave::outsideChangeWins()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    model->editing()->updateValue(idOf(*model, u"A"_s), u"mine"_s);
    // The outside write lands after the edit but before the delayed save runs.
    fixture.write(u"p/.env"_s, "A=theirs\n"); // another program, before the save runs
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=theirs\n"));
    QCOMPARE(model->rawText(), u"A=theirs\n"_s);
    QVERIFY(model->alerts()->errorMessage()->startsWith(u"The file was changed by another program. Your last edit was not "
                                                        u"saved; the file has been reloaded. “Re-apply My Edit”"_s));
    QCOMPARE(fixture.events.errorCodes(), QStringList{u"autosave_conflict"_s});
    // From then on edits save normally; the edit that was not saved can be made again.
    model->editing()->updateValue(idOf(*model, u"A"_s), u"next"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=next\n"));
    // The edit that lost the conflict ("mine") is still held after later saves succeed.
    QVERIFY(model->unsavedEdits()->hasUnsavedEdit());
    fixture.write(u"p/.env"_s, "A=next\nB=theirs\n");
    // The refresh loads the line B added outside. Reapplying then puts A=mine onto the current
    // file and keeps B.
    model->refreshSelectedProject();
    model->unsavedEdits()->reapplyUnsavedEdit();
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=mine\nB=theirs\n"));
}

void TestAppModelAutosave::editNotOnDiskIsRecoverable()
{
    // The save fails (the file was replaced by something Kelvane cannot read): quitting must
    // ask, and the edit waits in a private recovery file for the next start.
    QVERIFY(QDir(UnsavedEdits::recoveryFolder()).removeRecursively()); // what earlier tests left
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\nB=2\n");
    const QString file = fixture.path(u"p/.env"_s);
    {
        auto model = fixture.makeModel({fixture.path(u"p"_s)});
        QVERIFY(!model->unsavedEdits()->hasEditNotOnDisk());
        model->editing()->updateValue(idOf(*model, u"A"_s), u"mine"_s);
        QVERIFY(QFile::remove(file));
        // The path now names a FIFO, which the save cannot read back as a regular file. The check
        // below runs the waiting save, which therefore fails.
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        QVERIFY(model->unsavedEdits()->hasEditNotOnDisk()); // runs the waiting save, which fails
        QCOMPARE(model->alerts()->statusMessage(), u"Save failed"_s);
        QVERIFY(model->unsavedEdits()->hasEditNotOnDisk());
        const QFileInfo folder(UnsavedEdits::recoveryFolder());
        // The mask drops Qt's owner flags and keeps user, group and other: 0x0700 is user read,
        // write and execute with nothing for group or others, and 0x0600 is user read and write.
        QCOMPARE(int(folder.permissions() & 0x0FFF), 0x0700);
        QCOMPARE(QDir(folder.filePath()).entryList(QDir::Files).size(), 1);
        QCOMPARE(int(QFileInfo(QDir(folder.filePath()).entryInfoList(QDir::Files).first()).permissions() & 0x0FFF), 0x0600);
    }
    // The next start offers it; restored, it is made again on the file as it is now.
    QVERIFY(QFile::remove(file));
    fixture.write(u"p/.env"_s, "A=1\nB=theirs\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    const QVariantList waiting = model->unsavedEdits()->recoveries();
    QCOMPARE(waiting.size(), 1);
    QCOMPARE(waiting[0].toMap().value(u"path"_s).toString(), file);
    // Restoring applies A=mine onto the file as it is now, so B keeps the outside value.
    model->unsavedEdits()->restoreRecovery(file);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=mine\nB=theirs\n"));
    QVERIFY(model->unsavedEdits()->recoveries().isEmpty());
    QVERIFY(!model->unsavedEdits()->hasEditNotOnDisk());

    // Discarded: the editor shows the file, and nothing is kept.
    model->editing()->updateValue(idOf(*model, u"B"_s), u"typed"_s);
    QVERIFY(QFile::remove(file));
    QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    QVERIFY(model->unsavedEdits()->hasEditNotOnDisk());
    QCOMPARE(model->unsavedEdits()->recoveries().size(), 1);
    QVERIFY(QFile::remove(file));
    fixture.write(u"p/.env"_s, "B=disk\n");
    // After discarding, the editor reloads the file's current text and keeps no recovery.
    model->unsavedEdits()->discardEditNotOnDisk();
    QVERIFY(!model->unsavedEdits()->hasEditNotOnDisk());
    QVERIFY(model->unsavedEdits()->recoveries().isEmpty());
    QCOMPARE(model->rawText(), u"B=disk\n"_s);
}

void TestAppModelAutosave::marksItsOwnWrites()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    const QString file = fixture.path(u"p/.env"_s);
    model->editing()->updateValue(idOf(*model, u"A"_s), u"2"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    // Right after its own save, the path is marked as self-written, so no reload is asked for.
    QVERIFY(model->isSelfAuthoredWritePath(file));
    QVERIFY(!model->shouldReloadSelectedFile(fixture.path(u"p"_s), file));
    // The mark expires within 3 s. Even then no reload is asked for, because the disk text equals
    // the editor's.
    QTRY_VERIFY_WITH_TIMEOUT(!model->isSelfAuthoredWritePath(file), 3000);
    QVERIFY(!model->shouldReloadSelectedFile(fixture.path(u"p"_s), file)); // same text as the editor
    fixture.write(u"p/.env"_s, "A=3\n");
    // Once the file differs, a reload is asked for, but only for the selected project and only
    // when a file path is given.
    QVERIFY(model->shouldReloadSelectedFile(fixture.path(u"p"_s), file));
    QVERIFY(!model->shouldReloadSelectedFile(fixture.path(u"other"_s), file));
    QVERIFY(!model->shouldReloadSelectedFile(fixture.path(u"p"_s), std::nullopt));
}

KELVANE_TEST_MAIN(TestAppModelAutosave)
#include "tst_appmodel_autosave.moc"
