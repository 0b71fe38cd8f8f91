// The form of a file of very many rows, laid out in the background over a real model and real
// files: switched to from the raw text right after a long text was typed, it shows nothing older
// than that text, then exactly that text's entries; the text is saved once, and an edit made in
// the form then is saved after it.
#include "WorkspaceFixture.h"
#include "ui/form/FormLayoutModel.h"
#include "ui/window/EditorMode.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

namespace {

using Role = FormLayoutModel::Role;

// A text of this many entries, the last one `last`.
QString textOf(qsizetype entries, const QString &last)
{
    QString text;
    text.reserve(entries * 16);
    for (qsizetype i = 0; i + 1 < entries; ++i)
        text += u"K_"_s + QString::number(i) + u"=v\n"_s;
    return text + last;
}

// The key of the form's last card above its trailing blank row.
QString lastKey(const FormLayoutModel &form)
{
    return form.data(form.index(form.rowCount() - 2), Role::KeyRole).toString();
}

} // namespace

class TestFormBuilding : public QObject
{
    Q_OBJECT

private slots:
    void textToFormShowsTheTypedTextOnceLaidOut_data()
    {
        QTest::addColumn<bool>("parsed");     // the typed text's parse is in before the switch
        QTest::addColumn<bool>("handedLate"); // the form shows before the text is handed over
        QTest::newRow("switched while the text is parsed") << false << false;
        QTest::newRow("switched once it has been") << true << false;
        QTest::newRow("shown as the text is handed over") << false << true;
    }
    void textToFormShowsTheTypedTextOnceLaidOut()
    {
        QFETCH(bool, parsed);
        QFETCH(bool, handedLate);
        WorkspaceFixture fixture;
        fixture.write(u"p/.env"_s, "A=1\n");
        auto model = fixture.makeModel({fixture.path(u"p"_s)});
        FormLayoutModel form;
        QAbstractItemModelTester tester(&form, QAbstractItemModelTester::FailureReportingMode::QtTest);
        form.setActive(false); // the raw text is shown
        form.setAppModel(model.get());
        QSignalSpy saves(model.get(), &AppModel::saveFinished);

        // Two texts typed, the second handed over as the editor goes: the one to be shown.
        const qsizetype entries = FormLayoutModel::backgroundRows + 10;
        model->editing()->updateRawText(textOf(entries, u"FIRST=1\n"_s));
        const QString typed = textOf(entries, u"LAST=1\n"_s);
        if (handedLate) {
            QTRY_VERIFY_WITH_TIMEOUT(!model->editing()->isParsing(), 30000);
            form.setActive(true);
            QTRY_VERIFY_WITH_TIMEOUT(!form.isBuilding(), 60000); // the first text's rows
        }
        model->editing()->updateRawText(typed);
        if (parsed)
            QTRY_VERIFY_WITH_TIMEOUT(!model->editing()->isParsing(), 30000);
        model->editing()->settle();
        form.setActive(true);

        // Laid out in the background: nothing of the rows before the text shows meanwhile.
        QVERIFY(form.isBuilding());
        QCOMPARE(form.rowCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!form.isBuilding(), 60000);
        QCOMPARE(form.rowCount(), int(entries) + 1); // and the trailing blank row
        QCOMPARE(lastKey(form), u"LAST"_s);
        QCOMPARE(form.buildProgress(), 0.0);

        // The text typed is saved once; an edit of the form then is saved after it.
        QVERIFY(WorkspaceFixture::waitForSave(*model, 60000));
        QCOMPARE(QString::fromUtf8(fixture.read(u"p/.env"_s)), typed);
        const qsizetype before = handedLate ? 1 : 0; // the first text, saved while the form showed it
        QCOMPARE(saves.size(), before + 1);
        const QString id = form.data(form.index(form.rowCount() - 2), Role::EntryIDRole).toString();
        form.updateValue(id, u"2"_s);
        QVERIFY(WorkspaceFixture::waitForSave(*model, 60000));
        QString expected = typed;
        expected.chop(2);
        QCOMPARE(QString::fromUtf8(fixture.read(u"p/.env"_s)), expected + u"2\n"_s);
        QCOMPARE(saves.size(), before + 2);
        QCOMPARE(lastKey(form), u"LAST"_s);
    }

    void switchingEditorsDoesNotWaitForTheParse()
    {
        WorkspaceFixture fixture;
        fixture.write(u"p/.env"_s, "A=1\n");
        auto model = fixture.makeModel({fixture.path(u"p"_s)});
        EditorMode editor;
        editor.setAppModel(model.get());
        editor.setMode(EditorMode::Mode::Text);
        const qsizetype entries = FormLayoutModel::backgroundRows;
        model->editing()->updateRawText(textOf(entries, u"LAST=1\n"_s));
        const qsizetype before = fixture.events.named(u"editor_mode_toggled"_s).size();
        editor.setMode(EditorMode::Mode::Form);
        QVERIFY(model->editing()->isParsing()); // not waited for
        // The switch is told with the rows of the text typed, once they are in.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.events.named(u"editor_mode_toggled"_s).size(), before + 1, 30000);
        const QVariantMap toggled = fixture.events.named(u"editor_mode_toggled"_s).last();
        QCOMPARE(toggled.value(u"to"_s).toString(), u"form"_s);
        QCOMPARE(toggled.value(u"entries_count"_s).toLongLong(), qint64(entries) + 1); // and the trailing blank row
    }

    void aFileOfFewerRowsIsLaidOutAtOnce()
    {
        WorkspaceFixture fixture;
        fixture.write(u"p/.env"_s, "A=1\nB=2\n");
        auto model = fixture.makeModel({fixture.path(u"p"_s)});
        FormLayoutModel form;
        form.setAppModel(model.get());
        QVERIFY(!form.isBuilding());
        QCOMPARE(form.rowCount(), 3);
    }
};

KELVANE_TEST_MAIN(TestFormBuilding)
#include "tst_formbuilding.moc"
