// The main window's rules, without drawing: the new-file field and its folder completion, the
// sidebar's expansion, the file actions' dialogs, the editor mode and the usage events the window
// captures.
#include "WorkspaceFixture.h"
#include "app/LocalHttpServer.h"
#include "ui/window/ContentViewState.h"

using namespace Qt::StringLiterals;

class TestContentViewState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void suggestions_data();
    void suggestions();
    void acceptingAFolder();
    void arrowsAndEscape();
    void submittingCreatesAndCloses();
    void newFileFieldAsksForTheForm();
    void cancelNewFileTab();
    void expandSelectedProject();
    void duplicateAndDelete();
    void chooserStartsInTheSelectedFolder_data();
    void chooserStartsInTheSelectedFolder();
    void takingWhatAChooserChose();
    void eventsOfTheWindow();
    void monospaceFlagSetsTheRawEditorFont_data();
    void monospaceFlagSetsTheRawEditorFont();

private:
    std::unique_ptr<WorkspaceFixture> m_fixture;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<ContentViewState> m_state;
};

void TestContentViewState::init()
{
    m_fixture = std::make_unique<WorkspaceFixture>();
    m_fixture->write(u"p/.env"_s, "A=1\n");
    for (const char *folder : {"p/apps/web", "p/apps/api", "p/Assets", "p/config", "p/.git", "p/node_modules/x"})
        QVERIFY(QDir().mkpath(m_fixture->path(QString::fromLatin1(folder))));
    m_model = m_fixture->makeModel({m_fixture->path(u"p"_s)});
    m_state = std::make_unique<ContentViewState>();
    m_state->setAppModel(m_model.get());
}

// The state is reset before the model it was handed through setAppModel, and the model before the
// fixture whose files it reads.
void TestContentViewState::cleanup()
{
    m_state.reset();
    m_model.reset();
    m_fixture.reset();
}

void TestContentViewState::suggestions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // -1: the field is not being edited
    QTest::addColumn<QStringList>("suggestions");
    // The order apps, Assets, config ignores case: a case-sensitive sort would put "Assets" before
    // "apps", since 'A' comes before 'a'.
    QTest::newRow("slash") << u"/"_s << 1 << QStringList{u"apps"_s, u"Assets"_s, u"config"_s};
    // The prefix "aP" after the slash is compared without regard to case, so "apps" matches and
    // "Assets", which starts "As", does not.
    QTest::newRow("any case") << u"/aP"_s << 3 << QStringList{u"apps"_s};
    QTest::newRow("a") << u"/a"_s << 2 << QStringList{u"apps"_s, u"Assets"_s};
    QTest::newRow("subfolders") << u"/apps/"_s << 6 << QStringList{u"api"_s, u"web"_s};
    // With the caret at 6, only "/apps/" counts, so the prefix after the last slash is empty and
    // both subfolders of apps are listed.
    QTest::newRow("before the caret only") << u"/apps/web"_s << 6 << QStringList{u"api"_s, u"web"_s};
    // The text after the last slash names no folder that exists, so nothing is offered.
    QTest::newRow("a file name") << u"/apps/.env.local"_s << 16 << QStringList();
    QTest::newRow("no leading slash") << u"config/"_s << 7 << QStringList();
    QTest::newRow("nothing below") << u"/config/"_s << 8 << QStringList();
    // With caret -1, the whole text "/a" is the query, giving the same list as the caret at its
    // end.
    QTest::newRow("not being edited") << u"/a"_s << -1 << QStringList{u"apps"_s, u"Assets"_s};
}

void TestContentViewState::suggestions()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QStringList, suggestions);
    m_state->newFile()->open();
    m_state->newFile()->setName(text);
    m_state->newFile()->recomputeSuggestions(caret);
    QCOMPARE(m_state->newFile()->suggestions(), suggestions);
    // Each recompute puts the highlight back on the first suggestion.
    QCOMPARE(m_state->newFile()->selectedIndex(), 0);
}

