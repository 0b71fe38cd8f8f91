// Kelvane's parser against the npm dotenv package (the reader most projects use, and the grammar
// dotenvx shares) on generated files: every key both read must have the same value, so a file
// Kelvane edits means to the user's program what the form shows.
//
// Known, intended differences, which the generator leaves out:
//  - "#" right after "=" (KEY=#x): dotenv reads an empty value, Kelvane the text "#x" (its
//    read-back check refuses to write such a value unquoted);
//  - "#" with no white space before it, after an unquoted word or a closing quote (a#b, "a"#b):
//    dotenv starts a comment there, Kelvane only after white space;
//  - backslash escapes: dotenv only skips \" (\\" ends its value), Kelvane skips a backslash and
//    the character after it;
//  - keys dotenv reads and Kelvane does not (MY-KEY, 1KEY, KEY: value) and commented-out entries,
//    which dotenv ignores: only keys both read are compared;
//  - values are compared as dotenv interprets them: trimmed, one pair of outer quotes removed,
//    \n and \r expanded inside double quotes, line endings inside a value made LF; Kelvane
//    stores the text as written.
#include "common/TestEnvironment.h"
#include "document/DotenvReading.h"
#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "util/FileIO.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A value the way dotenv hands it to a program.
QString interpreted(QString value)
{
    // dotenv turns every CR LF and lone CR into LF before it reads; Kelvane keeps the file's own.
    value.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    // JavaScript's trim: white space, line terminators and U+FEFF.
    qsizetype begin = 0;
    qsizetype end = value.size();
    const auto isTrimmed = [](QChar c) { return c.isSpace() || c == u'\uFEFF'; };
    while (begin < end && isTrimmed(value[begin]))
        ++begin;
    while (end > begin && isTrimmed(value[end - 1]))
        --end;
    QString text = value.sliced(begin, end - begin);
    const QChar quote = text.isEmpty() ? QChar() : text.front();
    if (text.size() >= 2 && (quote == u'"' || quote == u'\'' || quote == u'`') && text.back() == quote)
        text = text.sliced(1, text.size() - 2);
    if (quote == u'"')
        text.replace(u"\\n"_s, u"\n"_s).replace(u"\\r"_s, u"\r"_s);
    return text;
}

const QList<QByteArray> plainWords = {"word", "two words", " ", "x=y", "$HOME", "é✓", "'", "\"", "`", "a # b"};
// What dotenvx reads in a way of its own: references, commands, escapes.
const QList<QByteArray> dotenvxWords = plainWords + QList<QByteArray>{"$X",  "${X}", "${B_2}", "\\$X", "$(echo run)", "\\t",
                                                                      "\\'", "\\n",  "5$",     "$",    "${"};

QByteArray generateFile(QRandomGenerator &random, const QList<QByteArray> &words = plainWords)
{
    static const char *const keys[] = {"A", "B_2", "export C", "D.d", "  E", "F"};
    static const char *const endings[] = {"\n", "\r\n", "\r"};
    static const char *const quotes[] = {"\"", "'", "`"};
    QByteArray out;
    const int lines = int(random.bounded(1, 12));
    for (int i = 0; i < lines; ++i) {
        const char *ending = endings[random.bounded(3)];
        switch (random.bounded(8)) {
        case 0:
            out += "# a comment";
            break;
        case 1:
            break; // blank
        case 2: {
            // A quoted value, sometimes over several lines, sometimes with a comment after it.
            const char *quote = quotes[random.bounded(3)];
            out += QByteArray(keys[random.bounded(6)]) + (random.bounded(2) ? " = " : "=") + quote + "v";
            if (words.size() > plainWords.size() && random.bounded(2))
                out += words[random.bounded(int(words.size()))];
            for (int k = int(random.bounded(3)); k > 0; --k)
                out += QByteArray(ending) + "line=" + QByteArray::number(k);
            out += quote;
            if (random.bounded(3) == 0)
                out += " # note";
            break;
        }
        case 3:
            // An opening quote that is never closed.
            out += QByteArray(keys[random.bounded(6)]) + "=" + quotes[random.bounded(3)] + "open value";
            break;
        default: {
            QByteArray value = "v";
            for (int k = int(random.bounded(3)); k > 0; --k) {
                const QByteArray word = words[random.bounded(int(words.size()))];
                value += QByteArray(random.bounded(2) ? " " : "") + word;
            }
            out += QByteArray(keys[random.bounded(6)]) + "=" + value;
            if (random.bounded(3) == 0)
                out += " # trailing comment";
            break;
        }
        }
        out += ending;
    }
    return out;
}

