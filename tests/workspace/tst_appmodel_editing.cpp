#include "WorkspaceFixture.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

class TestAppModelEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void editsAreOneRowSignal();
    void trailingBlankRow();
    void clearingRows();
    void deleteAndActivate();
    void rawTextEdits();
    void rawTextWithoutFile();
    void undoAndRedo();
    void undoPutsRemovedRowsBack();
    void readBackProblemsKeepTheLastGoodLine();
    void valuesMeanTheirTextToDotenvx();
    void linesInsideAValueAreNoCards();
    void aLongTextIsSavedAsLastTyped_data();
    void aLongTextIsSavedAsLastTyped();

private:
    std::unique_ptr<WorkspaceFixture> m_fixture;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestAppModelEditing::init()
{
    m_fixture = std::make_unique<WorkspaceFixture>();
    m_fixture->write(u"p/.env"_s, "# about A\nA=1\nB=2\n# C=3\n");
    m_model = m_fixture->makeModel({m_fixture->path(u"p"_s)});
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model->entryModel(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestAppModelEditing::editsAreOneRowSignal()
{
    EntryListModel *rows = m_model->entryModel();
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);

    m_model->editing()->updateValue(idOf(*m_model, u"A"_s), u"10"_s);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), 0);
    QCOMPARE(inserted.size() + removed.size() + reset.size(), 0);
    QCOMPARE(rows->data(rows->index(0), EntryListModel::ValueRole), QVariant(u"10"_s));
    QCOMPARE(m_model->alerts()->statusMessage(), u"Saving..."_s);
    QCOMPARE(m_model->rawText(), u"# about A\nA=10\nB=2\n# C=3\n"_s);
    QVERIFY(m_model->isSaving());

    // Typing the same key again changes nothing and schedules nothing.
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    m_model->editing()->updateKey(idOf(*m_model, u"B"_s), u"B"_s);
    QVERIFY(!m_model->isSaving());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_fixture->read(u"p/.env"_s), QByteArray("# about A\nA=10\nB=2\n# C=3\n"));
}

