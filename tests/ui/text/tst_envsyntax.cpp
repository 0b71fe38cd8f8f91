// The raw text's colours: which part of a line is a comment, a key, a quoted value, a ciphertext
// or a line the parser does not take, as the parser reads it; quoted values over several lines;
// and the highlighter on a document, where the state it keeps beside each paragraph's line
// ending mark must leave that mark alone.
#include "ui/text/EnvSyntaxHighlighter.h"
#include "ui/text/RawTextDocument.h"

#include "common/TestEnvironment.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using Kind = EnvSyntaxHighlighter::Kind;

namespace {

// One letter per character: c comment, e "export", k key, v quoted value, x ciphertext,
// ! not taken, "." nothing.
QString mask(QStringView line, const QList<EnvSyntaxHighlighter::Span> &spans)
{
    QString out(line.size(), u'.');
    for (const auto &span : spans) {
        const char16_t letter = span.kind == Kind::Comment     ? u'c'
                                : span.kind == Kind::Export    ? u'e'
                                : span.kind == Kind::Key       ? u'k'
                                : span.kind == Kind::Value     ? u'v'
                                : span.kind == Kind::Encrypted ? u'x'
                                                               : u'!';
        for (qsizetype i = span.start; i < span.start + span.length; ++i)
            out[i] = letter;
    }
    return out;
}

const QColor comment(u"#808080"_s);
const QColor key(u"#0000c0"_s);
const QColor value(u"#008000"_s);
const QColor encrypted(u"#a06000"_s);
const QColor problem(u"#d00000"_s);

// The colour the highlighter gives the character at `position` (invalid: none).
QColor colorAt(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const int at = position - block.position();
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (at >= range.start && at < range.start + range.length)
            return range.format.foreground().color();
    }
    return {};
}

} // namespace

class TestEnvSyntax : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void linesWithinAParagraph();
    void quoteOpenedAboveColoursTheLinesBelow();
    void lineEndingMarksStay();

private:
    static void install(EnvSyntaxHighlighter &highlighter, QTextDocument &document)
    {
        highlighter.setCommentColor(comment);
        highlighter.setKeyColor(key);
        highlighter.setValueColor(value);
        highlighter.setEncryptedColor(encrypted);
        highlighter.setProblemColor(problem);
        highlighter.setTextDocument(&document);
        highlighter.rehighlight();
    }
};

void TestEnvSyntax::lines_data()
{
    QTest::addColumn<QString>("before"); // a line above it, for what it leaves open
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("leavesOpen");
    const auto row = [](const char *tag, const QString &before, const QString &line, const QString &expected, bool open = false) {
        QTest::newRow(tag) << before << line << expected << open;
    };
    row("blank", {}, u"   "_s, u"..."_s);
    row("comment", {}, u"# Database"_s, u"cccccccccc"_s);
    row("indented comment", {}, u"  # x"_s, u"..ccc"_s);
    row("commented-out entry", {}, u"# A=\"x"_s, u"cccccc"_s);
    row("entry", {}, u"KEY=value"_s, u"kkk......"_s);
    row("spaces around =", {}, u" KEY = 1"_s, u".kkk...."_s);
    row("dots and digits", {}, u"a.b_9=1"_s, u"kkkkk.."_s);
    row("letters of any script", {}, u"ÄPFEL=1"_s, u"kkkkk.."_s);
    row("export", {}, u"export KEY=1"_s, u"eeeeee.kkk.."_s);
    row("export as the key", {}, u"export=1"_s, u"kkkkkk.."_s);
    row("inline comment", {}, u"A=1 # note"_s, u"k...cccccc"_s);
    row("# without space before is value", {}, u"A=a#b"_s, u"k...."_s);
    row("# opening the value is value", {}, u"A=#b # c"_s, u"k....ccc"_s);
    row("double quotes", {}, u"A=\"x y\" # c"_s, u"k.vvvvv.ccc"_s);
    row("single quotes", {}, u"A='x'"_s, u"k.vvv"_s);
    row("backticks", {}, u"A=`x`"_s, u"k.vvv"_s);
    row("escaped quote", {}, u"A=\"a\\\"b\""_s, u"k.vvvvvv"_s);
    row("# inside quotes", {}, u"A=\"a #b\""_s, u"k.vvvvvv"_s);
    row("ciphertext", {}, u"S=encrypted:BDb7"_s, u"k.xxxxxxxxxxxxxx"_s);
    row("quoted ciphertext", {}, u"S=\"encrypted:B\" # c"_s, u"k.xxxxxxxxxxxxx.ccc"_s);
    row("opening a quote", {}, u"A=\"abc"_s, u"k.vvvv"_s, true);
    row("opening a ciphertext", {}, u"A='encrypted:"_s, u"k.xxxxxxxxxxx"_s, true);
    row("dash in the key", {}, u"MY-KEY=1"_s, u"!!!!!!!!"_s);
    row("no key", {}, u"=novalue"_s, u"!!!!!!!!"_s);
    row("no =", {}, u"just text  "_s, u"!!!!!!!!!.."_s);
    row("colon", {}, u"KEY: value"_s, u"!!!!!!!!!!"_s);
    row("line break inside", {}, u"A=x\u000By"_s, u"!!!!!"_s);
    row("line separator inside", {}, u"A=\"x\u2028y\""_s, u"!!!!!!!"_s);
    row("line separator at the end", {}, u"A=x\u2028"_s, u"k..."_s);
    // The lines after an opening quote, to the closing one.
    row("inside", u"A=\"x"_s, u"B=2 # not a key here"_s, u"vvvvvvvvvvvvvvvvvvvv"_s, true);
    row("closing", u"A=\"x"_s, u"end\" # c"_s, u"vvvv.ccc"_s);
    row("closing ciphertext", u"A=\"encrypted:x"_s, u"y\""_s, u"xx"_s);
    row("other quotes inside", u"A='x"_s, u"say \"hi\"'"_s, u"vvvvvvvvv"_s);
    row("escaped closing quote", u"A=\"x"_s, u"a\\\" b"_s, u"vvvvv"_s, true);
    // Text after the closing quote: the parser takes the value as its first line alone, and
    // this line as a line of its own.
    row("closing with text after", u"A=\"x"_s, u"B=2\" x"_s, u"k....."_s);
    row("closing in text", u"A=\"x"_s, u"oops\" x"_s, u"!!!!!!!"_s);
}

