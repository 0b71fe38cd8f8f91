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
#include "document/EnvParser.h"
#include "util/FileIO.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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

QByteArray generateFile(QRandomGenerator &random)
{
    static const char *const keys[] = {"A", "B_2", "export C", "D.d", "  E", "F"};
    static const char *const endings[] = {"\n", "\r\n", "\r"};
    static const char *const words[] = {"word", "two words", " ", "x=y", "$HOME", "é✓", "'", "\"", "`", "a # b"};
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
                const QByteArray word = words[random.bounded(10)];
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

} // namespace

class TestDotenvDifferential : public QObject
{
    Q_OBJECT

private slots:
    void sameValuesAsDotenv();
};

void TestDotenvDifferential::sameValuesAsDotenv()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRandomGenerator random(20261212);
    QStringList files;
    for (int i = 0; i < 3000; ++i) {
        const QString path = dir.filePath(u"%1.env"_s.arg(i));
        QVERIFY(!FileIO::writeAtomically(path, generateFile(random)));
        files << path;
    }
    QProcess node;
    node.start(u"node"_s, QStringList{QStringLiteral(KELVANE_DOTENV_SCRIPT), QStringLiteral(KELVANE_DOTENV_MODULE)} + files);
    QVERIFY(node.waitForFinished(120000));
    QCOMPARE(node.exitCode(), 0);
    const QJsonArray results = QJsonDocument::fromJson(node.readAllStandardOutput()).array();
    QCOMPARE(results.size(), files.size());

    int compared = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QJsonObject theirs = results[i].toObject();
        QHash<QString, QString> ours;
        for (const EditableEnvEntry &entry : EnvParser::load(files[i]).value().entries()) {
            if (!entry.isCommentedOut)
                ours.insert(entry.key, interpreted(entry.value)); // the last one wins, as in dotenv
        }
        for (auto it = ours.cbegin(); it != ours.cend(); ++it) {
            if (!theirs.contains(it.key()))
                continue;
            ++compared;
            const QString text = QString::fromUtf8(FileIO::readAll(files[i]).value());
            QVERIFY2(theirs.value(it.key()).toString() == it.value(),
                     qPrintable(u"%1: dotenv [%2], Kelvane [%3] in:\n%4"_s.arg(it.key(), theirs.value(it.key()).toString(),
                                                                            it.value(), text)));
        }
    }
    QVERIFY(compared > 5000);
}

KELVANE_TEST_MAIN(TestDotenvDifferential)
#include "tst_dotenvdifferential.moc"