// What npm dotenv reads from each file, in order.
QJsonArray dotenvReadings(const QStringList &files)
{
    QProcess node;
    node.start(u"node"_s, QStringList{QStringLiteral(KELVANE_DOTENV_SCRIPT), QStringLiteral(KELVANE_DOTENV_MODULE)} + files);
    if (!node.waitForFinished(120000) || node.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(node.readAllStandardOutput()).array();
}

// What the dotenvx package hands a program for each file (read with an empty environment).
QJsonArray dotenvxReadings(const QStringList &files)
{
    QProcess node;
    node.start(u"node"_s, QStringList{QStringLiteral(KELVANE_DOTENVX_SCRIPT), QStringLiteral(KELVANE_DOTENVX_MODULE)} + files);
    if (!node.waitForFinished(120000) || node.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(node.readAllStandardOutput()).array();
}

// The real dotenvx command in `folder` with an environment that holds none of the file's keys
// and no X: its standard output.
QByteArray runDotenvx(const QString &folder, const QStringList &arguments)
{
    QProcess dotenvx;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"X"_s);
    dotenvx.setProcessEnvironment(environment);
    dotenvx.setWorkingDirectory(folder);
    dotenvx.start(QStringLiteral(KELVANE_DOTENVX), arguments);
    if (!dotenvx.waitForFinished(120000) || dotenvx.exitCode() != 0)
        return {};
    return dotenvx.readAllStandardOutput();
}

QJsonObject jsonOf(const QHash<QString, QString> &values)
{
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// A value as someone might type it: words, quotes, "#", blanks, backslashes, line breaks.
QString generateValue(QRandomGenerator &random, bool dotenvxPieces = false)
{
    static const char16_t *const pieces[] = {u"a", u"word", u"#", u" #", u"'", u"\"", u"`", u" ", u"\t", u"\\", u"\\n", u"=", u"$X",
                                             u"é✓", u"\n", u"\u00a0", u"\"a\"", u"'b'",
                                             // dotenvx's own: references, commands, escapes
                                             u"${X}", u"$(echo pwned)", u"$(touch marker)", u"\\$", u"\\t", u"\\'", u"$"};
    // The first pieces only, for the test that was written before the last ones.
    const int count = dotenvxPieces ? int(std::size(pieces)) : 18;
    QString value;
    for (int k = int(random.bounded(1, 6)); k > 0; --k)
        value += QString::fromUtf16(pieces[random.bounded(count)]);
    return value;
}

// What a program should get for a typed value: the inside of one quoted piece (dotenv expands
// \n in double quotes), else the text exactly.
QString meant(const QString &value)
{
    const QChar first = value.isEmpty() ? QChar() : value.front();
    if (value.size() < 2 || (first != u'"' && first != u'\'' && first != u'`') || value.back() != first)
        return value;
    QString inner = value.sliced(1, value.size() - 2);
    if (first == u'"')
        inner.replace(u"\\n"_s, u"\n"_s).replace(u"\\r"_s, u"\r"_s);
    return inner;
}

} // namespace

class TestDotenvDifferential : public QObject
{
    Q_OBJECT

private slots:
    void sameValuesAsDotenv();
    void writtenValuesReadBack();
    void sameValuesAsDotenvx();
    void everyEntryIsWhatDotenvReads();
    void writtenValuesReadBackInDotenvx();
};

void TestDotenvDifferential::sameValuesAsDotenv()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRandomGenerator random(20261212);
    QStringList files;
    for (int i = 0; i < 3000; ++i) {
        const QString path = dir.filePath(u"%1.env"_s.arg(i));
        QVERIFY(FileIO::writeAtomically(path, generateFile(random)));
        files << path;
    }
    const QJsonArray results = dotenvReadings(files);
    QCOMPARE(results.size(), files.size());

    int compared = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QJsonObject theirs = results[i].toObject();
        // The reading Kelvane checks its writes with is dotenv's, key for key.
        const QString text = QString::fromUtf8(FileIO::readAll(files[i]).value());
        QCOMPARE(jsonOf(DotenvReading::parse(text)), theirs);
        QHash<QString, QString> ours;
        for (const EditableEnvEntry &entry : EnvParser::load(files[i]).value().entries()) {
            if (!entry.isCommentedOut)
                ours.insert(entry.key, interpreted(entry.value)); // the last one wins, as in dotenv
        }
        for (auto it = ours.cbegin(); it != ours.cend(); ++it) {
            if (!theirs.contains(it.key()))
                continue;
            ++compared;
            QVERIFY2(theirs.value(it.key()).toString() == it.value(),
                     qPrintable(u"%1: dotenv [%2], Kelvane [%3] in:\n%4"_s.arg(it.key(), theirs.value(it.key()).toString(), it.value(),
                                                                               text)));
        }
    }
    QVERIFY(compared > 5000);
}

