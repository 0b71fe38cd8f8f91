/*
 * Checks the reader models in EnvReaders through what is built on them. differences() groups
 * readers by the reading each gives a key, spellingFor() picks one text that every chosen reader
 * reads back as the typed value, and read() models one reader going over a whole file. Each data
 * function adds rows that its slot fetches by column name, so the addColumn order and each row's
 * << chain must match. The helpers named() and allReaders() build the QList<Reader> the calls
 * take, and groupsShown() flattens a Difference into one string that can be compared. The last two
 * slots go through EnvParser and EnvRenderer to check that a document's chosen readers decide how
 * edited values are written.
 */
#include "common/TestEnvironment.h"
#include "document/EnvParser.h"
#include "document/EnvReaders.h"
#include "document/EnvRenderer.h"

using namespace Qt::StringLiterals;
using EnvReaders::Outcome;
using EnvReaders::Reader;

// The models are held against the real programs by tests/readers; these tests hold what is
// built on them: the differences, the spellings and the writing for chosen readers.
class TestEnvReaders : public QObject
{
    Q_OBJECT

private slots:
    void differences_data();
    void differences();
    void spellingRoundTrips_data();
    void spellingRoundTrips();
    void spellingPreferred_data();
    void spellingPreferred();
    void noSpelling_data();
    void noSpelling();
    void expansionOrder_data();
    void expansionOrder();
    void rejection_data();
    void rejection();
    void lines();
    void reasonsHoldNoValue_data();
    void reasonsHoldNoValue();
    void writtenForReaders_data();
    void writtenForReaders();
    void untouchedLinesKept();
};

namespace {

// Splits a comma-separated id list such as "dotenv,sh" and looks up each id, keeping their order.
// writtenForReaders relies on that order when it compares document.readers() with a second call.
// An unknown id, including the empty one an empty string splits into, stops the whole run with
// qFatal rather than returning a shorter list, so a mistyped row cannot quietly drop a reader.
QList<Reader> named(const QString &ids)
{
    QList<Reader> readers;
    for (const QString &id : ids.split(u',')) {
        const std::optional<Reader> reader = EnvReaders::readerNamed(id);
        if (!reader)
            qFatal("no reader %s", qPrintable(id));
        readers.append(*reader);
    }
    return readers;
}

// Collects the reader of each ReaderInfo in the order EnvReaders::readers() lists them, for checks
// that must hold for every known reader at once.
QList<Reader> allReaders()
{
    QList<Reader> all;
    for (const EnvReaders::ReaderInfo &info : EnvReaders::readers())
        all.append(info.reader);
    return all;
}

// "dotenv=pass | python-dotenv=pass#123": each group's readers and what they read.
QString groupsShown(const EnvReaders::Difference &difference)
{
    QStringList groups;
    for (const EnvReaders::Difference::Group &group : difference.groups) {
        QStringList ids;
        for (const Reader reader : group.readers)
            ids.append(EnvReaders::idOf(reader));
        const EnvReaders::Reading &r = group.reading;
        // A value outcome shows the value itself and every other outcome shows a fixed bracketed
        // word. Any outcome not named here, such as fileRejected, falls through to (rejected).
        const QString reading = r.outcome == Outcome::value                  ? r.value
                                : r.outcome == Outcome::notSet               ? u"(not set)"_s
                                : r.outcome == Outcome::runsCommand          ? u"(runs a command)"_s
                                : r.outcome == Outcome::dependsOnEnvironment ? u"(environment)"_s
                                                                             : u"(rejected)"_s;
        // Readers inside a group are joined with ',' and groups with ' | ', in the order
        // differences() returned them, so the expected strings also fix that order. In the
        // reference row, dotenv's group comes before dotenvx,godotenv.
        groups.append(ids.join(u',') + u'=' + reading);
    }
    return groups.join(u" | "_s);
}

} // namespace

