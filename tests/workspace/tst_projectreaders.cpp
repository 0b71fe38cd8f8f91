/*
 * Tests ProjectReaders in two parts. One is the static detect scan, which reports which env-file
 * readers a project uses and why. The other is the per-project choice held by AppModel's readers
 * object. Detection runs in the background, so each model test waits for it before reading the
 * chosen and proposed lists. Found readers are only proposed until they are accepted or declined.
 * The chosen list is stored as JSON in the settings, keyed by project path, and a new model reads
 * it back.
 */
#include "WorkspaceFixture.h"

#include "workspace/ProjectReaders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestProjectReaders : public QObject
{
    Q_OBJECT

private slots:
    void findsReadersInTheProject_data();
    void findsReadersInTheProject();
    void proposalsWaitForTheUser();
    void declinedReadersAreNotProposedAgain();
    void aChoiceWrittenByHandIsRead();
    void pipesAreNotRead();

private:
    // Waits, processing events, until the model's background reader detection has finished.
    static void waitForDetection(AppModel &model);
};

void TestProjectReaders::waitForDetection(AppModel &model)
{
    // The look runs in the background; `detected` follows it.
    QTRY_VERIFY(!model.readers()->isDetecting());
}

// Each kind of file that shows a reader, and files that only look like one.
void TestProjectReaders::findsReadersInTheProject_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reader"); // "" when none is found
    // The exact explanation detect must give, checked only when a reader is expected.
    QTest::addColumn<QString>("why");

    // package.json can name a reader through dependencies, devDependencies or a script running
    // node --env-file, and each gives its own reader and why text.
    QTest::newRow("package.json dotenv") << u"package.json"_s << QByteArray(R"({"dependencies": {"dotenv": "^16.4.7"}})")
                                         << u"dotenv"_s << u"package.json depends on dotenv"_s;
    QTest::newRow("package.json dotenvx") << u"package.json"_s << QByteArray(R"({"devDependencies": {"@dotenvx/dotenvx": "2.38.2"}})")
                                          << u"dotenvx"_s << u"package.json depends on @dotenvx/dotenvx"_s;
    QTest::newRow("package.json node") << u"package.json"_s
                                       << QByteArray(R"({"scripts": {"start": "node --env-file=.env server.js"}})") << u"node"_s
                                       << u"the script \"start\" of package.json runs node --env-file"_s;
    // Version specifiers and trailing comments do not stop a match, and python_dotenv in pyproject
    // is reported under the dashed name.
    QTest::newRow("requirements") << u"requirements-dev.txt"_s << QByteArray("flask==3.0\npython-dotenv>=1.0 # env\n")
                                  << u"python-dotenv"_s << u"requirements-dev.txt depends on python-dotenv"_s;
    QTest::newRow("pyproject") << u"pyproject.toml"_s << QByteArray("[project]\ndependencies = [\n  \"python_dotenv==0.21\",\n]\n")
                               << u"python-dotenv"_s << u"pyproject.toml depends on python-dotenv"_s;
    QTest::newRow("compose env_file") << u"docker-compose.yml"_s
                                      << QByteArray("services:\n  web:\n    image: app\n    env_file: .env.web\n") << u"compose"_s
                                      << u"docker-compose.yml names an env file (env_file:)"_s;
    // compose is found either from an env_file: key or from an env file in the same folder; the
    // test body puts .env beside the compose file only for this row.
    QTest::newRow("compose beside .env") << u"compose.yaml"_s << QByteArray("services:\n  web:\n    image: app\n") << u"compose"_s
                                         << u"An env file is beside compose.yaml"_s;
    QTest::newRow("Gemfile") << u"Gemfile"_s << QByteArray("source 'https://rubygems.org'\ngem 'dotenv', '~> 2.4'\n")
                             << u"ruby-dotenv"_s << u"Gemfile depends on dotenv"_s;
    QTest::newRow("go.mod") << u"go.mod"_s << QByteArray("module x\n\nrequire github.com/joho/godotenv v1.5.1\n") << u"godotenv"_s
                            << u"go.mod depends on github.com/joho/godotenv"_s;
    QTest::newRow("unit") << u"worker.service"_s << QByteArray("[Service]\nEnvironmentFile=/srv/app/.env\nExecStart=/srv/app/run\n")
                          << u"systemd"_s << u"worker.service loads an env file (EnvironmentFile=)"_s;
    QTest::newRow("sourced") << u"deploy.sh"_s << QByteArray("#!/bin/sh\nset -e\n. ./.env\nexec ./server\n") << u"sh"_s
                             << u"deploy.sh reads an env file into the shell"_s;
    QTest::newRow("docker run") << u"Makefile"_s << QByteArray("run:\n\tdocker run --rm --env-file .env app\n") << u"docker"_s
                                << u"Makefile runs docker run --env-file"_s;
    // Mentions that are no use of a reader.
    QTest::newRow("commented requirement") << u"requirements.txt"_s << QByteArray("# python-dotenv later\nflask\n") << QString()
                                           << QString();
    // dotenv-cli is a different package, and dotenv in a description is no dependency.
    QTest::newRow("dotenv in a description")
            << u"package.json"_s << QByteArray(R"({"description": "reads dotenv files", "dependencies": {"dotenv-cli": "1"}})")
            << QString() << QString();
    // No env_file, and the env file sits in config/, so compose is not found.
    QTest::newRow("compose without env_file") << u"docker-compose.yml"_s << QByteArray("services:\n  web:\n    image: app\n")
                                              << QString() << QString();
    // Sourcing lib.sh is not reading an env file into the shell.
    QTest::newRow("shell script without env") << u"build.sh"_s << QByteArray("#!/bin/sh\n. ./lib.sh\nmake\n") << QString()
                                              << QString();
}

