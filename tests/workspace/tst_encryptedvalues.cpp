/*
 * Checks revealing and concealing one encrypted row. The session is loaded from a file the fixture
 * writes, and decryption runs through a DotenvxQueue over the fixture's dotenvx. Each data row
 * gives a key, whether decryption fails, how many decryptions it expects, the value the row shows
 * afterwards and the failure code. The test toggles reveal once, compares call counts, signals and
 * the row's value, and then conceals a revealed secret. At the end the file on disk must be
 * unchanged.
 */
#include "WorkspaceFixture.h"
#include "document/EnvParser.h"
#include "workspace/EncryptedValues.h"

using namespace Qt::StringLiterals;

// The part over a real editor session of a real file, dotenvx stood in for.
class TestEncryptedValues : public QObject
{
    Q_OBJECT

private slots:
    void revealAndConceal_data();
    void revealAndConceal();
};

void TestEncryptedValues::revealAndConceal_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("failDecrypt");
    QTest::addColumn<int>("decryptions");
    QTest::addColumn<QString>("shown"); // the row's value once done
    QTest::addColumn<QString>("failure");
    QTest::newRow("decrypted") << u"SECRET"_s << false << 1 << u"secret"_s << QString();
    // When decryption fails, it is still attempted once, the row keeps its encrypted text, and
    // failed carries decrypt_failed.
    QTest::newRow("dotenvx fails: said, nothing shown") << u"SECRET"_s << true << 1 << u"encrypted:terces"_s << u"decrypt_failed"_s;
    // PLAIN holds no encrypted value, so toggling starts no decryption and emits no
    // revealFinished.
    QTest::newRow("plain value: nothing to do") << u"PLAIN"_s << false << 0 << u"1"_s << QString();
}

void TestEncryptedValues::revealAndConceal()
{
    QFETCH(QString, key);
    QFETCH(bool, failDecrypt);
    QFETCH(int, decryptions);
    QFETCH(QString, shown);
    QFETCH(QString, failure);
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "SECRET=encrypted:terces\nPLAIN=1\n");
    const QString file = fixture.path(u"p/.env"_s);
    fixture.dotenvx->failDecrypt = failDecrypt;
    EditorSession session;
    session.replace(EnvParser::load(file).value());
    DotenvxQueue dotenvx(fixture.dotenvx);
    // The workspace function always answers with this one file, so every reveal targets p/.env.
    EncryptedValues values({[&] { return std::optional(EnvFile{file, QString()}); }}, &session, &dotenvx);
    QSignalSpy done(&values, &EncryptedValues::revealFinished);
    QSignalSpy failed(&values, &EncryptedValues::failed);
    // Looks the row up afresh on each call rather than keeping a copy, so each comparison sees the
    // session's current entry. It dereferences find_if's result, so key must be one of the file's
    // keys.
    const auto row = [&] {
        return *std::find_if(session.entries().begin(), session.entries().end(),
                             [&](const EditableEnvEntry &entry) { return entry.key == key; });
    };
    const QUuid id = row().id;
    values.toggleEncryptionReveal(id);
    // With no decryption expected nothing would ever arrive, so the wait is skipped rather than
    // run out to its timeout.
    if (decryptions > 0)
        QVERIFY(done.wait(5000));
    QCOMPARE(fixture.dotenvx->decryptCalls, decryptions);
    QCOMPARE(done.size(), decryptions);
    QCOMPARE(row().value, shown);
    QCOMPARE(failed.size(), failure.isEmpty() ? 0 : 1);
    if (!failure.isEmpty())
        QCOMPARE(failed[0][0].toString(), failure);
    if (shown == u"secret"_s) {
        values.toggleEncryptionReveal(id); // shown already
        // Concealing brings back the encrypted state without a second decryption call, as the
        // count of one below checks.
        values.concealRevealed(id);
        QCOMPARE(row().encryption.kind(), EncryptionState::Kind::encrypted);
        QCOMPARE(fixture.dotenvx->decryptCalls, 1);
    }
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("SECRET=encrypted:terces\nPLAIN=1\n")); // nothing written
}

QTEST_GUILESS_MAIN(TestEncryptedValues)
#include "tst_encryptedvalues.moc"
