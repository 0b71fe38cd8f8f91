// A session through every place that sends a usage event: each event carries exactly the
// properties of its kind, with their types, and no value anywhere holds a path, a file or folder
// name, a key or a value of the project.
#include "WorkspaceFixture.h"
#include "app/LocalHttpServer.h"
#include "app/UpdateChecker.h"
#include "skills/SkillsInstallController.h"
#include "ui/window/ContentViewState.h"

using namespace Qt::StringLiterals;

namespace {

// Value kinds checked by hasType(); texts is a list of strings.
enum class Type { text, integer, boolean, texts };

// The catalogue: every event's properties and their types.
const QHash<QString, QHash<QString, Type>> catalogue = {
        {u"project_added"_s, {{u"source"_s, Type::text}, {u"env_files_found"_s, Type::integer}}},
        {u"project_removed"_s, {{u"had_files_count"_s, Type::integer}}},
        {u"project_selected"_s, {{u"env_files_count"_s, Type::integer}}},
        {u"env_file_opened"_s, {{u"mode"_s, Type::text}, {u"entries_count"_s, Type::integer}}},
        {u"editor_mode_toggled"_s, {{u"to"_s, Type::text}, {u"entries_count"_s, Type::integer}}},
        {u"env_file_created"_s, {{u"name_was_default"_s, Type::boolean}}},
        {u"env_file_duplicated"_s, {{u"with_values"_s, Type::boolean}}},
        {u"env_file_deleted"_s, {{u"entries_count_at_deletion"_s, Type::integer}}},
        {u"error_shown"_s, {{u"code"_s, Type::text}}},
        {u"update_check_initiated"_s, {}},
        {u"skill_install_clicked"_s, {{u"project_count"_s, Type::integer}, {u"has_projects"_s, Type::boolean}}},
        {u"skill_install_completed"_s,
         {{u"skill_id"_s, Type::text},
          {u"total_targets"_s, Type::integer},
          {u"installed_count"_s, Type::integer},
          {u"marker_updated_count"_s, Type::integer},
          {u"skipped_count"_s, Type::integer},
          {u"failed_count"_s, Type::integer},
          {u"had_failures"_s, Type::boolean},
          {u"tools_succeeded"_s, Type::texts},
          {u"tools_failed"_s, Type::texts},
          {u"duration_ms"_s, Type::integer}}},
};

// Integers may come as Int or as LongLong. Any other type fails, including a number held in a
// string. The return after the switch is reached only when `type` holds none of the enumerators.
bool hasType(const QVariant &value, Type type)
{
    switch (type) {
    case Type::text:
        return value.typeId() == QMetaType::QString;
    case Type::integer:
        return value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
    case Type::boolean:
        return value.typeId() == QMetaType::Bool;
    case Type::texts:
        return value.typeId() == QMetaType::QStringList;
    }
    return false;
}

} // namespace

class TestUsageEvents : public QObject
{
    Q_OBJECT

private slots:
    void everyEventSite();
};

