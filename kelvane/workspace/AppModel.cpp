/*
 * Central model the window reads. It owns the projects, the selection, the open file's editor
 * session, the autosaver and the helper objects, and hands each helper lambdas that call back into
 * itself. A change of selection goes through flushing the autosaver, setting the Selection and
 * loadSelectedFile. That function either reads the file at once or starts the background loader,
 * whose loaded and cancelled signals come back to loadFinished and loadCancelled. refreshProject
 * rescans one folder, updates the stored projects, watchers and leak checks, and repairs the
 * selection. Errors and statuses all go out through m_alerts, and each error's code becomes a
 * usage event.
 */
#include "AppModel.h"

#include "discovery/EnvProjectScanner.h"
#include "discovery/ScanCache.h"
#include "document/EnvParser.h"
#include "document/EnvSyntax.h"
#include "dotenvx/DotenvxCLI.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A size as usage events and QML take numbers.
qint64 asNumber(qsizetype size)
{
    return qint64(size);
}

// Fills in what the caller left empty: the dotenvx command-line client and the scan cache's
// standard directory. A caller that supplies them keeps its own.
AppModel::Dependencies withDefaults(AppModel::Dependencies dependencies)
{
    if (!dependencies.dotenvx)
        dependencies.dotenvx = std::make_shared<DotenvxCLI>();
    if (dependencies.scanCacheDirectory.isEmpty())
        dependencies.scanCacheDirectory = ScanCache::cacheDirectory();
    return dependencies;
}

} // namespace

