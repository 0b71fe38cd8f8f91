#include "common/TestEnvironment.h"
#include "document/EnvComparison.h"
#include "document/EnvParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace EnvComparison;

namespace {

EnvDocument parsed(const QByteArray &text)
{
    return EnvParser::parseValidUtf8(text);
}

// Every addition, with a blank value.
QList<Chosen> allBlank(const EnvDocument &target, const EnvDocument &templateDocument)
{
    QList<Chosen> chosen;
    for (const Addition &addition : additions(target, templateDocument))
        chosen.append({addition.key, QString()});
    return chosen;
}

QString states(const Row &row)
{
    static const char *names[] = {"missing", "commented", "empty", "set", "encrypted"};
    QStringList parts;
    for (const Cell &cell : row.cells)
        parts << QString::fromLatin1(names[int(cell.state)]) + (cell.valueGroup >= 0 ? QString::number(cell.valueGroup) : QString());
    return parts.join(u' ');
}

// What npm dotenv reads from each text, in order (empty when node cannot be run).
QJsonArray dotenvReadings(const QList<QByteArray> &texts)
{
    QTemporaryDir folder;
    QStringList files;
    for (const QByteArray &text : texts) {
        files << folder.filePath(QString::number(files.size()));
        QFile file(files.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return {};
    }
    QProcess node;
    node.start(u"node"_s, QStringList{QStringLiteral(KELVANE_DOTENV_SCRIPT), QStringLiteral(KELVANE_DOTENV_MODULE)} + files);
    if (!node.waitForFinished(120000) || node.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(node.readAllStandardOutput()).array();
}

// A source whose every value holds the word SECRET, in the shapes that make readers disagree:
// quoted values over lines (whose lines look like comments, entries and base64), quotes that
// never close, escaped quotes, names with "-" or a digit first, "NAME: value", values parked
// in comments, tokens in prose; any line ending. Prose holds no SECRET.
// A source and its example, for a failure message: line endings shown.
QByteArray shown(QByteArray source, QByteArray example)
{
    for (QByteArray *text : {&source, &example})
        text->replace("\r\n", "<CRLF>\n")
                .replace("\r", "<CR>\n")
                .replace("\n", "<LF>\n")
                .replace("<CRLF><LF>", "<CRLF>")
                .replace("<CR><LF>", "<CR>");
    return source + "---\n" + example;
}

QByteArray generatedSource(QRandomGenerator &random)
{
    static const char *const names[] = {"A", "B_2", "MY-K", "export C", "D.d", "2FA", "  E", "F"};
    static const char *const separators[] = {"=", " = ", ": "};
    static const char *const quotes[] = {"\"", "'", "`"};
    static const char *const endings[] = {"\n", "\r\n", "\r"};
    // Lines inside a value that closes later: anything at all.
    static const char *const inner[] = {"SECRET", "#SECRET", "# SECRET words", "X=SECRET",  "SECRET==",
                                        "",       "  ",      "Y: SECRET",      "\\\"SECRET"};
    // Lines after a quote that never closes are lines of their own: no comment among them.
    static const char *const loose[] = {"X=SECRET", "SECRET==", "SECRET words", "Y: SECRET"};
    static const char *const comments[] = {"# prose, nothing else",
                                           "# MY-TOKEN=SECRET",
                                           "## OLD.PASS = SECRET",
                                           "#MY-K=SECRET",
                                           "# old: sk_live_SECRET4eC39HqLyjWDarjtT1",
                                           "# API_TOKEN: SECRET",
                                           "#/ banner xoxb-SECRET-263594206564",
                                           "# Note: ask ops"};
    QByteArray out;
    const int lines = int(random.bounded(1, 10));
    for (int i = 0; i < lines; ++i) {
        const QByteArray ending = endings[random.bounded(3)];
        const QByteArray start = QByteArray(names[random.bounded(8)]) + separators[random.bounded(3)];
        switch (random.bounded(7)) {
        case 0:
            out += comments[random.bounded(8)];
            break;
        case 6: {
            // A value commented out line by line.
            const QByteArray quote = quotes[random.bounded(3)];
            out += "# " + start + quote + "SECRET";
            for (int k = int(random.bounded(3)); k > 0; --k)
                out += ending + "# SECRET";
            out += ending + "#SECRET" + quote;
            break;
        }
        case 1:
            break; // blank
        case 2:
            out += start + "SECRET";
            break;
        case 3: {
            const QByteArray quote = quotes[random.bounded(3)];
            out += start + quote + "SECRET";
            for (int k = int(random.bounded(4)); k > 0; --k)
                out += ending + inner[random.bounded(9)];
            out += quote + (random.bounded(3) == 0 ? " # SECRET" : "");
            break;
        }
        case 4:
            out += start + quotes[random.bounded(3)] + "SECRET";
            for (int k = int(random.bounded(3)); k > 0; --k)
                out += ending + loose[random.bounded(4)];
            break;
        default:
            out += start + "\"SECRET \\\" still SECRET\"";
            break;
        }
        out += ending;
    }
    return out;
}

} // namespace

class TestEnvComparison : public QObject
{
    Q_OBJECT

private slots:
    void compareStatesAndOrder();
    void lacksPerFile();
    void fillPlacesBesideNeighbours_data();
    void fillPlacesBesideNeighbours();
    void fillWithValues();
    void everyKeyKeepsItsSection();
    void fillRefusesWhatWouldNotReadBack();
    void example_data();
    void example();
    void exampleTakesNoValue_data();
    void exampleTakesNoValue();
    void generatedExamplesTakeNoValue();
};

// Rows follow the first file that has each key, under its section; cells tell states, never
// values, and equal set values share a group.
void TestEnvComparison::compareStatesAndOrder()
{
    const QList<Row> rows = compare({
            parsed("# Database\nDB_HOST=localhost\nDB_PASS=\"secret\"\n# OLD=1\nEMPTY=\n"),
            parsed("export DB_HOST=db\nNEW=1\nDB_PASS=secret\nDB_PASS=\"encrypted:BD9x\"\nEMPTY=''\n"),
            parsed("DB_HOST=localhost\n# DB_PASS=x\nOLD=2\n"),
    });
    QStringList keys;
    for (const Row &row : rows)
        keys << row.key;
    QCOMPARE(keys, (QStringList{u"DB_HOST"_s, u"DB_PASS"_s, u"OLD"_s, u"EMPTY"_s, u"NEW"_s}));
    QCOMPARE(rows[0].sectionTitle, u"Database"_s);
    QCOMPARE(rows[4].sectionTitle, QString());
    QCOMPARE(states(rows[0]), u"set0 set1 set0"_s);
    QCOMPARE(states(rows[1]), u"set0 encrypted commented"_s); // the last active entry is read
    QCOMPARE(states(rows[2]), u"commented missing set0"_s);
    QCOMPARE(states(rows[3]), u"empty empty missing"_s);
    QCOMPARE(states(rows[4]), u"missing set0 missing"_s);
    QVERIFY(rows[0].differs && !rows[0].lacking);
    QVERIFY(rows[1].differs && rows[1].lacking);
    QCOMPARE(rows[0].cells[0].length, LengthClass::mediumValue);
    QCOMPARE(rows[1].cells[0].length, LengthClass::shortValue);

    const QList<Row> same = compare({parsed("A=1\nB=\n"), parsed("B=\nA='1'\n")});
    QVERIFY(!same[0].differs && !same[1].differs);
    QVERIFY(compare({}).isEmpty());
}

void TestEnvComparison::lacksPerFile()
{
    const QList<Row> rows = compare({parsed("A=1\nB=2\n# C=3\n"), parsed("A=1\nC=3\n"), parsed("# A=\nB=\nC=\n")});
    const QList<Lack> result = lacks(rows, 3);
    QCOMPARE(result[0].missing, QStringList());
    QCOMPARE(result[0].inactive, QStringList{u"C"_s});
    QCOMPARE(result[1].missing, QStringList{u"B"_s});
    QCOMPARE(result[2].missing, QStringList());
    QCOMPARE(result[2].inactive, QStringList{u"A"_s});
}

void TestEnvComparison::fillPlacesBesideNeighbours_data()
{
    QTest::addColumn<QByteArray>("templateText");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("middle") << QByteArray("A=\nB=\nC=\n") << QByteArray("A=1\nC=3\n") << QByteArray("A=1\nB=\nC=3\n");
    QTest::newRow("end") << QByteArray("A=\nB=\nC=\n") << QByteArray("A=1\nB=2\n") << QByteArray("A=1\nB=2\nC=\n");
    QTest::newRow("first key: nothing before it, at the end")
            << QByteArray("A=\nB=\n") << QByteArray("B=2\n# tail\n") << QByteArray("B=2\n# tail\nA=\n");
    QTest::newRow("runs of missing keys keep their order")
            << QByteArray("A=\nB=\nC=\nD=\n") << QByteArray("A=1\nD=4\n") << QByteArray("A=1\nB=\nC=\nD=4\n");
    QTest::newRow("inside sections; a note between entries stays behind")
            << QByteArray("# Database\nDB_HOST=\n# the password\nDB_PASS=\n\n# Stripe\nSTRIPE_KEY=\nSTRIPE_HOOK=\n")
            << QByteArray("# Database\nDB_HOST=x\n\n# Stripe\nSTRIPE_KEY=k\n\n# Mine\nM=1\n")
            << QByteArray("# Database\nDB_HOST=x\nDB_PASS=\n\n# Stripe\nSTRIPE_KEY=k\nSTRIPE_HOOK=\n\n# Mine\nM=1\n");
    // Copied in, the note would head a section holding the key and DB_NAME.
    QTest::newRow("a note pulls no key out of its section")
            << QByteArray("# Database\nDB_HOST=\n# the password\nDB_PASS=\nDB_NAME=\n")
            << QByteArray("# Database\nDB_HOST=x\nDB_NAME=n\n") << QByteArray("# Database\nDB_HOST=x\nDB_PASS=\nDB_NAME=n\n");
    QTest::newRow("a new section after its neighbour's, as in the template")
            << QByteArray("A=\n\n# Stripe\nS=\n") << QByteArray("A=1\nX=2\n") << QByteArray("A=1\nX=2\n\n# Stripe\nS=\n");
    QTest::newRow("a heading under a banner comes along")
            << QByteArray("#/ banner\n# Db\nDB=\n\nZ=\n") << QByteArray("Z=1\n") << QByteArray("Z=1\n\n# Db\nDB=\n");
    QTest::newRow("end of its section, without its header again")
            << QByteArray("# Stripe\nS1=\nS2=\n") << QByteArray("# Other\nO=1\n\n# Stripe\nS2=2\n\nZ=1\n")
            << QByteArray("# Other\nO=1\n\n# Stripe\nS2=2\nS1=\n\nZ=1\n");
    QTest::newRow("after the last of a duplicated key")
            << QByteArray("A=\nA=2\nB=\n") << QByteArray("A=1\nX=0\nA=9\n") << QByteArray("A=1\nX=0\nA=9\nB=\n");
    QTest::newRow("duplicated in the template: added once")
            << QByteArray("B=\nB=2\n") << QByteArray("A=1\n") << QByteArray("A=1\nB=\n");
    QTest::newRow("CR LF and byte-order mark kept") << QByteArray("A=\nB=\n# c\nC=\n")
                                                    << QByteArray("\xEF\xBB\xBF"
                                                                  "A=1\r\nX=2\r\n")
                                                    << QByteArray("\xEF\xBB\xBF"
                                                                  "A=1\r\nB=\r\nC=\r\nX=2\r\n");
    QTest::newRow("a last line without an ending stays without")
            << QByteArray("A=\nB=\n") << QByteArray("A=1") << QByteArray("A=1\nB=");
    QTest::newRow("commented out in the target: not added")
            << QByteArray("A=\nB=\n") << QByteArray("A=1\n# B=old\n") << QByteArray("A=1\n# B=old\n");
    QTest::newRow("commented out in the template: not added") << QByteArray("A=\n# B=\n") << QByteArray("") << QByteArray("A=\n");
    QTest::newRow("empty target") << QByteArray("# the key\nA=x\n") << QByteArray("") << QByteArray("# the key\nA=\n");
    QTest::newRow("a header at the end stands apart")
            << QByteArray("# Db\nDB=\n") << QByteArray("A=1\n") << QByteArray("A=1\n\n# Db\nDB=\n");
    QTest::newRow("export ignored") << QByteArray("export A=\nB=\n") << QByteArray("A=1\n") << QByteArray("A=1\nB=\n");
    QTest::newRow("multi-line value kept whole")
            << QByteArray("A=\nB=\n") << QByteArray("A=\"one\ntwo\"\nC=3\n") << QByteArray("A=\"one\ntwo\"\nB=\nC=3\n");
}

// Each added key goes beside its template neighbours; every byte of the target stays.
void TestEnvComparison::fillPlacesBesideNeighbours()
{
    QFETCH(QByteArray, templateText);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, expected);
    const EnvDocument targetDocument = parsed(target);
    const EnvDocument templateDocument = parsed(templateText);
    const Filled filled = fill(targetDocument, templateDocument, allBlank(targetDocument, templateDocument));
    QCOMPARE(filled.problem, QString());
    QCOMPARE(filled.text, expected);
    // Filling again adds nothing.
    const EnvDocument again = parsed(filled.text);
    QVERIFY(additions(again, templateDocument).isEmpty());
}

// A project's files as people write them: headed sections, notes on single keys, a key
// commented out, an example lacking five keys. Filling either way, and bringing the example in
// step, leaves every key in the section it was in and puts each added one in its section.
void TestEnvComparison::everyKeyKeepsItsSection()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto put = [&](const char *name, const QByteArray &text) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    };
    put(".env", "# Application\nAPP_NAME=shop\nAPP_PORT=3000\n# Log level: debug, info or warn\nLOG_LEVEL=info\n\n"
                "# Database\nDATABASE_URL=postgres://u:p@localhost/shop\n# Pool size per worker\nDB_POOL=10\nDB_TIMEOUT=30\n"
                "# DB_REPLICA=postgres://replica\n\n# Stripe\nSTRIPE_SECRET_KEY=sk_test_1\nSTRIPE_PUBLISHABLE_KEY=pk_test_1\n"
                "STRIPE_WEBHOOK_SECRET=whsec_1\n\n# Mail\n# the relay of the office\nMAIL_HOST=smtp.example.org\nMAIL_PORT=587\n");
    put(".env.example", "# Application\nAPP_NAME=\nAPP_PORT=\n\n# Database\nDATABASE_URL=\nDB_TIMEOUT=\n\n"
                        "# Stripe\nSTRIPE_SECRET_KEY=\nSTRIPE_PUBLISHABLE_KEY=\n");
    const Result<EnvDocument> env = EnvParser::load(folder.filePath(u".env"_s));
    const Result<EnvDocument> example = EnvParser::load(folder.filePath(u".env.example"_s));
    QVERIFY(env && example);
    // Each key's section, as the form groups them.
    const auto sections = [](const QByteArray &text) {
        QStringList list;
        for (const Row &row : compare({parsed(text)}))
            list << row.key + u": "_s + row.sectionTitle;
        return list;
    };
    const QStringList expected{u"APP_NAME: Application"_s,
                               u"APP_PORT: Application"_s,
                               u"LOG_LEVEL: Application"_s,
                               u"DATABASE_URL: Database"_s,
                               u"DB_POOL: Database"_s,
                               u"DB_TIMEOUT: Database"_s,
                               u"STRIPE_SECRET_KEY: Stripe"_s,
                               u"STRIPE_PUBLISHABLE_KEY: Stripe"_s,
                               u"STRIPE_WEBHOOK_SECRET: Stripe"_s,
                               u"MAIL_HOST: Mail"_s,
                               u"MAIL_PORT: Mail"_s};

    const Example updated = updateExample(env.value(), &example.value());
    QCOMPARE(updated.problem, QString());
    QCOMPARE(updated.added.size(), 5);
    QCOMPARE(sections(updated.text), expected);
    // The heading of the section the example lacked comes along, and only it.
    QVERIFY(updated.text.endsWith("STRIPE_WEBHOOK_SECRET=\n\n# Mail\n# the relay of the office\nMAIL_HOST=\nMAIL_PORT=\n"));
    QVERIFY(!updated.text.contains("# Pool size") && !updated.text.contains("# Log level"));

    const Filled filled = fill(example.value(), env.value(), allBlank(example.value(), env.value()));
    QCOMPARE(filled.problem, QString());
    QCOMPARE(sections(filled.text), expected);
}