void TestContentViewState::acceptingAFolder()
{
    m_state->newFile()->open();
    m_state->newFile()->setName(u"/ap.env"_s);
    // Caret 3 sits after "/ap", so the prefix is "ap" and the ".env" after the caret plays no part
    // in the lookup.
    m_state->newFile()->recomputeSuggestions(3);
    QCOMPARE(m_state->newFile()->suggestions(), QStringList{u"apps"_s});
    QSignalSpy caret(m_state->newFile(), &NewFileField::caretRequested);
    // Return accepts the highlighted folder: the text after the caret stays.
    m_state->newFile()->submit(3);
    QCOMPARE(m_state->newFile()->name(), u"/apps/.env"_s);
    QCOMPARE(caret.size(), 1);
    // The requested caret lands right after the inserted "apps/": 1 for the leading slash plus 5
    // gives 6.
    QCOMPARE(caret.first().first().toInt(), 6);
    m_state->newFile()->recomputeSuggestions(6);
    QCOMPARE(m_state->newFile()->suggestions(), (QStringList{u"api"_s, u"web"_s}));
    m_state->newFile()->arrowDown();
    // arrowDown moved the highlight to "web", the second suggestion; inserting "web/" at 6 returns
    // the caret 6 + 4 = 10.
    QCOMPARE(m_state->newFile()->acceptSuggestion(6), 10);
    QCOMPARE(m_state->newFile()->name(), u"/apps/web/.env"_s);
    QCOMPARE(m_state->newFile()->selectedIndex(), 0);
    m_state->newFile()->recomputeSuggestions(10);
    QVERIFY(m_state->newFile()->suggestions().isEmpty()); // web has no subfolders
    // With nothing to accept, acceptSuggestion returns -1 and the name stays as it was.
    QCOMPARE(m_state->newFile()->acceptSuggestion(10), -1);
}

void TestContentViewState::arrowsAndEscape()
{
    m_state->newFile()->open();
    QVERIFY(!m_state->newFile()->arrowUp()); // no suggestions: the field moves its caret itself
    QVERIFY(!m_state->newFile()->arrowDown());
    QVERIFY(!m_state->newFile()->escape());
    m_state->newFile()->setName(u"/"_s);
    m_state->newFile()->recomputeSuggestions(1);
    QVERIFY(m_state->newFile()->arrowUp());
    QCOMPARE(m_state->newFile()->selectedIndex(), 0); // not below the first
    // Five presses from index 0 stop at index 2, the last of the three suggestions.
    for (int i = 0; i < 5; ++i)
        QVERIFY(m_state->newFile()->arrowDown());
    QCOMPARE(m_state->newFile()->selectedIndex(), 2); // not beyond the last
    QVERIFY(m_state->newFile()->escape());            // closes only the dropdown
    QVERIFY(m_state->newFile()->suggestions().isEmpty());
    QVERIFY(!m_state->newFile()->escape());
    QVERIFY(m_state->newFile()->isOpen());
    QCOMPARE(m_state->newFile()->name(), u"/"_s);
}

void TestContentViewState::submittingCreatesAndCloses()
{
    m_state->editor()->setMode(EditorMode::Mode::Text);
    m_state->newFile()->open();
    // Opening the field puts the editor back in the form, even though it was in raw text a line
    // before.
    QCOMPARE(m_state->editor()->mode(), EditorMode::Mode::Form);
    m_state->newFile()->setName(u"notes.txt"_s);
    m_state->newFile()->submit(9);
    QVERIFY(m_state->newFile()->isOpen()); // refused: the field stays with its text
    QCOMPARE(m_state->newFile()->name(), u"notes.txt"_s);
    // A refused name raises an error alert as well as leaving the field open.
    QVERIFY(m_model->alerts()->errorMessage());
    m_state->newFile()->setName(u"/apps/.env.local"_s);
    // After a file name no folder is suggested, so submit creates the file; with a suggestion
    // showing, submit accepts it instead, as in acceptingAFolder.
    m_state->newFile()->recomputeSuggestions(16);
    m_state->newFile()->submit(16);
    QVERIFY(!m_state->newFile()->isOpen());
    // A successful submit closes the field and clears its name.
    QCOMPARE(m_state->newFile()->name(), QString());
    QVERIFY(QFile::exists(m_fixture->path(u"p/apps/.env.local"_s)));
    m_state->newFile()->open();
    m_state->newFile()->submit(0); // empty: ".env" in the selected folder, which exists already
    QVERIFY(m_state->newFile()->isOpen());
}