void TestProjectReaders::findsReadersInTheProject()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, reader);
    QFETCH(QString, why);

    WorkspaceFixture fixture;
    fixture.write(u"p/"_s + file, content);
    // An env file in a folder of its own, beside a compose file only in the row that says so.
    fixture.write(QString::fromLatin1(QTest::currentDataTag()) == "compose beside .env"_L1 ? u"p/.env"_s : u"p/config/.env"_s,
                  "A=1\n");
    const QList<ProjectReaders::Found> found = ProjectReaders::detect(fixture.path(u"p"_s), {fixture.path(u"p/config"_s)});
    // Negative rows pass only on an empty result; the others need exactly one reader.
    if (reader.isEmpty()) {
        QCOMPARE(found.size(), 0);
        return;
    }
    QCOMPARE(found.size(), 1);
    // idOf maps the reader enum to the string id the rows use.
    QCOMPARE(EnvReaders::idOf(found[0].reader), reader);
    QCOMPARE(found[0].why, why);
}

// What is found is proposed, never chosen by itself; accepted, it is chosen and remembered in
// Kelvane's settings (a new model has it), and nothing is written into the project.
void TestProjectReaders::proposalsWaitForTheUser()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"p/requirements.txt"_s, "python-dotenv==0.21\n");
    fixture.write(u"p/package.json"_s, R"({"dependencies": {"dotenv": "16"}})");
    fixture.write(u"p/deploy/app.service"_s, "[Service]\nEnvironmentFile=-/srv/.env\n");
    fixture.write(u"p/deploy/.env.production"_s, "A=2\n");
    // Snapshot of the project folder, compared at the end to show that accepting readers writes
    // nothing into the project.
    const QStringList projectFiles = QDir(fixture.path(u"p"_s)).entryList(QDir::AllEntries | QDir::Hidden);

    std::unique_ptr<AppModel> model = fixture.makeModel({fixture.path(u"p"_s)});
    ProjectReaders *readers = model->readers();
    waitForDetection(*model);
    // A fresh model already has dotenv and dotenvx chosen; package.json's dotenv is not among the
    // proposals, which are python-dotenv and systemd.
    QCOMPARE(readers->chosen(), (QStringList{u"dotenv"_s, u"dotenvx"_s}));
    QCOMPARE(readers->proposed(), (QStringList{u"python-dotenv"_s, u"systemd"_s}));
    QCOMPARE(readers->whyProposed(u"python-dotenv"_s), u"requirements.txt depends on python-dotenv"_s);
    // A file in a subfolder is named by its path relative to the project.
    QCOMPARE(readers->whyProposed(u"systemd"_s), u"deploy/app.service loads an env file (EnvironmentFile=)"_s);
    QCOMPARE(readers->versionOf(u"python-dotenv"_s), EnvReaders::readers()[3].version);
    QCOMPARE(readers->ids().size(), EnvReaders::readers().size());

    QSignalSpy changed(readers, &ProjectReaders::changed);
    // Accepting moves every proposal into chosen and emits changed once.
    readers->acceptProposed();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(readers->chosen(), (QStringList{u"dotenv"_s, u"dotenvx"_s, u"python-dotenv"_s, u"systemd"_s}));
    QCOMPARE(readers->proposed(), QStringList());
    readers->setChosen(u"dotenvx"_s, false);
    // An id that names no reader is not added, and dotenvx is removed.
    readers->setChosen(u"no-such-reader"_s, true);
    QCOMPARE(readers->chosen(), (QStringList{u"dotenv"_s, u"python-dotenv"_s, u"systemd"_s}));

    model.reset();
    // A new model still has the choice, which is read back from the fixture's settings.
    model = fixture.makeModel();
    waitForDetection(*model);
    QCOMPARE(model->readers()->chosen(), (QStringList{u"dotenv"_s, u"python-dotenv"_s, u"systemd"_s}));
    QCOMPARE(model->readers()->proposed(), QStringList());
    QCOMPARE(QDir(fixture.path(u"p"_s)).entryList(QDir::AllEntries | QDir::Hidden), projectFiles);
}

