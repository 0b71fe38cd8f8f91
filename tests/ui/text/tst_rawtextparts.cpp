// A long raw text shown a part at a time: the parts follow one another without a gap or an
// overlap from either end, whatever the line endings; a part read back (edited or not) lands in
// its place with every other character as it was, also when put together in the background.
// Read from the open document's bytes and handed back there, every other byte stays as it was
// (a byte-order mark, characters of several bytes, lone CRs, U+2028, a shortened long line),
// and a text typed while the one before is still being parsed or saved waits for it.
#include "ui/text/RawTextDocument.h"

#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "workspace/Editing.h"

#include "common/TestEnvironment.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

class TestRawTextParts : public QObject
{
    Q_OBJECT

private slots:
    void partsCoverTheText_data();
    void partsCoverTheText();
    void editedPartGoesBackInPlace();
    void bytesGoBackByteForByte_data();
    void bytesGoBackByteForByte();
    void findGoesByCharactersInBytes();
    void handingOverWaitsForTheTextBefore();
};

namespace {

// Lines "K000000=value" on, each ending as `ending(i)` says, over the threshold.
QString longText(const std::function<QString(int)> &ending, bool endsWithBreak)
{
    QString text;
    const int count = int(RawTextDocument::partThreshold / 14) + 10'000;
    for (int i = 0; i < count; ++i) {
        text += u"K%1=value"_s.arg(i, 6, 10, QLatin1Char('0'));
        if (i + 1 < count || endsWithBreak)
            text += ending(i);
    }
    return text;
}

QString firstLineOf(const QString &display)
{
    return display.first(7); // "K" and six digits
}

QString lineName(int line)
{
    return u"K%1"_s.arg(line, 6, 10, QLatin1Char('0'));
}

// An editing part over a session holding `text` (UTF-8, parsed as a file's bytes are), for a
// raw document reading from it; `saving` stands for a save that is due or runs.
struct Open {
    explicit Open(const QByteArray &text)
    {
        session.replace(EnvParser::parseValidUtf8(text));
        editing = std::make_unique<Editing>(
                Editing::Workspace{[] { return true; }, [] { return true; }, [] {}, [this] { return saving; }}, &session);
        raw.setEditing(editing.get());
    }
    EditorSession session;
    std::unique_ptr<Editing> editing;
    RawTextDocument raw;
    bool saving = false;
};

} // namespace

void TestRawTextParts::partsCoverTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("LF") << longText([](int) { return u"\n"_s; }, true);
    QTest::newRow("CR LF, no break at the end") << longText([](int) { return u"\r\n"_s; }, false);
    QTest::newRow("CR") << longText([](int) { return u"\r"_s; }, true);
    QTest::newRow("mixed") << longText([](int i) { return i % 7 == 0 ? u"\r\n"_s : i % 11 == 0 ? u"\r"_s : u"\n"_s; }, false);
}

void TestRawTextParts::partsCoverTheText()
{
    QFETCH(QString, text);
    RawTextDocument raw;
    QString shown = raw.display(text, 0);
    QVERIFY(raw.partial());
    QCOMPARE(raw.firstLine(), 0);
    const int lines = raw.lineCount();
    QVERIFY(lines > 2 * RawTextDocument::partLines);

    // Forward, part by part: each starts where the one before ended, and reads back unchanged.
    int expectedFirst = 0;
    for (;;) {
        QCOMPARE(raw.firstLine(), expectedFirst);
        QCOMPARE(firstLineOf(shown), lineName(expectedFirst));
        QTextDocument document(shown);
        raw.mark(&document);
        QCOMPARE(raw.fileText(&document), text);
        expectedFirst += raw.partLineCount();
        if (raw.firstLine() + raw.partLineCount() == lines)
            break;
        QCOMPARE(raw.nextPart(), expectedFirst);
        shown = raw.displayPart(raw.nextPart());
    }
    // The last part, found from the end, and back to the start from there.
    shown = raw.displayPart(raw.lastPart());
    QCOMPARE(raw.firstLine() + raw.partLineCount(), lines);
    QCOMPARE(firstLineOf(shown), lineName(raw.firstLine()));
    while (raw.firstLine() > 0) {
        const int before = raw.firstLine();
        shown = raw.displayPart(raw.previousPart());
        QCOMPARE(raw.firstLine(), std::max(0, before - RawTextDocument::partLines));
        QCOMPARE(firstLineOf(shown), lineName(raw.firstLine()));
    }
    // A part far from both ends and from the one shown.
    shown = raw.displayPart(lines / 2);
    QCOMPARE(firstLineOf(shown), lineName(lines / 2));
}