// Members are built in their declaration order, so m_deps must be declared before the members that
// read m_deps.settings, m_deps.scanCacheDirectory or m_deps.dotenvx.
AppModel::AppModel(Dependencies dependencies, QObject *parent)
    : QObject(parent),
      m_deps(withDefaults(std::move(dependencies))),
      m_alerts([this](const QString &code) {
          // Each error shown becomes an error_shown event that carries only its code, never its
          // message.
          capture(u"error_shown"_s, {{u"code"_s, code}});
      }),
      m_projects(m_deps.settings, m_deps.scanCacheDirectory),
      m_openedFiles(m_deps.settings),
      m_dotenvx(m_deps.dotenvx),
      m_autosaver(&m_session, &m_dotenvx),
      m_editing({[this] { return hasSelectedFile(); }, [this] { return mayEdit(); }, [this] { m_autosaver.schedule(); },
                 [this] { return m_autosaver.isSaving(); }},
                &m_session),
      m_keyFilling({[this](const QString &fileID) { return fileWithID(fileID); },
                    [this](const QString &path) { return documentOf(path); },
                    [this](const QString &path) { return openForEditing(path); }, [this] { return rawText(); },
                    [this](const QByteArray &text) { m_editing.replaceTextAsOneStep(text); },
                    [this](const QString &path) {
                        // After key filling writes a file, its project is scanned again with that
                        // file preferred, then selected, reloaded and stored.
                        if (const std::optional<EnvProject> project = selectedProject())
                            refreshProject(project->path, {.preferredFile = path, .persist = true, .select = true, .reload = true});
                    }}),
      m_leaks({[this] { return selectedFile(); },
               [this] {
                   const std::optional<EnvProject> project = selectedProject();
                   // Leaks checks every file of the selected project, and nothing when no project
                   // is selected.
                   return project ? project->allFiles() : QList<EnvFile>();
               }}),
      m_unsavedEdits({[this] { loadSelectedFile(); }, [this](const QString &path) { return openFileAt(path); },
                      [this] { return mayEdit(); }, [this] { m_editing.restored(); },
                      [this](const QString &folder) { rescanProject(folder); }},
                     &m_session, &m_autosaver, &m_dotenvx),
      m_masking({[this] { return selectedFile(); }, [this] { return rawText(); },
                 [this] { return m_session.hasLongRawText() ? m_session.rawTextUtf8() : QByteArray(); }},
                m_deps.settings),
      m_encryptedValues({[this] { return selectedFile(); }}, &m_session, &m_dotenvx),
      m_fileCommands({[this] { return selectedProject(); }, [this] { return selectedDirectoryRelativePath(); },
                      [this] { return selectedFile(); }, [this](const QString &fileID) { return fileWithID(fileID); },
                      [this](const QString &project, const std::optional<QString> &file) {
                          refreshProject(project, {.preferredFile = file, .persist = true, .select = true, .reload = true});
                      },
                      [this](const QString &name, const QVariantMap &properties) { capture(name, properties); }}),
      m_imports({[this] { return projectPaths(); },
                 [this](const QString &folder, const std::optional<QString> &file, const QString &source) {
                     addProject(folder, file, source);
                 },
                 [this](const QString &path) { m_openedFiles.add(path); }}),
      m_rescans({[this](const QString &folder) { return m_projects.find(folder).has_value(); }, [this] { return selectedProjectID(); },
                 [this] {
                     const std::optional<EnvFile> file = selectedFile();
                     return file ? std::optional(file->path) : std::nullopt;
                 },
                 [this] { return rawText(); },
                 [this](const QString &folder, const std::optional<QString> &file, bool reload) {
                     // A rescan neither selects nor stores. It asks for a reload only when Rescans
                     // says so, and refreshProject then reloads only the selected project's file.
                     refreshProject(folder, {.preferredFile = file, .reload = reload});
                 }},
                &m_autosaver, &m_loader, &m_unsavedEdits),
      m_readers({[this] {
                     const std::optional<EnvProject> project = selectedProject();
                     return project ? project->path : QString();
                 },
                 [this] {
                     // Each distinct folder holding one of the selected project's files, in the
                     // order first found. Two files in the same folder give one entry.
                     QStringList folders;
                     if (const std::optional<EnvProject> project = selectedProject()) {
                         for (const EnvFile &file : project->allFiles()) {
                             if (const QString folder = Paths::parent(file.path).toString(); !folders.contains(folder))
                                 folders.append(folder);
                         }
                     }
                     return folders;
                 }},
                m_deps.settings),
      m_readingMarks({[this] { return hasSelectedFile(); }, [this] { return m_session.isParsing(); },
                      [this] { return m_session.document(); }, [this] { return m_masking.selectedFileIsKeys(); },
                      [this] { return m_readers.chosenReaders(); }, [this] { return m_masking.hideValues(); },
                      [this](const QByteArray &text) { return mayEdit() && m_editing.replaceTextAsOneStep(text); }})
{
    // capture calls m_deps.events without a check; the model's own NoUsageEvents stands in when
    // none was given.
    if (!m_deps.events)
        m_deps.events = &m_noEvents;
    m_alerts.setStatusMessage(tr("Add a project folder."));

    // Selection's signals are forwarded as the model's own. Any of the four changes below is also
    // reported as selectionChanged, which the leak check follows.
    connect(&m_selection, &Selection::projectIDChanged, this, &AppModel::selectedProjectIDChanged);
    connect(&m_selection, &Selection::directoryChanged, this, &AppModel::selectedDirectoryRelativePathChanged);
    connect(&m_selection, &Selection::fileIDChanged, this, &AppModel::selectedFileIDChanged);
    for (auto changed : {&AppModel::projectsChanged, &AppModel::selectedProjectIDChanged,
                         &AppModel::selectedDirectoryRelativePathChanged, &AppModel::selectedFileIDChanged})
        connect(this, changed, this, &AppModel::selectionChanged);
    connect(this, &AppModel::selectionChanged, &m_leaks, &Leaks::selectedChanged);
    // Leak and key-filling failures carry no details, so the lambda passes the message alone and
    // showError's empty default applies.
    connect(&m_leaks, &Leaks::failed, &m_alerts,
            [this](const QString &code, const QString &message) { m_alerts.showError(code, message); });
    connect(&m_leaks, &Leaks::done, &m_alerts, &Alerts::showStatus);
    connect(&m_keyFilling, &KeyFilling::failed, &m_alerts,
            [this](const QString &code, const QString &message) { m_alerts.showError(code, message); });
    connect(&m_session, &EditorSession::rawTextChanged, this, &AppModel::rawTextChanged);
    connect(&m_session, &EditorSession::rawTextChanged, &m_masking, &ValueMasking::openTextChanged);
    connect(this, &AppModel::selectedFileIDChanged, &m_masking, &ValueMasking::openFileChanged);
    connect(&m_session, &EditorSession::documentReplaced, this, &AppModel::documentReplaced);
    connect(&m_session, &EditorSession::documentReplaced, this, [this] { m_openFileState.documentReplaced(m_session.document()); });

    // The readers of the selected project, and the open file's keys they read differently.
    for (auto changed : {&AppModel::selectedProjectIDChanged, &AppModel::projectsChanged})
        connect(this, changed, &m_readers, &ProjectReaders::projectChanged);
    // A rescan of another project leaves the readers alone; only the selected project's readers
    // are read again.
    connect(this, &AppModel::rescanned, &m_readers, [this](const QString &projectPath) {
        if (const std::optional<EnvProject> project = selectedProject(); project && project->path == projectPath)
            m_readers.projectChanged();
    });
    // The entry list asks for each key's reading mark through this callback, so marks come from
    // ReadingMarks whenever a row is shown.
    m_session.model()->setReadingMark([this](const QString &key) { return m_readingMarks.markFor(key); });
    connect(&m_readingMarks, &ReadingMarks::marksChanged, m_session.model(), &EntryListModel::readingMarksChanged);
    // Values typed are written so that the chosen readers all read them alike.
    connect(&m_readers, &ProjectReaders::chosenChanged, this, [this] { m_session.setReaders(m_readers.chosenReaders()); });
    // Marks are worked out again whenever the chosen readers, the text, the document, the selected
    // file or the masking change.
    connect(&m_readers, &ProjectReaders::chosenChanged, &m_readingMarks, &ReadingMarks::update);
    connect(&m_session, &EditorSession::rawTextChanged, &m_readingMarks, &ReadingMarks::update);
    connect(&m_session, &EditorSession::documentReplaced, &m_readingMarks, &ReadingMarks::update);
    connect(this, &AppModel::selectedFileIDChanged, &m_readingMarks, &ReadingMarks::fileChanged);
    connect(&m_masking, &ValueMasking::hideValuesChanged, &m_readingMarks, &ReadingMarks::maskingChanged);

    // A save leaves out what the file does not take: the status line says so, not "Autosaved".
    connect(&m_autosaver, &Autosaver::statusMessage, &m_alerts, [this](const QString &message) {
        const QString refused = m_editing.refusal();
        m_alerts.setStatusMessage(refused.isEmpty() ? message : refused);
    });
    // These two signals already carry code, message and details, so they connect straight to
    // showError. The two below carry only code and message and go through the lambda.
    connect(&m_unsavedEdits, &UnsavedEdits::failed, &m_alerts, &Alerts::showError);
    connect(&m_encryptedValues, &EncryptedValues::failed, &m_alerts, &Alerts::showError);
    const auto showError = [this](const QString &code, const QString &message) { m_alerts.showError(code, message); };
    connect(&m_fileCommands, &FileCommands::failed, &m_alerts, showError);
    connect(&m_imports, &Imports::failed, &m_alerts, showError);
    connect(&m_autosaver, &Autosaver::succeeded, this, [this] {
        // A successful save clears any error an earlier failed save left behind.
        m_alerts.setErrorMessage(std::nullopt);
        // An edit may have added or removed a secret: the saved document says, without reading
        // the file again.
        if (const std::optional<EnvFile> file = selectedFile(); file && m_autosaver.openFile() == file->path) {
            m_leaks.saved(*file, m_session.document());
        }
    });
    connect(&m_autosaver, &Autosaver::saveFinished, this, &AppModel::saveFinished);
    // Told once a save that follows at once has begun: a long text typed meanwhile waits for it.
    connect(&m_autosaver, &Autosaver::saveFinished, &m_editing, &Editing::saveFinished, Qt::QueuedConnection);
    // savingChanged releases Editing as well, queued the same way.
    connect(&m_autosaver, &Autosaver::savingChanged, &m_editing, &Editing::saveFinished, Qt::QueuedConnection);
    connect(&m_autosaver, &Autosaver::savingChanged, this, &AppModel::savingChanged);
    connect(&m_watchers, &ProjectWatchers::rescanDue, &m_rescans, &Rescans::rescan);
    connect(&m_rescans, &Rescans::rescanned, this, &AppModel::rescanned);
    connect(&m_loader, &FileLoader::loaded, this, &AppModel::loadFinished);
    connect(&m_loader, &FileLoader::cancelled, this, &AppModel::loadCancelled);

    // The grouping choice is read from settings once here; setGroupingDisabled writes it back.
    if (m_deps.settings)
        m_groupingDisabled = m_deps.settings->value(QLatin1StringView(persistedGroupingDisabledKey), false).toBool();
    // Called last, once every connection exists, so restoring projects reaches the window's
    // properties and the helpers.
    restoreProjects();
}