// Declined, the readers found stay unchosen and are not proposed again, after a new scan or in a
// new model; another project has its own choice.
void TestProjectReaders::declinedReadersAreNotProposedAgain()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    fixture.write(u"p/Gemfile"_s, "gem \"dotenv\"\n");
    fixture.write(u"q/.env"_s, "A=1\n");
    fixture.write(u"q/Gemfile"_s, "gem \"dotenv\"\n");
    std::unique_ptr<AppModel> model = fixture.makeModel({fixture.path(u"p"_s), fixture.path(u"q"_s)});
    // Detection and proposals follow the selected project, so each selection is followed by a
    // wait.
    model->selectProject(model->projects()[0].id());
    waitForDetection(*model);
    QCOMPARE(model->readers()->proposed(), QStringList{u"ruby-dotenv"_s});
    // Declining clears the proposals without choosing them, and the rescan after a refresh does
    // not propose ruby-dotenv again.
    model->readers()->declineProposed();
    QCOMPARE(model->readers()->proposed(), QStringList());
    model->refreshSelectedProject();
    waitForDetection(*model);
    QCOMPARE(model->readers()->proposed(), QStringList());
    QCOMPARE(model->readers()->chosen(), (QStringList{u"dotenv"_s, u"dotenvx"_s}));

    // Project q has the same Gemfile but a choice of its own, so ruby-dotenv is still proposed
    // there.
    model->selectProject(model->projects()[1].id());
    waitForDetection(*model);
    QCOMPARE(model->readers()->proposed(), QStringList{u"ruby-dotenv"_s});

    model.reset();
    model = fixture.makeModel();
    model->selectProject(model->projects()[0].id());
    waitForDetection(*model);
    // The decline made for p outlasts the model.
    QCOMPARE(model->readers()->proposed(), QStringList());
}

// The choice is JSON text in the settings file, which a script (the bench) writes before a launch.
void TestProjectReaders::aChoiceWrittenByHandIsRead()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\n");
    const QString project = fixture.path(u"p"_s);
    const QString file = fixture.path(u"Kelvane.conf"_s);
    // The JSON maps the project path to its chosen list; it is written as a quoted INI string, so
    // each inner quote is backslash-escaped.
    fixture.write(u"Kelvane.conf"_s, "[General]\nkelvane.projectReaders=\"{\\\"" + project.toUtf8()
                                             + "\\\":{\\\"chosen\\\":[\\\"sh\\\",\\\"dotenv\\\"]}}\"\n");
    QSettings settings(file, QSettings::IniFormat);
    // The model is built over this hand-written settings file rather than the fixture's own
    // settings.
    AppModel model({&settings, fixture.dotenvx, &fixture.events, fixture.scanCacheDirectory()});
    model.addProject(project);
    // The stored order is sh, dotenv but chosen gives dotenv, sh, so chosen does not keep the
    // stored order.
    QCOMPARE(model.readers()->chosen(), (QStringList{u"dotenv"_s, u"sh"_s}));

    model.readers()->setChosen(u"docker"_s, true);
    // Flushes the new choice so the stored JSON can be read back and checked.
    settings.sync();
    const QJsonObject stored =
            QJsonDocument::fromJson(settings.value(QLatin1StringView(ProjectReaders::persistedKey)).toString().toUtf8()).object();
    QCOMPARE(stored.value(project).toObject().value(u"chosen"_s).toVariant().toStringList(),
             (QStringList{u"dotenv"_s, u"docker"_s, u"sh"_s}));
}

// A pipe named like a script would block a read until something writes into it: it is passed by.
void TestProjectReaders::pipesAreNotRead()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/requirements.txt"_s, "python-dotenv\n");
    // A FIFO named deploy.sh; since detect returns with only python-dotenv found, the scan did not
    // block on reading it.
    QVERIFY(mkfifo(QFile::encodeName(fixture.path(u"p/deploy.sh"_s)).constData(), 0600) == 0);
    const QList<ProjectReaders::Found> found = ProjectReaders::detect(fixture.path(u"p"_s), {});
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].reader, EnvReaders::Reader::pythonDotenv);
}

QTEST_GUILESS_MAIN(TestProjectReaders)
#include "tst_projectreaders.moc"
