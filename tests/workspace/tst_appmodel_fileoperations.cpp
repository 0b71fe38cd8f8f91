/*
 * Exercises the file commands of the app model: creating, duplicating and deleting env files,
 * suggesting project folders, adding template keys as one undo step, and updating the example
 * file. Each test builds a WorkspaceFixture with files under "p" and makes a model over that
 * project. It then calls one command and checks the result against four things: the bytes and
 * permissions on disk, the selected file ID, the alert message, and the event and error codes the
 * fixture recorded. Refused commands must leave the project's top-level entries unchanged.
 */
#include "WorkspaceFixture.h"

#include <QProcess>

#include <unistd.h>

using namespace Qt::StringLiterals;

class TestAppModelFileOperations : public QObject
{
    Q_OBJECT

private slots:
    void createNewFile_data();
    void createNewFile();
    void nothingWithoutAProject();
    void duplicate_data();
    void duplicate();
    void deleteFile();
    void directorySuggestions();
    void addKeysAsOneStep();
    void updateExample();
    void updateExampleNeverThroughOutsideLinks_data();
    void updateExampleNeverThroughOutsideLinks();
};

void TestAppModelFileOperations::createNewFile_data()
{
    QTest::addColumn<QString>("selectedDirectory"); // "-" for the whole project
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("created"); // relative to the project, or "" when refused
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // Rows built with ok expect no error code or message; created is the path relative to "p".
    auto ok = [](const char *name, const QString &directory, const QString &input, const QString &created) {
        QTest::newRow(name) << directory << input << created << QString() << QString();
    };
    // Refused rows always run with no folder selected, so the base directory is the project root.
    auto refused = [](const char *name, const QString &input, const QString &code, const QString &message) {
        QTest::newRow(name) << u"-"_s << input << QString() << code << message;
    };
    // An empty input takes the default name in the selected folder: config selected, "" gives
    // config/.env.
    ok("empty in selected folder", u"config"_s, QString(), u"config/.env"_s);
    ok("empty in project", u"-"_s, u"  "_s, u".env"_s);
    // A lone "/" means the project root even when config is selected, so the file lands at .env
    // and not config/.env.
    ok("slash is the project root", u"config"_s, u"/"_s, u".env"_s);
    ok("nested folder", u"-"_s, u"/nested/dir/"_s, u"nested/dir/.env"_s);
    ok("spaces around", u"-"_s, u"  .env.local  "_s, u".env.local"_s);
    // A leading slash makes the path project-relative whatever folder is selected.
    ok("absolute with name", u"config"_s, u"/nested/dir/.env.ci"_s, u"nested/dir/.env.ci"_s);
    // Without a leading slash, "config/.env" fails the prefix check, not the slash check that
    // ".env/x" hits.
    refused("no leading slash", u"config/.env"_s, u"new_file_invalid_prefix"_s, u"The file name must start with `.env`."_s);
    refused("slash in name", u".env/x"_s, u"new_file_contains_slash"_s, u"The file name cannot contain `/`."_s);
    // The message names the folder without its trailing slash: "/nested/none/" is reported as
    // "/nested/none".
    refused("missing folder", u"/nested/none/"_s, u"new_file_directory_missing"_s,
            u"The directory `/nested/none` does not exist in this project."_s);
    refused("exists", u".env.existing"_s, u"new_file_already_exists"_s, u"A file with the same name already exists."_s);
    refused("bad prefix", u"env"_s, u"new_file_invalid_prefix"_s, u"The file name must start with `.env`."_s);
}