AppModel::~AppModel()
{
    // An edit waiting for its save is written before the model goes (one that cannot be is kept
    // for the next start; no one is left to be told).
    m_unsavedEdits.setClosing();
    // The order matters. The flush starts the last save, waitForDone blocks until dotenvx has
    // finished, and only then are its queued completion calls delivered by hand, because no event
    // loop delivers them during destruction.
    m_autosaver.flush();
    m_dotenvx.waitForDone();
    // A save whose re-encryption just finished still has to remove its backup (a copy of the
    // secrets, which must not stay behind).
    QCoreApplication::sendPostedEvents(&m_dotenvx, QEvent::MetaCall);
}

// ---- State and lookups ---------------------------------------------------------------------

void AppModel::setGroupingDisabled(bool disabled)
{
    // An unchanged value writes nothing to settings and emits nothing.
    if (disabled == m_groupingDisabled)
        return;
    m_groupingDisabled = disabled;
    if (m_deps.settings)
        m_deps.settings->setValue(QLatin1StringView(persistedGroupingDisabledKey), disabled);
    emit groupingDisabledChanged();
}

QStringList AppModel::projectPaths() const
{
    QStringList paths;
    for (const EnvProject &project : projects())
        paths << project.path;
    return paths;
}

QVariant AppModel::selectedDirectoryRelativePathValue() const
{
    // QML gets null for the whole project and a string for a subfolder.
    return selectedDirectoryRelativePath() ? QVariant(*selectedDirectoryRelativePath()) : QVariant();
}

