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
};

QTEST_GUILESS_MAIN(TestEditing)
#include "tst_editing.moc"