void TestUsageEvents::everyEventSite()
{
    WorkspaceFixture fixture;
    // Names, keys and values that must never appear in an event.
    const QStringList secrets = {u"zebraproject"_s, u"okapi"_s, u"QUOKKA_TOKEN"_s, u"narwhal-secret"_s, u"axolotl"_s};
    // The project folder, a subfolder, a key and its value all use words from the list above, so
    // any of them reaching an event shows up in the scan below.
    fixture.write(u"zebraproject/.env"_s, "QUOKKA_TOKEN=narwhal-secret\n");
    fixture.write(u"zebraproject/okapi/.env.local"_s, "B=1\n");
    auto model = fixture.makeModel();
    ContentViewState state;
    state.setAppModel(model.get());
    const QString project = fixture.path(u"zebraproject"_s);

    model->imports()->chooseProjectFolder(project); // project_added
    // Polls until the model reports a selected file, before anything reads visibleFiles().
    QTRY_VERIFY(model->hasSelectedFile());
    model->selectProject(project);                         // project_selected
    state.openFileTab(model->visibleFiles().first().path); // env_file_opened
    // Switching to Text and back to Form toggles the mode twice.
    state.editor()->setMode(EditorMode::Mode::Text);       // editor_mode_toggled
    state.editor()->setMode(EditorMode::Mode::Form);
    QVERIFY(model->fileCommands()->createNewFile(u"/okapi/.env.axolotl"_s)); // env_file_created
    // A name without the expected prefix is refused. This is the step noted for error_shown, and
    // its false return is checked as well.
    QVERIFY(!model->fileCommands()->createNewFile(u"no-prefix"_s));          // error_shown
    const QString created = fixture.path(u"zebraproject/okapi/.env.axolotl"_s);
    // The created file must be on disk before it is deleted further on.
    QTRY_VERIFY(QFile::exists(created));
    state.fileActions()->beginDuplicate(model->visibleFiles().first().path); // env_file_duplicated
    state.fileActions()->setDuplicateWithoutValues(true);
    QVERIFY(state.fileActions()->confirmDuplicate());
    state.fileActions()->beginDelete(created); // env_file_deleted
    state.fileActions()->confirmDelete();
    QDir().mkpath(fixture.path(u"home"_s));
    // The installer records into fixture.events and uses a home folder inside the fixture, so its
    // events land in the same recording as the rest.
    SkillsInstallController installer(&fixture.events, fixture.path(u"home"_s));
    installer.install({project}); // skill_install_clicked
    // Installation completes later; this waits up to 20 seconds for skill_install_completed to be
    // recorded.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.events.named(u"skill_install_completed"_s).isEmpty(), 20000);
    // A local server answers the release request with the same version the checker is given, so
    // the check finishes against it.
    LocalHttpServer server(LocalHttpServer::Answer::ok, R"({"version": "0.1.0"})");
    UpdateChecker updater(server.url(u"/release.json"_s), u"0.1.0"_s, &fixture.events);
    QSignalSpy checked(&updater, &UpdateChecker::finished);
    updater.checkForUpdates(); // update_check_initiated
    QVERIFY(checked.wait(5000));
    model->removeProject(project); // project_removed

    QSet<QString> seen;
    // Every recorded event must be in the catalogue and carry exactly the property names listed
    // there, each with its listed type. No value may contain a listed word, in any letter case, or
    // a slash.
    for (const RecordingEvents::Event &event : fixture.events.events) {
        QVERIFY2(catalogue.contains(event.name), qPrintable(event.name));
        const QHash<QString, Type> &properties = catalogue[event.name];
        QCOMPARE(QSet<QString>(event.properties.keyBegin(), event.properties.keyEnd()),
                 QSet<QString>(properties.keyBegin(), properties.keyEnd()));
        for (auto it = event.properties.cbegin(); it != event.properties.cend(); ++it) {
            QVERIFY2(hasType(*it, properties[it.key()]), qPrintable(event.name + u'.' + it.key()));
            // A string list is joined with spaces so that each of its items is scanned; any other
            // value is scanned through toString().
            const QString text = it->typeId() == QMetaType::QStringList ? it->toStringList().join(u' ') : it->toString();
            for (const QString &secret : secrets)
                QVERIFY2(!text.contains(secret, Qt::CaseInsensitive), qPrintable(event.name + u": "_s + text));
            QVERIFY2(!text.contains(u'/'), qPrintable(event.name + u": "_s + text)); // no path
        }
        seen << event.name;
    }
    // The names seen must equal the catalogue's names, so the session above sent every kind at
    // least once; repeats are allowed.
    QCOMPARE(seen, QSet<QString>(catalogue.keyBegin(), catalogue.keyEnd()));
}

KELVANE_TEST_MAIN(TestUsageEvents)
#include "tst_usageevents.moc"