void TestEnvReaders::differences_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("readers");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("cause");

    QTest::newRow("# without a blank") << QByteArray("B=1\nA=pass#123\n") << u"dotenv,python-dotenv"_s << u"A"_s << qsizetype(1)
                                       << u"dotenv=pass | python-dotenv=pass#123"_s << u"a '#' without a blank before it"_s;
    QTest::newRow("quotes docker keeps") << QByteArray("A=\"x\"\n") << u"dotenv,docker"_s << u"A"_s << qsizetype(0)
                                         << u"dotenv=x | docker=\"x\""_s << u"quotes docker keeps"_s;
    QTest::newRow("a blank runs a command") << QByteArray("A=hello world\n") << u"dotenv,sh"_s << u"A"_s << qsizetype(0)
                                            << u"dotenv=hello world | sh=(runs a command)"_s << u"a blank in an unquoted value"_s;
    QTest::newRow("a reference") << QByteArray("B=bee\nA=$B\n") << u"dotenv,dotenvx,godotenv"_s << u"A"_s << qsizetype(1)
                                 << u"dotenv=$B | dotenvx,godotenv=bee"_s << u"a reference to another variable"_s;
    QTest::newRow("a command") << QByteArray("A=$(whoami)\n") << u"dotenv,sh"_s << u"A"_s << qsizetype(0)
                               << u"dotenv=$(whoami) | sh=(runs a command)"_s << u"a command substitution"_s;
    QTest::newRow("the last assignment's line")
            << QByteArray("A=pass#1\nB=2\nA=pass#123\n") << u"dotenv,godotenv"_s << u"A"_s << qsizetype(2)
            << u"dotenv=pass | godotenv=pass#123"_s << u"a '#' without a blank before it"_s;
    // A key alone: dotenv leaves A unset while compose takes it from the environment, so neither
    // reading is a value.
    QTest::newRow("a key alone takes the environment") << QByteArray("A\n") << u"dotenv,compose"_s << u"A"_s << qsizetype(0)
                                                       << u"dotenv=(not set) | compose=(environment)"_s << u"a key without a value"_s;
}

void TestEnvReaders::differences()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, readers);
    QFETCH(QString, key);
    QFETCH(qsizetype, line);
    QFETCH(QString, groups);
    QFETCH(QString, cause);
    const EnvReaders::Differences found = EnvReaders::differences(file, named(readers));
    QVERIFY(found.fileProblem.isEmpty());
    // fileProblem stays empty because every reader here accepts the file. keys must hold exactly
    // the one key, so any further disagreement, on B for example, fails the row.
    QCOMPARE(found.keys.size(), 1);
    QCOMPARE(found.keys[0].key, key);
    QCOMPARE(found.keys[0].line, line);
    QCOMPARE(groupsShown(found.keys[0]), groups);
    QCOMPARE(found.keys[0].cause, cause);
    // Each reading that is not the plain one says why, in words.
    for (const EnvReaders::Difference::Group &group : found.keys[0].groups)
        if (!group.readers.contains(Reader::dotenv))
            QVERIFY2(!group.reading.why.isEmpty(), qPrintable(EnvReaders::idOf(group.readers[0])));
    // Readers that agree make no difference.
    QVERIFY(EnvReaders::differences(file, {Reader::dotenv}).keys.isEmpty());
}

// The values touch each character the readers treat specially: '#', blanks at either end, both
// quote kinds, '$' forms, backticks, backslashes, a real line break, a tab, non-ASCII text and the
// empty string.
void TestEnvReaders::spellingRoundTrips_data()
{
    QTest::addColumn<QString>("value");
    const QStringList values = {u"plain"_s,       u"user@host.example:5432/db_1,a+b%2F-x"_s,
                                u"pass#123"_s,    u"pass #123"_s,
                                u"hello world"_s, u"it's"_s,
                                u"say \"hi\""_s,  u"both ' and \""_s,
                                u"Pa$s"_s,        u"$(whoami)"_s,
                                u"`id`"_s,        u"a\\nb"_s,
                                u"back\\slash"_s, u" lead"_s,
                                u"trail "_s,      u"line1\nline2"_s,
                                u"héllo"_s,       u""_s,
                                u"#x"_s,          u"a;b"_s,
                                u"~/x"_s,         u"x=y"_s,
                                u"${B:-d}"_s,     u"tab\there"_s};
    // The empty value is given the row name (empty) so that its row can still be told apart in the
    // output.
    for (const QString &value : values)
        QTest::newRow(qPrintable(value.isEmpty() ? u"(empty)"_s : value)) << value;
}

