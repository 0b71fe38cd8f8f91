/*
 * Drives AppModel through a WorkspaceFixture that writes files under a scratch folder, builds
 * models from a list of restored project paths, and records settings values and emitted events.
 * Each test checks how projects are restored, added, imported, opened, removed and selected, which
 * status or error message follows, which events carry which fields, and what lands in the settings
 * under the project-path and preference keys. A second model made from the same fixture stands for
 * a restart and reads what the first one stored.
 */
#include "WorkspaceFixture.h"
#include "discovery/ScanCache.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Qt Test runs each private slot as one test case; each builds its own fixture, so no state passes
// between them.
class TestAppModelProjects : public QObject
{
    Q_OBJECT

private slots:
    void restoresInNameOrderSelectingTheLastRestored();
    void addingTwiceKeepsOneProject();
    void importingPaths();
    void openingAFileByName();
    void launchArgumentsOnce();
    void removingProjects();
    void selection();
    void groupingPreference();
    void leftoverCopiesGoAtStart();
};

// Projects are ordered by folder name, not by full path: by path root/gone would come after
// root/a/zeta, but the name "gone" falls between "alpha" and "zeta".
void TestAppModelProjects::restoresInNameOrderSelectingTheLastRestored()
{
    WorkspaceFixture fixture;
    fixture.write(u"a/zeta/.env"_s, "Z=1\n");
    fixture.write(u"a/alpha/.env"_s, "A=1\n");
    fixture.write(u"a/alpha/.env.local"_s, "B=1\n");
    const QString missing = fixture.path(u"gone"_s);
    // The third path does not exist on disk, yet it is still kept as a project.
    auto model = fixture.makeModel({fixture.path(u"a/zeta"_s), fixture.path(u"a/alpha"_s), missing});
    QCOMPARE(model->projects().size(), 3);
    QCOMPARE(model->projects()[0].path, fixture.path(u"a/alpha"_s));
    QCOMPARE(model->projects()[1].path, missing); // "gone" sorts between alpha and zeta
    QCOMPARE(model->projects()[2].path, fixture.path(u"a/zeta"_s));
    // The last restored project ends up selected; a missing folder is a project without files.
    QCOMPARE(model->selectedProjectID(), std::optional(missing));
    QCOMPARE(model->selectedFileID(), std::nullopt);
    QCOMPARE(model->alerts()->statusMessage(), u"This folder has no .env file to edit."_s);

    // The selection follows the restore list, not the sorted list: alpha is given last here, so it
    // is selected although it sorts first, and its .env opens rather than .env.local.
    auto alphaLast = fixture.makeModel({fixture.path(u"a/zeta"_s), fixture.path(u"a/alpha"_s)});
    QCOMPARE(alphaLast->selectedProjectID(), std::optional(fixture.path(u"a/alpha"_s)));
    QCOMPARE(alphaLast->selectedFileID(), std::optional(fixture.path(u"a/alpha/.env"_s)));
    QCOMPARE(alphaLast->alerts()->statusMessage(), u"Autosave is enabled."_s);
    QCOMPARE(alphaLast->rawText(), u"A=1\n"_s);
    QCOMPARE(alphaLast->entries().size(), 2); // A and the blank row
    // The projectPaths property lists the sorted order, not the order the paths were given in.
    QCOMPARE(alphaLast->property("projectPaths").toStringList(), (QStringList{fixture.path(u"a/alpha"_s), fixture.path(u"a/zeta"_s)}));
}

