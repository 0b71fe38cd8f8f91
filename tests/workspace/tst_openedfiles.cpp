/*
 * Checks that files added to OpenedFiles are merged into a project scan, persisted through the
 * fixture's settings, and limited to existing files inside the project.
 */
#include "WorkspaceFixture.h"
#include "discovery/EnvProjectScanner.h"
#include "workspace/OpenedFiles.h"

using namespace Qt::StringLiterals;

class TestOpenedFiles : public QObject
{
    Q_OBJECT

private slots:
    void shownInTheProjectThatHoldsThem();
};

void TestOpenedFiles::shownInTheProjectThatHoldsThem()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"p/config/app.conf"_s, "B=1\n");
    fixture.write(u"p/gone.conf"_s, "C=1\n");
    fixture.write(u"other/x.conf"_s, "D=1\n");
    const QString project = fixture.path(u"p"_s);
    // Sorted project-relative paths of the scan after OpenedFiles adds the files it remembers.
    const auto names = [&](const OpenedFiles &opened) {
        QStringList paths;
        for (const EnvFile &file :
             opened.addedTo(EnvProjectScanner::scanProject(project, EnvProjectScanner::ignoredDirectoryNames())).allFiles())
            paths << QDir(project).relativeFilePath(file.path);
        paths.sort();
        return paths;
    };
    {
        OpenedFiles opened(&fixture.settings);
        QCOMPARE(names(opened), QStringList{u".env"_s}); // discovery lists no other name
        // app.conf is added twice and .env is already found by the scan, yet each must appear only
        // once.
        for (const char *file : {"p/config/app.conf", "p/gone.conf", "other/x.conf", "p/.env", "p/config/app.conf"})
            opened.add(fixture.path(QString::fromLatin1(file)));
        QVERIFY(QFile::remove(fixture.path(u"p/gone.conf"_s)));
        // In its own folder once; a file gone or outside the project is not shown.
        QCOMPARE(names(opened), QStringList({u".env"_s, u"config/app.conf"_s}));
    }
    // Remembered for the next start.
    QCOMPARE(names(OpenedFiles(&fixture.settings)), QStringList({u".env"_s, u"config/app.conf"_s}));
    // With no settings nothing is remembered, so only the scanned .env is left.
    QCOMPARE(names(OpenedFiles(nullptr)), QStringList{u".env"_s});
}

QTEST_GUILESS_MAIN(TestOpenedFiles)
#include "tst_openedfiles.moc"