// The field stands on its own: it asks for the form by a signal, and the window's state is what
// switches the mode (opening, and a file made, from the raw text too).
void TestContentViewState::newFileFieldAsksForTheForm()
{
    // The field is used here without ContentViewState, so formWanted is the only sign it gives
    // that the form should be shown.
    NewFileField field;
    field.setAppModel(m_model.get());
    QSignalSpy wanted(&field, &NewFileField::formWanted);
    field.open();
    QCOMPARE(wanted.size(), 1);
    field.setName(u"notes.txt"_s);
    field.submit(9);
    QCOMPARE(wanted.size(), 1); // refused: nothing to show
    field.setName(u".env.test"_s);
    field.submit(9);
    QVERIFY(!field.isOpen());
    // A created file asks for the form a second time, after the one from open.
    QCOMPARE(wanted.size(), 2);

    m_state->newFile()->open();
    // The mode goes to raw text only after open, so the form here can come only from the file
    // being made.
    m_state->editor()->setMode(EditorMode::Mode::Text);
    m_state->newFile()->setName(u".env.other"_s);
    m_state->newFile()->submit(10);
    QVERIFY(!m_state->newFile()->isOpen());
    // In the window's state, the formWanted from the created file switches the mode back to the
    // form.
    QCOMPARE(m_state->editor()->mode(), EditorMode::Mode::Form);
}

void TestContentViewState::cancelNewFileTab()
{
    const int focus = m_state->newFile()->focusRequestID();
    m_state->newFile()->open();
    // Each open raises focusRequestID by exactly one.
    QCOMPARE(m_state->newFile()->focusRequestID(), focus + 1);
    m_state->newFile()->setName(u"/a"_s);
    m_state->newFile()->recomputeSuggestions(2);
    m_state->selectRow(m_fixture->path(u"p"_s), QVariant()); // a sidebar action closes it
    QVERIFY(!m_state->newFile()->isOpen());
    QCOMPARE(m_state->newFile()->name(), QString());
    QVERIFY(m_state->newFile()->suggestions().isEmpty());
    m_state->newFile()->open();
    m_state->newFile()->setName(u"x"_s);
    m_state->openFileTab(m_fixture->path(u"p/.env"_s)); // and so does a tab
    QVERIFY(!m_state->newFile()->isOpen());
}

void TestContentViewState::expandSelectedProject()
{
    m_fixture->write(u"q/lib/.env"_s, "B=1\n");
    const QString p = m_fixture->path(u"p"_s);
    const QString q = m_fixture->path(u"q"_s);
    QCOMPARE(m_state->sidebar()->expandedProjectIDs(), QStringList{p}); // the selected one, when the window appears
    m_state->toggleDirectory(p, u"apps"_s);
    m_model->addProject(q); // selecting another project collapses the first and forgets its folders
    QCOMPARE(m_state->sidebar()->expandedProjectIDs(), QStringList{q});
    QCOMPARE(m_state->sidebar()->expandedDirectoryKeys(), QStringList());
    m_state->toggleProject(p); // a chevron only toggles
    QCOMPARE(m_model->selectedProjectID(), std::optional(q));
    // Toggling p's chevron expands it again next to q without changing the selection, so two
    // projects are now expanded.
    QCOMPARE(m_state->sidebar()->expandedProjectIDs().size(), 2);
}