void TestEnvReaders::spellingRoundTrips()
{
    QFETCH(QString, value);
    // The sets run from pairs up to all readers. A spelling that serves a pair need not serve a
    // larger set, so each set is checked on its own.
    const QList<QList<Reader>> sets = {named(u"dotenv,python-dotenv"_s), named(u"dotenv,sh"_s), named(u"dotenv,docker"_s),
                                       named(u"dotenv,dotenvx,node,python-dotenv,ruby-dotenv,godotenv,compose,systemd"_s),
                                       allReaders()};
    for (const QList<Reader> &readers : sets) {
        const EnvReaders::Spelling spelling = EnvReaders::spellingFor(value, readers);
        // Having no spelling is allowed, but then whyNot must say why. When there is a spelling,
        // whyNot must be empty, so exactly one of the two fields carries content.
        if (!spelling.text) {
            QVERIFY(!spelling.whyNot.isEmpty());
            continue;
        }
        QVERIFY(spelling.whyNot.isEmpty());
        // The value sits between B and Z, so a spelling that runs on, through an unclosed quote or
        // a line break, would swallow or change Z; the Z check catches that.
        const QByteArray file = "B=bee\nA=" + spelling.text->toUtf8() + "\nZ=zed\n";
        for (const Reader reader : readers) {
            const EnvReaders::FileReading reading = EnvReaders::read(reader, file);
            const EnvReaders::Reading a = reading.valueOf(u"A");
            // The check is on the reading, not on the text. Each reader must report Outcome::value
            // and exactly the typed value.
            QVERIFY2(a.outcome == Outcome::value && a.value == value,
                     qPrintable(EnvReaders::idOf(reader) + u" reads "_s + *spelling.text + u" as "_s + a.value));
            QCOMPARE(reading.valueOf(u"Z").value, u"zed"_s);
        }
    }
}

// Where several spellings would read back the same, the chosen one is fixed here: the value as
// typed if every reader takes it, otherwise single quotes. With docker in the set, pass#123 stays
// as typed, because docker keeps quotes as part of the value, as the "quotes docker keeps"
// difference row shows.
void TestEnvReaders::spellingPreferred_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readers");
    QTest::addColumn<QString>("spelling");

    QTest::newRow("as typed") << u"plain"_s << u"dotenv,sh,docker,systemd"_s << u"plain"_s;
    QTest::newRow("single quotes keep a #") << u"pass#123"_s << u"dotenv,python-dotenv"_s << u"'pass#123'"_s;
    QTest::newRow("single quotes keep a blank") << u"hello world"_s << u"dotenv,sh"_s << u"'hello world'"_s;
    QTest::newRow("single quotes keep a $") << u"Pa$s"_s << u"dotenv,dotenvx,sh"_s << u"'Pa$s'"_s;
    QTest::newRow("as typed for docker") << u"pass#123"_s << u"docker,python-dotenv"_s << u"pass#123"_s;
}

void TestEnvReaders::spellingPreferred()
{
    QFETCH(QString, value);
    QFETCH(QString, readers);
    QFETCH(QString, spelling);
    // The optionals compare equal only when both hold the same string, so a missing spelling also
    // fails the row.
    QCOMPARE(EnvReaders::spellingFor(value, named(readers)).text, std::optional<QString>(spelling));
}