QVariantMap AppModel::fileValue(const EnvFile &file) const
{
    // Every text shown passes through Paths::displayText; the id is left as it is, so it matches
    // fileWithID when passed back.
    return {{u"id"_s, file.id()},
            {u"name"_s, Paths::displayText(file.name())},
            {u"displayPath"_s, Paths::displayText(file.displayPath())},
            {u"label"_s, Paths::displayText(fileTabLabel(file))}};
}

QVariant AppModel::selectedFileValue() const
{
    const std::optional<EnvFile> file = selectedFile();
    return file ? QVariant(fileValue(*file)) : QVariant();
}

void AppModel::capture(const QString &name, const QVariantMap &properties)
{
    m_deps.events->capture(name, properties);
}

std::optional<EnvProject> AppModel::selectedProject() const
{
    return selectedProjectID() ? m_projects.find(*selectedProjectID()) : std::nullopt;
}

std::optional<EnvFile> AppModel::selectedFile() const
{
    return selectedFileID() ? fileWithID(*selectedFileID()) : std::nullopt;
}

// Looks only in the selected project: a file of another project is not found, even with a valid
// id.
std::optional<EnvFile> AppModel::fileWithID(const QString &id) const
{
    const std::optional<EnvProject> project = selectedProject();
    if (!project)
        return std::nullopt;
    for (const EnvFile &file : project->allFiles()) {
        if (file.id() == id)
            return file;
    }
    return std::nullopt;
}

QList<EnvFile> AppModel::visibleFiles() const
{
    const std::optional<EnvProject> project = selectedProject();
    // The files under the selected folder, as Selection::filesAt picks them. The list is empty
    // without a selected project.
    return project ? Selection::filesAt(*project, selectedDirectoryRelativePath()) : QList<EnvFile>();
}

QString AppModel::fileTabLabel(const QString &fileID) const
{
    const std::optional<EnvFile> file = fileWithID(fileID);
    return file ? Paths::displayText(fileTabLabel(*file)) : QString();
}

