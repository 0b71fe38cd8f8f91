/*
 * Tests how the app model handles encrypted values in a .env file: revealing and hiding a value
 * without touching the file, encrypting an edited value through dotenvx on save, and keeping the
 * typed edit through races, outside changes, decrypt failures and a failed save. Most tests use
 * the fixture's fake dotenvx, whose onEncrypt hook runs while a save's encryption is in progress,
 * so a test can inspect the folder or hold the save with semaphores. The real-tool tests first
 * encrypt a file with the tool, then build their own AppModel around DotenvxCLI. Each test starts
 * from the fresh fixture and model that init makes around m_original, and reveal is the shared
 * step that waits for a reveal to finish.
 */
#include "WorkspaceFixture.h"
#include "common/TestFiles.h"
#include "document/EnvParser.h"
#include "dotenvx/DotenvxCLI.h"
#include "util/FileIO.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSemaphore>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Each private slot is a QtTest case. QtTest calls init before every one, so m_fixture and m_model
// are rebuilt and no state carries over from one test to the next.
class TestAppModelEncryption : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void revealAndHideLeaveTheFile();
    void editedRevealedValueIsReencrypted();
    void plaintextNeverReachesTheFolder();
    void rawEditDuringReencryption();
    void editTypedDuringReencryptionIsKept();
    void hiddenEditIsStillSaved();
    void revealingAPendingEditKeepsIt();
    void decryptFailure();
    void commentedOutAndNoFile();
    void realDotenvxRoundTripsWithoutConflict();
    void dollarInAnEncryptedValueReadsBack();
    void changeDuringReencryptionIsKept();
    void editOfAnEncryptedValueSurvivesACrash();

private:
    std::unique_ptr<WorkspaceFixture> m_fixture;
    std::unique_ptr<AppModel> m_model;
    // Text written into p/.env before every test: a public key line, one encrypted entry, one
    // commented-out encrypted entry and one plain entry. Tests compare the file or the raw text to
    // it to prove that a step wrote nothing.
    const QByteArray m_original = "DOTENV_PUBLIC_KEY=\"02ab\"\nSECRET=encrypted:terces\n# OLD=encrypted:dlo\nPLAIN=1\n";

    // Starts a reveal of the entry with the given key and returns whether revealFinished was seen
    // within five seconds.
    bool reveal(const QString &key)
    {
        // The spy is attached before the toggle, so a finish emitted synchronously inside
        // toggleEncryptionReveal is still counted.
        QSignalSpy done(m_model.get()->encryptedValues(), &EncryptedValues::revealFinished);
        m_model->encryptedValues()->toggleEncryptionReveal(idOf(*m_model, key));
        // If the finish already came during the call, wait would only see a second emission and
        // time out, so the spy is checked first.
        return !done.isEmpty() || done.wait(5000);
    }
};

void TestAppModelEncryption::init()
{
    m_fixture = std::make_unique<WorkspaceFixture>();
    m_fixture->write(u"p/.env"_s, m_original);
    // The folder p is the model's one project, so its .env is the file whose entries the tests
    // look up by key.
    m_model = m_fixture->makeModel({m_fixture->path(u"p"_s)});
}

void TestAppModelEncryption::revealAndHideLeaveTheFile()
{
    EntryListModel *rows = m_model->entryModel();
    const int row = int(rows->indexOf(idOf(*m_model, u"SECRET"_s)));
    // Before any reveal, the encrypted row is masked in the list model.
    QVERIFY(rows->data(rows->index(row), EntryListModel::IsMaskedRole).toBool());
    QVERIFY(reveal(u"SECRET"_s));
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).value, u"secret"_s);
    // The state keeps both the stored ciphertext and its plaintext, so hiding can bring back the
    // exact stored text.
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).encryption, EncryptionState::revealed(u"encrypted:terces"_s, u"secret"_s));
    QVERIFY(!rows->data(rows->index(row), EntryListModel::IsMaskedRole).toBool());
    // A reveal only changes the view: no save is scheduled.
    QVERIFY(!m_model->isSaving());
    QCOMPARE(m_model->rawText(), QString::fromUtf8(m_original)); // the plaintext is never rendered

    // Concealing without an edit puts the ciphertext back as the value. Neither step writes the
    // file or calls encrypt, as the encryptCalls count of 0 shows.
    m_model->encryptedValues()->concealRevealed(idOf(*m_model, u"SECRET"_s));
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).encryption, EncryptionState::encrypted(u"encrypted:terces"_s));
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).value, u"encrypted:terces"_s);
    QVERIFY(!m_model->isSaving());
    QCOMPARE(m_fixture->read(u"p/.env"_s), m_original);
    QCOMPARE(m_fixture->dotenvx->encryptCalls, 0);
}

