// The sidebar's rows over the workspace: checked by QAbstractItemModelTester and for precise signals.
#include "WorkspaceFixture.h"
#include "ui/sidebar/SidebarModel.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

class TestSidebarModel : public QObject
{
    Q_OBJECT

private slots:
    void sidebarRows();
};

void TestSidebarModel::sidebarRows()
{
    WorkspaceFixture fixture;
    fixture.write(u"a/.env"_s, "A=1\n");
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"p/apps/web/.env"_s, "W=1\n");
    fixture.write(u"p/apps/api/.env"_s, "X=1\n");
    fixture.write(u"p/infra/.env"_s, "I=1\n");
    auto model = fixture.makeModel({fixture.path(u"a"_s), fixture.path(u"p"_s)});
    SidebarModel sidebar;
    QAbstractItemModelTester tester(&sidebar, QAbstractItemModelTester::FailureReportingMode::QtTest);
    sidebar.setAppModel(model.get());
    QCOMPARE(columnOf(sidebar, SidebarModel::NameRole), (QStringList{u"a"_s, u"p"_s}));

    QSignalSpy reset(&sidebar, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&sidebar, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&sidebar, &QAbstractItemModel::rowsRemoved);
    sidebar.toggleProject(fixture.path(u"p"_s));
    QCOMPARE(columnOf(sidebar, SidebarModel::NameRole), (QStringList{u"a"_s, u"p"_s, u"apps"_s, u"infra"_s}));
    sidebar.toggleDirectory(fixture.path(u"p"_s), u"apps"_s);
    // Pre-order: a folder, then its subfolders, then its next sibling.
    QCOMPARE(columnOf(sidebar, SidebarModel::NameRole), (QStringList{u"a"_s, u"p"_s, u"apps"_s, u"api"_s, u"web"_s, u"infra"_s}));
    QCOMPARE(columnOf(sidebar, SidebarModel::DepthRole), (QStringList{u"0"_s, u"0"_s, u"1"_s, u"2"_s, u"2"_s, u"1"_s}));
    sidebar.toggleProject(fixture.path(u"p"_s));
    QCOMPARE(sidebar.rowCount(), 2);
    sidebar.toggleProject(fixture.path(u"p"_s)); // its folders' expansion was kept
    QCOMPARE(sidebar.rowCount(), 6);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(inserted.size(), 3);
    QCOMPARE(removed.size(), 1);

    // Selecting a folder marks it and puts the bar on its project; no row comes or goes.
    QSignalSpy changed(&sidebar, &QAbstractItemModel::dataChanged);
    model->selectLocation(fixture.path(u"p"_s), u"apps/web"_s);
    QCOMPARE(reset.size(), 0);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(sidebar.index(4).data(SidebarModel::IsSelectedRole), QVariant(true));
    QCOMPARE(sidebar.index(1).data(SidebarModel::ShowsSelectionBarRole), QVariant(true));
    QCOMPARE(sidebar.index(1).data(SidebarModel::FileCountRole), QVariant(4));
    QCOMPARE(sidebar.index(2).data(SidebarModel::FileCountRole), QVariant(0)); // apps holds no file itself
    // The selected row follows the selection and the rows above it; hidden: none.
    QSignalSpy selectedRow(&sidebar, &SidebarModel::selectedRowChanged);
    QCOMPARE(sidebar.selectedRow(), 4);
    sidebar.toggleDirectory(fixture.path(u"p"_s), u"apps"_s);
    QCOMPARE(sidebar.selectedRow(), -1);
    sidebar.toggleDirectory(fixture.path(u"p"_s), u"apps"_s);
    QCOMPARE(sidebar.selectedRow(), 4);
    model->selectLocation(fixture.path(u"a"_s), QVariant());
    QCOMPARE(sidebar.selectedRow(), 0);
    QVERIFY(selectedRow.size() >= 3);
}

KELVANE_TEST_MAIN(TestSidebarModel)
#include "tst_sidebarmodel.moc"
