// A long raw text shown a part at a time: the parts follow one another without a gap or an
// overlap from either end, whatever the line endings; a part read back (edited or not) lands in
// its place with every other character as it was, also when put together in the background.
#include "ui/text/RawTextDocument.h"

#include "common/TestEnvironment.h"

#include <QGuiApplication>
#include <QSignalSpy>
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

KELVANE_TEST_MAIN_WITH(QGuiApplication, TestRawTextParts)
#include "tst_rawtextparts.moc"