void TestAppModelProjects::addingTwiceKeepsOneProject()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    auto model = fixture.makeModel();
    QCOMPARE(model->alerts()->statusMessage(), u"Add a project folder."_s);
    QSignalSpy projectsChanged(model.get(), &AppModel::projectsChanged);
    // The trailing slash is dropped, so the project id is the folder path without it.
    model->imports()->chooseProjectFolder(fixture.path(u"p/"_s));
    QCOMPARE(model->projects().size(), 1);
    QCOMPARE(model->projects()[0].id(), fixture.path(u"p"_s));
    // chooseProjectFolder reports "menu" as the source and counts the env files the scan found.
    QCOMPARE(fixture.events.named(u"project_added"_s),
             (QList<QVariantMap>{{{u"source"_s, u"menu"_s}, {u"env_files_found"_s, qint64(1)}}}));
    QCOMPARE(fixture.settings.value(u"kelvane.projectPaths"_s).toStringList(), QStringList{fixture.path(u"p"_s)});

    // Adding a project writes a scan-cache snapshot for it into the fixture's cache folder;
    // removing the project deletes it again.
    const QString record = ScanCache::snapshotFileURL(fixture.path(u"p"_s), fixture.scanCacheDirectory());
    QVERIFY(QFile::exists(record));
    model->addProject(fixture.path(u"p"_s));
    QCOMPARE(model->projects().size(), 1);
    QCOMPARE(projectsChanged.size(), 1); // unchanged tree: not replaced

    // A new file changes the tree, so adding the same folder again replaces the project: still one
    // project, now with 2 files, and a second projectsChanged.
    fixture.write(u"p/sub/.env.test"_s, "B=1\n");
    model->addProject(fixture.path(u"p"_s));
    QCOMPARE(model->projects().size(), 1);
    QCOMPARE(model->projects()[0].allFiles().size(), 2);
    QCOMPARE(projectsChanged.size(), 2);
    model->removeProject(fixture.path(u"p"_s));
    QVERIFY(!QFile::exists(record));
}

// Importing a file makes the file's own folder the project and selects that file; the source
// passed in is recorded on the event.
void TestAppModelProjects::importingPaths()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/sub/.env.local"_s, "A=1\n");
    auto model = fixture.makeModel();
    model->imports()->importPath(fixture.path(u"p/sub/.env.local"_s), u"drag_drop"_s);
    QCOMPARE(model->projects().size(), 1);
    QCOMPARE(model->projects()[0].id(), fixture.path(u"p/sub"_s)); // the file's folder, not /p
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/sub/.env.local"_s)));
    QCOMPARE(fixture.events.named(u"project_added"_s).last().value(u"source"_s), QVariant(u"drag_drop"_s));

    // A path that does not exist adds nothing; it sets an error message naming the path and
    // records one error code.
    model->imports()->importPath(fixture.path(u"nothing"_s), u"menu"_s);
    QCOMPARE(model->alerts()->errorMessage(), std::optional(u"File or folder not found: "_s + fixture.path(u"nothing"_s)));
    QCOMPARE(fixture.events.errorCodes(), QStringList{u"import_path_missing"_s});
}

// A file opened by name: inside a project of the sidebar it opens there (no second project);
// any text file opens whatever its name, and stays listed after a rescan and a restart; a file
// that is not text is refused with the reason.
void TestAppModelProjects::openingAFileByName()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"p/apps/web/.env.local"_s, "W=1\n");
    fixture.write(u"p/apps/web/production.env.conf"_s, "P=1\n"); // ".env" in the name: listed anyway
    fixture.write(u"p/config/app.conf"_s, "C=1\n");
    // The explicit length of 16 is needed because the literal holds NUL bytes, where a plain
    // C-string constructor would stop.
    fixture.write(u"p/config/logo.png"_s, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    auto model = fixture.makeModel({fixture.path(u"p"_s)});

    // The file lies inside the restored project, so it opens there and no second project is added.
    model->imports()->chooseEnvFile(fixture.path(u"p/apps/web/.env.local"_s));
    QCOMPARE(model->property("projectPaths").toStringList(), QStringList{fixture.path(u"p"_s)});
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/apps/web/.env.local"_s)));

    // The name has no ".env" in it, yet the file opens and its text loads.
    model->imports()->chooseEnvFile(fixture.path(u"p/config/app.conf"_s));
    QCOMPARE(model->property("projectPaths").toStringList(), QStringList{fixture.path(u"p"_s)});
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/config/app.conf"_s)));
    QCOMPARE(model->rawText(), u"C=1\n"_s);
    // A rescan keeps the file selected although the scanner would not list it by name.
    model->refreshSelectedProject();
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/config/app.conf"_s)));
    // A model built again from the same fixture still lists the file, so the open is stored and
    // survives a restart.
    auto restarted = fixture.makeModel({fixture.path(u"p"_s)});
    QList<QString> files;
    for (const EnvFile &file : restarted->projects()[0].allFiles())
        files << file.path;
    QVERIFY2(files.contains(fixture.path(u"p/config/app.conf"_s)), qPrintable(files.join(u' ')));

    // The refusal leaves the earlier selection in place, and the error names the file.
    model->imports()->chooseEnvFile(fixture.path(u"p/config/logo.png"_s));
    QVERIFY(model->alerts()->errorMessage() && model->alerts()->errorMessage()->contains(u"logo.png"_s));
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/config/app.conf"_s)));

    // Outside every project: its folder becomes one.
    fixture.write(u"elsewhere/app.env"_s, "E=1\n");
    model->imports()->chooseEnvFile(fixture.path(u"elsewhere/app.env"_s));
    QCOMPARE(model->property("projectPaths").toStringList().size(), 2);
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"elsewhere/app.env"_s)));
}

