// The one save every writer of a file goes through: how each way it can end leaves the file, and
// that the editor's autosave and kelvane-cli roll a failed re-encryption back alike.
#include "../cli/CliRun.h"
#include "WorkspaceFixture.h"
#include "common/TestFiles.h"
#include "document/EnvParser.h"
#include "dotenvx/DotenvxCLI.h"
#include "util/FileIO.h"
#include "workspace/Autosaver.h"
#include "workspace/DotenvxQueue.h"
#include "workspace/EditorSession.h"
#include "workspace/SaveTransaction.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Differs from original only in PLAIN, so SECRET stays encrypted unless a row asks for
// re-encryption.
const QByteArray original = "DOTENV_PUBLIC_KEY=\"02ab\"\nSECRET=encrypted:dlo\nPLAIN=1\n";
const QByteArray edited = "DOTENV_PUBLIC_KEY=\"02ab\"\nSECRET=encrypted:dlo\nPLAIN=2\n";
// Appended to the file to stand for another program's write, either before the save or while
// dotenvx runs.
const QByteArray byAnotherProgram = "ADDED=by another program\n";

// Lists every entry, hidden and system ones included and sorted by name, so a leftover temporary
// or backup file would show up.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString backupFolder()
{
    // Read at each call, so after the test restores XDG_STATE_HOME this names the usual backup
    // folder.
    return qEnvironmentVariable("XDG_STATE_HOME") + u"/kelvane/backups"_s;
}