void TestAppModelFileOperations::createNewFile()
{
    QFETCH(QString, selectedDirectory);
    QFETCH(QString, input);
    QFETCH(QString, created);
    QFETCH(QString, code);
    QFETCH(QString, message);
    WorkspaceFixture fixture;
    fixture.write(u"p/.env.existing"_s, "A=1\n");
    fixture.write(u"p/config/.env.base"_s, "A=1\n");
    // nested/dir holds no file, so fixture.write would not create it; mkpath makes it so those
    // rows have a folder to land in.
    QVERIFY(QDir().mkpath(fixture.path(u"p/nested/dir"_s)));
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    // "-" skips selectLocation, leaving the project itself as the base directory.
    if (selectedDirectory != u"-")
        model->selectLocation(fixture.path(u"p"_s), selectedDirectory);
    // Hidden entries are listed too, since every created name starts with a dot; only the
    // project's top level is compared.
    const QStringList before = QDir(fixture.path(u"p"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const bool result = model->fileCommands()->createNewFile(input);
    // The command reports success exactly when the row expects a file.
    QCOMPARE(result, !created.isEmpty());
    if (created.isEmpty()) {
        QCOMPARE(fixture.events.errorCodes(), QStringList{code});
        QCOMPARE(model->alerts()->errorMessage(), std::optional(message));
        QCOMPARE(QDir(fixture.path(u"p"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        return;
    }
    const QString target = fixture.path(u"p/"_s + created);
    QCOMPARE(fixture.read(u"p/"_s + created), QByteArray());
    // The new file is empty and readable and writable by its owner alone.
    QCOMPARE(QFile::permissions(target), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(model->selectedFileID(), std::optional(target));
    // name_was_default is true only when the trimmed input is empty: "  " gives true, "/" gives
    // false.
    QCOMPARE(fixture.events.named(u"env_file_created"_s), (QList<QVariantMap>{{{u"name_was_default"_s, input.trimmed().isEmpty()}}}));
}

void TestAppModelFileOperations::nothingWithoutAProject()
{
    WorkspaceFixture fixture;
    auto model = fixture.makeModel();
    // With no project, both commands fail before touching disk, each with its own code, in call
    // order.
    QVERIFY(!model->fileCommands()->createNewFile(u".env"_s));
    QVERIFY(!model->fileCommands()->duplicateFile(EnvFile{fixture.path(u".env"_s), QString()}, u".env.copy"_s, false));
    QCOMPARE(fixture.events.errorCodes(), (QStringList{u"new_file_no_project"_s, u"duplicate_no_project"_s}));
    // Both failures show the same message, so the last alert reads the same either way.
    QCOMPARE(model->alerts()->errorMessage(), std::optional(u"Select a project first."_s));
    QVERIFY(model->fileCommands()->projectDirectorySuggestions().isEmpty());
}

// A row with an empty code expects success and the given bytes; otherwise content is unused.
void TestAppModelFileOperations::duplicate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withoutValues");
    QTest::addColumn<QByteArray>("content"); // empty when refused
    QTest::addColumn<QString>("code");
    // This must stay byte for byte the same as the source written in duplicate(), since the "with
    // values" row expects an exact copy.
    const QByteArray source = "# Keys\nexport A=1 # note\n# B=\"encrypted:x\"\nC='x'\n2FA_SECRET=abc\nAPI-KEY=abc\n";
    QTest::newRow("with values") << u".env.copy"_s << false << source << QString();
    // Lines other tools read as entries lose their values too.
    QTest::newRow("without values") << u" .env.blank "_s << true << QByteArray("# Keys\nexport A=\n# B=\nC=\n2FA_SECRET=\nAPI-KEY=\n")
                                    << QString();
    // A name of only spaces trims to empty and is refused before the prefix check.
    QTest::newRow("empty name") << u"  "_s << false << QByteArray() << u"duplicate_empty_name"_s;
    QTest::newRow("prefix") << u"x/.env"_s << false << QByteArray() << u"duplicate_invalid_prefix"_s;
    QTest::newRow("slash") << u".env/x"_s << false << QByteArray() << u"duplicate_contains_slash"_s;
    // ".env" is the source's own name, so the copy would collide with it.
    QTest::newRow("exists") << u".env"_s << false << QByteArray() << u"duplicate_already_exists"_s;
}

void TestAppModelFileOperations::duplicate()
{
    QFETCH(QString, name);
    QFETCH(bool, withoutValues);
    QFETCH(QByteArray, content);
    QFETCH(QString, code);
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "# Keys\nexport A=1 # note\n# B=\"encrypted:x\"\nC='x'\n2FA_SECRET=abc\nAPI-KEY=abc\n");
    // The source is made 0600 so the copy's mode can be checked against it.
    QFile::setPermissions(fixture.path(u"p/.env"_s), QFile::ReadOwner | QFile::WriteOwner);
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    // The project's only file, .env, is selected on load and serves as the source.
    const EnvFile source = *model->selectedFile();
    const bool result = model->fileCommands()->duplicateFile(source, name, withoutValues);
    QCOMPARE(result, code.isEmpty());
    if (!code.isEmpty()) {
        QCOMPARE(fixture.events.errorCodes(), QStringList{code});
        return;
    }
    // The copy is named after the trimmed input, so " .env.blank " writes .env.blank.
    const QString target = u"p/"_s + name.trimmed();
    QCOMPARE(fixture.read(target), content);
    // The 0x0FFF mask drops Qt's Owner flags and keeps the User, Group and Other bits, so the copy
    // must give no group or other access.
    QCOMPARE(QFile::permissions(fixture.path(target)) & 0x0FFF, QFile::ReadUser | QFile::WriteUser); // 0600 like the source
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(target)));
    // with_values is the inverse of the withoutValues flag passed in.
    QCOMPARE(fixture.events.named(u"env_file_duplicated"_s), (QList<QVariantMap>{{{u"with_values"_s, !withoutValues}}}));
}

void TestAppModelFileOperations::deleteFile()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\nB=2\n");
    // The byte 0xff is not valid UTF-8, so this file cannot be parsed and its entry count at
    // deletion is -1.
    fixture.write(u"p/.env.broken"_s, "A=\xff\n");
    fixture.write(u"p/.env.other"_s, "C=1\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/.env"_s)));

    // Not the selected file: the selection stays. An unreadable file counts -1 entries.
    QVERIFY(model->fileCommands()->deleteFile(EnvFile{fixture.path(u"p/.env.broken"_s), QString()}));
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/.env"_s)));
    // Deleting the selected file moves the selection to the only env file left, .env.other.
    QVERIFY(model->fileCommands()->deleteFile(*model->selectedFile()));
    QVERIFY(!QFile::exists(fixture.path(u"p/.env"_s)));
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/.env.other"_s)));
    // Events follow deletion order: the broken file (-1) first, then .env with its two entries.
    QCOMPARE(fixture.events.named(u"env_file_deleted"_s),
             (QList<QVariantMap>{{{u"entries_count_at_deletion"_s, qint64(-1)}}, {{u"entries_count_at_deletion"_s, qint64(2)}}}));

    // A file that does not exist fails, and the system's error text is appended to the message.
    QVERIFY(!model->fileCommands()->deleteFile(EnvFile{fixture.path(u"p/.env.gone"_s), QString()}));
    QCOMPARE(model->alerts()->errorMessage(), std::optional(u"Failed to delete file: No such file or directory"_s));
    QCOMPARE(fixture.events.errorCodes(), QStringList{u"delete_failed"_s});
}

