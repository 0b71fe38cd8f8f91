/*
 * Checks ComparedFiles, which picks the ids of the files Compare starts with from a project's
 * scanned files and the file that is open, and which stores a user's choice in QSettings per
 * project folder. init writes two projects, p with a sub-folder and q, before each test. names()
 * scans a project, finds the open file, asks for the chosen ids and turns them back into paths
 * relative to the project, in scan order, so the tests compare plain lists.
 */
#include "WorkspaceFixture.h"
#include "discovery/EnvProjectScanner.h"
#include "workspace/ComparedFiles.h"

using namespace Qt::StringLiterals;

// Which files Compare starts with, and the user's choice kept for the next start.
class TestComparedFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function, so every case starts from freshly written
    // files.
    void init();
    void byDefault_data();
    void byDefault();
    void rememberedPerProject();

private:
    QStringList names(const ComparedFiles &compared, const QString &project, const QString &open) const;
    std::unique_ptr<WorkspaceFixture> m_fixture;
};

void TestComparedFiles::init()
{
    m_fixture = std::make_unique<WorkspaceFixture>();
    for (const char *file : {"p/.env", "p/.env.staging", "p/.env.keys", "p/.env.example", "p/apps/web/.env.local", "p/apps/web/.env",
                             "q/.env", "q/.env.test"})
        m_fixture->write(QString::fromLatin1(file), "A=1\n");
}

// An empty open matches no file, so opened stays empty and chosen gets no open file.
QStringList TestComparedFiles::names(const ComparedFiles &compared, const QString &project, const QString &open) const
{
    const QString folder = m_fixture->path(project);
    const QList<EnvFile> files = EnvProjectScanner::scanProject(folder, EnvProjectScanner::ignoredDirectoryNames()).allFiles();
    std::optional<EnvFile> opened;
    for (const EnvFile &file : files) {
        if (file.path == folder + u'/' + open)
            opened = file;
    }
    const QSet<QString> ids = compared.chosen(folder, files, opened);
    QStringList list;
    // Going through files rather than the returned set keeps the scan order, so the expected lists
    // can be compared exactly.
    for (const EnvFile &file : files) {
        if (ids.contains(file.id()))
            list << QDir(folder).relativeFilePath(file.path);
    }
    return list;
}

void TestComparedFiles::byDefault_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QStringList>("expected");
    // The open file and those beside it; the keys file and other folders' files left out.
    QTest::newRow("project folder") << u".env"_s << QStringList{u".env"_s, u".env.example"_s, u".env.staging"_s};
    QTest::newRow("sub-folder") << u"apps/web/.env.local"_s << QStringList{u"apps/web/.env"_s, u"apps/web/.env.local"_s};
    // Opened on purpose, it is compared.
    QTest::newRow("keys file open") << u".env.keys"_s << QStringList{u".env"_s, u".env.example"_s, u".env.keys"_s, u".env.staging"_s};
    // With no file open, nothing is compared by default.
    QTest::newRow("no file open") << QString() << QStringList();
}

void TestComparedFiles::byDefault()
{
    QFETCH(QString, open);
    QFETCH(QStringList, expected);
    // Settings that hold no choice yet, so only the default rule applies.
    const ComparedFiles compared(&m_fixture->settings);
    QCOMPARE(names(compared, u"p"_s, open), expected);
}

void TestComparedFiles::rememberedPerProject()
{
    const QString folder = m_fixture->path(u"p"_s);
    const QList<EnvFile> files = EnvProjectScanner::scanProject(folder, EnvProjectScanner::ignoredDirectoryNames()).allFiles();
    {
        ComparedFiles compared(&m_fixture->settings);
        // Stores, for folder p with its first file open, a choice of two files, one of them in a
        // sub-folder.
        compared.remember(folder, files, files.first(), {folder + u"/.env"_s, folder + u"/apps/web/.env.local"_s});
        QCOMPARE(names(compared, u"p"_s, u".env"_s), QStringList({u".env"_s, u"apps/web/.env.local"_s}));
        // Whichever file is open.
        QCOMPARE(names(compared, u"p"_s, u".env.staging"_s), QStringList({u".env"_s, u"apps/web/.env.local"_s}));
        // Another project starts as before.
        QCOMPARE(names(compared, u"q"_s, u".env"_s), QStringList({u".env"_s, u".env.test"_s}));
    }
    // After a restart, read from the preferences file.
    m_fixture->settings.sync();
    // A second QSettings on the same file and format stands for a restart; the sync before it puts
    // the stored choice on disk first.
    QSettings again(m_fixture->settings.fileName(), m_fixture->settings.format());
    const ComparedFiles restarted(&again);
    QCOMPARE(names(restarted, u"p"_s, u".env"_s), QStringList({u".env"_s, u"apps/web/.env.local"_s}));
    // With no settings, nothing is remembered, so the default set for an open .env comes back.
    QCOMPARE(names(ComparedFiles(nullptr), u"p"_s, u".env"_s), QStringList({u".env"_s, u".env.example"_s, u".env.staging"_s}));

    // A file made later beside the open one is compared; one the user left out stays out.
    m_fixture->write(u"p/.env.test"_s, "A=1\n");
    // .env.test was not in the stored choice but now lies beside the open .env, so it joins;
    // .env.example and .env.staging, left out by the user, stay out.
    QCOMPARE(names(restarted, u"p"_s, u".env"_s), QStringList({u".env"_s, u".env.test"_s, u"apps/web/.env.local"_s}));
}

QTEST_GUILESS_MAIN(TestComparedFiles)
#include "tst_comparedfiles.moc"