void TestEnvComparison::fillWithValues()
{
    const EnvDocument templateDocument = parsed("A=\"x y\"\nB=plain # note\nC=\"encrypted:BD9x\"\nB=later\n");
    const EnvDocument target = parsed("");
    const QList<Addition> found = additions(target, templateDocument);
    QCOMPARE(found.size(), 3);
    QCOMPARE(found[0].templateValue, u"\"x y\""_s);
    QCOMPARE(found[1].templateValue, u"later"_s); // the value read is the last one
    QVERIFY(found[2].templateValueIsEncrypted);
    QCOMPARE(found[2].templateValue, QString()); // a ciphertext is another file's secret
    const Filled filled = fill(target, templateDocument, {{u"A"_s, found[0].templateValue}, {u"B"_s, u"a#b c"_s}});
    QCOMPARE(filled.text, QByteArray("A=\"x y\"\nB='a#b c'\n"));
    QCOMPARE(filled.added, (QStringList{u"A"_s, u"B"_s}));
}

void TestEnvComparison::fillRefusesWhatWouldNotReadBack()
{
    const EnvDocument target = parsed("A=1\n");
    const Filled filled = fill(target, parsed("B=\n"), {{u"B"_s, u"x\ry"_s}});
    QVERIFY(!filled.problem.isEmpty());
    QCOMPARE(filled.text, QByteArray("A=1\n"));
    QVERIFY(filled.added.isEmpty());
}