void TestEnvSyntax::lines()
{
    QFETCH(QString, before);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QFETCH(bool, leavesOpen);
    int state = EnvSyntaxHighlighter::closed;
    if (!before.isEmpty())
        EnvSyntaxHighlighter::classify(before, state);
    const QList<EnvSyntaxHighlighter::Span> spans = EnvSyntaxHighlighter::classify(line, state);
    QCOMPARE(mask(line, spans), expected);
    QCOMPARE(state != EnvSyntaxHighlighter::closed, leavesOpen);
}

// Lines grouped in one paragraph (U+2028 between them) are coloured as lines of their own; the
// file's byte-order mark is no part of the first key; a paragraph that is one line keeps a
// U+2028 of its own as a character.
void TestEnvSyntax::linesWithinAParagraph()
{
    QTextDocument document(u"\uFEFFA=1\u2028# c\u2028B=\"x\u2028y\"\nC=2"_s);
    EnvSyntaxHighlighter highlighter;
    install(highlighter, document);
    QCOMPARE(colorAt(document, 1), key);      // A
    QCOMPARE(colorAt(document, 3), QColor()); // 1
    QCOMPARE(colorAt(document, 5), comment);  // #
    QCOMPARE(colorAt(document, 11), value);   // x
    QCOMPARE(colorAt(document, 14), value);   // y, on the next line
    QCOMPARE(colorAt(document, 17), key);     // C, after the closing quote

    highlighter.setSeparatorsEndLines(false);
    highlighter.rehighlight();
    QCOMPARE(colorAt(document, 1), problem); // "A=1\u2028# c..." is one line the parser does not take
}

// A quote typed above colours the lines below as its value, to the closing quote; deleting it
// gives them their own colours back.
void TestEnvSyntax::quoteOpenedAboveColoursTheLinesBelow()
{
    QTextDocument document(u"A=1\nB=2\nC=\"3\"\nD=4"_s);
    EnvSyntaxHighlighter highlighter;
    install(highlighter, document);
    const int b = document.findBlockByNumber(1).position();
    const int d = document.findBlockByNumber(3).position();
    QCOMPARE(colorAt(document, b), key);
    QTextCursor cursor(&document);
    cursor.setPosition(2);
    cursor.insertText(u"\""_s);
    QCOMPARE(colorAt(document, b + 1), value);
    QCOMPARE(colorAt(document, d + 1), key); // after the quote that closes it
    cursor.deletePreviousChar();
    QCOMPARE(colorAt(document, b), key);
    QCOMPARE(colorAt(document, b + 2), QColor());
}

// The line ending marks RawTextDocument keeps in the paragraphs' user state survive colouring,
// and a mark set after colouring keeps the colouring's state.
void TestEnvSyntax::lineEndingMarksStay()
{
    RawTextDocument raw;
    const QString file = u"A=\"x\r\ny\"\nB=1\r\n"_s; // mixed endings: one line per paragraph
    QTextDocument document(raw.display(file));
    EnvSyntaxHighlighter highlighter;
    highlighter.setSeparatorsEndLines(raw.grouped());
    install(highlighter, document);
    const int before = document.findBlockByNumber(0).userState();
    // As mark() sets it: the ending of the first line is CR LF.
    QTextBlock first = document.findBlockByNumber(0);
    first.setUserState(RawTextDocument::withEnding(first.userState(), 1));
    QCOMPARE(RawTextDocument::highlightOf(first.userState()), RawTextDocument::highlightOf(before));
    // Coloured again, after an edit in that line and in full: the mark is still there.
    QTextCursor cursor(first);
    cursor.insertText(u"Z"_s);
    highlighter.rehighlight();
    QCOMPARE(RawTextDocument::endingOf(document.findBlockByNumber(0).userState()), 1);
    QCOMPARE(RawTextDocument::endingOf(document.findBlockByNumber(1).userState()), -1);
    QCOMPARE(colorAt(document, document.findBlockByNumber(1).position()), value); // y, still in the quote
}

KELVANE_TEST_MAIN_WITH(QGuiApplication, TestEnvSyntax)
#include "tst_envsyntax.moc"