void TestContentViewState::chooserStartsInTheSelectedFolder_data()
{
    QTest::addColumn<bool>("selectProject");
    QTest::addColumn<QVariant>("folder");
    QTest::addColumn<QString>("expected"); // below the fixture
    QTest::newRow("nothing selected") << false << QVariant() << QString();
    QTest::newRow("the project") << true << QVariant() << u"p"_s;
    // An empty folder string means the project's own folder, the same as no folder at all.
    QTest::newRow("the project's own folder") << true << QVariant(QString()) << u"p"_s;
    // The folder is taken relative to the project, so "apps/web" starts the chooser in p/apps/web.
    QTest::newRow("a folder") << true << QVariant(u"apps/web"_s) << u"p/apps/web"_s;
}

void TestContentViewState::chooserStartsInTheSelectedFolder()
{
    QFETCH(bool, selectProject);
    QFETCH(QVariant, folder);
    QFETCH(QString, expected);
    if (!selectProject) {
        m_model->removeProject(m_fixture->path(u"p"_s));
        QVERIFY(!m_model->selectedProjectID());
    } else {
        m_model->selectLocation(m_fixture->path(u"p"_s), folder);
    }
    // An empty expected value stands for a null QString from chooserStartFolder; otherwise the
    // path below the fixture.
    QCOMPARE(m_state->chooserStartFolder(), expected.isEmpty() ? QString() : m_fixture->path(expected));
}

void TestContentViewState::takingWhatAChooserChose()
{
    m_fixture->write(u"q/.env.local"_s, "B=1\n");
    m_fixture->write(u"p/.env.other"_s, "C=1\n");
    m_state->newFile()->open();
    m_state->takeChosen(FileChooser::Folder, QUrl::fromLocalFile(m_fixture->path(u"q"_s)));
    // QTRY_VERIFY runs the event loop until the project shows up, so the addition need not be
    // finished when takeChosen returns.
    QTRY_VERIFY(std::any_of(m_model->projects().begin(), m_model->projects().end(),
                            [&](const EnvProject &project) { return project.path == m_fixture->path(u"q"_s); }));
    QVERIFY(!m_state->newFile()->isOpen()); // as any other way of adding a project
    m_state->takeChosen(FileChooser::EnvFile, QUrl::fromLocalFile(m_fixture->path(u"p/.env.other"_s)));
    // An env file chosen in another way ends with that file selected, again after the event loop
    // has run.
    QTRY_COMPARE(m_model->selectedFileID().value_or(QString()), m_fixture->path(u"p/.env.other"_s));
}

void TestContentViewState::duplicateAndDelete()
{
    QCOMPARE(FileActions::duplicateNameFor(u".env"_s), u".env.copy"_s);
    // The copy's name is the original name with ".copy" appended, whatever suffix the original
    // already has.
    QCOMPARE(FileActions::duplicateNameFor(u".env.production"_s), u".env.production.copy"_s);
    const QString env = m_fixture->path(u"p/.env"_s);
    m_state->fileActions()->beginDuplicate(env);
    QCOMPARE(m_state->fileActions()->duplicateName(), u".env.copy"_s);
    m_state->fileActions()->setDuplicateName(u".env"_s); // exists: the sheet stays with the name
    m_state->fileActions()->setDuplicateWithoutValues(true);
    QVERIFY(!m_state->fileActions()->confirmDuplicate());
    QCOMPARE(m_state->fileActions()->duplicateSourceFileID(), env);
    QCOMPARE(m_state->fileActions()->duplicateName(), u".env"_s);
    QCOMPARE(*m_model->alerts()->errorMessage(), u"A file with the same name already exists."_s);
    m_state->fileActions()->setDuplicateName(u".env.staging"_s);
    QVERIFY(m_state->fileActions()->confirmDuplicate());
    QCOMPARE(m_state->fileActions()->duplicateSourceFileID(), QString());
    QCOMPARE(m_state->fileActions()->duplicateName(), QString());
    QVERIFY(!m_state->fileActions()->duplicateWithoutValues());
    // The copy made without values keeps the key and drops the value: "A=1" becomes "A=".
    QCOMPARE(m_fixture->read(u"p/.env.staging"_s), QByteArray("A=\n"));

    m_state->fileActions()->beginDelete(m_fixture->path(u"p/.env.staging"_s));
    QCOMPARE(m_state->fileActions()->deleteMessage(), u"Really delete `.env.staging`? This action cannot be undone."_s);
    // Cancelling leaves the file in place, so the same file can be asked about again on the next
    // line.
    m_state->fileActions()->cancelDelete();
    QVERIFY(QFile::exists(m_fixture->path(u"p/.env.staging"_s)));
    m_state->fileActions()->beginDelete(m_fixture->path(u"p/.env.staging"_s));
    m_state->fileActions()->confirmDelete();
    // Confirming clears the pending file as well as deleting it.
    QCOMPARE(m_state->fileActions()->pendingDeleteFileID(), QString());
    QVERIFY(!QFile::exists(m_fixture->path(u"p/.env.staging"_s)));
}