// Only the first processLaunchArguments call takes effect: "one" is added, "missing" is skipped
// without an error, and "two" from the second call is never added.
void TestAppModelProjects::launchArgumentsOnce()
{
    WorkspaceFixture fixture;
    fixture.write(u"one/.env"_s, "A=1\n");
    fixture.write(u"two/.env"_s, "A=1\n");
    auto model = fixture.makeModel();
    model->imports()->processLaunchArguments({fixture.path(u"one"_s), fixture.path(u"missing"_s)});
    model->imports()->processLaunchArguments({fixture.path(u"two"_s)});
    QCOMPARE(model->projects().size(), 1);
    QCOMPARE(model->alerts()->errorMessage(), std::nullopt); // missing arguments are ignored silently
    // Projects added from the arguments report "launch_args" as their source.
    QCOMPARE(fixture.events.named(u"project_added"_s).first().value(u"source"_s), QVariant(u"launch_args"_s));
}

// Folder c holds no env file but is still a project; as the last one restored, it starts selected.
void TestAppModelProjects::removingProjects()
{
    WorkspaceFixture fixture;
    fixture.write(u"a/.env"_s, "A=1\n");
    fixture.write(u"b/.env"_s, "B=1\n");
    fixture.write(u"c/readme"_s, "no env here");
    auto model = fixture.makeModel({fixture.path(u"a"_s), fixture.path(u"b"_s), fixture.path(u"c"_s)});
    QCOMPARE(model->selectedProjectID(), std::optional(fixture.path(u"c"_s)));

    // b is selected before it is removed, so the selection must move; it lands on a, whose .env
    // opens.
    model->selectProject(fixture.path(u"b"_s));
    model->removeProject(fixture.path(u"b"_s));
    // The removal event carries the number of files the project had: 1 for b.
    QCOMPARE(fixture.events.named(u"project_removed"_s), (QList<QVariantMap>{{{u"had_files_count"_s, qint64(1)}}}));
    // The next project opens with its file, as when it is selected.
    QCOMPARE(model->selectedProjectID(), std::optional(fixture.path(u"a"_s)));
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"a/.env"_s)));
    QCOMPARE(model->rawText(), u"A=1\n"_s);
    QCOMPARE(fixture.settings.value(u"kelvane.projectPaths"_s).toStringList(),
             (QStringList{fixture.path(u"a"_s), fixture.path(u"c"_s)}));

    // Only c is left, and it has no env file, so the status asks for one; removing c too leaves
    // nothing selected.
    model->removeProject(fixture.path(u"a"_s));
    QCOMPARE(model->alerts()->statusMessage(), u"This folder has no .env file to edit."_s);
    model->removeProject(fixture.path(u"c"_s));
    QCOMPARE(model->alerts()->statusMessage(), u"Add a project folder."_s);
    QCOMPARE(model->selectedProjectID(), std::nullopt);
    // An unknown path still emits project_removed, with a file count of 0.
    model->removeProject(u"/not/a/project"_s);
    QCOMPARE(fixture.events.named(u"project_removed"_s).last().value(u"had_files_count"_s), QVariant(qint64(0)));
}

