/*
 * Tests how UnsavedEdits keeps an edit whose autosave failed or lost to another program's change:
 * it is held as a recovery on disk, offered when a new editor starts, made again on the file as it
 * is now, and given up on discard. Editor wires a real session, autosaver and queue over a fake
 * dotenvx. UnsavedEdits' callbacks reopen the file, count re-applications and record rescans.
 * init() empties the recovery folder, so each test starts with no recoveries.
 */
#include "WorkspaceFixture.h"
#include "document/EnvParser.h"
#include "workspace/UnsavedEdits.h"

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The part over a real editor session and real saves of one file, the rest of the workspace
// stood in for: reloading and opening read the file into the session.
struct Editor {
    explicit Editor(const std::shared_ptr<FakeDotenvx> &fake) : dotenvx(fake) {}

    // Reads the file, replaces the session with it, tells the autosaver and UnsavedEdits it was
    // loaded, and records the path so that tests can count loads and reloads.
    void open(const QString &path)
    {
        const QByteArray bytes = FileIO::readAll(path).value();
        session.replace(EnvParser::parseUtf8(bytes).value());
        autosaver.opened(path, bytes);
        edits.loaded(path);
        opened << path;
    }
    // The form's edit of a value, saved after the quiet period.
    void type(const QString &key, const QString &value)
    {
        // Changes every entry with the given key, then schedules the autosave; it runs later, on
        // flush() or when hasEditNotOnDisk() drives it.
        for (const EditableEnvEntry &entry : session.entries()) {
            if (entry.key == key)
                QVERIFY(session.updateField(entry.id, &EditableEnvEntry::value, value));
        }
        autosaver.schedule();
    }

    EditorSession session;
    DotenvxQueue dotenvx;
    Autosaver autosaver{&session, &dotenvx};
    QStringList opened;
    QStringList rescanned;
    int reapplied = 0;
    // Reloading reopens the autosaver's open file, so that callback needs a file to be open;
    // re-applying counts the call and schedules a save.
    UnsavedEdits edits{{[this] { open(*autosaver.openFile()); },
                        [this](const QString &path) {
                            open(path);
                            return true;
                        },
                        [] { return true; },
                        [this] {
                            ++reapplied;
                            autosaver.schedule();
                        },
                        [this](const QString &folder) { rescanned << folder; }},
                       &session,
                       &autosaver,
                       &dotenvx};
};

// Something Kelvane cannot read in place of the file: its save fails.
bool replaceWithPipe(const QString &path)
{
    // Removes the file and puts a FIFO with owner-only permissions at its path; mkfifo returns 0
    // on success.
    return QFile::remove(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace

class TestUnsavedEdits : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(QDir(UnsavedEdits::recoveryFolder()).removeRecursively()); }
    void failedSaveIsKeptAndOfferedAtTheNextStart_data();
    void failedSaveIsKeptAndOfferedAtTheNextStart();
    void conflictKeepsTheEditToMakeAgain();
    void discardingGivesTheEditUp();
};

void TestUnsavedEdits::failedSaveIsKeptAndOfferedAtTheNextStart_data()
{
    QTest::addColumn<bool>("closing");
    QTest::newRow("while running: the user is told") << false;
    QTest::newRow("while ending: no one is left to tell") << true;
}

