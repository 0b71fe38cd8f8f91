#include "common/TestEnvironment.h"
#include "document/EnvParser.h"
#include "document/SecretRules.h"

using namespace Qt::StringLiterals;

class TestSecretRules : public QObject
{
    Q_OBJECT

private slots:
    void plaintextSecretLines_data();
    void plaintextSecretLines();
    void fileNames();
};

void TestSecretRules::plaintextSecretLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<qsizetype>>("lines");
    QTest::newRow("secret key names, any case")
            << QByteArray("DB_PASSWORD=x\nstripe_secret=y\nGITHUB_TOKEN=z\nMY_PWD=1\nAPIKEY=2\nAWS_PRIVATE=3\nSENTRY_DSN=4\n"
                          "AUTH_URL=5\nSIGNING_KEY=6\nCREDENTIALS=7\nAPI_KEY_ID=8\n")
            << QList<qsizetype>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    QTest::newRow("ordinary keys") << QByteArray("PORT=80\nHOST=localhost\nKEYBOARD=us\nMONKEY=1\n") << QList<qsizetype>{};
    QTest::newRow("empty, encrypted, commented out and public key")
            << QByteArray("TOKEN=\nTOKEN=''\nSECRET=\"encrypted:BDb7Qx9v\"\n# PASSWORD=hunter2\nDOTENV_PUBLIC_KEY=02ab\n")
            << QList<qsizetype>{};
    QTest::newRow("credential shapes under any key")
            << QByteArray("DATABASE_URL=postgres://app:hunter2@db:5432/app\nPLAIN_URL=https://example.com/a@b\nSTRIPE=sk_live_123\n"
                          "GH=ghp_abc\nSLACK=xoxb-1\nAWS=AKIAABCDEF\nCERT=\"-----BEGIN RSA PRIVATE KEY-----\nabc\n-----END RSA PRIVATE KEY-----\"\nLAST=ok\n")
            << QList<qsizetype>{1, 3, 4, 5, 6, 7};
    // Values dotenv reads over several lines from lines that are no entries: a program gets them.
    QTest::newRow("values over lines")
            << QByteArray("PORT=1\nMY-TOKEN=\"abc\ndef\"\nNOTE-A=\"x\nAPI_TOKEN=y\n\"\nCERT: \"\n-----BEGIN PRIVATE KEY-----\n\"\n"
                          "PLAIN-TEXT='a\nb'\n")
            << QList<qsizetype>{2, 4, 7};
}

// The lines holding a secret in plain text, counted as an editor shows them.
void TestSecretRules::plaintextSecretLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<qsizetype>, lines);
    QCOMPARE(SecretRules::plaintextSecretLines(EnvParser::parseUtf8(text).value()), lines);
}

void TestSecretRules::fileNames()
{
    for (const QStringView name : {u".env.example", u".env.sample", u".env.template", u".env.dist", u".env.local.example"})
        QVERIFY(SecretRules::isTemplateFileName(name));
    for (const QStringView name : {u".env", u".env.local", u".env.examples", u".env.keys"})
        QVERIFY(!SecretRules::isTemplateFileName(name));
    const EnvDocument harmless = EnvParser::parseUtf8("PORT=80\n").value();
    QVERIFY(SecretRules::holdsPlaintextSecrets(harmless, u".env.keys"));
    QVERIFY(!SecretRules::holdsPlaintextSecrets(harmless, u".env"));
}

KELVANE_TEST_MAIN(TestSecretRules)
#include "tst_secretrules.moc"