// ---- Projects ------------------------------------------------------------------------------

void AppModel::restoreProjects()
{
    // Each refresh selects its project and loads a file, so after the loop the last stored project
    // is the selected one.
    for (const QString &path : m_projects.storedPaths()) {
        refreshProject(path, {.select = true, .reload = true});
        // Copies a save killed outright left behind hold a whole version of a file: gone at start.
        if (const std::optional<EnvProject> project = m_projects.find(Paths::standardized(path)))
            LeakGuard::removeLeftoverCopies(project->allFiles());
    }
    // The fallback below runs only when nothing ended up selected, for example with no stored
    // projects.
    if (selectedProjectID())
        return;
    // The first project, its whole tree and its first file are chosen; any of them may be absent,
    // and then nothing is selected.
    m_selection.setProjectID(m_projects.isEmpty() ? std::nullopt : std::optional(projects().first().id()));
    m_selection.setDirectory(std::nullopt);
    const QList<EnvFile> files = m_projects.isEmpty() ? QList<EnvFile>() : projects().first().allFiles();
    m_selection.setFileID(files.isEmpty() ? std::nullopt : std::optional(files.first().id()));
    loadSelectedFile();
}

void AppModel::refreshProject(const QString &folder, const Refresh &how)
{
    // The folder is standardized first, because it is compared with the selected project id as a
    // path, and find and update use the same spelling.
    const QString path = Paths::standardized(folder);
    // Files the user opened by path (see the import lambda that adds to m_openedFiles) are added
    // to the scanned tree.
    const EnvProject project = m_openedFiles.addedTo(EnvProjectScanner::scanProject(path, EnvProjectScanner::ignoredDirectoryNames()));
    // Both are taken before anything changes; they decide at the end whether to load a file.
    const bool wasSelected = selectedProjectID() == path;
    const std::optional<QString> fileBefore = selectedFileID();

    m_fileCommands.projectChanged(path);
    if (m_projects.update(project))
        emit projectsChanged();
    m_leaks.update(project.allFiles());
    // The watchers and the leak checks follow the new file list before the selection is repaired.
    m_watchers.sync(projects());

    if (how.select) {
        m_selection.setProjectID(path);
        m_selection.setDirectory(std::nullopt);
    }
    if (selectedProjectID() == path) {
        // A selected folder that is gone gives way to the whole project.
        if (selectedDirectoryRelativePath() && !EnvProjectScanner::findNode(project.root, *selectedDirectoryRelativePath()))
            m_selection.setDirectory(std::nullopt);
        // The file is picked among the files of the current folder, preferring the given path when
        // there is one.
        m_selection.pickFile(Selection::filesAt(project, selectedDirectoryRelativePath()),
                             how.preferredFile ? std::optional(Paths::standardized(*how.preferredFile)) : std::nullopt);
    }
    if (how.persist)
        m_projects.store();
    // When the repair picked another file, the editor must show that file: left with the old
    // file's rows, the next edit would save them into the newly selected one.
    const bool fileChanged = selectedProjectID() == path && selectedFileID() != fileBefore;
    // Example: a watcher rescan of the selected project (reload, no select) reloads its file. A
    // rescan of another project reloads nothing, since fileChanged needs the selected project too.
    if ((how.reload && (how.select || wasSelected)) || fileChanged)
        loadSelectedFile();
}

void AppModel::addProject(const QString &folder, const std::optional<QString> &preferredFile, const std::optional<QString> &source)
{
    refreshProject(folder, {.preferredFile = preferredFile, .persist = true, .select = true, .reload = true});
    // Only an import that names a source is reported. The count is of the project's files after
    // scanning, or 0 if the project was not found.
    if (!source)
        return;
    const std::optional<EnvProject> project = m_projects.find(Paths::standardized(folder));
    capture(u"project_added"_s, {{u"source"_s, *source}, {u"env_files_found"_s, asNumber(project ? project->allFiles().size() : 0)}});
}

