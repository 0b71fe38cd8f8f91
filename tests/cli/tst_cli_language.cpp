/*
 * Checks that kelvane-cli picks its message language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG,
 * and that its JSON output does not change with that choice. Each run starts the real binary in
 * one temporary folder. There a .env sets A and comments out B, and a .env.example lists A, B and
 * C, so `compare` always reports one missing key and one commented-out key and exits with 1.
 * runWith strips all four language variables from the inherited environment before adding a case's
 * own, so the machine's locale never leaks into a case.
 */
#include "common/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// exitCode keeps -1 when the run timed out or crashed, so each check against exit code 1 fails
// instead of passing on an empty run.
struct Output {
    int exitCode = -1;
    QByteArray out;
};

// kelvane-cli run in `folder` with the language variables of `environment` (NAME=value) alone.
Output runWith(const QStringList &environment, const QStringList &arguments, const QString &folder)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // Removing all four first means each case sets exactly the variables it lists; a LANG
    // inherited from the machine could otherwise decide the language.
    for (const QString &name : {u"LANGUAGE"_s, u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANG"_s})
        variables.remove(name);
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(variables);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(KELVANE_CLI_PATH), arguments);
    // A run longer than 120 s or ended by a signal returns the default Output: exit code -1 and
    // empty output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failing QVERIFY or QCOMPARE here records the failure and returns from this helper only.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// kelvane-cli speaks the window's languages, chosen from the environment as gettext programs
// choose: no locale needs to be generated for it, and what scripts read never changes with it.
class TestCliLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chosenFromTheEnvironment_data();
    void chosenFromTheEnvironment();
    void jsonIsTheSameInEveryLanguage();

private:
    QTemporaryDir m_folder;
};

void TestCliLanguage::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // .env sets A and comments out B, while .env.example wants A, B and C; compare therefore finds
    // "missing C" and "commented out B".
    write(m_folder.filePath(u".env"_s), "A=1\n# B=2\n");
    write(m_folder.filePath(u".env.example"_s), "A=\nB=\nC=\n");
}

void TestCliLanguage::chosenFromTheEnvironment_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("korean");

    QTest::newRow("nothing set") << QStringList{} << false;
    QTest::newRow("LANG Korean") << QStringList{u"LANG=ko_KR.UTF-8"_s} << true;
    // LC_ALL outranks LANG, so LANG=C does not stop Korean.
    QTest::newRow("LC_ALL Korean over LANG C") << QStringList{u"LANG=C"_s, u"LC_ALL=ko_KR.UTF-8"_s} << true;
    QTest::newRow("LC_MESSAGES English over LANG Korean") << QStringList{u"LANG=ko_KR.UTF-8"_s, u"LC_MESSAGES=en_US.UTF-8"_s} << false;
    // LC_ALL=C wins over both LANG and LANGUAGE: the output is English even though LANGUAGE asks
    // for ko.
    QTest::newRow("LC_ALL C over everything") << QStringList{u"LANG=ko_KR.UTF-8"_s, u"LC_ALL=C"_s, u"LANGUAGE=ko"_s} << false;
    // LANGUAGE is a colon-separated list; this row expects the second entry, ko, to be used over
    // fr.
    QTest::newRow("LANGUAGE list") << QStringList{u"LANG=en_US.UTF-8"_s, u"LANGUAGE=fr:ko"_s} << true;
    QTest::newRow("LANGUAGE English first") << QStringList{u"LANG=ko_KR.UTF-8"_s, u"LANGUAGE=en:ko"_s} << false;
    // With no locale variable set, LANGUAGE=ko alone still gives English.
    QTest::newRow("LANGUAGE ignored without a locale") << QStringList{u"LANGUAGE=ko"_s} << false;
}

void TestCliLanguage::chosenFromTheEnvironment()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, korean);
    const Output run = runWith(environment, {u"compare"_s, u".env"_s, u".env.example"_s}, m_folder.path());
    // Exit code 1 means differences were found; the missing key is reported before the
    // commented-out one.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.out),
             korean ? u".env: C 없음\n.env: B 주석 처리됨\n"_s : u".env: missing C\n.env: commented out B\n"_s);
}

void TestCliLanguage::jsonIsTheSameInEveryLanguage()
{
    const QStringList arguments{u"compare"_s, u"--json"_s, u".env"_s, u".env.example"_s};
    // C.UTF-8 gives the English baseline; its JSON must at least have a "missing" member.
    const Output english = runWith({u"LANG=C.UTF-8"_s}, arguments, m_folder.path());
    QCOMPARE(english.exitCode, 1);
    QVERIFY(QJsonDocument::fromJson(english.out).object().contains(u"missing"_s));
    // LANG alone and LC_ALL plus LANGUAGE both select Korean; both must give byte-identical JSON
    // and the same exit code.
    for (const QStringList &environment : {QStringList{u"LANG=ko_KR.UTF-8"_s}, QStringList{u"LC_ALL=ko_KR"_s, u"LANGUAGE=ko"_s}}) {
        const Output other = runWith(environment, arguments, m_folder.path());
        QCOMPARE(other.exitCode, english.exitCode);
        QCOMPARE(other.out, english.out);
    }
}

KELVANE_TEST_MAIN(TestCliLanguage)
#include "tst_cli_language.moc"
