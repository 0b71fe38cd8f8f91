/*
 * Checks LinkBoundary::mayWrite on a project folder whose .env.example is either a plain file or a
 * symbolic link with a given target, inside a git repository or not. Every row builds the same
 * files, then expects the answer to contain a given phrase. Any refusal must also name
 * .env.example.
 */
#include "common/TestEnvironment.h"
#include "common/TestFiles.h"
#include "common/TestResults.h"
#include "discovery/LinkBoundary.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class TestLinkBoundary : public QObject
{
    Q_OBJECT

private slots:
    void mayWrite_data();
    void mayWrite();
};

void TestLinkBoundary::mayWrite_data()
{
    QTest::addColumn<bool>("repository");
    QTest::addColumn<QString>("target"); // of the link at project/.env.example; empty: a plain file
    QTest::addColumn<QString>("answer");
    QTest::newRow("a plain file") << true << QString() << u"done"_s;
    QTest::newRow("a link within the repository") << true << u"templates/env"_s << u"done"_s;
    // Link targets are relative and resolve from the project folder. So ../outside reaches the
    // file written beside project in the temporary folder.
    QTest::newRow("a link out of the repository") << true << u"../outside"_s << u"outside the repository"_s;
    QTest::newRow("a link into git's own files") << true << u".git/config"_s << u"among git's own files"_s;
    QTest::newRow("no repository, a link within the folder") << false << u"templates/env"_s << u"done"_s;
    QTest::newRow("no repository, a link out of the folder") << false << u"../outside"_s << u"outside the folder"_s;
    // The link points at itself, so following it never reaches a real file. The answer must say
    // its target cannot be told.
    QTest::newRow("a loop of links") << true << u".env.example"_s << u"cannot be told"_s;
}

// Whether Kelvane may write a file beside the user's: refused, with the reason, where a link
// would carry the write out of the repository (or the folder) or into .git.
void TestLinkBoundary::mayWrite()
{
    QFETCH(bool, repository);
    QFETCH(QString, target);
    QFETCH(QString, answer);
    QTemporaryDir dir;
    const QString project = dir.filePath(u"project"_s);
    QVERIFY(QDir().mkpath(project + u"/templates"_s));
    if (repository) {
        QProcess git;
        // git init is given the project path, so the repository's top is project itself.
        git.start(u"git"_s, {u"init"_s, u"-q"_s, project});
        QVERIFY(git.waitForFinished(30000) && git.exitCode() == 0);
    }
    writeFile(dir.filePath(u"outside"_s), "HOME_SECRET=1\n");
    writeFile(project + u"/templates/env"_s, "A=\n");
    writeFile(project + u"/.env"_s, "A=1\n");
    const QString example = project + u"/.env.example"_s;
    if (target.isEmpty())
        writeFile(example, "A=\n");
    else
        QVERIFY(QFile::link(target, example));

    // example is the file to be written, and project/.env is passed as the file it would sit
    // beside.
    const QString said = outcome(LinkBoundary::mayWrite(example, project + u"/.env"_s));
    QVERIFY2(said.contains(answer), qPrintable(said));
    if (answer != u"done")
        QVERIFY2(said.contains(u".env.example"_s), qPrintable(said)); // names the link
}

KELVANE_TEST_MAIN(TestLinkBoundary)
#include "tst_linkboundary.moc"