void TestAppModelEncryption::editedRevealedValueIsReencrypted()
{
    QVERIFY(reveal(u"SECRET"_s));
    m_model->editing()->updateValue(idOf(*m_model, u"SECRET"_s), u"new value"_s);
    // The edit marks row 1 (SECRET) as modified, yet the raw text never takes the plaintext; the
    // ciphertext is made only during the save.
    QVERIFY(m_model->entryModel()->data(m_model->entryModel()->index(1), EntryListModel::IsModifiedRole).toBool());
    QVERIFY(!m_model->rawText().contains(u"new value"));
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    // ciphertextOf gives what the fake dotenvx produces for a plaintext, so the expected file can
    // be spelled out byte for byte.
    const QString ciphertext = FakeDotenvx::ciphertextOf(u"new value"_s);
    QCOMPARE(m_fixture->read(u"p/.env"_s),
             "DOTENV_PUBLIC_KEY=\"02ab\"\nSECRET=" + ciphertext.toUtf8() + "\n# OLD=encrypted:dlo\nPLAIN=1\n");
    // After the save the entry stays revealed, now paired with the new ciphertext, and the raw
    // text follows the file.
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).encryption, EncryptionState::revealed(ciphertext, u"new value"_s));
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).value, u"new value"_s);
    QVERIFY(m_model->rawText().contains(u"SECRET="_s + ciphertext));
    QVERIFY(m_model->alerts()->statusMessage().startsWith(u"Autosaved"_s));
}

void TestAppModelEncryption::plaintextNeverReachesTheFolder()
{
    // The file is made owner read-write only (mode 600), so the test can check that its backup
    // gets no wider mode.
    QCOMPARE(::chmod(QFile::encodeName(m_fixture->path(u"p/.env"_s)).constData(), 0600), 0);
    QStringList seen;
    const QDir backups(qEnvironmentVariable("XDG_STATE_HOME") + u"/kelvane/backups"_s);
    // The hook gets the path handed to dotenvx. It records every file in that file's folder and in
    // the backup folder, with its permission bits in hex, plus a marker if the file holds the
    // plaintext.
    m_fixture->dotenvx->onEncrypt = [&](const QString &path) {
        // While dotenvx runs, the file is alone in its folder; its backup is in a private one.
        for (const QDir &folder : {QFileInfo(path).dir(), backups})
            for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
                const QString file = folder.filePath(name);
                QFile content(file);
                content.open(QIODevice::ReadOnly);
                // Qt's permission flags use one hex digit per class. Masking with 0x0FFF keeps
                // user, group and other, so an owner read-write file prints as 600 (ReadUser 0x400
                // plus WriteUser 0x200).
                seen << name + u' ' + QString::number(QFileInfo(file).permissions() & 0x0FFF, 16)
                                + (content.readAll().contains("hunter2") ? u" PLAINTEXT"_s : QString());
            }
    };
    QVERIFY(reveal(u"SECRET"_s));
    m_model->editing()->updateValue(idOf(*m_model, u"SECRET"_s), u"hunter2"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    // Exactly two files are seen: the .env alone in its folder, and one backup.
    QCOMPARE(seen.size(), 2);
    for (const QString &line : seen) {
        QVERIFY2(!line.contains(u"PLAINTEXT"), qPrintable(line));
        QVERIFY2(line.endsWith(u" 600"_s), qPrintable(line)); // the backup is no more readable than the file
    }
    // The project folder is walked first, so its .env is the first record and the backup is the
    // second.
    QVERIFY2(seen[0].startsWith(u".env "_s) && seen[1].endsWith(u".backup 600"_s), qPrintable(seen.join(u", "_s)));
    // 0x0700 is ReadUser, WriteUser and ExeUser (0x400 + 0x200 + 0x100): the backup folder is open
    // to its owner only.
    QCOMPARE(QFileInfo(backups.path()).permissions() & 0x0FFF, 0x0700);
    QVERIFY(backups.isEmpty()); // gone after the save
}

