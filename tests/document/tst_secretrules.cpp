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
    void secretKeyNames_data();
    void secretKeyNames();
    void credentialShapes_data();
    void credentialShapes();
    void keyPairNames_data();
    void keyPairNames();
    void keysFileNames_data();
    void keysFileNames();
    void fileNames();
    void mask();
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
                          "GH=ghp_abc\nSLACK=xoxb-1\nAWS=AKIAABCDEF\nCERT=\"-----BEGIN RSA PRIVATE KEY-----\nabc\n-----END RSA "
                          "PRIVATE KEY-----\"\nLAST=ok\n")
            << QList<qsizetype>{1, 3, 4, 5, 6, 7};
    // Values dotenv reads over several lines from lines that are no entries: a program gets them.
    QTest::newRow("values over lines") << QByteArray(
            "PORT=1\nMY-TOKEN=\"abc\ndef\"\nNOTE-A=\"x\nAPI_TOKEN=y\n\"\nCERT: \"\n-----BEGIN PRIVATE KEY-----\n\"\n"
            "PLAIN-TEXT='a\nb'\n") << QList<qsizetype>{2, 4, 7};
}

// The lines holding a secret in plain text, counted as an editor shows them.
void TestSecretRules::plaintextSecretLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<qsizetype>, lines);
    QCOMPARE(SecretRules::plaintextSecretLines(EnvParser::parseUtf8(text).value()), lines);
}

void TestSecretRules::secretKeyNames_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("secret");
    QTest::newRow("upper case") << u"DB_PASSWORD"_s << true;
    QTest::newRow("lower case") << u"github_token"_s << true;
    QTest::newRow("mixed case") << u"Stripe_Secret_Key"_s << true;
    QTest::newRow("ends in _KEY") << u"signing_key"_s << true;
    QTest::newRow("KEY inside") << u"KEYBOARD_LAYOUT"_s << false;
    QTest::newRow("ordinary") << u"PORT"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("public key") << u"DOTENV_PUBLIC_KEY_CI"_s << false;
    QTest::newRow("public key, lower case") << u"dotenv_public_key"_s << false;
    // Unicode upper-casing: ß reads as SS, the long s as S, ﬀ as FF.
    QTest::newRow("sharp s") << u"DB_PAßWORD"_s << true;
    QTest::newRow("long s") << u"\u017Fecret"_s << true;
    QTest::newRow("accented, secret") << u"CLÉ_TOKEN"_s << true;
    QTest::newRow("accented, ordinary") << u"STRAßE"_s << false;
    QTest::newRow("long, secret at its end") << QString(200, u'A') + u"_SECRET"_s << true;
    QTest::newRow("long, ordinary") << QString(200, u'a') << false;
    QTest::newRow("long, public key") << u"DOTENV_PUBLIC_KEY_"_s + QString(200, u'B') << false;
}

// Which keys name a secret, in any letter case.
void TestSecretRules::secretKeyNames()
{
    QFETCH(QString, key);
    QFETCH(bool, secret);
    QCOMPARE(SecretRules::keyNamesSecret(key), secret);
}

void TestSecretRules::credentialShapes_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("credential");
    QTest::newRow("URL with a password") << u"postgres://app:hunter2@db/app"_s << true;
    QTest::newRow("quoted URL with a password") << u"\"redis://:pw@cache:6379\""_s << true;
    QTest::newRow("URL without a password") << u"https://example.com/a@b"_s << false;
    QTest::newRow("user and host, no scheme") << u"app:hunter2@db"_s << false;
    QTest::newRow("token prefix") << u"ghp_abc"_s << true;
    QTest::newRow("token prefix, quoted") << u"'sk_live_123'"_s << true;
    QTest::newRow("token prefix, other case") << u"akiaABCDEF"_s << false;
    QTest::newRow("PEM block inside") << u"x -----BEGIN CERTIFICATE-----"_s << true;
    QTest::newRow("ordinary") << u"value-31"_s << false;
    QTest::newRow("empty") << QString() << false;
}

// Which values look like a credential, whatever their key.
void TestSecretRules::credentialShapes()
{
    QFETCH(QString, value);
    QFETCH(bool, credential);
    QCOMPARE(SecretRules::valueHasCredentialShape(value), credential);
}