// These are rows where no single text satisfies every reader. named lists the ids that whyNot must
// mention.
void TestEnvReaders::noSpelling_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readers");
    QTest::addColumn<QStringList>("named");

    // docker keeps the quotes the shell needs around a blank.
    QTest::newRow("docker and sh, a blank") << u"hello world"_s << u"dotenv,docker,sh"_s << QStringList{u"docker"_s, u"sh"_s};
    // docker reads each line on its own.
    QTest::newRow("docker, a line break") << u"a\nb"_s << u"dotenv,docker"_s << QStringList{u"docker"_s};
}

void TestEnvReaders::noSpelling()
{
    QFETCH(QString, value);
    QFETCH(QString, readers);
    QFETCH(QStringList, named);
    // The qualified ::named reaches the helper function, because the local QStringList named hides
    // it in this scope.
    const EnvReaders::Spelling spelling = EnvReaders::spellingFor(value, ::named(readers));
    QVERIFY(!spelling.text);
    for (const QString &id : named)
        QVERIFY2(spelling.whyNot.contains(id), qPrintable(spelling.whyNot));
    // python-dotenv is in neither row's readers, so whyNot must not mention readers that were not
    // chosen.
    QVERIFY2(!spelling.whyNot.contains(u"python"_s), qPrintable(spelling.whyNot));
}

// Every reader reads the same file "A=$B\nB=x\nC=$B\n". valueA and valueC are what it gives for A
// and C, and outcomeA is carried and compared as an int.
void TestEnvReaders::expansionOrder_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<int>("outcomeA");
    QTest::addColumn<QString>("valueA");
    QTest::addColumn<QString>("valueC");

    // A refers to B before the file sets it; C after. Only what the file set before counts.
    const int fromEnvironment = int(Outcome::dependsOnEnvironment);
    QTest::newRow("dotenv") << u"dotenv"_s << int(Outcome::value) << u"$B"_s << u"$B"_s;
    // dotenvx looks B up for A before the file sets it, so A depends on the environment and its
    // value is empty. C comes after B=x and reads x.
    QTest::newRow("dotenvx") << u"dotenvx"_s << fromEnvironment << u""_s << u"x"_s;
    QTest::newRow("ruby-dotenv") << u"ruby-dotenv"_s << fromEnvironment << u""_s << u"x"_s;
    QTest::newRow("sh") << u"sh"_s << fromEnvironment << u""_s << u"x"_s;
    // godotenv looks only in the file: no environment comes into it.
    QTest::newRow("godotenv") << u"godotenv"_s << int(Outcome::value) << u""_s << u"x"_s;
    // python-dotenv and compose replace only ${B}.
    QTest::newRow("python-dotenv") << u"python-dotenv"_s << int(Outcome::value) << u"$B"_s << u"$B"_s;
}

void TestEnvReaders::expansionOrder()
{
    QFETCH(QString, reader);
    QFETCH(int, outcomeA);
    QFETCH(QString, valueA);
    QFETCH(QString, valueC);
    // The id from the row is dereferenced without a check, so every row must name a known reader.
    const EnvReaders::FileReading reading = EnvReaders::read(*EnvReaders::readerNamed(reader), "A=$B\nB=x\nC=$B\n");
    QVERIFY(!reading.rejected);
    QCOMPARE(int(reading.valueOf(u"A").outcome), outcomeA);
    QCOMPARE(reading.valueOf(u"A").value, valueA);
    QCOMPARE(reading.valueOf(u"C").value, valueC);
    // There are three assignments whatever the reader: expansion changes values but never adds or
    // drops lines.
    QCOMPARE(reading.assignments.size(), 3);
}