void TestAppModelEncryption::rawEditDuringReencryption()
{
    // While dotenvx re-encrypts, the raw text is edited: the save does not adopt its old layout
    // for the new rows, the file keeps the new ciphertext, and the raw edit is saved after it.
    QSemaphore inside;
    // The hook releases inside once the save's encryption has started, then blocks until the test
    // releases proceed. This holds the save mid-encryption while the test keeps editing from the
    // main thread.
    QSemaphore proceed;
    m_fixture->dotenvx->onEncrypt = [&](const QString &) {
        inside.release();
        proceed.acquire();
    };
    QVERIFY(reveal(u"SECRET"_s));
    m_model->editing()->updateValue(idOf(*m_model, u"SECRET"_s), u"next"_s);
    // Edit only once the save is known to be held inside encryption.
    QTRY_VERIFY_WITH_TIMEOUT(inside.available() == 1, 5000);
    // The raw edit appends EXTRA=1 to the original text, which still carries the old ciphertext
    // for SECRET.
    m_model->editing()->updateRawText(QString::fromUtf8(m_original) + u"EXTRA=1\n"_s);
    proceed.release();
    // The first wait covers the held save. EXTRA=1 reaches the file only through a later save, so
    // the test waits for that content and then for saving to settle again.
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    QTRY_VERIFY(m_fixture->read(u"p/.env"_s).contains("EXTRA=1\n"));
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    const QByteArray onDisk = m_fixture->read(u"p/.env"_s);
    // The ciphertext of next survives the raw edit, the raw text equals the disk, no error is
    // shown, and no temporary or backup file is left beside .env.
    QVERIFY(onDisk.contains("SECRET=" + FakeDotenvx::ciphertextOf(u"next"_s).toUtf8()));
    QCOMPARE(m_model->rawText(), QString::fromUtf8(onDisk));
    QCOMPARE(m_model->alerts()->errorMessage(), std::nullopt);
    QCOMPARE(QDir(m_fixture->path(u"p"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u".env"_s});
}

void TestAppModelEncryption::editTypedDuringReencryptionIsKept()
{
    // v1 is being encrypted when v2 is typed and hidden: v1's result must not end v2.
    QSemaphore inside;
    QSemaphore proceed;
    m_fixture->dotenvx->onEncrypt = [&](const QString &) {
        inside.release();
        proceed.acquire();
    };
    QVERIFY(reveal(u"SECRET"_s));
    m_model->editing()->updateValue(idOf(*m_model, u"SECRET"_s), u"v1"_s);
    QTRY_VERIFY_WITH_TIMEOUT(inside.available() == 1, 5000);
    // v2 is typed while v1 is held in encryption, then hidden, so it waits to be encrypted.
    m_model->editing()->updateValue(idOf(*m_model, u"SECRET"_s), u"v2"_s);
    m_model->encryptedValues()->concealRevealed(idOf(*m_model, u"SECRET"_s));
    // The hook is emptied so the save of v2 does not block once the v1 call is let go.
    m_fixture->dotenvx->onEncrypt = [](const QString &) {};
    proceed.release();
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    // The file must end with v2's ciphertext; v1's result, which arrives later, must neither
    // overwrite it nor settle the entry.
    QTRY_VERIFY(m_fixture->read(u"p/.env"_s).contains("SECRET=" + FakeDotenvx::ciphertextOf(u"v2"_s).toUtf8()));
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    // Hidden after its save, the entry holds only v2's ciphertext.
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).encryption, EncryptionState::encrypted(FakeDotenvx::ciphertextOf(u"v2"_s)));
}

void TestAppModelEncryption::hiddenEditIsStillSaved()
{
    QVERIFY(reveal(u"SECRET"_s));
    m_model->editing()->updateValue(idOf(*m_model, u"SECRET"_s), u"typed"_s);
    m_model->encryptedValues()->concealRevealed(idOf(*m_model, u"SECRET"_s));
    // Hiding an unsaved edit gives a pending state that keeps the old ciphertext together with the
    // typed plaintext, so the save still has the typed text to encrypt.
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).encryption, EncryptionState::encryptedPending(u"encrypted:terces"_s, u"typed"_s));
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    const QString ciphertext = FakeDotenvx::ciphertextOf(u"typed"_s);
    // Once saved, the entry is plainly encrypted with the new ciphertext, which is also its
    // visible value.
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).encryption, EncryptionState::encrypted(ciphertext));
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).value, ciphertext);
    QVERIFY(m_fixture->read(u"p/.env"_s).contains("SECRET=" + ciphertext.toUtf8()));
}