void TestSecretRules::keyPairNames_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("isPublic");
    QTest::addColumn<bool>("isPrivate");
    QTest::newRow("public") << u"DOTENV_PUBLIC_KEY"_s << true << false;
    QTest::newRow("public suffixed") << u"DOTENV_PUBLIC_KEY_PRODUCTION"_s << true << false;
    QTest::newRow("public run on") << u"DOTENV_PUBLIC_KEYS"_s << false << false;
    QTest::newRow("public lower case") << u"dotenv_public_key"_s << false << false;
    QTest::newRow("public padded") << u" DOTENV_PUBLIC_KEY"_s << true << false;
    QTest::newRow("private") << u"DOTENV_PRIVATE_KEY"_s << false << true;
    QTest::newRow("private suffixed") << u"DOTENV_PRIVATE_KEY_CI"_s << false << true;
    QTest::newRow("private, bare underscore") << u"DOTENV_PRIVATE_KEY_"_s << false << true;
    // dotenv and dotenvx read a key with blanks around it (Unicode ones too) as the bare name.
    QTest::newRow("private padded") << u" DOTENV_PRIVATE_KEY_CI\t"_s << false << true;
    QTest::newRow("private, Unicode blanks") << u"\u00A0DOTENV_PRIVATE_KEY\u2003"_s << false << true;
    QTest::newRow("private run on") << u"DOTENV_PRIVATE_KEYS"_s << false << false;
    QTest::newRow("private run on, padded") << u" DOTENV_PRIVATE_KEYS "_s << false << false;
    QTest::newRow("private inside") << u"MY_DOTENV_PRIVATE_KEY"_s << false << false;
    QTest::newRow("private lower case") << u"dotenv_private_key"_s << false << false;
    QTest::newRow("private, a line break after") << u"DOTENV_PRIVATE_KEY\n"_s << false << false;
    QTest::newRow("other") << u"API_KEY"_s << false << false;
    QTest::newRow("empty") << QString() << false << false;
}

// The names of dotenvx's key pair, as dotenvx has them (/^DOTENV_PRIVATE_KEY(?:_|$)/ on the key
// dotenv reads), and the entries that carry them.
void TestSecretRules::keyPairNames()
{
    QFETCH(QString, key);
    QFETCH(bool, isPublic);
    QFETCH(bool, isPrivate);
    QCOMPARE(SecretRules::isPublicKeyName(key), isPublic);
    QCOMPARE(SecretRules::isPrivateKeyName(key), isPrivate);
    EditableEnvEntry entry = EditableEnvEntry::blank();
    entry.key = key;
    QCOMPARE(entry.isDotenvxPublicKeyEntry(), isPublic);
    QCOMPARE(entry.isDotenvxPrivateKeyEntry(), isPrivate);
    QCOMPARE(entry.isDotenvxKeyEntry(), isPublic || isPrivate);
    QCOMPARE(EditableEnvEntry::isDotenvxKeyName(key), isPublic || isPrivate);
    // What may be a private key on screen takes in every one.
    if (isPrivate)
        QVERIFY(SecretRules::mayNamePrivateKey(key) && SecretRules::mayNamePrivateKey(key.toUtf8()));
}

void TestSecretRules::keysFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isKeys");
    QTest::newRow("keys") << u".env.keys"_s << true;
    QTest::newRow("env") << u".env"_s << false;
    QTest::newRow("another file's") << u".env.production.keys"_s << false;
    QTest::newRow("a copy") << u".env.keys.bak"_s << false;
    QTest::newRow("no dot") << u"env.keys"_s << false;
    QTest::newRow("upper case") << u".ENV.KEYS"_s << false;
}

// dotenvx writes every private key of a folder to the one file named .env.keys.
void TestSecretRules::keysFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, isKeys);
    QCOMPARE(SecretRules::isKeysFileName(name), isKeys);
    // Whatever it holds, such a file holds secrets.
    const EnvDocument harmless = EnvParser::parseUtf8("PORT=80\n").value();
    QCOMPARE(SecretRules::holdsPlaintextSecrets(harmless, name), isKeys);
}

// Eight bullets whatever the value: not even its length shows.
void TestSecretRules::mask()
{
    QCOMPARE(SecretRules::mask, u"\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"_s);
    QCOMPARE(SecretRules::mask.toUtf8(), QByteArray("\xe2\x80\xa2").repeated(8));
}

void TestSecretRules::fileNames()
{
    for (const QStringView name : {u".env.example", u".env.sample", u".env.template", u".env.dist", u".env.local.example"})
        QVERIFY(SecretRules::isTemplateFileName(name));
    for (const QStringView name : {u".env", u".env.local", u".env.examples", u".env.keys"})
        QVERIFY(!SecretRules::isTemplateFileName(name));
}

KELVANE_TEST_MAIN(TestSecretRules)
#include "tst_secretrules.moc"