// Each file is one that a single reader refuses as a whole: a byte-order mark, a '-' in a key or
// blanks around '=', an unclosed quote, a byte that is not valid UTF-8, a bare export, or a line
// starting with ';'.
void TestEnvReaders::rejection_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reader");

    // The literal is split in two because a hex escape runs on over the hex digits after it, so
    // "\xBFA" would be read as one escape rather than \xBF followed by 'A'.
    QTest::newRow("godotenv, a byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                               "A=1\n")
                                                 << u"godotenv"_s;
    QTest::newRow("godotenv, A-B") << QByteArray("A-B=1\n") << u"godotenv"_s;
    QTest::newRow("godotenv, an unclosed quote") << QByteArray("A=\"x\nB=1\n") << u"godotenv"_s;
    QTest::newRow("python-dotenv, not UTF-8") << QByteArray("A=\xFF\n") << u"python-dotenv"_s;
    QTest::newRow("compose, not UTF-8") << QByteArray("A=\xFF\n") << u"compose"_s;
    QTest::newRow("ruby-dotenv, not UTF-8") << QByteArray("A=\xFF\n") << u"ruby-dotenv"_s;
    QTest::newRow("ruby-dotenv, export alone") << QByteArray("export A\n") << u"ruby-dotenv"_s;
    QTest::newRow("docker, a blank in a key") << QByteArray("A = 1\n") << u"docker"_s;
    QTest::newRow("sh, an unclosed quote") << QByteArray("A=\"x\nB=1\n") << u"sh"_s;
    QTest::newRow("sh, a ; line") << QByteArray(";A=1\n") << u"sh"_s;
    QTest::newRow("systemd, not UTF-8") << QByteArray("A=\xFF\n") << u"systemd"_s;
}

void TestEnvReaders::rejection()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reader);
    const Reader r = *EnvReaders::readerNamed(reader);
    const EnvReaders::FileReading reading = EnvReaders::read(r, file);
    QVERIFY(reading.rejected);
    QVERIFY(!reading.rejection.isEmpty());
    // Once a file is rejected, each key reads as fileRejected rather than as a value or as notSet.
    QCOMPARE(reading.valueOf(u"A").outcome, Outcome::fileRejected);
    // dotenv reads the same file; the reader that refuses it is named and left out of the groups.
    const EnvReaders::Differences found = EnvReaders::differences(file, {Reader::dotenv, r});
    // fileProblem names the refusing reader by its id. With that reader dropped, only dotenv
    // remains, so no pair is left to differ.
    QVERIFY(found.fileProblem.contains(reader));
    QVERIFY(found.keys.isEmpty());
}

void TestEnvReaders::lines()
{
    // Lines count from 0 over LF, CR LF and a lone CR; a quoted value over two lines ends on the
    // second.
    const EnvReaders::FileReading reading = EnvReaders::read(Reader::pythonDotenv, "A=1\r\nB=\"x\ny\"\rC=3\n");
    QCOMPARE(reading.assignments.size(), 3);
    QCOMPARE(reading.assignments[1].line, 1);
    QCOMPARE(reading.assignments[1].lastLine, 2);
    QCOMPARE(reading.assignments[2].line, 3);
}

// Each file puts the marker s3cret where a reader would have something to explain: a default, a
// cut at '#', text after quotes, a blank, a malformed export and an unusable key.
void TestEnvReaders::reasonsHoldNoValue_data()
{
    QTest::addColumn<QByteArray>("file");

    // What a reader does is said without the values it reads: "s3cret" shows nowhere.
    QTest::newRow("a default") << QByteArray("A=${C:-s3cret}\n");
    QTest::newRow("a # in a value") << QByteArray("A=s3cret#x\n");
    QTest::newRow("quotes") << QByteArray("A=\"s3cret\" x\n");
    QTest::newRow("a blank") << QByteArray("A=s3cret s3cret\n");
    QTest::newRow("a bad export") << QByteArray("export A=x s3cret-s3cret\n");
    QTest::newRow("a bad key") << QByteArray("s3cret-key=1\nA=\"x\n");
}

