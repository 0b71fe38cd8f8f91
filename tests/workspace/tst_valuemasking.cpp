#include "common/TestEnvironment.h"
#include "workspace/ValueMasking.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString bullets = u"\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"_s;

// A stand-in workspace: one open file and its text, and how often the text was asked for.
struct Open {
    QString file = u"/p/.env"_s;
    QString text;
    int reads = 0;
    bool isLong = false; // the session holds it as bytes, the same ones until it changes
    QByteArray bytes;

    ValueMasking::Workspace workspace()
    {
        return {[this] {
                    return file.isEmpty() ? std::nullopt : std::optional(EnvFile{file, QString()});
                },
                [this] {
                    ++reads;
                    return text;
                },
                [this] {
                    if (isLong && bytes.isNull())
                        bytes = text.toUtf8();
                    return bytes;
                }};
    }
};

} // namespace

class TestValueMasking : public QObject
{
    Q_OBJECT

private slots:
    void hideValuesIsRemembered();
    void shownRawText_data();
    void shownRawText();
    void privateKeysAreMaskedAgain();
    void typingIsNotUndone();
    void textIsNotReadWhileHidden();
    void longTextIsShownInBytes_data();
    void longTextIsShownInBytes();
    void maskedLine();
};

void TestValueMasking::hideValuesIsRemembered()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
    Open open;
    {
        ValueMasking masking(open.workspace(), &settings);
        QVERIFY(!masking.hideValues());
        QSignalSpy changed(&masking, &ValueMasking::hideValuesChanged);
        masking.setHideValues(true);
        masking.setHideValues(true);
        QCOMPARE(changed.size(), 1);
    }
    QCOMPARE(settings.value(u"kelvane.hideValues"_s).toBool(), true);
    QVERIFY(ValueMasking(open.workspace(), &settings).hideValues());
    QVERIFY(!ValueMasking(open.workspace(), nullptr).hideValues());
}

void TestValueMasking::shownRawText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hideValues");
    QTest::addColumn<QString>("step"); // "", "showPrivateKeys" or "rawTextEdited"
    QTest::addColumn<bool>("privateKeysMasked");
    QTest::addColumn<QString>("shown");

    const QString keys = u"DOTENV_PRIVATE_KEY=abc\nA=1\n"_s;
    const QString keysMasked = u"DOTENV_PRIVATE_KEY="_s + bullets + u"\nA=1\n"_s;
    const QString allMasked = u"DOTENV_PRIVATE_KEY="_s + bullets + u"\nA="_s + bullets + u'\n';
    QTest::newRow("plain values show") << u"/p/.env"_s << u"A=1\n"_s << false << QString() << false << u"A=1\n"_s;
    QTest::newRow("hidden values") << u"/p/.env"_s << u"A=1\n"_s << true << QString() << false << u"A="_s + bullets + u'\n';
    QTest::newRow("a private key is masked") << u"/p/.env"_s << keys << false << QString() << true << keysMasked;
    QTest::newRow("until asked for") << u"/p/.env"_s << keys << false << u"showPrivateKeys"_s << false << keys;
    QTest::newRow("or typed in") << u"/p/.env"_s << keys << false << u"rawTextEdited"_s << false << keys;
    QTest::newRow("hidden values mask it too") << u"/p/.env"_s << keys << true << u"showPrivateKeys"_s << false << allMasked;
    QTest::newRow("every value of .env.keys") << u"/p/.env.keys"_s << u"A=1\n"_s << false << QString() << true
                                              << u"A="_s + bullets + u'\n';
}

void TestValueMasking::shownRawText()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(bool, hideValues);
    QFETCH(QString, step);
    QFETCH(bool, privateKeysMasked);
    QFETCH(QString, shown);
    Open open{file, text};
    ValueMasking masking(open.workspace(), nullptr);
    masking.setHideValues(hideValues);
    masking.setRawTextShown(true);
    if (!step.isEmpty())
        QVERIFY(QMetaObject::invokeMethod(&masking, step.toLatin1().constData()));
    QCOMPARE(masking.privateKeysMasked(), privateKeysMasked);
    QCOMPARE(masking.rawTextMasked(), hideValues || privateKeysMasked);
    QCOMPARE(masking.shownRawText(), shown);
}