void TestRawTextParts::editedPartGoesBackInPlace()
{
    const QString text = longText([](int i) { return i == 8'000 ? u"\r\n"_s : u"\n"_s; }, true);
    RawTextDocument raw;
    raw.display(text, 0);
    QTextDocument document(raw.displayPart(6'000));
    raw.mark(&document);
    // A line typed at the part's start; line 8,000 in it keeps its CR LF.
    QTextCursor cursor(&document);
    cursor.insertText(u"NEW=1"_s);
    cursor.insertBlock();
    QString expected = text;
    expected.insert(expected.indexOf(lineName(6'000)), u"NEW=1\n"_s);
    QCOMPARE(raw.fileText(&document), expected);
    QCOMPARE(raw.lineCount(), int(text.count(u'\n')) + 2);

    // Once more, put together in the background; a second one started before the first is back
    // is the one handed over, and once only.
    QSignalSpy ready(&raw, &RawTextDocument::fileTextReady);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u"A"_s);
    raw.fileTextLater(&document);
    cursor.insertText(u"B"_s);
    raw.fileTextLater(&document);
    QVERIFY(ready.wait());
    QCOMPARE(ready.size(), 1); // the first one, back before it, was dropped
    const QString lastShown = lineName(6'000 + raw.partLineCount() - 2) + u"=valueAB"_s;
    expected.replace(lastShown.chopped(2), lastShown);
    QCOMPARE(ready.first().first().toString(), expected);
    // And the whole kept is the new one: read back again, nothing changes.
    QCOMPARE(raw.fileText(&document), expected);
}

void TestRawTextParts::bytesGoBackByteForByte_data()
{
    // Line 6,000 on is the part edited; the special lines are in it.
    const auto special = [](const QString &line6001, const QString &line6002, const QString &ending6003) {
        const auto ending = [&](int i) {
            if (i == 6'003)
                return ending6003;
            return i == 6'004 ? u"\r"_s : u"\n"_s;
        };
        return longText(ending, true)
                .replace(lineName(6'001) + u"=value"_s, lineName(6'001) + line6001)
                .replace(lineName(6'002) + u"=value"_s, lineName(6'002) + line6002);
    };
    QTest::addColumn<QString>("text");
    QTest::newRow("byte-order mark, several-byte characters")
            << u"\uFEFF"_s + special(u"=caf\u00E9 \U0001F600"_s, u"=\u4E2D\u6587"_s, u"\n"_s);
    QTest::newRow("CR LF and CR among LF, U+2028 in a value") << special(u"=a\u2028b"_s, u"=\u00E9"_s, u"\r\n"_s);
    QTest::newRow("a shortened long line") << special(u"="_s + QString(3'000, u'\u00E9'), u"=x"_s, u"\r\n"_s);
}

void TestRawTextParts::bytesGoBackByteForByte()
{
    QFETCH(QString, text);
    const QByteArray bytes = text.toUtf8();
    Open open(bytes);
    RawTextDocument &raw = open.raw;
    QSignalSpy handed(&raw, &RawTextDocument::textHandedOver);

    // Shown from the session's own bytes, and handed back unchanged: the same bytes.
    QTextDocument document(raw.displayEditingText(0));
    raw.mark(&document);
    QVERIFY(raw.partial());
    QVERIFY(raw.holdsEditingText());
    raw.handOver(&document);
    QCOMPARE(handed.size(), 1);
    QCOMPARE(open.session.rawTextUtf8(), bytes);

    // A line typed at the start of a later part, and a character at the end of its line 6,001.
    document.setPlainText(raw.displayPart(6'000));
    raw.mark(&document);
    QTextCursor cursor(&document);
    cursor.insertText(u"NEW=1"_s);
    cursor.insertBlock();
    QVERIFY(!raw.grouped()); // each block one line: the part's endings are not all of one kind
    QTextCursor end(&document);
    end.setPosition(document.findBlockByNumber(2).position() + document.findBlockByNumber(2).length() - 1);
    end.insertText(u"Z"_s);
    raw.handOver(&document);
    QCOMPARE(handed.size(), 2);

    QString expected = text;
    expected.insert(expected.indexOf(lineName(6'000)), u"NEW=1\n"_s);
    expected.insert(expected.indexOf(lineName(6'002)) - 1, u"Z"_s); // line 6,001 ends in LF
    QCOMPARE(open.session.rawTextUtf8(), expected.toUtf8());
    // The editor holds the session's text (nothing to place again), and a save writes it.
    QVERIFY(raw.holdsEditingText());
    QCOMPARE(EnvRenderer::renderUtf8(open.session.document()), expected.toUtf8());
    QCOMPARE(raw.lineCount(), int(text.count(u'\n') + text.count(u'\r') - text.count(u"\r\n")) + 2);
}

void TestRawTextParts::findGoesByCharactersInBytes()
{
    // Matches ignoring case, also of characters of several bytes, on the lines they are on,
    // whatever comes before them.
    QString text = longText([](int i) { return i % 3 == 0 ? u"\r\n"_s : u"\n"_s; }, true);
    text.replace(lineName(10) + u"=value"_s, lineName(10) + u"=\u00E9clair"_s);
    text.replace(lineName(3) + u"=value"_s, lineName(3) + u"=\U0001F600\u4E2D"_s);
    text.replace(lineName(123'456) + u"=value"_s, lineName(123'456) + u"=\u00C9CLAIR"_s);
    RawTextDocument raw;
    raw.display(text, 0);
    QCOMPARE(raw.lineWithText(u"\u00E9CLAIR"_s, 1), 123'456);
    QCOMPARE(raw.lineWithText(u"\u00E9CLAIR"_s, -1), 123'456);
    raw.displayPart(100'000);
    QCOMPARE(raw.lineWithText(u"\u00E9clair"_s, 1), 123'456);
    QCOMPARE(raw.lineWithText(u"\u00E9clair"_s, -1), 10);
    QCOMPARE(raw.lineWithText(u"\u4E2D"_s, -1), 3);
    QCOMPARE(raw.lineWithText(u"nowhere"_s, 1), -1);
}

void TestRawTextParts::handingOverWaitsForTheTextBefore()
{
    const QString text = longText([](int) { return u"\n"_s; }, true);
    Open open(text.toUtf8());
    RawTextDocument &raw = open.raw;
    QSignalSpy handed(&raw, &RawTextDocument::textHandedOver);
    QTextDocument document(raw.displayEditingText(0));
    raw.mark(&document);
    QTextCursor cursor(&document);

    // While a save holds the text before, what is typed waits for it, and then goes.
    open.saving = true;
    cursor.insertText(u"A"_s);
    raw.fileTextLater(&document);
    QVERIFY(raw.waitsForEditing());
    open.editing->saveFinished(); // another save follows at once
    QVERIFY(raw.waitsForEditing());
    cursor.insertText(u"B"_s);
    raw.fileTextLater(&document);
    open.saving = false;
    open.editing->saveFinished();
    QVERIFY(!raw.waitsForEditing());
    QVERIFY(handed.wait());
    QCOMPARE(handed.size(), 1);
    QCOMPARE(open.session.rawTextUtf8(), (u"AB"_s + text).toUtf8());

    // While it is parsed, the same; the parse in place, it goes.
    QVERIFY(open.session.isParsing());
    cursor.insertText(u"C"_s);
    raw.fileTextLater(&document);
    QVERIFY(raw.waitsForEditing());
    QVERIFY(handed.wait());
    QCOMPARE(open.session.rawTextUtf8(), (u"ABC"_s + text).toUtf8());

    // Another text put in place meanwhile wins: what waited is dropped.
    QTRY_VERIFY(!open.session.isParsing());
    open.saving = true;
    cursor.insertText(u"D"_s);
    raw.fileTextLater(&document);
    const QByteArray outside = u"OUTSIDE=1\n"_s.toUtf8();
    open.session.replace(EnvParser::parseValidUtf8(outside));
    open.saving = false;
    open.editing->saveFinished();
    QVERIFY(!raw.puttingTogether());
    QCOMPARE(handed.size(), 2);
    QCOMPARE(open.session.rawTextUtf8(), outside);
}

KELVANE_TEST_MAIN_WITH(QGuiApplication, TestRawTextParts)
#include "tst_rawtextparts.moc"