void TestAppModelEncryption::revealingAPendingEditKeepsIt()
{
    // Revealed again before its save, a pending edit stays an edit: the committed value is what
    // the file decrypts to, so the typed one is still encrypted into the file.
    m_fixture->dotenvx->onEncrypt = [](const QString &) {}; // saves wait for nothing
    QVERIFY(reveal(u"SECRET"_s));
    m_model->editing()->updateValue(idOf(*m_model, u"SECRET"_s), u"typed"_s);
    m_model->encryptedValues()->concealRevealed(idOf(*m_model, u"SECRET"_s));
    QVERIFY(reveal(u"SECRET"_s));
    // The shown value is the typed edit, while the state still pairs the old ciphertext with what
    // it decrypts to. That difference keeps the row an edit still to be saved.
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).value, u"typed"_s);
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).encryption, EncryptionState::revealed(u"encrypted:terces"_s, u"secret"_s));
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    QVERIFY(m_fixture->read(u"p/.env"_s).contains("SECRET=" + FakeDotenvx::ciphertextOf(u"typed"_s).toUtf8()));
}

void TestAppModelEncryption::decryptFailure()
{
    // With the fake set to fail, the reveal still finishes: the error is shown, one decrypt_failed
    // event is recorded, and the entry stays encrypted with its ciphertext unchanged.
    m_fixture->dotenvx->failDecrypt = true;
    QVERIFY(reveal(u"SECRET"_s));
    QCOMPARE(m_model->alerts()->errorMessage(), std::optional(u"Decryption failed: no private key"_s));
    QCOMPARE(m_fixture->events.errorCodes(), QStringList{u"decrypt_failed"_s});
    QCOMPARE(entryOf(*m_model, u"SECRET"_s).encryption, EncryptionState::encrypted(u"encrypted:terces"_s));
}

void TestAppModelEncryption::commentedOutAndNoFile()
{
    // A commented-out entry can be revealed as well.
    QVERIFY(reveal(u"OLD"_s));
    QCOMPARE(entryOf(*m_model, u"OLD"_s).value, u"old"_s);

    // A result for an entry that was deleted meanwhile is dropped.
    QSignalSpy done(m_model.get()->encryptedValues(), &EncryptedValues::revealFinished);
    const QUuid secret = idOf(*m_model, u"SECRET"_s);
    // The entry is deleted right after its reveal starts and before the result comes. The wait
    // shows that the reveal still finishes and the entry stays gone.
    m_model->encryptedValues()->toggleEncryptionReveal(secret);
    m_model->editing()->deleteEntry(secret);
    QVERIFY(done.wait(5000));
    QCOMPARE(idOf(*m_model, u"SECRET"_s), QUuid());

    WorkspaceFixture empty;
    // This model is made without a project, and the reveal uses a fresh random id that names no
    // entry, so decryptCalls stays 0.
    auto model = empty.makeModel();
    model->editing()->updateRawText(u"A=encrypted:x"_s);
    model->encryptedValues()->toggleEncryptionReveal(QUuid::createUuid());
    QCOMPARE(empty.dotenvx->decryptCalls, 0);
}

