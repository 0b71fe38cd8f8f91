// Editing over a real editor session: each edit that changes the document asks for its save once,
// none does on a file that takes no edits, undo walks back through the kinds of steps, and a new
// document drops the history while an undone change of the whole text keeps it.
#include "document/EnvParser.h"
#include "workspace/Editing.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestEditing : public QObject
{
    Q_OBJECT

    struct Setup {
        EditorSession session;
        bool hasOpenFile = true;
        bool mayEdit = true;
        int saves = 0;
        std::unique_ptr<Editing> editing;

        explicit Setup(const QString &text)
        {
            session.replace(EnvParser::parse(text));
            editing = std::make_unique<Editing>(
                    Editing::Workspace{[this] { return hasOpenFile; }, [this] { return mayEdit; }, [this] { ++saves; }}, &session);
        }
        QUuid id(int row) const { return session.entries()[row].id; }
    };

private slots:
    void eachKindOfEditSavesAndUndoes()
    {
        Setup s(u"A=1\nB=2\n# C=3\n"_s);
        s.editing->updateValue(s.id(0), u"10"_s);
        s.editing->updateKey(s.id(1), u"BB"_s);
        s.editing->activateCommentedOut(s.id(2));
        s.editing->deleteEntry(s.id(0));
        QCOMPARE(s.session.rawText(), u"BB=2\nC=3\n"_s);
        QCOMPARE(s.saves, 4);

        while (s.editing->canUndo())
            QVERIFY(!s.editing->undo().isEmpty());
        QCOMPARE(s.session.rawText(), u"A=1\nB=2\n# C=3\n"_s);
        QVERIFY(s.editing->canRedo());
        QVERIFY(!s.editing->redo().isEmpty());
        QCOMPARE(s.session.rawText(), u"A=10\nB=2\n# C=3\n"_s);
    }

    void anEditThatChangesNothingIsNotSaved()
    {
        Setup s(u"A=1\n"_s);
        s.editing->updateValue(s.id(0), u"1"_s);
        s.editing->updateValue(QUuid::createUuid(), u"2"_s); // no such row
        QVERIFY(!s.editing->replaceTextAsOneStep("A=1\n"));
        QCOMPARE(s.saves, 0);
        QVERIFY(!s.editing->canUndo());
        QCOMPARE(s.editing->undo(), QString());
    }

    void aFileThatTakesNoEditsIsLeftAlone()
    {
        Setup s(u"A=1\n"_s);
        s.mayEdit = false;
        s.editing->updateValue(s.id(0), u"2"_s);
        s.editing->deleteEntry(s.id(0));
        s.editing->updateRawText(u"B=2\n"_s);
        QCOMPARE(s.session.rawText(), u"A=1\n"_s);
        QCOMPARE(s.saves, 0);
    }

    void rawTextWithNoFileOpenIsKeptUnsaved()
    {
        Setup s(u""_s);
        s.hasOpenFile = false;
        s.editing->updateRawText(u"A=1\n"_s);
        QCOMPARE(s.session.rawText(), u"A=1\n"_s);
        QCOMPARE(s.saves, 0);
        s.editing->updateRawTextUtf8(u"\uFEFFB=1\n"_s.toUtf8()); // as bytes, a byte-order mark kept
        QCOMPARE(s.session.rawText(), u"\uFEFFB=1\n"_s);
        QCOMPARE(s.saves, 0);
        s.hasOpenFile = true;
        s.editing->updateRawText(u"A=2\n"_s);
        QCOMPARE(s.saves, 1);
    }

    void aNewDocumentDropsTheHistoryButAnUndoneTextStepKeepsIt()
    {
        Setup s(u"A=1\n"_s);
        QSignalSpy history(s.editing.get(), &Editing::historyChanged);
        QVERIFY(s.editing->replaceTextAsOneStep("A=1\nB=2\n"));
        QVERIFY(s.editing->canUndo());
        QVERIFY(!s.editing->undo().isEmpty());
        QCOMPARE(s.session.rawText(), u"A=1\n"_s);
        QVERIFY(s.editing->canRedo()); // the replaced document did not drop the step

        const qsizetype before = history.size();
        s.session.replace(EnvParser::parse(u"X=1\n"_s));
        QVERIFY(!s.editing->canUndo() && !s.editing->canRedo());
        QCOMPARE(history.size(), before + 1);

        s.editing->restored();
        QVERIFY(!s.editing->canUndo());
        QCOMPARE(s.saves, 3); // the text step, its undo, and the restored edit
    }

    // A text long enough to be parsed in the background, ending in `last`.
    static QString longText(const QString &last)
    {
        QString text;
        for (int i = 0; text.size() < EditorSession::backgroundLength; ++i)
            text += u"KEY_%1=value %1\n"_s.arg(i);
        return text + last;
    }

    void aLongTextIsParsedInTheBackgroundAndNeverReadOlder_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("key");  // of the last row, as the session ends up reading it
        QTest::addColumn<bool>("asBytes"); // the texts handed over as UTF-8, as the raw editor hands a long one
        for (const bool asBytes : {false, true}) {
            const char *const as = asBytes ? ", as bytes" : "";
            QTest::addRow("left to finish%s", as) << u"wait"_s << u"FIRST"_s << asBytes;
            QTest::addRow("its rows read at once%s", as) << u"read"_s << u"FIRST"_s << asBytes;
            QTest::addRow("its last row edited at once%s", as) << u"edit"_s << u"EDITED"_s << asBytes;
            QTest::addRow("a longer text typed%s", as) << u"type long"_s << u"SECOND"_s << asBytes;
            QTest::addRow("a short text typed%s", as) << u"type short"_s << u"SHORT"_s << asBytes;
            QTest::addRow("another document opened%s", as) << u"open"_s << u"OPENED"_s << asBytes;
        }
    }
    void aLongTextIsParsedInTheBackgroundAndNeverReadOlder()
    {
        QFETCH(QString, then);
        QFETCH(QString, key);
        QFETCH(bool, asBytes);
        Setup s(u"A=1\n"_s);
        QSignalSpy replaced(&s.session, &EditorSession::documentReplaced);
        const auto hand = [&](const QString &text) {
            if (asBytes)
                s.editing->updateRawTextUtf8(text.toUtf8());
            else
                s.editing->updateRawText(text);
        };
        const QString first = longText(u"FIRST=1\n"_s);
        hand(first);
        QVERIFY(s.session.isParsing());
        QCOMPARE(s.session.rawText(), first); // the text is the session's at once
        QCOMPARE(s.saves, 1);

        QString expected = first;
        if (then == u"wait") {
            QTRY_VERIFY(!s.session.isParsing());
        } else if (then == u"edit") {
            const qsizetype last = s.session.entries().size() - 2; // above the trailing blank row
            s.editing->updateKey(s.id(int(last)), u"EDITED"_s);
            expected = longText(u"EDITED=1\n"_s);
        } else if (then == u"type long") {
            expected = longText(u"SECOND=1\n"_s);
            hand(expected);
        } else if (then == u"type short") {
            expected = u"SHORT=1\n"_s;
            hand(expected);
        } else if (then == u"open") {
            expected = u"OPENED=1\n"_s;
            s.session.replace(EnvParser::parse(expected), expected);
        }
        // Reading the rows puts the parse in place; a later text typed in the background is
        // put in place after every earlier parse has reported (one worker, in order), so a
        // late result of an older text would show here.
        QCOMPARE(s.session.entries()[s.session.entries().size() - 2].key, key);
        QCOMPARE(s.session.rawText(), expected);
        QCOMPARE(s.session.rawTextUtf8(), expected.toUtf8());
        const QString after = longText(u"AFTER=1\n"_s);
        hand(after);
        QTRY_VERIFY(!s.session.isParsing());
        QCOMPARE(s.session.entries()[s.session.entries().size() - 2].key, u"AFTER"_s);
        QCOMPARE(s.session.rawText(), after);
        QCOMPARE(s.session.rawTextUtf8(), after.toUtf8());
        QCOMPARE(replaced.size(), 2); // what the rows were read as, and the text typed after
    }
};

QTEST_GUILESS_MAIN(TestEditing)
#include "tst_editing.moc"
