// The parts behind AppModel that have rules of their own, and the list-model adapters the window
// binds to: the one file-picking rule, the cached folder suggestions, the sidebar's rows and the
// file tabs, each model checked by QAbstractItemModelTester and for precise signals.
#include "WorkspaceFixture.h"
#include "workspace/FileTabsModel.h"
#include "workspace/Selection.h"
#include "workspace/SidebarModel.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

namespace {

EnvFile file(const QString &path)
{
    return EnvFile{path, QString()};
}

QStringList column(const QAbstractItemModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, 0).data(role).toString();
    return values;
}

} // namespace

class TestWorkspaceModels : public QObject
{
    Q_OBJECT

private slots:
    void pickFile_data();
    void pickFile();
    void suggestionsAreCachedUntilARescan();
    void sidebarRows();
    void fileTabs();
};

void TestWorkspaceModels::pickFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("picked");
    const QStringList files{u"/p/.env"_s, u"/p/.env.local"_s};
    QTest::newRow("preferred wins") << files << u"/p/.env"_s << u"/p/.env.local"_s << u"/p/.env.local"_s;
    QTest::newRow("selected stays") << files << u"/p/.env.local"_s << QString() << u"/p/.env.local"_s;
    QTest::newRow("absent preferred") << files << u"/p/.env.local"_s << u"/q/.env"_s << u"/p/.env.local"_s;
    QTest::newRow("else the first") << files << u"/q/.env"_s << QString() << u"/p/.env"_s;
    QTest::newRow("else none") << QStringList() << u"/p/.env"_s << QString() << QString();
}

void TestWorkspaceModels::pickFile()
{
    QFETCH(QStringList, files);
    QFETCH(QString, selected);
    QFETCH(QString, preferred);
    QFETCH(QString, picked);
    Selection selection;
    selection.setFileID(selected);
    QList<EnvFile> list;
    for (const QString &path : files)
        list << file(path);
    selection.pickFile(list, preferred.isEmpty() ? std::nullopt : std::optional(preferred));
    QCOMPARE(selection.fileID().value_or(QString()), picked);
}

void TestWorkspaceModels::suggestionsAreCachedUntilARescan()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    QVERIFY(QDir().mkpath(fixture.path(u"p/apps/web"_s)));
    QVERIFY(QDir().mkpath(fixture.path(u"p/node_modules/x"_s)));
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QCOMPARE(model->projectDirectorySuggestions(), (QStringList{u"apps"_s, u"apps/web"_s}));
    QVERIFY(QDir().mkpath(fixture.path(u"p/services"_s)));
    QCOMPARE(model->projectDirectorySuggestions().size(), 2); // from the cache, no walk
    model->rescanProject(fixture.path(u"p"_s));
    QCOMPARE(model->projectDirectorySuggestions(), (QStringList{u"apps"_s, u"apps/web"_s, u"services"_s}));
}

void TestWorkspaceModels::sidebarRows()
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
    QCOMPARE(column(sidebar, SidebarModel::NameRole), (QStringList{u"a"_s, u"p"_s}));

    QSignalSpy reset(&sidebar, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&sidebar, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&sidebar, &QAbstractItemModel::rowsRemoved);
    sidebar.toggleProject(fixture.path(u"p"_s));
    QCOMPARE(column(sidebar, SidebarModel::NameRole), (QStringList{u"a"_s, u"p"_s, u"apps"_s, u"infra"_s}));
    sidebar.toggleDirectory(fixture.path(u"p"_s), u"apps"_s);
    // Pre-order: a folder, then its subfolders, then its next sibling.
    QCOMPARE(column(sidebar, SidebarModel::NameRole), (QStringList{u"a"_s, u"p"_s, u"apps"_s, u"api"_s, u"web"_s, u"infra"_s}));
    QCOMPARE(column(sidebar, SidebarModel::DepthRole), (QStringList{u"0"_s, u"0"_s, u"1"_s, u"2"_s, u"2"_s, u"1"_s}));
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

void TestWorkspaceModels::fileTabs()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"p/.env.local"_s, "B=1\n");
    fixture.write(u"p/apps/.env"_s, "C=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    FileTabsModel tabs;
    QAbstractItemModelTester tester(&tabs, QAbstractItemModelTester::FailureReportingMode::QtTest);
    tabs.setAppModel(model.get());
    QCOMPARE(column(tabs, FileTabsModel::LabelRole), (QStringList{u".env"_s, u".env.local"_s, u"/apps/.env"_s}));
    QCOMPARE(tabs.selectedRow(), 0);

    // Another tab: two rows change, nothing is reset; typing changes nothing here.
    QSignalSpy reset(&tabs, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&tabs, &QAbstractItemModel::dataChanged);
    model->selectFile(fixture.path(u"p/.env.local"_s));
    QCOMPARE(tabs.selectedRow(), 1);
    QCOMPARE(changed.size(), 2);
    model->updateValue(idOf(*model, u"B"_s), u"2"_s);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(reset.size(), 0);
    QVERIFY(WorkspaceFixture::waitForSave(*model));

    // A folder shows its own files, by name.
    model->selectLocation(fixture.path(u"p"_s), u"apps"_s);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(column(tabs, FileTabsModel::LabelRole), QStringList{u".env"_s});
}

KELVANE_TEST_MAIN(TestWorkspaceModels)
#include "tst_workspace_models.moc"