void TestContentViewState::eventsOfTheWindow()
{
    // Events captured while init built the model and state are dropped, so only this test's events
    // are compared.
    m_fixture->events.events.clear();
    m_state->editor()->setMode(EditorMode::Mode::Text);
    m_state->editor()->setMode(EditorMode::Mode::Text); // no change, no event
    m_state->editor()->setMode(EditorMode::Mode::Form);
    // Only the two real changes are recorded, each with the mode it went to and an entries_count.
    QCOMPARE(m_fixture->events.named(u"editor_mode_toggled"_s),
             (QList<QVariantMap>{{{u"to"_s, u"text"_s}, {u"entries_count"_s, qint64(2)}},
                                 {{u"to"_s, u"form"_s}, {u"entries_count"_s, qint64(2)}}}));
    // A click on the open file's tab reloads it and is counted again.
    m_state->openFileTab(m_fixture->path(u"p/.env"_s));
    m_state->openFileTab(m_fixture->path(u"p/.env"_s));
    QCOMPARE(m_fixture->events.named(u"env_file_opened"_s).size(), 2);
    // The opened event records the editor's mode at that moment, the form after the switch back
    // above.
    QCOMPARE(m_fixture->events.named(u"env_file_opened"_s).first().value(u"mode"_s), QVariant(u"form"_s));
}

void TestContentViewState::monospaceFlagSetsTheRawEditorFont_data()
{
    QTest::addColumn<QByteArray>("answer"); // empty: no service configured
    QTest::addColumn<bool>("monospaced");
    QTest::newRow("service says off") << QByteArray(R"({"flags": {"text_editor_uses_monospace": false}})") << false;
    QTest::newRow("service says on") << QByteArray(R"({"flags": {"text_editor_uses_monospace": true}})") << true;
    // With no service, the raw editor stays monospaced.
    QTest::newRow("no service") << QByteArray() << true;
}

void TestContentViewState::monospaceFlagSetsTheRawEditorFont()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, monospaced);
    LocalHttpServer server(LocalHttpServer::Answer::ok, answer);
    // An empty answer gives an empty Configuration, so the client has no URL to ask; otherwise it
    // asks the local server, whose body is the row's answer.
    AnalyticsClient analytics(answer.isEmpty() ? AnalyticsClient::Configuration{}
                                               : AnalyticsClient::Configuration{server.url(u"/batch/"_s), u"phc_test"_s});
    QSignalSpy answered(&analytics, &AnalyticsClient::featureFlagAnswered);
    m_state->setAnalytics(&analytics);
    QVERIFY(m_state->editor()->useMonoEditor()); // monospaced until a service says otherwise
    QVERIFY(answered.isEmpty());                 // asked when the raw text is shown, not before
    m_state->editor()->setMode(EditorMode::Mode::Text);
    // The answer signal comes even in the "no service" row, so the wait holds for all three rows.
    QVERIFY(answered.wait());
    QCOMPARE(m_state->editor()->useMonoEditor(), monospaced);
    // The local client is detached here, before it goes out of scope, since m_state lives on until
    // cleanup.
    m_state->setAnalytics(nullptr);
}

KELVANE_TEST_MAIN(TestContentViewState)
#include "tst_contentviewstate.moc"