void TestEnvComparison::example_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<std::optional<QByteArray>>("exampleText");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<bool>("created");

    QTest::newRow("created without values") << QByteArray("# Db\nDB=secret # inline\n# OFF=x\n") << std::optional<QByteArray>()
                                            << QByteArray("# Db\nDB=\n# OFF=\n") << QStringList{u"DB"_s} << true;
    QTest::newRow("keys only the example has and its values stay")
            << QByteArray("A=1\nB=2\n") << std::optional<QByteArray>("A=documented\nDOC_ONLY=x\n")
            << QByteArray("A=documented\nB=\nDOC_ONLY=x\n") << QStringList{u"B"_s} << false;
    QTest::newRow("nothing to add") << QByteArray("A=1\n") << std::optional<QByteArray>("# A=\n") << QByteArray("# A=\n")
                                    << QStringList() << false;
}

void TestEnvComparison::example()
{
    QFETCH(QByteArray, source);
    QFETCH(std::optional<QByteArray>, exampleText);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, added);
    QFETCH(bool, created);
    const std::optional<EnvDocument> exampleDocument = exampleText ? std::optional(parsed(*exampleText)) : std::nullopt;
    const Example result = updateExample(parsed(source), exampleDocument ? &*exampleDocument : nullptr);
    QCOMPARE(result.problem, QString());
    QCOMPARE(result.text, expected);
    QCOMPARE(result.added, added);
    QCOMPARE(result.created, created);

    // A source without keys changes nothing and says why.
    const Example empty = updateExample(parsed("# only comments\n# OFF=1\n"), exampleDocument ? &*exampleDocument : nullptr);
    QVERIFY(!empty.problem.isEmpty());
    QVERIFY(empty.added.isEmpty());
}

