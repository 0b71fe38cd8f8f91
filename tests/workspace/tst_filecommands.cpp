/*
 * Tests FileCommands on its own. FakeWorkspace hands it lambdas over a project scanned from
 * fixture files, an optional directory and an optional selected path, and it records each file
 * shown and each event captured. The tests check four things: without a project, new and duplicate
 * files fail with codes and nothing is shown; which base directory a new file gets; which file
 * stays shown after a delete; and that directory suggestions are cached until projectChanged is
 * called.
 */
#include "WorkspaceFixture.h"
#include "discovery/EnvProjectScanner.h"
#include "workspace/FileCommands.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

// The part on its own, over a scanned project and a recorded workspace.
struct FakeWorkspace {
    std::optional<EnvProject> project;
    std::optional<QString> directory;
    std::optional<QString> selectedPath;
    QStringList shown; // "project|file" per file shown
    QStringList captured;

    FileCommands::Workspace functions()
    {
        // Resolves a path to a file of the scanned project by exact match over allFiles. No
        // project or no match gives nullopt, which also covers a selected file that has been
        // deleted.
        const auto fileAt = [this](const QString &path) -> std::optional<EnvFile> {
            if (project) {
                for (const EnvFile &file : project->allFiles()) {
                    if (file.path == path)
                        return file;
                }
            }
            return std::nullopt;
        };
        // The lambdas are given in the order of FileCommands::Workspace's members: project,
        // directory, selected file, file by path, show, capture.
        return {[this] { return project; },
                [this] { return directory; },
                [this, fileAt] { return selectedPath ? fileAt(*selectedPath) : std::nullopt; },
                fileAt,
                [this](const QString &projectPath, const std::optional<QString> &file) {
                    // A nullopt file is recorded as "-", so showing the project with no file open
                    // reads "project|-".
                    shown << projectPath + u'|' + file.value_or(u"-"_s);
                },
                [this](const QString &name, const QVariantMap &) { captured << name; }};
    }
};

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void nothingWithoutAProject();
    void newFileBaseDirectory_data();
    void newFileBaseDirectory();
    void deletingKeepsTheOpenFileUnlessItWasDeleted_data();
    void deletingKeepsTheOpenFileUnlessItWasDeleted();
    void suggestionsRenewedWhenTheProjectChanges();
};

void TestFileCommands::nothingWithoutAProject()
{
    FakeWorkspace workspace;
    FileCommands commands(workspace.functions());
    QSignalSpy failed(&commands, &FileCommands::failed);
    // Each command fails on its own without a project: it returns false and emits failed with its
    // own code, in call order.
    QVERIFY(!commands.createNewFile(u".env"_s));
    QVERIFY(!commands.duplicateFile(u"/nowhere/.env"_s, u".env.copy"_s, false));
    QCOMPARE(failed.size(), 2);
    QCOMPARE(failed.at(0).at(0).toString(), u"new_file_no_project"_s);
    QCOMPARE(failed.at(1).at(0).toString(), u"duplicate_no_project"_s);
    QVERIFY(commands.projectDirectorySuggestions().isEmpty());
    QVERIFY(commands.newFileBaseDirectory().isEmpty());
    QVERIFY(workspace.shown.isEmpty());
    QVERIFY(workspace.captured.isEmpty());
}

void TestFileCommands::newFileBaseDirectory_data()
{
    QTest::addColumn<QString>("directory"); // "-" for the whole project
    QTest::addColumn<QString>("expected");  // relative to the project
    // Leaving the directory unset and giving an empty one both yield the project path itself,
    // since expected is empty.
    QTest::newRow("whole project") << u"-"_s << QString();
    QTest::newRow("project root") << QString() << QString();
    QTest::newRow("folder with env files") << u"config"_s << u"/config"_s;
    // A folder that holds no env file still becomes the base, so the result follows the directory
    // given rather than the files scanned.
    QTest::newRow("folder without any") << u"src/app"_s << u"/src/app"_s;
}

void TestFileCommands::newFileBaseDirectory()
{
    QFETCH(QString, directory);
    QFETCH(QString, expected);
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"p/config/.env"_s, "B=1\n");
    QVERIFY(QDir().mkpath(fixture.path(u"p/src/app"_s)));
    FakeWorkspace workspace;
    workspace.project = EnvProjectScanner::scanProject(fixture.path(u"p"_s), EnvProjectScanner::ignoredDirectoryNames());
    if (directory != u"-"_s)
        workspace.directory = directory;
    FileCommands commands(workspace.functions());
    // The expected values are appended to the project path; for example, "/config" gives
    // project->path + "/config".
    QCOMPARE(commands.newFileBaseDirectory(), workspace.project->path + expected);
}

void TestFileCommands::deletingKeepsTheOpenFileUnlessItWasDeleted_data()
{
    QTest::addColumn<QString>("open"); // "" for none
    QTest::addColumn<QString>("shownAfter");
    QTest::newRow("another file open") << u".env.keep"_s << u".env.keep"_s;
    // Deleting the file that is open shows the project with no file, recorded as "-".
    QTest::newRow("the deleted one open") << u".env.gone"_s << u"-"_s;
    QTest::newRow("none open") << QString() << u"-"_s;
}

void TestFileCommands::deletingKeepsTheOpenFileUnlessItWasDeleted()
{
    QFETCH(QString, open);
    QFETCH(QString, shownAfter);
    WorkspaceFixture fixture;
    fixture.write(u"p/.env.keep"_s, "A=1\n");
    fixture.write(u"p/.env.gone"_s, "B=1\nC=2\n");
    FakeWorkspace workspace;
    workspace.project = EnvProjectScanner::scanProject(fixture.path(u"p"_s), EnvProjectScanner::ignoredDirectoryNames());
    if (!open.isEmpty())
        workspace.selectedPath = fixture.path(u"p/"_s + open);
    FileCommands commands(workspace.functions());
    // deleteFile removes the file from disk, shows the project exactly once and captures
    // env_file_deleted once, whichever file was open.
    QVERIFY(commands.deleteFile(fixture.path(u"p/.env.gone"_s)));
    QVERIFY(!QFile::exists(fixture.path(u"p/.env.gone"_s)));
    const QString expected = shownAfter == u"-"_s ? shownAfter : fixture.path(u"p/"_s + shownAfter);
    QCOMPARE(workspace.shown, QStringList{workspace.project->path + u'|' + expected});
    QCOMPARE(workspace.captured, QStringList{u"env_file_deleted"_s});
}

void TestFileCommands::suggestionsRenewedWhenTheProjectChanges()
{
    WorkspaceFixture fixture;
    QVERIFY(QDir().mkpath(fixture.path(u"p/apps"_s)));
    FakeWorkspace workspace;
    workspace.project = EnvProjectScanner::scanProject(fixture.path(u"p"_s), EnvProjectScanner::ignoredDirectoryNames());
    FileCommands commands(workspace.functions());
    QCOMPARE(commands.projectDirectorySuggestions(), QStringList{u"apps"_s});
    // web is created after the first call, so the suggestions stay as they were until the project
    // is reported changed.
    QVERIFY(QDir().mkpath(fixture.path(u"p/web"_s)));
    QCOMPARE(commands.projectDirectorySuggestions(), QStringList{u"apps"_s}); // from the cache
    // projectChanged with the project's path drops the cached suggestions, so the next call scans
    // the folders again.
    commands.projectChanged(workspace.project->path);
    QCOMPARE(commands.projectDirectorySuggestions(), (QStringList{u"apps"_s, u"web"_s}));
}

QTEST_GUILESS_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