// A stand-in for dotenvx that fails the way a locked-up tool does: it says why, and exits.
QString failingTool(const QString &folder)
{
    // A shell script that writes its reason to stderr and exits with status 3; the owner-only
    // permissions let it be run.
    const QString path = folder + u"/fake-dotenvx"_s;
    writeFile(path, "#!/bin/sh\necho 'the vault is locked' >&2\nexit 3\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class TestSaveTransaction : public QObject
{
    Q_OBJECT

private slots:
    void endings_data();
    void endings();
    void autosaverAndCliRollBackAlike_data();
    void autosaverAndCliRollBackAlike();
};

// Marks a row that must succeed in the int "ending" column, which otherwise holds a
// SaveFailure::Kind.
enum Ending { saved = -1 };

void TestSaveTransaction::endings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("reencrypts");
    QTest::addColumn<bool>("dotenvxFails");
    QTest::addColumn<bool>("staleBase");        // another program wrote before the save
    QTest::addColumn<bool>("changedByDotenvx"); // another program writes while dotenvx runs
    QTest::addColumn<bool>("noBackup");
    QTest::addColumn<bool>("smallFileLimit");
    QTest::addColumn<int>("ending");
    QTest::addColumn<bool>("rollbackError");
    QTest::addColumn<QByteArray>("left");

    // The expected re-encrypted file: SECRET is replaced by the fake's ciphertext for "new", and
    // the other lines stay as edited.
    const QByteArray reencrypted = "DOTENV_PUBLIC_KEY=\"02ab\"\nSECRET=" + FakeDotenvx::ciphertextOf(u"new"_s).toUtf8()
                                   + "\nPLAIN=2\n";
    // One byte over the parser's limit, so the save refuses it before writing.
    const QByteArray tooLarge(EnvParser::maximumFileSize + 1, '#');
    // A value of 64 KiB, larger than the 4096-byte limit a row can set, so the write itself fails.
    const QByteArray large = "PLAIN=" + QByteArray(64 * 1024, 'x') + '\n';
    using K = SaveFailure::Kind;
    // name: text, reencrypts, fails, stale, changed, no backup, limit -> ending, rollback error, file
    QTest::newRow("written") << edited << false << false << false << false << false << false << int(saved) << false << edited;
    QTest::newRow("re-encrypted") << edited << true << false << false << false << false << false << int(saved) << false << reencrypted;
    QTest::newRow("too large") << tooLarge << false << false << false << false << false << false << int(K::tooLarge) << false
                               << original;
    QTest::newRow("write fails") << large << false << false << false << false << false << true << int(K::notWritten) << false
                                 << original;
    // The file no longer matches basedOn, so nothing is written and the other program's content
    // stays.
    QTest::newRow("changed before the write") << edited << true << false << true << false << false << false << int(K::changedMeanwhile)
                                              << false << original + byAnotherProgram;
    QTest::newRow("dotenvx fails") << edited << true << true << false << false << false << false << int(K::rolledBack) << false
                                   << original;
    // The write happens, then the append during encryption keeps the save from putting its result
    // over it.
    QTest::newRow("dotenvx finds a change") << edited << true << false << false << true << false << false << int(K::changedMeanwhile)
                                            << false << edited + byAnotherProgram;
    // A rollback would undo the other program's change, so it is not done and a rollback error is
    // reported.
    QTest::newRow("changed, then dotenvx fails") << edited << true << true << false << true << false << false
                                                 << int(K::changedMeanwhile) << true << edited + byAnotherProgram;
    // With no backup there is nothing to restore, so the edited file stays and the rollback error
    // is set.
    QTest::newRow("no backup to put back") << edited << true << true << false << false << true << false << int(K::notRolledBack)
                                           << true << edited;
}

void TestSaveTransaction::endings()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, reencrypts);
    QFETCH(bool, dotenvxFails);
    QFETCH(bool, staleBase);
    QFETCH(bool, changedByDotenvx);
    QFETCH(bool, noBackup);
    QFETCH(bool, smallFileLimit);
    QFETCH(int, ending);
    QFETCH(bool, rollbackError);
    QFETCH(QByteArray, left);

    QTemporaryDir dir;
    const QString path = dir.filePath(u".env"_s);
    writeFile(path, original);
    // The digest the save is told it starts from; a stale-base row then rewrites the file so that
    // it no longer matches.
    const QByteArray basedOn = FileIO::digestOf(original);
    if (staleBase)
        writeFile(path, original + byAnotherProgram);

    FakeDotenvx dotenvx;
    dotenvx.failEncryptFromCall = dotenvxFails ? 1 : 0;
    if (changedByDotenvx) {
        // Called when dotenvx encrypts, this appends to the file as another program would while
        // the save is in progress.
        dotenvx.onEncrypt = [](const QString &file) {
            QFile appended(file);
            QVERIFY(appended.open(QIODevice::Append));
            appended.write(byAnotherProgram);
        };
    }
    QList<SaveTransaction::Reencryption> items;
    // One secret to re-encrypt, with a fresh entry id, the key SECRET and the plaintext "new".
    if (reencrypts)
        items.append({QUuid::createUuid(), u"SECRET"_s, u"new"_s});

    // Without a folder for it, no backup can be made (the save goes on all the same).
    QTemporaryDir otherState;
    // Kept so that the variable can be put back after the save, whatever the row changed.
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    if (noBackup) {
        // A plain file named "kelvane" takes the place where the backup folder would be made, so
        // making it fails.
        writeFile(otherState.filePath(u"kelvane"_s), "a file where a folder should be");
        qputenv("XDG_STATE_HOME", QFile::encodeName(otherState.path()));
    }
    std::optional<FileSizeLimit> limit;
    // The limit exists only around the save call and is reset right after it, so the checks below
    // run without it.
    if (smallFileLimit)
        limit.emplace(4096);
    const SaveResult<QList<SaveTransaction::Reencrypted>> result = SaveTransaction::save(path, basedOn, text, items, &dotenvx);
    limit.reset();
    // Restored before the checks so that backupFolder() below looks at the usual state folder.
    qputenv("XDG_STATE_HOME", state);

    if (ending == saved) {
        QVERIFY2(result, result ? "" : qPrintable(result.error().description()));
        // One Reencrypted result per requested item: none for plain writes and one for the
        // re-encrypted row.
        QCOMPARE(result.value().size(), items.size());
    } else {
        QVERIFY(!result);
        QCOMPARE(int(result.error().kind), ending);
        QVERIFY(!result.error().description().isEmpty());
        QCOMPARE(bool(result.error().rollbackError), rollbackError);
        // Re-encryption details are expected for endings from rolledBack on and whenever dotenvx
        // met another program's change; this relies on the order of the Kind values.
        QCOMPARE(result.error().reencryption() != nullptr, ending >= int(SaveFailure::Kind::rolledBack) || changedByDotenvx);
    }
    // Each row's expected bytes show whether the save wrote, rolled back, or left another
    // program's change in place.
    QCOMPARE(readFile(path), left);
    // Nothing stays behind: no temporary beside the file, no copy of the secrets.
    QCOMPARE(namesIn(dir.path()), QStringList{u".env"_s});
    // After every ending, success included, no backup of the secrets remains.
    QCOMPARE(namesIn(backupFolder()), QStringList());
}