void TestDotenvDifferential::writtenValuesReadBack()
{
    // Typed values, each written as the form and `kelvane-cli set` write it, between two other
    // entries: dotenv reads exactly the meant value, or the value is refused.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRandomGenerator random(20261213);
    QStringList files;
    QStringList values;
    int refused = 0;
    while (files.size() < 2000) {
        const QString value = generateValue(random);
        const EnvDocument document = EnvParser::parse(u"BEFORE=1\n"_s);
        QList<EditableEnvEntry> entries = document.entries();
        EditableEnvEntry entry = EditableEnvEntry::blank();
        entry.key = u"K"_s;
        entry.value = value;
        if (random.bounded(4) == 0)
            entry.inlineComment = u"note"_s;
        entries << entry;
        EditableEnvEntry after = EditableEnvEntry::blank();
        after.key = u"AFTER"_s;
        after.value = u"2"_s;
        entries << after;
        if (EnvRenderer::readBackProblem(document, entries, 1)) {
            ++refused;
            continue;
        }
        const QString path = dir.filePath(u"%1.env"_s.arg(files.size()));
        QVERIFY(FileIO::writeAtomically(path, EnvRenderer::renderUtf8(document, entries)));
        files << path;
        values << value;
    }
    const QJsonArray results = dotenvReadings(files);
    QCOMPARE(results.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QJsonObject theirs = results[i].toObject();
        const QString text = QString::fromUtf8(FileIO::readAll(files[i]).value());
        QVERIFY2(theirs.value(u"K"_s).toString() == meant(values[i]) && theirs.value(u"AFTER"_s).toString() == u"2"_s,
                 qPrintable(u"typed [%1], dotenv read [%2] from:\n%3"_s.arg(values[i], theirs.value(u"K"_s).toString(), text)));
    }
    // Refusals are rare: almost every value has quotes that carry it.
    QVERIFY2(refused < 200, qPrintable(QString::number(refused)));
}