void TestAppModelEditing::trailingBlankRow()
{
    EntryListModel *rows = m_model->entryModel();
    QCOMPARE(m_model->entries().size(), 4); // A, B, C (commented out), blank
    const QModelIndex last = rows->index(3);
    QVERIFY(rows->data(last, EntryListModel::IsTrailingBlankRowRole).toBool());
    QVERIFY(!rows->data(rows->index(2), EntryListModel::IsTrailingBlankRowRole).toBool());

    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    const QUuid blank = m_model->entries().last().id;
    m_model->editing()->updateKey(blank, u"NEW"_s);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(inserted.size(), 1); // a new blank row below it
    QCOMPARE(inserted[0][1].toInt(), 4);
    QCOMPARE(m_model->entries().size(), 5);
    QVERIFY(!rows->data(rows->index(3), EntryListModel::IsTrailingBlankRowRole).toBool());
    m_model->editing()->updateValue(blank, u"v"_s);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(m_model->rawText(), u"# about A\nA=1\nB=2\n# C=3\n\nNEW=v\n"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    QCOMPARE(m_fixture->read(u"p/.env"_s), QByteArray("# about A\nA=1\nB=2\n# C=3\n\nNEW=v\n"));
}

void TestAppModelEditing::clearingRows()
{
    EntryListModel *rows = m_model->entryModel();
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    // Clearing only the key keeps the row (its value stays visible) but drops its line.
    const QUuid b = idOf(*m_model, u"B"_s);
    m_model->editing()->updateKey(b, QString());
    QCOMPARE(removed.size(), 0);
    QCOMPARE(m_model->rawText(), u"# about A\nA=1\n# C=3\n"_s);
    // Clearing the value too removes the middle row.
    m_model->editing()->updateValue(b, u" "_s);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(m_model->entries().size(), 3);
    // Typing into the blank row adds a new blank row below it; clearing the typed row again
    // removes it, and the blank row stays last.
    const qsizetype rowsBefore = m_model->entries().size();
    const QUuid typed = m_model->entries().last().id;
    m_model->editing()->updateKey(typed, u"X"_s);
    QCOMPARE(m_model->entries().size(), rowsBefore + 1);
    const QUuid blank = m_model->entries().last().id;
    m_model->editing()->updateKey(typed, QString());
    QCOMPARE(removed.size(), 2);
    QCOMPARE(m_model->entries().size(), rowsBefore);
    QCOMPARE(m_model->entries().last().id, blank);
    m_model->editing()->updateValue(blank, u"\t"_s); // the last row stays even when cleared
    m_model->editing()->updateValue(blank, QString());
    QCOMPARE(m_model->entries().last().id, blank);
    QCOMPARE(removed.size(), 2);
}

void TestAppModelEditing::deleteAndActivate()
{
    EntryListModel *rows = m_model->entryModel();
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    m_model->editing()->deleteEntry(idOf(*m_model, u"A"_s));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(m_model->rawText(), u"# about A\nB=2\n# C=3\n"_s); // the comment above stays
    m_model->editing()->deleteEntry(QUuid::createUuid());       // unknown id: nothing but a save
    QCOMPARE(removed.size(), 1);

    const QUuid c = idOf(*m_model, u"C"_s);
    QVERIFY(rows->data(rows->index(1), EntryListModel::IsCommentedOutRole).toBool());
    m_model->editing()->activateCommentedOut(c);
    QCOMPARE(m_model->rawText(), u"# about A\nB=2\nC=3\n"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    QCOMPARE(m_fixture->read(u"p/.env"_s), QByteArray("# about A\nB=2\nC=3\n"));
}

void TestAppModelEditing::rawTextEdits()
{
    EntryListModel *rows = m_model->entryModel();
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    const QUuid before = idOf(*m_model, u"A"_s);
    m_model->editing()->updateRawText(u"A=1\n  X = y\n"_s);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(m_model->entries().size(), 3);
    QVERIFY(idOf(*m_model, u"A"_s) != before);         // every id is new
    QCOMPARE(m_model->rawText(), u"A=1\n  X = y\n"_s); // exactly as typed
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    QCOMPARE(m_fixture->read(u"p/.env"_s), QByteArray("A=1\n  X = y\n"));
    QCOMPARE(m_model->rawText(), u"A=1\n  X = y\n"_s); // after the save too: nothing was edited
}

void TestAppModelEditing::rawTextWithoutFile()
{
    WorkspaceFixture fixture;
    auto model = fixture.makeModel();
    model->editing()->updateRawText(u"A=1"_s);
    QCOMPARE(model->rawText(), u"A=1"_s);
    QVERIFY(model->entries().isEmpty());
    QVERIFY(!model->isSaving());
}

void TestAppModelEditing::undoAndRedo()
{
    const QByteArray original = "# about A\nA=1\nB=2\n# C=3\n";
    QSignalSpy history(m_model->editing(), &Editing::historyChanged);
    const QUuid a = idOf(*m_model, u"A"_s);
    m_model->editing()->updateValue(a, u"10"_s);
    m_model->editing()->updateValue(a, u"100"_s); // one step with the keystroke before
    m_model->editing()->deleteEntry(idOf(*m_model, u"B"_s));
    m_model->editing()->activateCommentedOut(idOf(*m_model, u"C"_s));
    QCOMPARE(m_model->rawText(), u"# about A\nA=100\nC=3\n"_s);
    QVERIFY(m_model->editing()->canUndo());
    QVERIFY(!history.isEmpty());

    const QStringList undone = {u"# about A\nA=100\n# C=3\n"_s, u"# about A\nA=100\nB=2\n# C=3\n"_s, QString::fromUtf8(original)};
    for (const QString &text : undone) {
        QVERIFY(!m_model->editing()->undo().isEmpty());
        QCOMPARE(m_model->rawText(), text);
    }
    QVERIFY(!m_model->editing()->canUndo());
    QVERIFY(m_model->editing()->undo().isEmpty());
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    QCOMPARE(m_fixture->read(u"p/.env"_s), original); // undone to the byte

    for (int i = 0; i < 3; ++i)
        QVERIFY(!m_model->editing()->redo().isEmpty());
    QVERIFY(!m_model->editing()->canRedo());
    QCOMPARE(m_model->rawText(), u"# about A\nA=100\nC=3\n"_s);

    // A new edit drops what could be redone; a new document drops everything.
    m_model->editing()->undo();
    m_model->editing()->updateKey(a, u"A2"_s);
    QVERIFY(!m_model->editing()->canRedo());
    m_model->editing()->updateRawText(u"A=1\n"_s);
    QVERIFY(!m_model->editing()->canUndo());
}

void TestAppModelEditing::undoPutsRemovedRowsBack()
{
    // Typing into the blank row adds a row; undoing the typing takes it away again.
    m_model->editing()->updateKey(m_model->entries().last().id, u"D"_s);
    QCOMPARE(m_model->entries().size(), 5);
    m_model->editing()->undo();
    QCOMPARE(m_model->entries().size(), 4);
    QVERIFY(isEmptyRow(m_model->entries().last()));

    // Clearing a middle row removes it; undoing both clears brings it back where it was.
    const QUuid b = idOf(*m_model, u"B"_s);
    m_model->editing()->updateValue(b, QString());
    m_model->editing()->updateKey(b, QString());
    QCOMPARE(idOf(*m_model, u"B"_s), QUuid());
    m_model->editing()->undo();
    m_model->editing()->undo();
    QCOMPARE(m_model->entries()[1].id, b);
    QCOMPARE(m_model->rawText(), u"# about A\nA=1\nB=2\n# C=3\n"_s);
    m_model->editing()->redo();
    m_model->editing()->redo();
    QCOMPARE(idOf(*m_model, u"B"_s), QUuid());
}

void TestAppModelEditing::readBackProblemsKeepTheLastGoodLine()
{
    EntryListModel *rows = m_model->entryModel();
    const auto problemOf = [&](const QUuid &id) {
        return rows->data(rows->index(int(rows->indexOf(id))), EntryListModel::ReadBackProblemRole).toString();
    };
    const QUuid a = idOf(*m_model, u"A"_s);
    const QUuid b = idOf(*m_model, u"B"_s);
    m_model->editing()->updateValue(a, u"pass"_s);
    m_model->editing()->updateValue(a, u"pass #"_s);
    m_model->editing()->updateValue(a, u"pass #word"_s); // dotenv would read "pass" unquoted
    QVERIFY(problemOf(a).isEmpty());
    QCOMPARE(m_model->rawText(), u"# about A\nA='pass #word'\nB=2\n# C=3\n"_s);
    m_model->editing()->updateValue(a, u"pass #'\"`"_s); // no quotes carry every kind of quote
    QVERIFY(!problemOf(a).isEmpty());
    m_model->editing()->updateKey(b, u"MY KEY"_s);
    QVERIFY(problemOf(b).contains(u"letter"_s));
    // A new row whose first key does not read back is not written at all.
    m_model->editing()->updateKey(m_model->entries().last().id, u"X Y"_s);
    QCOMPARE(m_model->rawText(), u"# about A\nA='pass #word'\nB=2\n# C=3\n"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    QCOMPARE(m_fixture->read(u"p/.env"_s), QByteArray("# about A\nA='pass #word'\nB=2\n# C=3\n"));

    // Quoted, it reads back: the problem goes and the line follows.
    m_model->editing()->updateValue(a, u"\"pass #word\""_s);
    QVERIFY(problemOf(a).isEmpty());
    m_model->editing()->updateKey(b, u"MY_KEY"_s);
    QCOMPARE(m_model->rawText(), u"# about A\nA=\"pass #word\"\nMY_KEY=2\n# C=3\n"_s);
}

void TestAppModelEditing::valuesMeanTheirTextToDotenvx()
{
    // A value typed in the form is written so that dotenvx hands over exactly its text; the
    // references the file already has stay for dotenvx to expand, also when their entry is
    // switched on or gets a comment; a command never runs.
    EntryListModel *rows = m_model->entryModel();
    const auto problemOf = [&](const QUuid &id) {
        return rows->data(rows->index(int(rows->indexOf(id))), EntryListModel::ReadBackProblemRole).toString();
    };
    m_model->editing()->updateRawText(u"URL=\"postgres://${DB_USER}@db\"\n# HOST=$(hostname)\nA=1\n"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    m_model->editing()->activateCommentedOut(idOf(*m_model, u"HOST"_s));
    QVERIFY(problemOf(idOf(*m_model, u"HOST"_s)).isEmpty());
    m_model->editing()->updateValue(idOf(*m_model, u"A"_s), u"Pa$sw0rd!"_s);
    QVERIFY(problemOf(idOf(*m_model, u"A"_s)).isEmpty());
    QCOMPARE(m_model->rawText(), u"URL=\"postgres://${DB_USER}@db\"\nHOST='$(hostname)'\nA='Pa$sw0rd!'\n"_s);
    m_model->editing()->updateValue(idOf(*m_model, u"URL"_s), u"\"postgres://${DB_USER}@db2\""_s);
    QCOMPARE(m_model->rawText(), u"URL='postgres://${DB_USER}@db2'\nHOST='$(hostname)'\nA='Pa$sw0rd!'\n"_s);
    // Nothing carries "$" past dotenvx together with a quote and a "#": red, the last good line stays.
    m_model->editing()->updateValue(idOf(*m_model, u"A"_s), u"it's $X #1"_s);
    QVERIFY(problemOf(idOf(*m_model, u"A"_s)).contains(u"Only single quotes"_s));
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    QCOMPARE(m_fixture->read(u"p/.env"_s), QByteArray("URL='postgres://${DB_USER}@db2'\nHOST='$(hostname)'\nA='Pa$sw0rd!'\n"));
}

void TestAppModelEditing::linesInsideAValueAreNoCards()
{
    // dotenv reads B=2 as part of MY-K's value: no card offers it, the lines that are no entries
    // say whose value it is part of.
    m_model->editing()->updateRawText(u"A=1\nMY-K=\"start\nB=2\nend\"\n"_s);
    QCOMPARE(idOf(*m_model, u"B"_s), QUuid());
    QCOMPARE(m_model->openFileState()->linesNotTakenCount(), 3);
    const QVariantMap b = m_model->openFileState()->linesNotTaken().at(1).toMap();
    QVERIFY2(b.value(u"reason"_s).toString().contains(u"part of the value of MY-K"_s), qPrintable(b.value(u"reason"_s).toString()));
}

void TestAppModelEditing::aLongTextIsSavedAsLastTyped_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("saved when due") << u"save"_s;
    QTest::newRow("typed again before its parse is done") << u"type"_s;
    QTest::newRow("another file selected at once") << u"select"_s;
    QTest::newRow("the form shown at once") << u"form"_s;
}

void TestAppModelEditing::aLongTextIsSavedAsLastTyped()
{
    // A long text is parsed in the background: whatever comes next, the file ends up holding the
    // last text typed, never an older one or the rows the text replaced.
    QFETCH(QString, then);
    m_fixture->write(u"p/.env.local"_s, "L=1\n");
    QString text;
    for (int i = 0; text.size() < EditorSession::backgroundLength; ++i)
        text += u"KEY_%1=value %1\n"_s.arg(i);
    m_model->editing()->updateRawText(text + u"FIRST=1\n"_s);
    QString expected = text + u"FIRST=1\n"_s;
    if (then == u"type") {
        expected = text + u"SECOND=1\n"_s;
        m_model->editing()->updateRawText(expected);
    } else if (then == u"select") {
        m_model->selectFile(m_fixture->path(u"p/.env.local"_s));
    } else if (then == u"form") {
        m_model->editing()->settle(); // what the text editor asks for as it goes
        QCOMPARE(m_model->entries().at(m_model->entries().size() - 2).key, u"FIRST"_s);
    }
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    QCOMPARE(m_fixture->read(u"p/.env"_s), expected.toUtf8());
}

KELVANE_TEST_MAIN(TestAppModelEditing)
#include "tst_appmodel_editing.moc"