void TestSaveTransaction::autosaverAndCliRollBackAlike_data()
{
    QTest::addColumn<bool>("real");
    QTest::addColumn<QString>("said");
    // "said" is text that must appear in the failure's details.
    QTest::newRow("a tool that fails") << false << u"the vault is locked"_s;
    // The file's public key is no key: dotenvx refuses to encrypt with it.
    QTest::newRow("dotenvx") << true << u"public key"_s;
}

void TestSaveTransaction::autosaverAndCliRollBackAlike()
{
    // The same failing dotenvx behind the editor's autosave and behind `kelvane-cli set`: both put
    // the file back as it was, leave no backup, and tell the same failure.
    QFETCH(bool, real);
    QFETCH(QString, said);
    QTemporaryDir tools;
    // Either a real dotenvx given at build time, or the script above that always fails.
    const QString tool = real ? QStringLiteral(KELVANE_DOTENVX_2) : failingTool(tools.path());
    QTemporaryDir dir;
    const QString path = dir.filePath(u".env"_s);

    writeFile(path, original);
    const CliRun run = runCli({u"set"_s, path, u"SECRET"_s, u"new"_s, u"--dotenvx"_s, tool});
    // The CLI's set command must exit with status 1 and leave the file byte for byte as it was.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(readFile(path), original);
    QCOMPARE(namesIn(dir.path()), QStringList{u".env"_s});
    QCOMPARE(namesIn(backupFolder()), QStringList());

    EditorSession session;
    DotenvxQueue queue(std::make_shared<DotenvxCLI>(QStringList{tool}, DotenvxCLI::Lookup{u"/bin/false"_s, {}}));
    Autosaver autosaver(&session, &queue);
    session.replace(EnvParser::parseUtf8(original).value());
    autosaver.opened(path, original);
    // The second entry of original is SECRET.
    const QUuid secret = session.entries()[1].id;
    // Marks SECRET as decrypted to "old", so changing it to "new" requires re-encryption when
    // saved.
    session.applyDecryption(secret, u"encrypted:dlo"_s, u"old"_s);
    QVERIFY(session.updateField(secret, &EditableEnvEntry::value, u"new"_s));
    QSignalSpy failed(&autosaver, &Autosaver::failed);
    QSignalSpy finished(&autosaver, &Autosaver::saveFinished);
    autosaver.schedule();
    // The long timeout allows for a run of the real dotenvx.
    QVERIFY(finished.wait(120000));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(readFile(path), original);
    QCOMPARE(namesIn(dir.path()), QStringList{u".env"_s});
    QCOMPARE(namesIn(backupFolder()), QStringList());

    // The same words: dotenvx's failure, then what dotenvx itself said.
    const QString message = failed[0][1].toString();
    const QString details = failed[0][2].toString();
    QVERIFY2(!message.isEmpty() && details.contains(said), qPrintable(message + u" / "_s + details));
    const QString cliSaid = QString::fromUtf8(run.err);
    // The CLI prints "kelvane-cli: ", then the same trimmed message and a newline, then the same
    // details the autosaver gave.
    QVERIFY2(cliSaid.startsWith(u"kelvane-cli: "_s + message.trimmed() + u'\n'), qPrintable(cliSaid + u" / "_s + message));
    QVERIFY2(cliSaid.contains(details), qPrintable(cliSaid + u" / "_s + details));
}

KELVANE_TEST_MAIN(TestSaveTransaction)
#include "tst_savetransaction.moc"
