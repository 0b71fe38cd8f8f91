/*
 * Checks that RecoveryStore keeps one JSON record per edited file path in a private folder, reads
 * it back, replaces it on a second write, lists and removes it, and accepts only the record
 * formats it understands. The store's folder is shared between tests, so init() empties it before
 * each one. The data-driven test writes raw bytes under the name the store uses for "/p/.env", so
 * read() sees them without write() having run.
 */
#include "common/TestEnvironment.h"
#include "util/FileIO.h"
#include "util/Sha256.h"
#include "workspace/RecoveryStore.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

class TestRecoveryStore : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test so that every test starts with no records; removeRecursively also
    // returns true when the folder does not exist yet.
    void init() { QVERIFY(QDir(RecoveryStore::folder()).removeRecursively()); }
    void keepsReadsAndRemoves();
    void readsWhatEarlierVersionsWrote_data();
    void readsWhatEarlierVersionsWrote();
};

void TestRecoveryStore::keepsReadsAndRemoves()
{
    // The base bytes end in CRLF and a UTF-8 byte order mark, and the text has a non-ASCII letter,
    // so the round trip below checks that raw bytes and Unicode both survive storage unchanged.
    const RecoveryStore::Recovery edit{u"/p/.env"_s, QByteArray("A=1\r\n\xef\xbb\xbf"), u"A=2\n# é\n"_s};
    QVERIFY(RecoveryStore::write(edit));
    const QFileInfo folder(RecoveryStore::folder());
    // Masking with 0x0FFF keeps only the user, group and other flags, so the folder must be usable
    // by its user alone.
    QCOMPARE(folder.permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // Each record's name is the SHA-256 hex of the edited file's path plus ".json".
    const QFileInfo file(folder.filePath() + u'/' + sha256Hex(edit.path) + u".json"_s);
    QCOMPARE(file.permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
    QVERIFY(FileIO::readAll(file.filePath()).value().contains("\"version\":1"));

    const std::optional<RecoveryStore::Recovery> read = RecoveryStore::read(edit.path);
    QVERIFY(read);
    QCOMPARE(read->path, edit.path);
    QCOMPARE(read->base, edit.base);
    QCOMPARE(read->text, edit.text);
    // A path that only begins like a stored one has no record.
    QVERIFY(!RecoveryStore::read(u"/p/.env.local"_s));

    // A second edit of the same file replaces the first; another file's stands beside it.
    QVERIFY(RecoveryStore::write({edit.path, edit.base, u"A=3\n"_s}));
    // A record with an empty base is still written and counted.
    QVERIFY(RecoveryStore::write({u"/q/.env"_s, {}, u"B=1\n"_s}));
    QCOMPARE(RecoveryStore::read(edit.path)->text, u"A=3\n"_s);
    // The repeated write for edit.path kept a single record, so two paths give two records.
    QCOMPARE(RecoveryStore::all().size(), 2);
    RecoveryStore::remove(edit.path);
    QVERIFY(!RecoveryStore::read(edit.path));
    QCOMPARE(RecoveryStore::all().size(), 1);
}

void TestRecoveryStore::readsWhatEarlierVersionsWrote_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("read");
    // A record with no "version" field is still read.
    QTest::newRow("before versions") << QByteArray(R"({"path":"/p/.env","base":"QT0x","text":"A=2\n"})") << true;
    QTest::newRow("version 1") << QByteArray(R"({"version":1,"path":"/p/.env","base":"QT0x","text":"A=2\n"})") << true;
    // A version newer than 1 is refused, not guessed at.
    QTest::newRow("a later version") << QByteArray(R"({"version":2,"path":"/p/.env","base":"QT0x","text":"A=2\n"})") << false;
    QTest::newRow("no text") << QByteArray(R"({"path":"/p/.env","base":"QT0x"})") << false;
    // The record sits under the hash of "/p/.env" but names another path, and it must be refused.
    QTest::newRow("another path") << QByteArray(R"({"path":"/elsewhere/.env","base":"","text":"A=2\n"})") << false;
    QTest::newRow("not JSON") << QByteArray("A=2\n") << false;
}

void TestRecoveryStore::readsWhatEarlierVersionsWrote()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, read);
    // Written straight to the store's file name for "/p/.env" with owner-only permissions,
    // skipping write() so that any byte content can be tested.
    QVERIFY(FileIO::writeAtomically(RecoveryStore::folder() + u'/' + sha256Hex(u"/p/.env") + u".json"_s, stored, 0600));
    const std::optional<RecoveryStore::Recovery> recovery = RecoveryStore::read(u"/p/.env"_s);
    QCOMPARE(bool(recovery), read);
    if (recovery) {
        // Every readable row stores the same "base" field, and read() must turn it into the bytes
        // "A=1".
        QCOMPARE(recovery->base, QByteArray("A=1"));
        QCOMPARE(recovery->text, u"A=2\n"_s);
    }
}

KELVANE_TEST_MAIN(TestRecoveryStore)
#include "tst_recoverystore.moc"