void TestEnvReaders::reasonsHoldNoValue()
{
    QFETCH(QByteArray, file);
    // Rejection texts and per-assignment reasons are checked for each reader, so any message built
    // from the file's own text fails here.
    for (const Reader reader : allReaders()) {
        const EnvReaders::FileReading reading = EnvReaders::read(reader, file);
        QVERIFY2(!reading.rejection.contains(u"s3cret"_s), qPrintable(reading.rejection));
        for (const EnvReaders::Assignment &assignment : reading.assignments)
            QVERIFY2(!assignment.reading.why.contains(u"s3cret"_s), qPrintable(assignment.reading.why));
    }
    const EnvReaders::Differences found = EnvReaders::differences(file, allReaders());
    QVERIFY2(!found.fileProblem.contains(u"s3cret"_s), qPrintable(found.fileProblem));
    // keys must not be empty. Each file therefore makes at least two readers disagree, so the
    // cause and group texts are really produced and checked.
    QVERIFY(!found.keys.isEmpty());
    for (const EnvReaders::Difference &difference : found.keys) {
        QVERIFY(!difference.cause.contains(u"s3cret"_s));
        for (const EnvReaders::Difference::Group &group : difference.groups)
            QVERIFY2(!group.reading.why.contains(u"s3cret"_s), qPrintable(group.reading.why));
    }
}

// typed is what the user enters and written is the value text expected after "A=" or "B=". A value
// typed inside double quotes means its inside, so "\"a b\"" is written as 'a b' for dotenv and sh.
void TestEnvReaders::writtenForReaders_data()
{
    QTest::addColumn<QString>("readers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("defaults: as today") << u"dotenv,dotenvx"_s << u"hello world"_s << u"hello world"_s;
    QTest::newRow("the shell needs quotes") << u"dotenv,dotenvx,sh"_s << u"hello world"_s << u"'hello world'"_s;
    QTest::newRow("python-dotenv keeps a #") << u"dotenv,python-dotenv"_s << u"pass#123"_s << u"'pass#123'"_s;
    QTest::newRow("typed in quotes means their inside") << u"dotenv,sh"_s << u"\"a b\""_s << u"'a b'"_s;
    // No spelling for docker and the shell: written as dotenv reads it exactly, never refused.
    QTest::newRow("none agrees: as for dotenv") << u"dotenv,docker,sh"_s << u"hello world"_s << u"hello world"_s;
    QTest::newRow("plain stays plain") << u"dotenv,sh,docker,systemd"_s << u"plain"_s << u"plain"_s;
}

void TestEnvReaders::writtenForReaders()
{
    QFETCH(QString, readers);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // setReaders decides how edited values are written, and readers() must give back the same list
    // in the same order.
    EnvDocument document = EnvParser::parse(u"B=2\n"_s);
    document.setReaders(named(readers));
    QCOMPARE(document.readers(), named(readers));

    // A new row, and an edited one.
    QList<EditableEnvEntry> entries = document.entries();
    EditableEnvEntry added = EditableEnvEntry::blank();
    added.key = u"A"_s;
    added.value = typed;
    entries.append(added);
    // The added row follows B=2 directly and takes the spelling the chosen readers need.
    QCOMPARE(EnvRenderer::render(document, entries), u"B=2\nA="_s + written + u'\n');
    // removeLast drops the added row again, so the second render sees only the edited B.
    entries.removeLast();
    entries[0].value = typed;
    QCOMPARE(EnvRenderer::render(document, entries), u"B="_s + written + u'\n');
}

void TestEnvReaders::untouchedLinesKept()
{
    // Lines the user did not edit stay byte for byte, whatever the readers make of them.
    EnvDocument document = EnvParser::parse(u"A=hello world\nB=pass#1 # note\nC=1\n"_s);
    // A freshly parsed document starts with defaultReaders(), until setReaders replaces them.
    QCOMPARE(document.readers(), EnvReaders::defaultReaders());
    document.setReaders(named(u"dotenv,sh,python-dotenv"_s));
    QList<EditableEnvEntry> entries = document.entries();
    entries[2].value = u"x y"_s;
    // Only C, edited to x y, is respelled in single quotes. A's blank and B's '#' stay exactly as
    // they were, even under readers that treat them differently.
    QCOMPARE(EnvRenderer::render(document, entries), u"A=hello world\nB=pass#1 # note\nC='x y'\n"_s);
}

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestEnvReaders)
#include "tst_envreaders.moc"
