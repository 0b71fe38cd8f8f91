#include "ContentViewState.h"

#include "util/Paths.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QKeySequence>
#include <QUrl>

using namespace Qt::StringLiterals;

ContentViewState::ContentViewState(QObject *parent) : QObject(parent) {}

void ContentViewState::setAppModel(AppModel *model)
{
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_sidebar.setAppModel(model);
    m_form.setAppModel(model);
    if (m_model) {
        // The selected project is the one expanded; when the window appears, and whenever the
        // selection moves to another project.
        connect(m_model, &AppModel::selectedProjectIDChanged, this, [this] {
            if (m_model->selectedProjectID())
                expandSelectedProject(*m_model->selectedProjectID());
        });
        if (m_model->selectedProjectID())
            expandSelectedProject(*m_model->selectedProjectID());
    }
    emit appModelChanged();
}

void ContentViewState::setEditorMode(EditorMode mode)
{
    if (mode == m_editorMode)
        return;
    m_editorMode = mode;
    if (m_model) {
        m_model->capture(u"editor_mode_toggled"_s,
                         {{u"to"_s, modeName(mode)}, {u"entries_count"_s, qint64(m_model->entries().size())}});
    }
    emit editorModeChanged();
    if (mode == EditorMode::Text && m_analytics)
        m_analytics->queryFeatureFlag(u"text_editor_uses_monospace"_s);
}

void ContentViewState::setAnalytics(AnalyticsClient *analytics)
{
    if (m_analytics == analytics)
        return;
    if (m_analytics)
        disconnect(m_analytics, nullptr, this, nullptr);
    m_analytics = analytics;
    if (analytics) {
        connect(analytics, &AnalyticsClient::featureFlagAnswered, this, [this](const QString &name, bool enabled) {
            if (name != u"text_editor_uses_monospace" || enabled == m_useMonoEditor)
                return;
            m_useMonoEditor = enabled;
            emit useMonoEditorChanged();
        });
        if (m_editorMode == EditorMode::Text)
            analytics->queryFeatureFlag(u"text_editor_uses_monospace"_s);
    }
    emit analyticsChanged();
}

// ---- Sidebar -------------------------------------------------------------------------------

void ContentViewState::cancelNewFileTab()
{
    if (m_isCreatingFileTab)
        closeNewFileTab();
}

void ContentViewState::closeNewFileTab()
{
    m_isCreatingFileTab = false;
    m_newFileName.clear();
    m_suggestions.clear();
    m_selectedIndex = 0;
    emit newFileTabChanged();
}

void ContentViewState::expandSelectedProject(const QString &projectID)
{
    if (m_sidebar.expandedProjectIDs() != QStringList{projectID})
        m_sidebar.setExpandedProjectIDs({projectID});
    QStringList kept;
    for (const QString &key : m_sidebar.expandedDirectoryKeys()) {
        if (key.startsWith(projectID + u"::"_s))
            kept << key;
    }
    if (kept.size() != m_sidebar.expandedDirectoryKeys().size())
        m_sidebar.setExpandedDirectoryKeys(kept);
}

void ContentViewState::selectRow(const QString &projectID, const QVariant &relativePath)
{
    cancelNewFileTab();
    emit leavingFile();
    if (m_model)
        m_model->selectLocation(projectID, relativePath);
}

void ContentViewState::toggleProject(const QString &projectID)
{
    cancelNewFileTab();
    m_sidebar.toggleProject(projectID);
}

void ContentViewState::toggleDirectory(const QString &projectID, const QString &relativePath)
{
    cancelNewFileTab();
    m_sidebar.toggleDirectory(projectID, relativePath);
}

void ContentViewState::addProject(const QUrl &folder)
{
    cancelNewFileTab();
    if (m_model)
        m_model->chooseProjectFolder(folder);
}

// ---- Tabs and the new-file field ------------------------------------------------------------

