// Find in the raw text: exact ranges whatever case the letters take (also where lower-casing
// would change a text's length), stepping with wrap-around, and a text changed since the last
// step searched again.
#include "ui/text/TextFinder.h"

#include "common/TestEnvironment.h"

#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

class TestTextFinder : public QObject
{
    Q_OBJECT

private slots:
    void ranges_data();
    void ranges();
    void stepping();
};

void TestTextFinder::ranges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QList<int>>("starts");
    QTest::newRow("any case") << u"key=1\nKEY=2\nKey=3"_s << u"kEy"_s << QList<int>{0, 6, 12};
    // "İ" lower-cases to two characters: a search on a lower-cased copy lands one too far.
    QTest::newRow("after İ") << u"İSTANBUL=1\nTOKEN=x"_s << u"token"_s << QList<int>{11};
    QTest::newRow("non-Latin") << u"ПАРОЛЬ=1\nпароль=2"_s << u"Пароль"_s << QList<int>{0, 9};
    QTest::newRow("not overlapping") << u"aaaa"_s << u"aa"_s << QList<int>{0, 2};
    QTest::newRow("none") << u"A=1"_s << u"b"_s << QList<int>{};
    QTest::newRow("empty needle") << u"A=1"_s << QString() << QList<int>{};
}

void TestTextFinder::ranges()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(QList<int>, starts);
    QTextDocument document(text);
    TextFinder finder;
    finder.setTextDocument(&document);
    finder.setNeedle(needle);
    QCOMPARE(finder.matchCount(), starts.size());
    int selection = 0;
    bool selected = false;
    for (const int start : starts) {
        QVERIFY(finder.step(1, selection, selected));
        QCOMPARE(finder.matchStart(), start);
        QCOMPARE(finder.matchEnd() - finder.matchStart(), needle.size());
        QCOMPARE(text.mid(finder.matchStart(), needle.size()).compare(needle, Qt::CaseInsensitive), 0);
        selection = finder.matchStart();
        selected = true;
    }
}

void TestTextFinder::stepping()
{
    QTextDocument document(u"x\nx\nx"_s); // matches at 0, 2, 4
    TextFinder finder;
    finder.setTextDocument(&document);
    finder.setNeedle(u"X"_s);
    QVERIFY(finder.step(0, 1, false)); // the first at or after the caret
    QCOMPARE(finder.current(), 1);
    QVERIFY(finder.step(1, 4, true)); // past the last: around to the first
    QCOMPARE(finder.current(), 0);
    QVERIFY(finder.step(-1, 0, true)); // before the first: around to the last
    QCOMPARE(finder.current(), 2);
    QVERIFY(finder.step(1, 2, false)); // a caret on a match, nothing selected: that match
    QCOMPARE(finder.current(), 1);

    // The text changed: searched again at the next step.
    QTextCursor(&document).insertText(u"x"_s);
    QVERIFY(finder.step(0, 0, false));
    QCOMPARE(finder.matchCount(), 4); // "xx\nx\nx"
    QCOMPARE(finder.matchStart(), 0);
    finder.setNeedle(u"y"_s);
    QVERIFY(!finder.step(1, 0, false));
    QCOMPARE(finder.current(), -1);
    QCOMPARE(finder.matchStart(), -1);
}

KELVANE_TEST_MAIN(TestTextFinder)
#include "tst_textfinder.moc"