// Whatever the source holds, the example (created, or updated with the keys it lacks) holds no
// line of a value as npm dotenv reads it, no value parked in a comment and nothing shaped like a
// credential; commented-out entries keep their names.
void TestEnvComparison::exampleTakesNoValue_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<std::optional<QByteArray>>("exampleText");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("added");

    const QByteArray cert = "A=1\nCERT: \"-----BEGIN CERT-----\n#sk_live_4eC39HqLyjWDarjtT1\nMIIBxyzQWxh=\nB=inside\n"
                            "-----END CERT-----\"\nC=3\n";
    QTest::newRow("created: a colon and a quoted value over lines")
            << cert << std::optional<QByteArray>() << QByteArray("A=\nCERT=\nC=\n") << QStringList{u"A"_s, u"CERT"_s, u"C"_s};
    QTest::newRow("updated: a colon and a quoted value over lines")
            << cert << std::optional<QByteArray>("A=\n") << QByteArray("A=\nC=\n") << QStringList{u"C"_s};
    const QByteArray hyphen = "MY-K=\"start\nD=2\n# hunter2 \nend\"\r\nE=5\n";
    QTest::newRow("created: a name with a hyphen, a value over lines")
            << hyphen << std::optional<QByteArray>() << QByteArray("MY-K=\nE=\n") << QStringList{u"E"_s};
    QTest::newRow("updated: a name with a hyphen, a value over lines")
            << hyphen << std::optional<QByteArray>("X=\n") << QByteArray("X=\nE=\n") << QStringList{u"E"_s};
    QTest::newRow("created: single quotes and backticks over lines, CR LF")
            << QByteArray("export K1='a\r\nSECRET_LINE=x\r\n'\r\nK2=`b\r\n# sk_live_4eC39HqLyjWDarjtT1\r\n`\r\nK3=3\r\n")
            << std::optional<QByteArray>() << QByteArray("export K1=\r\nK2=\r\nK3=\r\n") << QStringList{u"K1"_s, u"K2"_s, u"K3"_s};
    // dotenv reads an unclosed quote as the rest of its line: the lines after it are entries.
    QTest::newRow("created: a quote that never closes")
            << QByteArray("MY-A=\"open\nB=2\n") << std::optional<QByteArray>() << QByteArray("MY-A=\nB=\n") << QStringList{u"B"_s};
    const QByteArray parked = "A=1\n# CERT=\"-----BEGIN CERTIFICATE-----\n# MIIBsecretBASE64line\n#   -----END CERTIFICATE-----\"\n"
                              "# The API\nB=2\n";
    QTest::newRow("created: a value commented out line by line")
            << parked << std::optional<QByteArray>() << QByteArray("A=\n# CERT=\n# The API\nB=\n") << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("updated: a value commented out line by line")
            << parked << std::optional<QByteArray>("A=\n") << QByteArray("A=\nB=\n") << QStringList{u"B"_s};
    const QByteArray comments = "#/ legacy xoxb-263594206564-FGqddMF8t08v8N7Oq4i57vs1\nA=1\n\n# Payments\n"
                                "# MY-TOKEN=ghp_16C7e42F292c6912E7710c838347Ae178B4a\n# old: sk_live_4eC39HqLyjWDarjtT1zdp7dc\n"
                                "## OLD.PASS = hunter2\n# API_TOKEN: hunter2\n# was token:ghp_16C7e42F292c6912E7710c838347Ae178B4a\n"
                                "# Note: ask ops for it\nB=2\n";
    const QByteArray commentsKept = "\n# Payments\n# MY-TOKEN=\n## OLD.PASS =\n# API_TOKEN:\n# Note: ask ops for it\nB=\n";
    QTest::newRow("created: values parked in comments")
            << comments << std::optional<QByteArray>() << QByteArray("A=\n" + commentsKept) << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("updated: values parked in comments")
            << comments << std::optional<QByteArray>("A=\n") << QByteArray("A=\n" + commentsKept) << QStringList{u"B"_s};
}