void ContentViewState::openFileTab(const QString &fileID)
{
    cancelNewFileTab();
    emit leavingFile();
    if (!m_model)
        return;
    m_model->capture(u"env_file_opened"_s,
                     {{u"mode"_s, modeName(m_editorMode)}, {u"entries_count"_s, qint64(m_model->entries().size())}});
    m_model->selectFile(fileID);
}

void ContentViewState::openNewFileTab()
{
    m_newFileName.clear();
    m_suggestions.clear();
    m_selectedIndex = 0;
    setEditorMode(EditorMode::Form);
    m_isCreatingFileTab = true;
    emit newFileTabChanged();
    requestNewFileFieldFocus();
}

void ContentViewState::requestNewFileFieldFocus()
{
    ++m_focusRequestID;
    emit newFileFieldFocusRequestIDChanged();
}

void ContentViewState::setNewFileName(const QString &name)
{
    if (name == m_newFileName)
        return;
    m_newFileName = name;
    emit newFileTabChanged();
}

void ContentViewState::setDirectoryDropdownSelectedIndex(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    emit newFileTabChanged();
}

ContentViewState::CaretSplit ContentViewState::split(int caret) const
{
    if (caret < 0)
        return {m_newFileName, QString()};
    const int at = std::clamp(caret, 0, int(m_newFileName.size()));
    return {m_newFileName.left(at), m_newFileName.mid(at)};
}

void ContentViewState::clearSuggestions()
{
    if (!m_suggestions.isEmpty()) {
        m_suggestions.clear();
        emit newFileTabChanged();
    }
}

void ContentViewState::recomputeSuggestions(int caret)
{
    const QString before = split(caret).before;
    if (!m_isCreatingFileTab || !m_model || !m_model->selectedProject() || !before.startsWith(u'/')) {
        clearSuggestions();
        return;
    }
    QStringList parts = before.mid(1).split(u'/');
    const QString partial = parts.takeLast();
    const QString parent = parts.join(u'/');
    if (partial.startsWith(u'.')) {
        clearSuggestions(); // a file name is being typed
        return;
    }
    QStringList result;
    for (const QString &folder : m_model->projectDirectorySuggestions()) {
        QString name;
        if (parent.isEmpty())
            name = folder;
        else if (folder.startsWith(parent + u'/'))
            name = folder.mid(parent.size() + 1);
        else
            continue;
        if (name.contains(u'/'))
            continue;
        if (partial.isEmpty() || name.toLower().startsWith(partial.toLower()))
            result << name;
    }
    if (result == m_suggestions) {
        if (!m_suggestions.isEmpty() && m_selectedIndex >= m_suggestions.size()) {
            m_selectedIndex = 0;
            emit newFileTabChanged();
        }
        return;
    }
    m_suggestions = result;
    m_selectedIndex = 0;
    emit newFileTabChanged();
}

int ContentViewState::acceptSuggestion(int caret)
{
    if (m_suggestions.isEmpty() || m_selectedIndex < 0 || m_selectedIndex >= m_suggestions.size())
        return -1;
    const CaretSplit parts = split(caret);
    if (!parts.before.startsWith(u'/'))
        return -1;
    QStringList segments = parts.before.mid(1).split(u'/');
    segments.removeLast();
    const QString parent = segments.join(u'/');
    const QString beginning = u'/' + (parent.isEmpty() ? QString() : parent + u'/') + m_suggestions[m_selectedIndex] + u'/';
    m_newFileName = beginning + parts.after;
    m_selectedIndex = 0;
    emit newFileTabChanged();
    // The view puts the caret there on the next turn and recomputes: the accepted folder's own
    // subfolders are offered next.
    emit newFileCaretRequested(int(beginning.size()));
    return int(beginning.size());
}

void ContentViewState::submitNewFile(int caret)
{
    if (!m_suggestions.isEmpty()) {
        acceptSuggestion(caret);
        return;
    }
    if (!m_model || !m_model->createNewFile(m_newFileName))
        return; // the field stays open with its text; the error shows
    setEditorMode(EditorMode::Form);
    closeNewFileTab();
}