void TestValueMasking::privateKeysAreMaskedAgain()
{
    Open open{u"/p/.env"_s, u"DOTENV_PRIVATE_KEY=abc\n"_s};
    ValueMasking masking(open.workspace(), nullptr);
    masking.setRawTextShown(true);
    QSignalSpy masked(&masking, &ValueMasking::privateKeysMaskedChanged);
    QVERIFY(masking.privateKeysMasked());
    masking.showPrivateKeys();
    QVERIFY(!masking.privateKeysMasked());
    QCOMPARE(masked.size(), 1);
    // Another file: its private keys are masked.
    open.file = u"/p/.env.local"_s;
    masking.openFileChanged();
    QVERIFY(masking.privateKeysMasked());
    QCOMPARE(masked.size(), 2);
    // Values hidden and shown again: masked again too.
    masking.showPrivateKeys();
    masking.setHideValues(true);
    masking.setHideValues(false);
    QVERIFY(masking.privateKeysMasked());
    QCOMPARE(masking.shownRawText(), u"DOTENV_PRIVATE_KEY="_s + bullets + u'\n');
}

void TestValueMasking::typingIsNotUndone()
{
    // The editor is handed its text again only when what it shows changes: handed the text it
    // had before a keystroke reached the model, it would lose the keystroke.
    Open open{u"/p/.env"_s, u"A=1\n"_s};
    ValueMasking masking(open.workspace(), nullptr);
    masking.setRawTextShown(true);
    QSignalSpy shown(&masking, &ValueMasking::shownRawTextChanged);
    masking.rawTextEdited();
    QCOMPARE(shown.size(), 0);
    open.text = u"A=12\n"_s;
    masking.openTextChanged();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(masking.shownRawText(), u"A=12\n"_s);
    // A private key typed in stays in view.
    open.text = u"A=12\nDOTENV_PRIVATE_KEY=x\n"_s;
    masking.openTextChanged();
    QVERIFY(!masking.privateKeysMasked());
    QCOMPARE(masking.shownRawText(), open.text);
}

void TestValueMasking::textIsNotReadWhileHidden()
{
    // While the form shows, a keystroke must not render the text.
    Open open{u"/p/.env"_s, u"DOTENV_PRIVATE_KEY=abc\n"_s};
    ValueMasking masking(open.workspace(), nullptr);
    QSignalSpy shown(&masking, &ValueMasking::shownRawTextChanged);
    masking.openTextChanged();
    masking.openFileChanged();
    QCOMPARE(masking.shownRawText(), QString());
    QVERIFY(!masking.privateKeysMasked());
    QCOMPARE(open.reads, 0);
    QCOMPARE(shown.size(), 0);
    masking.setRawTextShown(true);
    QCOMPARE(shown.size(), 1);
    QVERIFY(masking.privateKeysMasked());
}

void TestValueMasking::longTextIsShownInBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hideValues");
    QTest::addColumn<bool>("inBytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no private key") << u"A=1\n"_s << false << true << QString();
    QTest::newRow("a private key") << u"DOTENV_PRIVATE_KEY=abc\n"_s << false << false << u"DOTENV_PRIVATE_KEY="_s + bullets + u"\n"_s;
    QTest::newRow("values hidden") << u"A=1\n"_s << true << false << u"A="_s + bullets + u"\n"_s;
}

void TestValueMasking::longTextIsShownInBytes()
{
    // A long text the editor may show as it is is read from the bytes, never as a string: the
    // editor reads the bytes itself. Anything masked is shown as a string, as before.
    QFETCH(QString, text);
    QFETCH(bool, hideValues);
    QFETCH(bool, inBytes);
    QFETCH(QString, shown);
    Open open{u"/p/.env"_s, text};
    open.isLong = true;
    ValueMasking masking(open.workspace(), nullptr);
    masking.setHideValues(hideValues);
    QVERIFY(!masking.shownRawTextInBytes()); // not shown
    masking.setRawTextShown(true);
    QCOMPARE(masking.shownRawTextInBytes(), inBytes);
    QCOMPARE(masking.shownRawText(), shown);
    QCOMPARE(open.reads > 0, !inBytes);
    // Read once for these bytes (a long text read as a string is a new one each time).
    const int reads = open.reads;
    QCOMPARE(masking.shownRawText(), shown);
    QCOMPARE(masking.privateKeysMasked(), !inBytes && !hideValues);
    QCOMPARE(open.reads, reads + (hideValues ? 1 : 0));
}

void TestValueMasking::maskedLine()
{
    QCOMPARE(ValueMasking::maskedLine(u"A=1"_s, false), u"A="_s + bullets);
    QCOMPARE(ValueMasking::maskedLine(u"A=1"_s, true), u"A=1"_s);
    QCOMPARE(ValueMasking::maskedLine(u"DOTENV_PRIVATE_KEY_CI=1"_s, true), u"DOTENV_PRIVATE_KEY_CI="_s + bullets);
}

QTEST_GUILESS_MAIN(TestValueMasking)
#include "tst_valuemasking.moc"
