/*
 * Holds the window's part objects and wires them together: the new-file field switches the editor
 * to the form and, once created, sends the keyboard to the editor region, while focus going
 * elsewhere cancels the field. setAppModel hands one model to every part and keeps the selected
 * project expanded. The sidebar, tab and chooser actions first cancel the new-file field and,
 * where the shown file changes, emit leavingFile before telling the model.
 */
#include "ContentViewState.h"

using namespace Qt::StringLiterals;

ContentViewState::ContentViewState(QObject *parent) : QObject(parent)
{
    connect(&m_newFile, &NewFileField::formWanted, &m_editor, [this] { m_editor.setMode(EditorMode::Mode::Form); });
    // On to the new file once its form is shown, rather than left where the closed field was.
    connect(
            &m_newFile, &NewFileField::created, &m_focusRegions, [this] { m_focusRegions.enter(FocusRegions::Region::Editor); },
            Qt::QueuedConnection);
    // The keyboard going to the sidebar or the editor (a click in a field, F6) closes the
    // new-file field: its folder dropdown would stand over what the user now types in.
    connect(&m_focusRegions, &FocusRegions::focusedIn, &m_newFile, [this](FocusRegions::Region region) {
        // FocusRegions emits focusedIn only for a real region, so only the tab strip keeps the
        // field open.
        if (region != FocusRegions::Region::TabStrip)
            m_newFile.cancel();
    });
}

void ContentViewState::setAppModel(AppModel *model)
{
    if (model == m_model)
        return;
    // Only this object's connections to the old model are dropped, the selection lambda below
    // included; the parts are re-pointed each time, also to null.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_editor.setAppModel(model);
    m_sidebar.setAppModel(model);
    m_form.setAppModel(model);
    m_newFile.setAppModel(model);
    m_fileActions.setAppModel(model);
    if (m_model) {
        // The selected project is the one expanded; when the window appears, and whenever the
        // selection moves to another project.
        connect(m_model, &AppModel::selectedProjectIDChanged, this, [this] {
            if (m_model->selectedProjectID())
                expandSelectedProject(*m_model->selectedProjectID());
        });
        // The connection only covers later moves; the selection already there is expanded now.
        if (m_model->selectedProjectID())
            expandSelectedProject(*m_model->selectedProjectID());
    }
    emit appModelChanged();
}

void ContentViewState::setAnalytics(AnalyticsClient *analytics)
{
    if (analytics == m_editor.analytics())
        return;
    m_editor.setAnalytics(analytics);
    emit analyticsChanged();
}

// ---- Sidebar -------------------------------------------------------------------------------

void ContentViewState::expandSelectedProject(const QString &projectID)
{
    // The setters are called only on a real difference.
    if (m_sidebar.expandedProjectIDs() != QStringList{projectID})
        m_sidebar.setExpandedProjectIDs({projectID});
    QStringList kept;
    for (const QString &key : m_sidebar.expandedDirectoryKeys()) {
        // The "::" ends the prefix: for project "a", key "a::src" stays while "b::lib" and "ab::x"
        // go.
        if (key.startsWith(projectID + u"::"_s))
            kept << key;
    }
    if (kept.size() != m_sidebar.expandedDirectoryKeys().size())
        m_sidebar.setExpandedDirectoryKeys(kept);
}

void ContentViewState::selectRow(const QString &projectID, const QVariant &relativePath)
{
    m_newFile.cancel();
    // leavingFile goes out before selectLocation, so the editors hand over while the old location
    // is still the selected one.
    emit leavingFile();
    if (m_model)
        m_model->selectLocation(projectID, relativePath);
}

void ContentViewState::toggleProject(const QString &projectID)
{
    m_newFile.cancel();
    m_sidebar.toggleProject(projectID);
}

void ContentViewState::toggleDirectory(const QString &projectID, const QString &relativePath)
{
    m_newFile.cancel();
    m_sidebar.toggleDirectory(projectID, relativePath);
}

void ContentViewState::addProject(const QUrl &folder)
{
    m_newFile.cancel();
    if (m_model)
        m_model->imports()->chooseProjectFolder(folder);
}

// ---- Tabs ----------------------------------------------------------------------------------

void ContentViewState::openFileTab(const QString &fileID)
{
    m_newFile.cancel();
    emit leavingFile();
    if (!m_model)
        return;
    // entries_count is read before selectFile runs, and mode is the editor's current one.
    m_model->capture(u"env_file_opened"_s,
                     {{u"mode"_s, EditorMode::name(m_editor.mode())}, {u"entries_count"_s, qint64(m_model->entries().size())}});
    m_model->selectFile(fileID);
}

// ---- File choosers -------------------------------------------------------------------------

QString ContentViewState::chooserStartFolder() const
{
    if (!m_model || !m_model->selectedProjectID())
        return {};
    const QString &project = *m_model->selectedProjectID();
    const std::optional<QString> &folder = m_model->selectedDirectoryRelativePath();
    // e.g. project "/srv/app" and folder "config" give "/srv/app/config"; a folder that is empty
    // or absent gives "/srv/app"; no selected project gives an empty string.
    return folder && !folder->isEmpty() ? project + u'/' + *folder : project;
}

void ContentViewState::takeChosen(FileChooser::Kind kind, const QUrl &url)
{
    // Through addProject, so a chosen folder also cancels the new-file field.
    if (kind == FileChooser::Folder)
        addProject(url);
    else if (m_model)
        m_model->imports()->chooseEnvFile(url);
}