void TestAppModelEncryption::realDotenvxRoundTripsWithoutConflict()
{
    // Reveal, edit, save, edit, save with the real tool: its rewrite of the file during a save is
    // Kelvane's own write, not another program's.
    const QString tool = QStringLiteral(KELVANE_DOTENVX_2);
    // The file is first encrypted by the real tool, with its stdin set to the null device so it
    // gets no input. A nonzero exit fails the test.
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "SECRET=initial\nOTHER=x\n");
    QProcess encrypt;
    encrypt.setWorkingDirectory(fixture.path(u"p"_s));
    encrypt.setStandardInputFile(QProcess::nullDevice());
    encrypt.start(tool, {u"encrypt"_s, u"-f"_s, fixture.path(u"p/.env"_s), u"-k"_s, u"SECRET"_s});
    QVERIFY(encrypt.waitForFinished(60000));
    QCOMPARE(encrypt.exitCode(), 0);
    // The fake is dropped so only the real tool runs. The model is built by hand around
    // DotenvxCLI, using the fixture's settings, events and scan cache.
    fixture.dotenvx.reset();
    auto model = std::make_unique<AppModel>(AppModel::Dependencies{
            &fixture.settings, std::make_shared<DotenvxCLI>(QStringList{tool}, DotenvxCLI::Lookup{u"/bin/false"_s, {}}),
            &fixture.events, fixture.scanCacheDirectory()});
    model->addProject(fixture.path(u"p"_s));

    QSignalSpy done(model.get()->encryptedValues(), &EncryptedValues::revealFinished);
    model->encryptedValues()->toggleEncryptionReveal(idOf(*model, u"SECRET"_s));
    QVERIFY(done.wait(60000));
    QCOMPARE(entryOf(*model, u"SECRET"_s).value, u"initial"_s);
    // Each edit is saved and must show no error. The entry stays revealed, and the plaintext never
    // appears in the file.
    for (const QString &value : {u"first edit"_s, u"second edit"_s}) {
        model->editing()->updateValue(idOf(*model, u"SECRET"_s), value);
        QVERIFY(WorkspaceFixture::waitForSave(*model, 60000));
        QCOMPARE(model->alerts()->errorMessage(), std::nullopt);
        QCOMPARE(entryOf(*model, u"SECRET"_s).encryption.kind(), EncryptionState::Kind::revealed);
        QVERIFY(!fixture.read(u"p/.env"_s).contains(value.toUtf8()));
    }
    // No event at all was recorded, so neither save was taken as a change made by another program.
    QVERIFY(fixture.events.errorCodes().isEmpty());
    // storedCiphertext is what the entry holds as written. Finding it in the file shows that the
    // model and the file agree after the tool's rewrite.
    const QString stored = *entryOf(*model, u"SECRET"_s).encryption.storedCiphertext();
    QVERIFY(fixture.read(u"p/.env"_s).contains("SECRET=" + stored.toUtf8()));
    // Hiding and revealing again decrypts from the file, so seeing the second edit proves that the
    // file holds it.
    model->encryptedValues()->concealRevealed(idOf(*model, u"SECRET"_s));
    model->encryptedValues()->toggleEncryptionReveal(idOf(*model, u"SECRET"_s));
    QVERIFY(done.wait(60000));
    QCOMPARE(entryOf(*model, u"SECRET"_s).value, u"second edit"_s);
    // Only .env and .env.keys remain in the folder, so no backup or temporary file is left behind.
    QCOMPARE(QDir(fixture.path(u"p"_s)).entryList(QDir::Files | QDir::Hidden), (QStringList{u".env"_s, u".env.keys"_s}));
}

void TestAppModelEncryption::dollarInAnEncryptedValueReadsBack()
{
    // An encrypted value edited to hold "$" is saved single-quoted: the real dotenvx then hands
    // the program exactly the typed text, runs nothing, and the save is Kelvane's own write.
    const QString tool = QStringLiteral(KELVANE_DOTENVX_2);
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "SECRET=initial\nOTHER=x\n");
    QProcess encrypt;
    encrypt.setWorkingDirectory(fixture.path(u"p"_s));
    encrypt.setStandardInputFile(QProcess::nullDevice());
    encrypt.start(tool, {u"encrypt"_s, u"-f"_s, fixture.path(u"p/.env"_s), u"-k"_s, u"SECRET"_s});
    QVERIFY(encrypt.waitForFinished(60000));
    QCOMPARE(encrypt.exitCode(), 0);
    fixture.dotenvx.reset();
    auto model = std::make_unique<AppModel>(AppModel::Dependencies{
            &fixture.settings, std::make_shared<DotenvxCLI>(QStringList{tool}, DotenvxCLI::Lookup{u"/bin/false"_s, {}}),
            &fixture.events, fixture.scanCacheDirectory()});
    model->addProject(fixture.path(u"p"_s));
    QSignalSpy done(model.get()->encryptedValues(), &EncryptedValues::revealFinished);
    model->encryptedValues()->toggleEncryptionReveal(idOf(*model, u"SECRET"_s));
    QVERIFY(done.wait(60000));

    // The typed text holds a $ and a command substitution. If dotenvx expanded or ran it, get
    // would print something else, or the marker file would exist.
    const QString typed = u"Pa$sw0rd! $(touch marker)"_s;
    model->editing()->updateValue(idOf(*model, u"SECRET"_s), typed);
    QVERIFY(WorkspaceFixture::waitForSave(*model, 60000));
    QCOMPARE(model->alerts()->errorMessage(), std::nullopt);
    // The stored line starts with SECRET=', which shows the ciphertext was written single-quoted.
    QVERIFY2(fixture.read(u"p/.env"_s).contains("\nSECRET='encrypted:"), fixture.read(u"p/.env"_s).constData());
    QProcess get;
    get.setWorkingDirectory(fixture.path(u"p"_s));
    // get prints the decrypted value, which must be exactly the typed text.
    get.start(tool, {u"get"_s, u"SECRET"_s, u"-f"_s, fixture.path(u"p/.env"_s)});
    QVERIFY(get.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(get.readAllStandardOutput()).trimmed(), typed);
    QVERIFY(!QFile::exists(fixture.path(u"p/marker"_s)));
    QVERIFY(fixture.events.errorCodes().isEmpty());
}