void AppModel::removeProject(const QString &projectID)
{
    const std::optional<EnvProject> project = m_projects.find(projectID);
    // Counted before removal, while the project can still be found.
    capture(u"project_removed"_s, {{u"had_files_count"_s, asNumber(project ? project->allFiles().size() : 0)}});
    if (m_projects.remove(projectID))
        emit projectsChanged();
    m_watchers.sync(projects());
    // Its pending rescan is cancelled as well as its watcher.
    m_watchers.cancelRescan(projectID);
    m_fileCommands.projectChanged(projectID);

    // The next project is shown with one of its files open, as when it is selected (the tabs
    // show its files: an editor without one under them would say there is none).
    if (selectedProjectID() == projectID) {
        const std::optional<EnvProject> next = m_projects.isEmpty() ? std::nullopt : std::optional(projects().first());
        m_selection.setProjectID(next ? std::optional(next->id()) : std::nullopt);
        m_selection.setDirectory(std::nullopt);
        // The file id is cleared before pickFile, so no id of the removed project stays selected
        // when there is no next project.
        m_selection.setFileID(std::nullopt);
        if (next)
            m_selection.pickFile(next->allFiles());
        loadSelectedFile();
    }
    // Stored even when remove found nothing.
    m_projects.store();
    if (m_projects.isEmpty())
        m_alerts.setStatusMessage(tr("Add a project folder."));
}

void AppModel::refreshSelectedProject()
{
    const std::optional<EnvProject> project = selectedProject();
    if (!project)
        return;
    const std::optional<EnvFile> file = selectedFile();
    // Keeps the open file preferred if it is still there. It neither selects nor stores, and it
    // reloads because the project is already selected.
    refreshProject(project->path, {.preferredFile = file ? std::optional(file->path) : std::nullopt, .reload = true});
}

// ---- Selection -----------------------------------------------------------------------------

void AppModel::selectProject(const std::optional<QString> &projectID)
{
    m_autosaver.flush(); // the open file's last edit is saved before another file is shown
    m_selection.setProjectID(projectID);
    m_selection.setDirectory(std::nullopt);
    const std::optional<EnvProject> project = projectID ? m_projects.find(*projectID) : std::nullopt;
    if (!project) {
        // With no project, whatever the flush left pending is dropped; there is no file open to
        // save into.
        m_autosaver.cancel();
        m_selection.setFileID(std::nullopt);
        clearEditor();
        m_alerts.setStatusMessage(tr("Please select a project."));
        return;
    }
    const QList<EnvFile> files = project->allFiles();
    capture(u"project_selected"_s, {{u"env_files_count"_s, asNumber(files.size())}});
    m_selection.pickFile(files);
    loadSelectedFile();
}

void AppModel::selectProject(const QString &projectID)
{
    // QML passes an empty string for no project.
    selectProject(projectID.isEmpty() ? std::nullopt : std::optional(projectID));
}

void AppModel::selectLocation(const QString &projectID, const QVariant &relativePath)
{
    // An undefined or null path from QML means the whole project.
    const std::optional<QString> directory = relativePath.isValid() && !relativePath.isNull() ? std::optional(relativePath.toString())
                                                                                              : std::nullopt;
    m_autosaver.flush();
    m_selection.setProjectID(projectID);
    m_selection.setDirectory(directory);
    const std::optional<EnvProject> project = m_projects.find(projectID);
    if (!project)
        return;
    m_selection.pickFile(Selection::filesAt(*project, directory));
    loadSelectedFile();
}

void AppModel::selectFile(const QString &fileID)
{
    // Flushed before the id changes, so the last edit lands in the file it was typed into.
    m_autosaver.flush();
    m_selection.setFileID(fileID);
    loadSelectedFile();
}

// ---- Editing ------------------------------------------------------------------------------

bool AppModel::mayEdit()
{
    // The reason for a refusal goes to the status line, so callers only need the boolean. A load
    // in progress is checked first, then the open file's read-only reason.
    if (m_loader.isLoading()) {
        m_alerts.setStatusMessage(tr("Opening %1…").arg(m_loader.fileName()));
        return false;
    }
    if (m_openFileState.readOnlyReason().isEmpty())
        return true;
    m_alerts.setStatusMessage(m_openFileState.readOnlyReason());
    return false;
}