void TestUnsavedEdits::failedSaveIsKeptAndOfferedAtTheNextStart()
{
    QFETCH(bool, closing);
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\nB=2\n");
    const QString file = fixture.path(u"p/.env"_s);
    {
        Editor editor(fixture.dotenvx);
        QSignalSpy failed(&editor.edits, &UnsavedEdits::failed);
        editor.open(file);
        QVERIFY(!editor.edits.hasEditNotOnDisk());
        // Set before the edit, so the failed save later is kept without any failed signal.
        if (closing)
            editor.edits.setClosing();
        editor.type(u"A"_s, u"mine"_s);
        QVERIFY(replaceWithPipe(file));
        QVERIFY(editor.edits.hasEditNotOnDisk()); // runs the waiting save, which fails
        // Asked again, the edit is still there: the failed save does not drop it.
        QVERIFY(editor.edits.hasEditNotOnDisk());
        QVERIFY(editor.edits.saveLeftAnEdit());
        QCOMPARE(failed.size(), closing ? 0 : 1);
        // One recovery stays on disk for the next start.
        QCOMPARE(editor.edits.recoveries().size(), 1);
    }
    // The next start offers it; restored, it is made again on the file as it is now.
    QVERIFY(QFile::remove(file));
    fixture.write(u"p/.env"_s, "A=1\nB=theirs\n");
    Editor editor(fixture.dotenvx);
    // A new editor finds the kept edit, listing the full path as both path and name.
    const QVariantList waiting = editor.edits.recoveries();
    QCOMPARE(waiting.size(), 1);
    QCOMPARE(waiting[0].toMap().value(u"path"_s).toString(), file);
    QCOMPARE(waiting[0].toMap().value(u"name"_s).toString(), file);
    // Restoring opens the file once and re-applies the edit once, and the flush then writes A over
    // the other program's B.
    editor.edits.restoreRecovery(file);
    QCOMPARE(editor.opened, QStringList{file});
    QCOMPARE(editor.reapplied, 1);
    editor.autosaver.flush();
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=mine\nB=theirs\n"));
    // After a successful save, no recovery or pending edit remains.
    QVERIFY(editor.edits.recoveries().isEmpty());
    QVERIFY(!editor.edits.hasEditNotOnDisk());
}

void TestUnsavedEdits::conflictKeepsTheEditToMakeAgain()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\nB=2\n");
    const QString file = fixture.path(u"p/.env"_s);
    Editor editor(fixture.dotenvx);
    QSignalSpy failed(&editor.edits, &UnsavedEdits::failed);
    QSignalSpy changed(&editor.edits, &UnsavedEdits::unsavedEditChanged);
    editor.open(file);
    editor.type(u"A"_s, u"mine"_s);
    // Written after the edit but before its save, so the autosave's base no longer matches the
    // file.
    fixture.write(u"p/.env"_s, "A=1\nB=theirs\n"); // another program's change wins
    editor.autosaver.flush();
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=1\nB=theirs\n"));
    // The conflict reloaded the file, which is the second open.
    QCOMPARE(editor.opened.size(), 2); // reloaded
    QCOMPARE(editor.session.rawText(), u"A=1\nB=theirs\n"_s);
    QCOMPARE(failed.size(), 1);
    // The first argument names the failure and the second offers the re-apply action.
    QCOMPARE(failed[0][0].toString(), u"autosave_conflict"_s);
    QVERIFY(failed[0][1].toString().contains(u"Re-apply My Edit"_s));
    QVERIFY(editor.edits.hasUnsavedEdit());
    QCOMPARE(changed.size(), 1);
    // The lost edit is also kept on disk as a recovery.
    QCOMPARE(editor.edits.recoveries().size(), 1); // kept, should Kelvane end now

    // Re-applying clears the held edit and, through the callback, schedules a save on top of the
    // reloaded file.
    editor.edits.reapplyUnsavedEdit();
    QVERIFY(!editor.edits.hasUnsavedEdit());
    QCOMPARE(editor.reapplied, 1);
    editor.autosaver.flush();
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=mine\nB=theirs\n"));
    QVERIFY(editor.edits.recoveries().isEmpty());
    QVERIFY(!editor.edits.hasEditNotOnDisk());
}

void TestUnsavedEdits::discardingGivesTheEditUp()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    const QString file = fixture.path(u"p/.env"_s);
    Editor editor(fixture.dotenvx);
    editor.open(file);
    editor.type(u"A"_s, u"typed"_s);
    // The failed save leaves the edit held and one recovery on disk.
    QVERIFY(replaceWithPipe(file));
    QVERIFY(editor.edits.hasEditNotOnDisk());
    QCOMPARE(editor.edits.recoveries().size(), 1);
    QVERIFY(QFile::remove(file));
    fixture.write(u"p/.env"_s, "A=disk\n");
    // Discarding deletes the recovery and reloads the session from the file as it is now.
    editor.edits.discardEditNotOnDisk();
    QVERIFY(!editor.edits.hasEditNotOnDisk());
    QVERIFY(editor.edits.recoveries().isEmpty());
    QVERIFY(QDir(UnsavedEdits::recoveryFolder()).entryList(QDir::Files).isEmpty()); // the file is gone
    QCOMPARE(editor.session.rawText(), u"A=disk\n"_s);
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=disk\n"));
}

QTEST_GUILESS_MAIN(TestUnsavedEdits)
#include "tst_unsavededits.moc"
