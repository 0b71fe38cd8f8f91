/*
 * Tests Imports over real files. FakeWorkspace records each project added as "folder|file|source"
 * and each path remembered. importPath is checked on a folder, env files inside and outside the
 * known projects, a text file with another name, a binary file and a missing path. URLs that are
 * not local files are refused with a code, and launch arguments are acted on only once.
 */
#include "WorkspaceFixture.h"
#include "workspace/Imports.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

// The part on its own: what it asks the workspace to add, over real files.
struct FakeWorkspace {
    QStringList projects;
    QStringList added; // "folder|file|source" per project added
    QStringList remembered;

    Imports::Workspace functions()
    {
        // The lambdas are given in the order of Imports::Workspace's members: known projects, add
        // a project, remember a path.
        return {[this] { return projects; },
                [this](const QString &folder, const std::optional<QString> &file, const QString &source) {
                    added << folder + u'|' + file.value_or(u"-"_s) + u'|' + source;
                },
                [this](const QString &path) { remembered << path; }};
    }
};

class TestImports : public QObject
{
    Q_OBJECT

private slots:
    void importPath_data();
    void importPath();
    void onlyLocalUrls();
    void launchArgumentsOnce();
};

void TestImports::importPath_data()
{
    QTest::addColumn<QString>("path");  // relative to the fixture
    QTest::addColumn<QString>("added"); // "folder|file", relative; "" when refused
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("code");
    QTest::newRow("folder") << u"p/sub"_s << u"p/sub|-"_s << QString() << QString();
    // With both p and p/sub known, a file in p/sub is added under p/sub, the innermost project
    // that holds it.
    QTest::newRow("env file in the innermost project") << u"p/sub/.env"_s << u"p/sub|p/sub/.env"_s << QString() << QString();
    // A file under no known project is added with its own folder as the project.
    QTest::newRow("env file outside the projects") << u"q/.env"_s << u"q|q/.env"_s << QString() << QString();
    // A text file whose name is not an env name is added, and its path is also remembered.
    QTest::newRow("text file by name") << u"p/app.conf"_s << u"p|p/app.conf"_s << u"p/app.conf"_s << QString();
    // This file starts with the PNG signature, so it is refused as not text.
    QTest::newRow("not text") << u"p/logo.png"_s << QString() << QString() << u"import_not_text"_s;
    QTest::newRow("missing") << u"p/nothing"_s << QString() << QString() << u"import_path_missing"_s;
}

void TestImports::importPath()
{
    QFETCH(QString, path);
    QFETCH(QString, added);
    QFETCH(QString, remembered);
    QFETCH(QString, code);
    WorkspaceFixture fixture;
    fixture.write(u"p/sub/.env"_s, "A=1\n");
    fixture.write(u"q/.env"_s, "B=1\n");
    fixture.write(u"p/app.conf"_s, "C=1\n");
    // The explicit size of 11 keeps the trailing zero bytes, which a plain C string would cut off.
    fixture.write(u"p/logo.png"_s, QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11));
    FakeWorkspace workspace;
    workspace.projects = {fixture.path(u"p"_s), fixture.path(u"p/sub"_s)};
    Imports imports(workspace.functions());
    QSignalSpy failed(&imports, &Imports::failed);
    imports.importPath(fixture.path(path), u"menu"_s);

    QStringList expected;
    if (!added.isEmpty()) {
        const QStringList parts = added.split(u'|');
        // Turns for example "p/sub|p/sub/.env" into an absolute folder and file, keeps "-" for no
        // file, and appends the source "menu".
        expected << fixture.path(parts[0]) + u'|' + (parts[1] == u"-"_s ? parts[1] : fixture.path(parts[1])) + u"|menu"_s;
    }
    QCOMPARE(workspace.added, expected);
    QCOMPARE(workspace.remembered, remembered.isEmpty() ? QStringList() : QStringList{fixture.path(remembered)});
    QCOMPARE(failed.isEmpty() ? QString() : failed.first().first().toString(), code);
}

void TestImports::onlyLocalUrls()
{
    FakeWorkspace workspace;
    Imports imports(workspace.functions());
    QSignalSpy failed(&imports, &Imports::failed);
    imports.chooseEnvFile(QUrl(u"https://example.com/.env"_s));
    imports.importUrl(QUrl(u"ftp://example.com/"_s), u"drag_drop"_s);
    // Each URL gives its own failed. The first, the https one, reports import_path_not_local, and
    // nothing is added.
    QCOMPARE(failed.size(), 2);
    QCOMPARE(failed.first().first().toString(), u"import_path_not_local"_s);
    QVERIFY(workspace.added.isEmpty());
}

void TestImports::launchArgumentsOnce()
{
    WorkspaceFixture fixture;
    QVERIFY(QDir().mkpath(fixture.path(u"one"_s)));
    QVERIFY(QDir().mkpath(fixture.path(u"two"_s)));
    FakeWorkspace workspace;
    Imports imports(workspace.functions());
    QSignalSpy failed(&imports, &Imports::failed);
    // The missing path is skipped without adding anything and without a failure.
    imports.processLaunchArguments({fixture.path(u"one"_s), fixture.path(u"missing"_s)});
    // The second call adds nothing: only the first set of arguments is acted on.
    imports.processLaunchArguments({fixture.path(u"two"_s)});
    QCOMPARE(workspace.added, QStringList{fixture.path(u"one"_s) + u"|-|launch_args"_s});
    QVERIFY(failed.isEmpty()); // an argument that is no path is not one to open
}

QTEST_GUILESS_MAIN(TestImports)
#include "tst_imports.moc"