// ---- Loading -------------------------------------------------------------------------------

void AppModel::clearEditor()
{
    m_session.clear();
    m_autosaver.closed();
    m_openFileState.closed();
}

void AppModel::loadSelectedFile()
{
    // A pending save is dropped and the autosaver closed before anything else, so no save can
    // target the file about to be replaced.
    m_autosaver.cancel();
    m_autosaver.closed(); // opened again once the selected file has been read
    m_loader.stop();      // a later load wins
    const std::optional<EnvFile> file = selectedFile();
    if (!file) {
        clearEditor();
        rememberShown();
        m_alerts.setErrorMessage(std::nullopt);
        const std::optional<EnvProject> project = selectedProject();
        // The status says why nothing is open, checked in order: no project, a folder that cannot
        // be read, no .env files, or files but none selected.
        if (!project)
            m_alerts.setStatusMessage(tr("Add a project folder."));
        else if (!project->isReadable())
            m_alerts.setStatusMessage(tr("Kelvane cannot read this folder."));
        else if (project->allFiles().isEmpty())
            m_alerts.setStatusMessage(tr("This folder has no .env file to edit."));
        else
            m_alerts.setStatusMessage(tr("Please select a file."));
        return;
    }
    // A selected file that no longer exists leads to a rescan of its folder rather than an error.
    if (!FileIO::exists(file->path)) {
        handleVanishedFile(file->path);
        return;
    }
    // Files that readsInBackground picks go to m_loader; its loaded or cancelled signal later
    // returns to loadFinished or loadCancelled.
    if (FileLoader::readsInBackground(file->path)) {
        // Nothing of the file shown before stays to be edited or saved (its save was settled
        // before this load), and its rows and text are not held beside the new file's.
        clearEditor();
        const QString name = Paths::displayText(file->name());
        m_loader.start(file->path, name);
        m_alerts.setErrorMessage(std::nullopt);
        m_alerts.setStatusMessage(tr("Opening %1…").arg(name));
        return;
    }
    const Result<QByteArray> bytes = EnvParser::read(file->path);
    // ENOENT between the exists check and the read is also treated as a vanished file; any other
    // read error makes the file unreadable.
    if (!bytes && bytes.error().code == ENOENT) {
        handleVanishedFile(file->path);
        return;
    }
    // A read error is carried into the parse result, so one branch shows both kinds of failure.
    Result<EnvDocument> parsed = bytes ? EnvParser::parseUtf8(bytes.value()) : Result<EnvDocument>(bytes.error());
    if (!parsed) {
        showUnreadable(parsed.error().description);
        return;
    }
    show(file->path, bytes.value(), std::move(parsed).value(), std::nullopt);
}

void AppModel::show(const QString &path, const QByteArray &bytes, EnvDocument document, const std::optional<QByteArray> &digest)
{
    m_unsavedEdits.loaded(path);
    // Set before the rows arrive: the form reads it for every card.
    m_openFileState.opened(path);
    m_leaks.opened(path, document); // what would leak it, without reading the file again
    m_session.replace(std::move(document));
    // A background load supplies a digest; a direct read leaves the autosaver only the bytes.
    if (digest)
        m_autosaver.opened(path, bytes, *digest);
    else
        m_autosaver.opened(path, bytes);
    const QString &readOnly = m_openFileState.readOnlyReason();
    m_alerts.setStatusMessage(readOnly.isEmpty() ? tr("Autosave is enabled.") : readOnly);
    m_alerts.setErrorMessage(std::nullopt);
    // Recorded as the last selection shown, which loadCancelled goes back to.
    rememberShown();
}

void AppModel::showUnreadable(const QString &description)
{
    clearEditor();
    m_openFileState.unreadable(description);
    // The editor is cleared and the selection still recorded as shown, so a load cancelled later
    // comes back to this unreadable file.
    m_alerts.showError(u"file_read_failed"_s, tr("Failed to read file: ") + description);
    m_alerts.setStatusMessage(tr("Read failed"));
    rememberShown();
}

void AppModel::rememberShown()
{
    m_shown = {selectedProjectID(), selectedDirectoryRelativePath(), selectedFileID()};
}