// Selection works at three levels: project, folder inside it, and file.
void TestAppModelProjects::selection()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"p/apps/web/.env"_s, "W=1\n");
    fixture.write(u"p/apps/web/.env.local"_s, "L=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    const QString project = fixture.path(u"p"_s);

    // An unknown project id clears the file selection and the visible files and asks for a
    // project.
    model->selectProject(u"/nope"_s);
    QCOMPARE(model->alerts()->statusMessage(), u"Please select a project."_s);
    QCOMPARE(model->selectedFileID(), std::nullopt);
    QVERIFY(model->visibleFiles().isEmpty());

    model->selectProject(project);
    // Selecting the project counts files in every sub-folder (3 here) and opens the top .env.
    QCOMPARE(fixture.events.named(u"project_selected"_s).last(), (QVariantMap{{u"env_files_count"_s, qint64(3)}}));
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/.env"_s)));
    QCOMPARE(model->visibleFiles().size(), 3);
    // In the whole-project view a tab label is the path relative to the project, with a leading
    // slash.
    QCOMPARE(model->fileTabLabel(model->visibleFiles()[2]), u"/apps/web/.env.local"_s);

    const qsizetype eventsBefore = fixture.events.events.size();
    // Choosing a folder emits no event, shows only that folder's files, opens .env before
    // .env.local, and shortens the labels to bare names.
    model->selectLocation(project, u"apps/web"_s);
    QCOMPARE(fixture.events.events.size(), eventsBefore); // no event
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/apps/web/.env"_s)));
    QCOMPARE(model->fileTabLabel(model->visibleFiles()[1]), u".env.local"_s);
    model->selectFile(fixture.path(u"p/apps/web/.env.local"_s));
    QCOMPARE(model->rawText(), u"L=1\n"_s);

    // apps holds files only in its sub-folder web, so nothing is shown and no file is selected.
    model->selectLocation(project, u"apps"_s); // only sub-folders hold files
    QVERIFY(model->visibleFiles().isEmpty());
    QCOMPARE(model->selectedFileID(), std::nullopt);
    QCOMPARE(model->alerts()->statusMessage(), u"Please select a file."_s);

    // A selected folder that vanished falls back to the whole project on the next refresh.
    model->selectLocation(project, u"apps/web"_s);
    // Deleting the selected folder on disk, then refreshing, clears the folder choice and reopens
    // the project's top .env.
    QVERIFY(QDir(fixture.path(u"p/apps"_s)).removeRecursively());
    model->refreshSelectedProject();
    QCOMPARE(model->selectedDirectoryRelativePath(), std::nullopt);
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/.env"_s)));
}

// Both preferences are written to the settings at once and read back by a new model.
void TestAppModelProjects::groupingPreference()
{
    WorkspaceFixture fixture;
    auto model = fixture.makeModel();
    QVERIFY(!model->groupingDisabled());
    QSignalSpy changed(model.get(), &AppModel::groupingDisabledChanged);
    // Setting the same value twice emits groupingDisabledChanged only once.
    model->setGroupingDisabled(true);
    model->setGroupingDisabled(true);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(fixture.settings.value(u"kelvane.groupingDisabled"_s).toBool(), true);
    QVERIFY(fixture.makeModel()->groupingDisabled());

    // Hidden values are remembered the same way.
    QVERIFY(!model->masking()->hideValues());
    model->masking()->setHideValues(true);
    QCOMPARE(fixture.settings.value(u"kelvane.hideValues"_s).toBool(), true);
    QVERIFY(fixture.makeModel()->masking()->hideValues());
}

// A copy of a file that a save killed outright left beside it holds a whole version of the file:
// the next start removes it, unless a running save (another Kelvane) holds it.
void TestAppModelProjects::leftoverCopiesGoAtStart()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    // This copy fits the temporary naming pattern and nothing holds it, so starting the model
    // deletes it.
    fixture.write(u"p/sub/.env.local.__kelvane_0a1b.tmp"_s, "TOKEN=secret\n");
    fixture.write(u"p/sub/.env.local"_s, "TOKEN=\n");
    fixture.write(u"p/.env.__kelvane_beef.tmp"_s, "TOKEN=being saved\n");
    // Opening the other copy and taking a shared flock on it stands for a save still running; the
    // start-up sweep must leave a locked copy in place.
    const int holder = ::open(QFile::encodeName(fixture.path(u"p/.env.__kelvane_beef.tmp"_s)).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(holder >= 0);
    QCOMPARE(::flock(holder, LOCK_SH), 0);
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QVERIFY(!QFile::exists(fixture.path(u"p/sub/.env.local.__kelvane_0a1b.tmp"_s)));
    QVERIFY(QFile::exists(fixture.path(u"p/.env.__kelvane_beef.tmp"_s)));
    ::close(holder);
}

// The moc file is included at the end because the Q_OBJECT class is declared in this source file.
KELVANE_TEST_MAIN(TestAppModelProjects)
#include "tst_appmodel_projects.moc"