void TestEnvComparison::exampleTakesNoValue()
{
    QFETCH(QByteArray, source);
    QFETCH(std::optional<QByteArray>, exampleText);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, added);
    const std::optional<EnvDocument> exampleDocument = exampleText ? std::optional(parsed(*exampleText)) : std::nullopt;
    const Example result = updateExample(parsed(source), exampleDocument ? &*exampleDocument : nullptr);
    QCOMPARE(result.problem, QString());
    QCOMPARE(result.text, expected);
    QCOMPARE(result.added, added);

    // As the real dotenv reads them: every value of the example is empty, and no line of a value
    // of the source is in it.
    const QJsonArray read = dotenvReadings({source, result.text});
    QCOMPARE(read.size(), 2);
    const QJsonObject sourceValues = read[0].toObject();
    const QJsonObject exampleValues = read[1].toObject();
    QVERIFY(!exampleValues.isEmpty());
    for (auto it = exampleValues.begin(); it != exampleValues.end(); ++it)
        QCOMPARE(it.value().toString(), QString());
    const QString text = QString::fromUtf8(result.text);
    for (auto it = sourceValues.begin(); it != sourceValues.end(); ++it) {
        for (const QString &line : it.value().toString().split(u'\n')) {
            if (line.trimmed().size() > 1)
                QVERIFY2(!text.contains(line.trimmed()), qPrintable(line));
        }
    }
    for (const char *secret : {"ghp_", "sk_live_", "xoxb-", "hunter2", "MIIB", "BEGIN"})
        QVERIFY2(!result.text.contains(secret), secret);
}