void TestDotenvDifferential::sameValuesAsDotenvx()
{
    // The reading Kelvane checks its writes with against the dotenvx package's own, on files full
    // of references, commands and escapes: every value it calls literal is what dotenvx hands over.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRandomGenerator random(20261214);
    QStringList files;
    for (int i = 0; i < 1000; ++i) {
        const QString path = dir.filePath(u"%1.env"_s.arg(i));
        QVERIFY(FileIO::writeAtomically(path, generateFile(random, dotenvxWords)));
        files << path;
    }
    const QJsonArray results = dotenvxReadings(files);
    QCOMPARE(results.size(), files.size());
    int literal = 0;
    int replaced = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QJsonObject theirs = results[i].toObject();
        const QString text = QString::fromUtf8(FileIO::readAll(files[i]).value());
        const QHash<QString, DotenvReading::DotenvxValue> ours = DotenvReading::dotenvxParse(text);
        QCOMPARE(QStringList(ours.keys()).size(), theirs.keys().size());
        for (auto it = ours.cbegin(); it != ours.cend(); ++it) {
            QVERIFY2(theirs.contains(it.key()), qPrintable(it.key()));
            if (!it->isLiteral) {
                ++replaced;
                continue;
            }
            ++literal;
            QVERIFY2(theirs.value(it.key()).toString() == it->value,
                     qPrintable(u"%1: dotenvx [%2], Kelvane [%3] in:\n%4"_s.arg(it.key(), theirs.value(it.key()).toString(), it->value,
                                                                                text)));
        }
    }
    QVERIFY(literal > 1500);
    QVERIFY(replaced > 500);
}

void TestDotenvDifferential::everyEntryIsWhatDotenvReads()
{
    // Files where dotenv reads values over several lines from lines that are no entries here
    // (MY-K="..., CERT: "..., 1X='...) or from entries whose quote runs on: every active entry
    // Kelvane shows (and lets the user edit) is a key dotenv reads, with that value.
    static const char *const pool[] = {"MY-K=\"start",
                                       "CERT: \"-----BEGIN",
                                       "1X='y",
                                       "B=2",
                                       "C=plain",
                                       "end\"",
                                       "'",
                                       "`",
                                       "x`",
                                       "D=\"v",
                                       "E='w",
                                       "F=`u",
                                       "# G=1",
                                       "H=ok",
                                       " J = 'k' ",
                                       "export K=\"v\"",
                                       "L: \"",
                                       "M=",
                                       "\"",
                                       "N=a'b",
                                       "",
                                       "P=\"a\\\"",
                                       "Q=\"a\\\"b\"",
                                       "R-S='t"};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRandomGenerator random(20261216);
    QStringList files;
    for (int i = 0; i < 2000; ++i) {
        QByteArray text;
        for (int k = int(random.bounded(2, 10)); k > 0; --k)
            text += QByteArray(pool[random.bounded(int(std::size(pool)))]) + (random.bounded(4) ? "\n" : "\r\n");
        const QString path = dir.filePath(u"%1.env"_s.arg(i));
        QVERIFY(FileIO::writeAtomically(path, text));
        files << path;
    }
    const QJsonArray results = dotenvReadings(files);
    QCOMPARE(results.size(), files.size());
    int compared = 0;
    int inside = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QJsonObject theirs = results[i].toObject();
        const EnvDocument document = EnvParser::load(files[i]).value();
        inside += document.source()->valuesOverLines.size();
        QHash<QString, QString> ours;
        for (const EditableEnvEntry &entry : document.entries()) {
            if (!entry.isCommentedOut)
                ours.insert(entry.key, interpreted(entry.value));
        }
        // A key assigned twice is left out: dotenv's last assignment may be one that is no
        // entry here (a value over lines after an entry of the same key).
        QHash<QString, int> assignments;
        for (const DotenvReading::Assignment &assignment :
             DotenvReading::assignments(QString::fromUtf8(FileIO::readAll(files[i]).value())))
            ++assignments[assignment.key];
        for (auto it = ours.cbegin(); it != ours.cend(); ++it) {
            if (assignments.value(it.key()) > 1)
                continue;
            ++compared;
            QVERIFY2(theirs.contains(it.key()) && theirs.value(it.key()).toString() == it.value(),
                     qPrintable(u"%1: dotenv [%2], Kelvane [%3] in:\n%4"_s.arg(it.key(), theirs.value(it.key()).toString(), it.value(),
                                                                               QString::fromUtf8(FileIO::readAll(files[i]).value()))));
        }
    }
    QVERIFY(compared > 3000);
    QVERIFY(inside > 500);
}