void AppModel::loadFinished(const FileLoader::Loaded &loaded)
{
    // A selection that moves abandons the load; this is only a guard.
    const std::optional<EnvFile> file = selectedFile();
    if (!file || file->path != loaded.path)
        return;
    // The same split as the direct read: a missing file is vanished, another error makes it
    // unreadable, and otherwise it is shown with the loader's digest.
    if (loaded.error && loaded.error->code == ENOENT)
        handleVanishedFile(loaded.path);
    else if (loaded.error)
        showUnreadable(loaded.error->description);
    else
        show(loaded.path, loaded.bytes, loaded.document, loaded.digest);
}

void AppModel::loadCancelled()
{
    // Example: a project's file x is shown, the user picks y, whose load starts in the background,
    // then cancels. back is x, which differs from the selection, so x is opened again. If back
    // equals the current selection, the file is dropped and no file is open.
    Shown back = m_shown;
    // Read again after a change: the file shown before is the one whose load was cancelled.
    if (back.project == selectedProjectID() && back.file == selectedFileID())
        back.file.reset();
    // If the remembered project is gone, the current project and folder stay, with no file.
    if (!back.project || !m_projects.find(*back.project))
        back = {selectedProjectID(), selectedDirectoryRelativePath(), std::nullopt};
    m_selection.setProjectID(back.project);
    m_selection.setDirectory(back.directory);
    m_selection.setFileID(back.file);
    loadSelectedFile();
}

void AppModel::handleVanishedFile(const QString &path)
{
    m_alerts.setErrorMessage(std::nullopt);
    // Guards against recursion: refreshProject can call loadSelectedFile, which may find the file
    // missing again.
    if (m_handlingVanishedFile)
        return;
    const QString parent = Paths::parent(path).toString();
    if (!m_projects.find(parent))
        return; // the watcher's rescan brings the selection up to date
    m_handlingVanishedFile = true;
    // Reload without select: the selection repair picks another file of the folder and loads it.
    refreshProject(parent, {.reload = true});
    m_handlingVanishedFile = false;
}

// ---- What key filling asks of the editor --------------------------------------------------

Result<EnvDocument> AppModel::documentOf(const QString &path) const
{
    const std::optional<EnvFile> open = selectedFile();
    // Not while it is being read: the editor holds nothing of it yet.
    if (open && open->path == path && m_openFileState.readFailure().isEmpty() && m_loader.loadingPath() != path)
        return EnvParser::parse(rawText());
    return EnvParser::load(path);
}

// Opens the file (a file's id is its path) unless it is open; whether it is and takes edits.
bool AppModel::openForEditing(const QString &path)
{
    // selectFile flushes and loads, perhaps in the background, so isOpen is checked again
    // afterwards.
    const auto isOpen = [&] { return selectedFile() && selectedFile()->path == path; };
    if (!isOpen())
        selectFile(path);
    // A file still loading in the background makes mayEdit false, so this returns false until it
    // is shown.
    return isOpen() && m_openFileState.readFailure().isEmpty() && mayEdit();
}

// ---- Watching, and opening a file by its path ----------------------------------------------

void AppModel::scheduleRescan(const QString &projectPath)
{
    // Only a known project gets a rescan from the watchers.
    if (m_projects.find(projectPath))
        m_watchers.scheduleRescan(projectPath);
}

void AppModel::rescanProject(const QString &folder)
{
    m_rescans.rescan(folder);
}

bool AppModel::openFileAt(const QString &path)
{
    if (m_loader.loadingPath() == path)
        return false; // being read: it is open once it has been
    // In the project that holds it (scanned again: the file may be new), else on its own.
    const auto holder = std::find_if(projects().cbegin(), projects().cend(),
                                     [&](const EnvProject &project) { return path.startsWith(project.path + u'/'); });
    if (holder != projects().cend())
        refreshProject(holder->id(), {.preferredFile = path, .select = true, .reload = true});
    else
        m_imports.importPath(path, u"menu"_s);
    // True when the autosaver has the file open after this call. A background load closed it
    // first, so then it is false.
    return m_autosaver.openFile() == path;
}
