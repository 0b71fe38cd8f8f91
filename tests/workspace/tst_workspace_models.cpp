// The parts behind AppModel that have rules of their own: the one file-picking rule and the
// cached folder suggestions.
#include "WorkspaceFixture.h"
#include "workspace/Selection.h"

using namespace Qt::StringLiterals;

namespace {

// Builds an EnvFile from a path alone, leaving its second field empty, since the pick rows differ
// only in paths.
EnvFile file(const QString &path)
{
    return EnvFile{path, QString()};
}

} // namespace

class TestWorkspaceModels : public QObject
{
    Q_OBJECT

private slots:
    void pickFile_data();
    void pickFile();
    void suggestionsAreCachedUntilARescan();
};

void TestWorkspaceModels::pickFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("picked");
    const QStringList files{u"/p/.env"_s, u"/p/.env.local"_s};
    // The rows trace the rule in order: a preferred path that is in the list beats the selection;
    // with none, or one not listed, a listed selection stays; otherwise the first file wins; an
    // empty list picks nothing.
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
    // An empty preferred column stands for no preference and is passed as std::nullopt.
    selection.pickFile(list, preferred.isEmpty() ? std::nullopt : std::optional(preferred));
    // No file picked reads back as the empty string, matching the "else none" row.
    QCOMPARE(selection.fileID().value_or(QString()), picked);
}

void TestWorkspaceModels::suggestionsAreCachedUntilARescan()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    QVERIFY(QDir().mkpath(fixture.path(u"p/apps/web"_s)));
    QVERIFY(QDir().mkpath(fixture.path(u"p/node_modules/x"_s)));
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    // The node_modules folder is left out, while apps/web is listed after its parent apps.
    QCOMPARE(model->fileCommands()->projectDirectorySuggestions(), (QStringList{u"apps"_s, u"apps/web"_s}));
    QVERIFY(QDir().mkpath(fixture.path(u"p/services"_s)));
    // The services folder made after the first call is not seen yet.
    QCOMPARE(model->fileCommands()->projectDirectorySuggestions().size(), 2); // from the cache, no walk
    // The rescan refreshes the cached list, so services now appears after the apps entries.
    model->rescanProject(fixture.path(u"p"_s));
    QCOMPARE(model->fileCommands()->projectDirectorySuggestions(), (QStringList{u"apps"_s, u"apps/web"_s, u"services"_s}));
}

KELVANE_TEST_MAIN(TestWorkspaceModels)
#include "tst_workspace_models.moc"