void TestDotenvDifferential::writtenValuesReadBackInDotenvx()
{
    // Values typed into the form or given to `kelvane-cli set`, written as Kelvane writes them
    // into one file: the real dotenv, the real dotenvx command (`get` and `run`) read each exactly
    // as typed, and no command in any of them runs.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList values = {u"Pa$sw0rd!"_s,
                          u"$(echo pwned)"_s,
                          u"x $(touch marker) y"_s,
                          u"`touch marker`"_s,
                          u"${X}"_s,
                          u"$X"_s,
                          u"a\\$b"_s,
                          u"\"${X}\""_s,
                          u"it's $HOME"_s,
                          u"a\n$X\nb"_s,
                          u"x # $X"_s,
                          u"  $X  "_s,
                          u"a\\tb"_s,
                          u"\"a\\tb\""_s,
                          u"it's 5$ #1"_s,
                          u"a`b`c"_s,
                          u"\\'"_s,
                          u"a\\'b #1"_s,
                          u"'$X'"_s,
                          u"5$"_s};
    const qsizetype curated = values.size();
    QRandomGenerator random(20261215);
    while (values.size() < 1500)
        values << generateValue(random, true);

    // Each value is checked where the form checks it, between two other entries.
    const EnvDocument document = EnvParser::parse(u"BEFORE=1\n"_s);
    QList<EditableEnvEntry> entries = document.entries();
    QStringList kept;
    QHash<QString, QString> lineOf; // for the message
    int refused = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        EditableEnvEntry entry = EditableEnvEntry::blank();
        entry.key = u"K%1"_s.arg(i);
        entry.value = values[i];
        QList<EditableEnvEntry> alone = document.entries();
        alone << entry << document.entries().first();
        alone.last().id = QUuid::createUuid();
        alone.last().key = u"AFTER"_s;
        if (EnvRenderer::readBackProblem(document, alone, 1)) {
            QVERIFY2(i >= curated, qPrintable(values[i])); // every curated value is carried
            ++refused;
            continue;
        }
        entries << entry;
        kept << entry.key;
        lineOf.insert(entry.key, EnvRenderer::renderedLine(entry));
    }
    EditableEnvEntry after = EditableEnvEntry::blank();
    after.key = u"AFTER"_s;
    after.value = u"2"_s;
    entries << after;
    const QString path = dir.filePath(u".env"_s);
    QVERIFY(FileIO::writeAtomically(path, EnvRenderer::renderUtf8(document, entries)));

    const QJsonObject fromDotenv = dotenvReadings({path}).first().toObject();
    const QJsonObject fromGet = QJsonDocument::fromJson(runDotenvx(dir.path(), {u"get"_s, u"-f"_s, path})).object();
    const QJsonObject fromRun = QJsonDocument::fromJson(
                                        runDotenvx(dir.path(), {u"run"_s, u"-f"_s, path, u"--"_s, u"node"_s, u"-e"_s,
                                                                u"process.stdout.write(JSON.stringify(process.env))"_s}))
                                        .object();
    for (const QJsonObject &reading : {fromDotenv, fromGet, fromRun}) {
        QCOMPARE(reading.value(u"BEFORE"_s).toString(), u"1"_s);
        QCOMPARE(reading.value(u"AFTER"_s).toString(), u"2"_s);
    }
    for (const QString &key : kept) {
        const QString typed = values[key.sliced(1).toInt()];
        for (const QJsonObject &reading : {fromDotenv, fromGet, fromRun}) {
            QVERIFY2(reading.value(key).toString() == meant(typed),
                     qPrintable(u"typed [%1], read [%2] (dotenv [%3]) from [%4]"_s.arg(
                             typed, reading.value(key).toString(), fromDotenv.value(key).toString(), lineOf.value(key))));
        }
    }
    QVERIFY2(!QFile::exists(dir.filePath(u"marker"_s)), "a command in a value ran");
    QVERIFY2(refused < 250, qPrintable(QString::number(refused)));
}

KELVANE_TEST_MAIN(TestDotenvDifferential)
#include "tst_dotenvdifferential.moc"