void TestAppModelFileOperations::directorySuggestions()
{
    WorkspaceFixture fixture;
    // .git and node_modules are created with subfolders to show that nothing beneath them is
    // suggested either.
    for (const QString &folder : {u"p/src/app"_s, u"p/Config"_s, u"p/.git/x"_s, u"p/node_modules/y"_s, u"p/build"_s, u"p/Build"_s})
        QVERIFY(QDir().mkpath(fixture.path(folder)));
    // A symlink to src checks that linked folders are not suggested a second time.
    QVERIFY(QFile::link(fixture.path(u"p/src"_s), fixture.path(u"p/link"_s)));
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    // A fixed default locale keeps the sort order of the expected list stable.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Lowercase build, .git, node_modules and the link are left out, while Build is kept.
    QCOMPARE(model->fileCommands()->projectDirectorySuggestions(), (QStringList{u"Build"_s, u"Config"_s, u"src"_s, u"src/app"_s}));
    // With nothing selected, new files go to the project root.
    QCOMPARE(model->fileCommands()->newFileBaseDirectory(), fixture.path(u"p"_s));
    model->selectLocation(fixture.path(u"p"_s), u"src/app"_s); // not a tree node: no env files there
    QCOMPARE(model->fileCommands()->newFileBaseDirectory(), fixture.path(u"p/src/app"_s));
}

// Keys from a template go into the file as one edit: saved, undone and redone in one step,
// also when the file was not the open one; the edits before it are not undone with it.
void TestAppModelFileOperations::addKeysAsOneStep()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "# Db\nDB_HOST=h\nDB_PASS=secret\n");
    // The target starts with a UTF-8 byte order mark and uses CRLF line endings, so the check
    // shows both survive the addition.
    fixture.write(u"p/.env.local"_s, "\xEF\xBB\xBF"
                                     "DB_HOST=mine\r\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    model->selectFile(fixture.path(u"p/.env"_s));
    const QString local = fixture.path(u"p/.env.local"_s);
    // Keys are taken from the template .env and written into .env.local, which is not the selected
    // file at this point.
    const QStringList added = model->keyFilling()->addKeys(
            local, fixture.path(u"p/.env"_s), QVariantList{QVariantMap{{u"key"_s, u"DB_PASS"_s}, {u"value"_s, u"x y"_s}}});
    QCOMPARE(added, QStringList{u"DB_PASS"_s});
    // The file that received the keys becomes the selected one.
    QCOMPARE(model->selectedFileID(), std::optional(local));
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    // The added line follows the file's CRLF ending, and the value "x y" is written unquoted.
    QCOMPARE(fixture.read(u"p/.env.local"_s), QByteArray("\xEF\xBB\xBF"
                                                         "DB_HOST=mine\r\nDB_PASS=x y\r\n"));
    QVERIFY(model->editing()->canUndo());
    model->editing()->undo();
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env.local"_s), QByteArray("\xEF\xBB\xBF"
                                                         "DB_HOST=mine\r\n"));
    // One undo removes the whole addition and leaves nothing further to undo; selecting .env
    // earlier added no undo entry to .env.local.
    QVERIFY(!model->editing()->canUndo() && model->editing()->canRedo());
    model->editing()->redo();
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env.local"_s), QByteArray("\xEF\xBB\xBF"
                                                         "DB_HOST=mine\r\nDB_PASS=x y\r\n"));
    // Nothing left to add: nothing changes.
    QCOMPARE(model->keyFilling()->addKeys(local, fixture.path(u"p/.env"_s), QList<EnvComparison::Chosen>{{u"DB_PASS"_s, QString()}}),
             QStringList());
    // A template that cannot be read is said so.
    QCOMPARE(model->keyFilling()->addKeys(local, fixture.path(u"p/absent"_s), QList<EnvComparison::Chosen>{}), QStringList());
    // The unreadable template yields an empty list and an error alert, not a silent no-op.
    QVERIFY(model->alerts()->errorMessage().has_value());
}

