// The file tabs over the workspace: checked by QAbstractItemModelTester and for precise signals.
#include "WorkspaceFixture.h"
#include "ui/tabs/FileTabsModel.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

class TestFileTabsModel : public QObject
{
    Q_OBJECT

private slots:
    void fileTabs();
};

void TestFileTabsModel::fileTabs()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"p/.env.local"_s, "B=1\n");
    fixture.write(u"p/apps/.env"_s, "C=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    FileTabsModel tabs;
    QAbstractItemModelTester tester(&tabs, QAbstractItemModelTester::FailureReportingMode::QtTest);
    tabs.setAppModel(model.get());
    QCOMPARE(columnOf(tabs, FileTabsModel::LabelRole), (QStringList{u".env"_s, u".env.local"_s, u"/apps/.env"_s}));
    QCOMPARE(tabs.selectedRow(), 0);

    // Another tab: two rows change, nothing is reset; typing changes nothing here.
    QSignalSpy reset(&tabs, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&tabs, &QAbstractItemModel::dataChanged);
    model->selectFile(fixture.path(u"p/.env.local"_s));
    QCOMPARE(tabs.selectedRow(), 1);
    QCOMPARE(changed.size(), 2);
    model->editing()->updateValue(idOf(*model, u"B"_s), u"2"_s);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(reset.size(), 0);
    QVERIFY(WorkspaceFixture::waitForSave(*model));

    // A folder shows its own files, by name.
    model->selectLocation(fixture.path(u"p"_s), u"apps"_s);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(columnOf(tabs, FileTabsModel::LabelRole), QStringList{u".env"_s});
}

KELVANE_TEST_MAIN(TestFileTabsModel)
#include "tst_filetabsmodel.moc"
