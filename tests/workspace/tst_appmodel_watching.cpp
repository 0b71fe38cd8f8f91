#include "WorkspaceFixture.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

class TestAppModelWatching : public QObject
{
    Q_OBJECT

private slots:
    void outsideWriteReloads();
    void ownSaveDoesNotReload();
    void outsideWriteRightAfterOwnSaveReloads();
    void outsideDeleteRepairsTheSelection();
    void newFilesAppear();
    void removedProjectStopsWatching();
    void unrelatedRescanKeepsAPendingEdit();
    void rescansAreDebounced();
};

void TestAppModelWatching::outsideWriteReloads()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    fixture.write(u"p/.env"_s, "A=2\nB=3\n");
    QTRY_COMPARE_WITH_TIMEOUT(model->rawText(), u"A=2\nB=3\n"_s, 5000);
    QCOMPARE(model->entries().size(), 3);
    QCOMPARE(model->alerts()->errorMessage(), std::nullopt);
}

void TestAppModelWatching::ownSaveDoesNotReload()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QSignalSpy reset(model->entryModel(), &QAbstractItemModel::modelReset);
    QSignalSpy rescans(model.get(), &AppModel::rescanned);
    const QUuid a = idOf(*model, u"A"_s);
    model->editing()->updateValue(a, u"2"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QTRY_VERIFY_WITH_TIMEOUT(!rescans.isEmpty(), 5000); // the rescan that Kelvane's own write caused
    QCOMPARE(reset.size(), 0);
    QCOMPARE(idOf(*model, u"A"_s), a);
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=2\n"));
}

// Another program writes the file while the rescan that Kelvane's own save caused still takes the
// file's change for Kelvane's: the change is shown once that save's changes are told apart.
void TestAppModelWatching::outsideWriteRightAfterOwnSaveReloads()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QSignalSpy rescans(model.get(), &AppModel::rescanned);
    model->editing()->updateValue(idOf(*model, u"A"_s), u"2"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    fixture.write(u"p/.env"_s, "A=2\nB=outside\n");
    QVERIFY(rescans.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(model->rawText(), u"A=2\nB=outside\n"_s, 5000);
    QCOMPARE(model->alerts()->errorMessage(), std::nullopt);
}

void TestAppModelWatching::outsideDeleteRepairsTheSelection()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/sub/.env"_s, "A=1\n");
    fixture.write(u"p/sub/.env.local"_s, "B=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/sub/.env"_s)));
    QVERIFY(QFile::remove(fixture.path(u"p/sub/.env"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(model->selectedFileID(), std::optional(fixture.path(u"p/sub/.env.local"_s)), 5000);
    QCOMPARE(model->rawText(), u"B=1\n"_s);
    QCOMPARE(model->alerts()->errorMessage(), std::nullopt);
}

void TestAppModelWatching::newFilesAppear()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QVERIFY(QDir().mkpath(fixture.path(u"p/apps/web"_s)));
    fixture.write(u"p/apps/web/.env"_s, "W=1\n");
    QTRY_COMPARE_WITH_TIMEOUT(model->projects().first().allFiles().size(), 2, 5000);
    // Churn inside .git and node_modules causes no rescan.
    QSignalSpy projects(model.get(), &AppModel::projectsChanged);
    QVERIFY(QDir().mkpath(fixture.path(u"p/node_modules/x"_s)));
    fixture.write(u"p/node_modules/x/.env"_s, "N=1\n");
    QVERIFY(!projects.wait(600));
}

void TestAppModelWatching::removedProjectStopsWatching()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"q/.env"_s, "B=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s), fixture.path(u"q"_s)});
    // A rescan is pending, and the project goes before it runs.
    QSignalSpy rescans(model.get(), &AppModel::rescanned);
    model->scheduleRescan(fixture.path(u"p"_s));
    model->removeProject(fixture.path(u"p"_s));
    fixture.write(u"p/.env.more"_s, "D=1\n");
    model->scheduleRescan(fixture.path(u"p"_s)); // a batch already on its way does nothing
    QVERIFY(!rescans.wait(600));
    QCOMPARE(model->projects().size(), 1);
}

void TestAppModelWatching::unrelatedRescanKeepsAPendingEdit()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    model->editing()->updateValue(idOf(*model, u"A"_s), u"typed"_s);
    model->rescanProject(fixture.path(u"p"_s)); // as after a change of src/app.ts
    QCOMPARE(model->rawText(), u"A=typed\n"_s);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=typed\n"));
}

void TestAppModelWatching::rescansAreDebounced()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    const QString project = fixture.path(u"p"_s);
    QSignalSpy rescans(model.get(), &AppModel::rescanned);
    fixture.write(u"p/.env.new"_s, "B=1\n");
    QVERIFY(rescans.wait(5000)); // the watcher's own rescan of that change
    rescans.clear();
    fixture.write(u"p/.env.newer"_s, "C=1\n");
    // Relevant batches 0.05 s apart keep pushing the rescan back (well inside its 0.12 s, also on
    // a loaded machine); one runs 0.12 s after the last.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 10; ++i) {
        model->scheduleRescan(project);
        QVERIFY(!rescans.wait(50));
    }
    QVERIFY(rescans.wait(3000));
    QVERIFY(clock.elapsed() >= 500); // none ran while the batches kept coming (the last came at 450 ms)
    QVERIFY(!rescans.wait(300));
    QCOMPARE(model->projects().first().allFiles().size(), 3);
}

KELVANE_TEST_MAIN(TestAppModelWatching)
#include "tst_appmodel_watching.moc"