// The example is created without values, then given the keys it lacks; its own keys stay.
void TestAppModelFileOperations::updateExample()
{
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=secret\n");
    auto model = fixture.makeModel({fixture.path(u"p"_s)});
    const QString env = fixture.path(u"p/.env"_s);
    // The first call creates .env.example with A's key but no value, and returns the keys it
    // added.
    QCOMPARE(model->keyFilling()->updateExample(env), QStringList{u"A"_s});
    QCOMPARE(fixture.read(u"p/.env.example"_s), QByteArray("A=\n"));
    QCOMPARE(model->selectedFileID(), std::optional(fixture.path(u"p/.env.example"_s)));

    model->selectFile(env);
    model->editing()->updateRawText(u"A=secret\nB=new\n"_s); // an edit not saved yet counts
    // Only B is missing from the example, so only B is returned and appended.
    QCOMPARE(model->keyFilling()->updateExample(env), QStringList{u"B"_s});
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env.example"_s), QByteArray("A=\nB=\n"));
    // The pending edit to .env is also written, and its secret value never reaches the example.
    QCOMPARE(fixture.read(u"p/.env"_s), QByteArray("A=secret\nB=new\n"));
    QVERIFY(!fixture.read(u"p/.env.example"_s).contains("secret"));
    // Updating the example from itself adds nothing and raises an error alert.
    QCOMPARE(model->keyFilling()->updateExample(fixture.path(u"p/.env.example"_s)), QStringList());
    QVERIFY(model->alerts()->errorMessage().has_value());
}

void TestAppModelFileOperations::updateExampleNeverThroughOutsideLinks_data()
{
    // Runs the check both inside a git work tree and outside one.
    QTest::addColumn<bool>("repository");
    QTest::newRow("in a repository") << true;
    QTest::newRow("in no repository") << false;
}

// A project that ships .env.example as a link out of the repository (out of the file's folder
// when there is none) does not make "Update .env.example" write there: it is refused, naming
// the link, and the file it points to stays as it is.
void TestAppModelFileOperations::updateExampleNeverThroughOutsideLinks()
{
    QFETCH(bool, repository);
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, "A=1\nDATABASE_URL=postgres://u:p@db/app\n");
    // home sits beside p, outside the project, and stands for a file the link must not change.
    fixture.write(u"home/.bashrc"_s, "alias ll='ls -l'\n");
    if (repository) {
        QProcess git;
        git.setWorkingDirectory(fixture.path(u"p"_s));
        git.start(u"git"_s, {u"init"_s, u"-q"_s});
        // Needs git on PATH and allows up to 60 s for git init to finish.
        QVERIFY(git.waitForFinished(60000) && git.exitCode() == 0);
    }
    // The relative target resolves from p to the fixture's home/.bashrc; symlink returns 0 on
    // success.
    QCOMPARE(::symlink("../home/.bashrc", QFile::encodeName(fixture.path(u"p/.env.example"_s)).constData()), 0);
    auto model = fixture.makeModel({fixture.path(u"p"_s)});

    QCOMPARE(model->keyFilling()->updateExample(fixture.path(u"p/.env"_s)), QStringList());
    QVERIFY(model->alerts()->errorMessage().has_value());
    // QVERIFY2 prints the actual message if it does not name the link's path.
    QVERIFY2(model->alerts()->errorMessage()->contains(fixture.path(u"p/.env.example"_s)),
             qPrintable(*model->alerts()->errorMessage()));
    QCOMPARE(fixture.events.errorCodes(), QStringList{u"update_example_failed"_s});
    // The file outside the project keeps its exact bytes.
    QCOMPARE(fixture.read(u"home/.bashrc"_s), QByteArray("alias ll='ls -l'\n"));
}

KELVANE_TEST_MAIN(TestAppModelFileOperations)
#include "tst_appmodel_fileoperations.moc"