// On many generated sources, created and updated examples hold no SECRET at all, and npm dotenv
// reads every key of each as empty; a created one has every key dotenv reads in the source.
void TestEnvComparison::generatedExamplesTakeNoValue()
{
    QRandomGenerator random(20261213);
    QList<QByteArray> sources;
    QList<QByteArray> examples;
    const EnvDocument existing = parsed("ZZ=\n");
    while (sources.size() < 600) {
        const QByteArray source = generatedSource(random);
        const bool update = sources.size() % 2 == 1;
        const Example result = updateExample(parsed(source), update ? &existing : nullptr);
        if (!result.problem.isEmpty())
            continue; // a source with no key this parser reads
        sources << source;
        examples << result.text;
        QVERIFY2(!result.text.contains("SECRET"), shown(source, result.text).constData());
    }
    const QJsonArray read = dotenvReadings(examples + sources);
    QCOMPARE(read.size(), examples.size() * 2);
    for (qsizetype i = 0; i < examples.size(); ++i) {
        const QJsonObject values = read[i].toObject();
        for (auto it = values.begin(); it != values.end(); ++it)
            QVERIFY2(it.value().toString().isEmpty(), shown(sources[i], examples[i]).constData());
        // A created example loses no key (but a base64 tail that reads as one, "SECRET==").
        for (const QString &key : read[examples.size() + i].toObject().keys()) {
            if (i % 2 == 0 && key != u"SECRET")
                QVERIFY2(values.contains(key), shown(sources[i], examples[i]).constData());
        }
    }
}

KELVANE_TEST_MAIN(TestEnvComparison)
#include "tst_envcomparison.moc"