void TestAppModelEncryption::changeDuringReencryptionIsKept()
{
    // Another program appends a line while dotenvx encrypts: the ciphertext is not stored over
    // it, the file is shown as that program left it, and the edit can be made again on it.
    m_fixture->dotenvx->onEncrypt = [&](const QString &path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("ADDED=elsewhere\n");
    };
    QVERIFY(reveal(u"SECRET"_s));
    m_model->editing()->updateValue(idOf(*m_model, u"SECRET"_s), u"new secret"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    // The save finds the file changed under it and records autosave_conflict instead of writing
    // the ciphertext.
    QCOMPARE(m_fixture->events.errorCodes().last(), u"autosave_conflict"_s);
    const QByteArray kept = m_fixture->read(u"p/.env"_s);
    QVERIFY(kept.endsWith("ADDED=elsewhere\n"));
    QVERIFY(!kept.contains("new secret"));
    QVERIFY(m_model->rawText().endsWith(u"ADDED=elsewhere\n"_s));
    // The edit is kept aside as an unsaved edit, ready to be applied again.
    QVERIFY(m_model->unsavedEdits()->hasUnsavedEdit());

    // With the hook emptied, reapplying the edit on the changed text saves both the new ciphertext
    // and the appended line.
    m_fixture->dotenvx->onEncrypt = [](const QString &) {};
    m_model->unsavedEdits()->reapplyUnsavedEdit();
    QVERIFY(!m_model->unsavedEdits()->hasUnsavedEdit());
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    const QByteArray saved = m_fixture->read(u"p/.env"_s);
    QVERIFY2(saved.contains("SECRET=" + FakeDotenvx::ciphertextOf(u"new secret"_s).toUtf8()) && saved.endsWith("ADDED=elsewhere\n"),
             saved.constData());
}

void TestAppModelEncryption::editOfAnEncryptedValueSurvivesACrash()
{
    // A revealed value is edited while the disk is full: the save fails, and the edit waits in
    // the recovery file, which must not hold its plaintext. Kelvane then crashes; at the next
    // start the restored edit is the typed value, not the old one. Real dotenvx throughout.
    QVERIFY(QDir(UnsavedEdits::recoveryFolder()).removeRecursively()); // what earlier tests left
    const QString tool = QStringLiteral(KELVANE_DOTENVX_2);
    const QString typed = u"typed while the disk was full"_s;
    WorkspaceFixture fixture;
    // The 6000-byte pad makes the file larger than the 4096-byte limit set below, so while that
    // limit holds, neither the file nor its recovery can be rewritten.
    fixture.write(u"p/.env"_s, "SECRET=initial\nPAD=" + QByteArray(6000, 'x') + "\n");
    QProcess encrypt;
    encrypt.setWorkingDirectory(fixture.path(u"p"_s));
    encrypt.setStandardInputFile(QProcess::nullDevice());
    encrypt.start(tool, {u"encrypt"_s, u"-f"_s, fixture.path(u"p/.env"_s), u"-k"_s, u"SECRET"_s});
    QVERIFY(encrypt.waitForFinished(60000));
    QCOMPARE(encrypt.exitCode(), 0);
    const QString file = fixture.path(u"p/.env"_s);
    const QByteArray before = fixture.read(u"p/.env"_s);
    fixture.dotenvx.reset();
    // Builds a model on the real tool. It is called twice, before and after the simulated crash,
    // with the same settings and folders.
    const auto makeModel = [&] {
        auto model = std::make_unique<AppModel>(AppModel::Dependencies{
                &fixture.settings, std::make_shared<DotenvxCLI>(QStringList{tool}, DotenvxCLI::Lookup{u"/bin/false"_s, {}}),
                &fixture.events, fixture.scanCacheDirectory()});
        model->addProject(fixture.path(u"p"_s));
        return model;
    };
    // Returns the text field of the single recovery file's JSON, or an empty string when there is
    // no recovery file or more than one.
    const auto keptText = [] {
        const QDir folder(UnsavedEdits::recoveryFolder());
        const QStringList files = folder.entryList(QDir::Files);
        if (files.size() != 1)
            return QString();
        return QJsonDocument::fromJson(FileIO::readAll(folder.filePath(files.first())).value()).object().value(u"text"_s).toString();
    };
    // Entry 1 of the encrypted file is taken as SECRET's ciphertext; the next check confirms that
    // it is encrypted.
    const QString oldCiphertext = EnvParser::parse(QString::fromUtf8(before)).entryList().at(1).value;
    QVERIFY(oldCiphertext.startsWith(u"encrypted:"));

    {
        auto model = makeModel();
        QSignalSpy done(model.get()->encryptedValues(), &EncryptedValues::revealFinished);
        model->encryptedValues()->toggleEncryptionReveal(idOf(*model, u"SECRET"_s));
        QVERIFY(done.wait(60000));
        model->editing()->updateValue(idOf(*model, u"SECRET"_s), typed);

        // The disk is full: no file grows past 4 KiB (the file's text and the recovery both would).
        bool notOnDisk = false;
        {
            // The limit lasts only for this block, so the full disk ends as soon as the save has
            // been tried.
            const FileSizeLimit limit(4096);
            notOnDisk = model->unsavedEdits()->hasEditNotOnDisk(); // runs the waiting save, which fails
        }
        QVERIFY(notOnDisk);
        QCOMPARE(model->alerts()->statusMessage(), u"Save failed"_s);
        QCOMPARE(fixture.read(u"p/.env"_s), before);

        // Room again: the edit is kept, its value encrypted.
        QTRY_VERIFY_WITH_TIMEOUT(keptText().contains(u"encrypted:"_s) && !keptText().contains(oldCiphertext), 30000);
        // The kept text still reads as a document whose entry 1 is SECRET with a stored
        // ciphertext.
        const EnvDocument kept = EnvParser::parse(keptText());
        QCOMPARE(kept.entryList().at(1).key, u"SECRET"_s);
        QVERIFY(kept.entryList().at(1).encryption.storedCiphertext());
        QVERIFY(!keptText().contains(typed));
        // Nothing of the plaintext anywhere on disk.
        QDirIterator files(TestEnvironment::root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const Result<QByteArray> bytes = FileIO::readAll(path, 1 << 24);
            QVERIFY2(!bytes || !bytes.value().contains(typed.toUtf8()), qPrintable(path));
        }
        QVERIFY(!fixture.read(u"p/.env"_s).contains(typed.toUtf8()));
    } // the program ends without the edit on disk (as a crash would leave it, the recovery stays)

    // The second model finds exactly one recovery and restores it for the file, which saves it
    // through the real tool.
    auto model = makeModel();
    QCOMPARE(model->unsavedEdits()->recoveries().size(), 1);
    model->unsavedEdits()->restoreRecovery(file);
    QVERIFY(WorkspaceFixture::waitForSave(*model, 60000));
    QCOMPARE(model->alerts()->errorMessage(), std::nullopt);
    // After the restore the recovery is gone, and the file holds no plaintext.
    QVERIFY(model->unsavedEdits()->recoveries().isEmpty());
    QVERIFY(!fixture.read(u"p/.env"_s).contains(typed.toUtf8()));
    // dotenvx reads the typed value from the file.
    QProcess get;
    get.setWorkingDirectory(fixture.path(u"p"_s));
    get.setStandardInputFile(QProcess::nullDevice());
    get.start(tool, {u"get"_s, u"SECRET"_s, u"-f"_s, file});
    QVERIFY(get.waitForFinished(60000));
    // The real tool decrypts the file to the typed text, so the restored edit is the value typed
    // before the crash.
    QCOMPARE(get.readAllStandardOutput().trimmed(), typed.toUtf8());
}

KELVANE_TEST_MAIN(TestAppModelEncryption)
#include "tst_appmodel_encryption.moc"