bool ContentViewState::arrowUp()
{
    if (m_suggestions.isEmpty())
        return false;
    setDirectoryDropdownSelectedIndex(std::max(0, m_selectedIndex - 1));
    return true;
}

bool ContentViewState::arrowDown()
{
    if (m_suggestions.isEmpty())
        return false;
    setDirectoryDropdownSelectedIndex(std::min(int(m_suggestions.size()) - 1, m_selectedIndex + 1));
    return true;
}

bool ContentViewState::escape()
{
    if (m_suggestions.isEmpty())
        return false;
    clearSuggestions();
    return true;
}

// ---- Duplicate and delete --------------------------------------------------------------------

QString ContentViewState::duplicateNameFor(const QString &fileName)
{
    return fileName == u".env" ? u".env.copy"_s : fileName + u".copy"_s;
}

void ContentViewState::beginDuplicate(const QString &fileID)
{
    m_duplicateSource = fileID;
    m_duplicateName = duplicateNameFor(Paths::lastComponent(fileID).toString());
    m_duplicateWithoutValues = false;
    emit duplicateChanged();
}

bool ContentViewState::confirmDuplicate()
{
    if (!m_duplicateSource || !m_model)
        return false;
    if (!m_model->duplicateFile(*m_duplicateSource, m_duplicateName, m_duplicateWithoutValues))
        return false;
    cancelDuplicate();
    return true;
}

void ContentViewState::cancelDuplicate()
{
    m_duplicateSource.reset();
    m_duplicateName.clear();
    m_duplicateWithoutValues = false;
    emit duplicateChanged();
}

void ContentViewState::setDuplicateName(const QString &name)
{
    if (name != m_duplicateName) {
        m_duplicateName = name;
        emit duplicateChanged();
    }
}

void ContentViewState::setDuplicateWithoutValues(bool withoutValues)
{
    if (withoutValues != m_duplicateWithoutValues) {
        m_duplicateWithoutValues = withoutValues;
        emit duplicateChanged();
    }
}

void ContentViewState::beginDelete(const QString &fileID)
{
    m_pendingDelete = fileID;
    emit pendingDeleteChanged();
}

QString ContentViewState::deleteMessage() const
{
    if (!m_pendingDelete)
        return QString();
    return tr("Really delete `") + Paths::displayText(Paths::lastComponent(*m_pendingDelete))
            + tr("`? This action cannot be undone.");
}

void ContentViewState::confirmDelete()
{
    const std::optional<QString> file = std::exchange(m_pendingDelete, std::nullopt);
    emit pendingDeleteChanged();
    if (file && m_model)
        m_model->deleteFile(*file); // a failure shows in the error alert
}

void ContentViewState::cancelDelete()
{
    m_pendingDelete.reset();
    emit pendingDeleteChanged();
}

// ---- The file manager --------------------------------------------------------------------

namespace {

// org.freedesktop.FileManager1 (Nautilus, Dolphin, Nemo, Caja, Thunar...), else the folder
// opened by whatever handles folders.
void askFileManager(const QString &method, const QString &path, const QString &fallbackFolder)
{
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                                                       u"org.freedesktop.FileManager1"_s, method);
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 5000);
    auto *watcher = new QDBusPendingCallWatcher(pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, fallbackFolder] {
        if (watcher->isError())
            QDesktopServices::openUrl(QUrl::fromLocalFile(fallbackFolder));
        watcher->deleteLater();
    });
}

} // namespace

void ContentViewState::showFolder(const QString &path)
{
    askFileManager(u"ShowFolders"_s, path, path);
}

void ContentViewState::showFile(const QString &path)
{
    askFileManager(u"ShowItems"_s, path, Paths::parent(path).toString());
}

QString ContentViewState::shortcutText(const QVariant &shortcut)
{
    const QKeySequence sequence = shortcut.typeId() == QMetaType::QString
            ? QKeySequence(shortcut.toString())
            : QKeySequence(QKeySequence::StandardKey(shortcut.toInt()));
    return sequence.toString(QKeySequence::NativeText);
}
