#pragma once

#include "Alerts.h"
#include "Autosaver.h"
#include "ComparedFiles.h"
#include "DotenvxQueue.h"
#include "Editing.h"
#include "EditorSession.h"
#include "EncryptedValues.h"
#include "EntryListModel.h"
#include "FileCommands.h"
#include "FileLoader.h"
#include "Imports.h"
#include "KeyFilling.h"
#include "Leaks.h"
#include "OpenFileState.h"
#include "OpenedFiles.h"
#include "ProjectList.h"
#include "ProjectReaders.h"
#include "ProjectWatchers.h"
#include "ReadingMarks.h"
#include "Rescans.h"
#include "Selection.h"
#include "UnsavedEdits.h"
#include "ValueMasking.h"
#include "discovery/EnvProject.h"
#include "document/EnvComparison.h"
#include "document/EnvDocument.h"
#include "dotenvx/DotenvxInterface.h"
#include "util/UsageEvents.h"

#include <QObject>
#include <QSettings>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// The one state object of the application and the window's way into the workspace. It is a
// front that wires small parts together, each with one job: the project list and the files
// opened by name (ProjectList, OpenedFiles), the folder watchers and what their rescans do to the
// open file (ProjectWatchers, Rescans), the selection (Selection), the open document
// (EditorSession), the autosave (Autosaver) and the dotenvx queue (DotenvxQueue). The window
// reaches these parts directly: the open document's edits and their undo (editing), the status
// line and the error alert (alerts), leaks (leaks), adding keys and updating examples
// (keyFilling), edits not on disk and their recovery (unsavedEdits), what of the values shows
// (masking), revealing encrypted values (encryptedValues), new, duplicated and deleted files
// (fileCommands), folders and files handed over (imports), how the open file was read
// (openFileState) and a large file being read in the background (loader). The parts never call
// back into AppModel: what they need is handed to them as functions, and they report by signals.
// It lives on the GUI thread; background work hands its results back there.
//
// The operations the window calls are invokable from QML with QML's own types: ids as strings,
// "no folder" as an undefined value, folders and files from dialogs as URLs.
class AppModel : public QObject
{
    Q_OBJECT
    // Each project as {"id", "name", "path", "fileCount", "readable"}.
    // The projects' folders, in the sidebar's order.
    Q_PROPERTY(QStringList projectPaths READ projectPaths NOTIFY projectsChanged)
    Q_PROPERTY(QString selectedProjectID READ selectedProjectIDText NOTIFY selectedProjectIDChanged)
    Q_PROPERTY(
            QVariant selectedDirectoryRelativePath READ selectedDirectoryRelativePathValue NOTIFY selectedDirectoryRelativePathChanged)
    Q_PROPERTY(QString selectedFileID READ selectedFileIDText NOTIFY selectedFileIDChanged)
    Q_PROPERTY(bool hasSelectedFile READ hasSelectedFile NOTIFY selectionChanged)
    // The selected file as {"id", "name", "displayPath", "label"}, or undefined.
    Q_PROPERTY(QVariant selectedFile READ selectedFileValue NOTIFY selectionChanged)
    // The files the tabs show, each as the selected file is.
    Q_PROPERTY(EntryListModel *entries READ entryModel CONSTANT)
    Q_PROPERTY(QString rawText READ rawText NOTIFY rawTextChanged)
    Q_PROPERTY(bool groupingDisabled READ groupingDisabled WRITE setGroupingDisabled NOTIFY groupingDisabledChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY savingChanged)
    // The open document's edits and their undo.
    Q_PROPERTY(Editing *editing READ editing CONSTANT)
    // What would leak each env file, and the steps that mend the open one.
    Q_PROPERTY(Leaks *leaks READ leaks CONSTANT)
    Q_PROPERTY(Alerts *alerts READ alerts CONSTANT)
    Q_PROPERTY(EncryptedValues *encryptedValues READ encryptedValues CONSTANT)
    Q_PROPERTY(KeyFilling *keyFilling READ keyFilling CONSTANT)
    Q_PROPERTY(UnsavedEdits *unsavedEdits READ unsavedEdits CONSTANT)
    // Hide Values, and what of the open file's values the raw text shows.
    Q_PROPERTY(ValueMasking *masking READ masking CONSTANT)
    Q_PROPERTY(FileCommands *fileCommands READ fileCommands CONSTANT)
    Q_PROPERTY(Imports *imports READ imports CONSTANT)
    Q_PROPERTY(OpenFileState *openFileState READ openFileState CONSTANT)
    // A large file being read in the background: its progress, and Cancel.
    Q_PROPERTY(FileLoader *loader READ loader CONSTANT)
    // The programs that read the selected project's env files, chosen and proposed.
    Q_PROPERTY(ProjectReaders *readers READ readers CONSTANT)
    // The open file's keys that those programs read differently.
    Q_PROPERTY(ReadingMarks *readingMarks READ readingMarks CONSTANT)

public:
    static constexpr const char *persistedProjectPathsKey = ProjectList::persistedPathsKey;
    static constexpr const char *persistedGroupingDisabledKey = "kelvane.groupingDisabled";

    struct Dependencies {
        QSettings *settings = nullptr;             // the preferences store
        std::shared_ptr<DotenvxInterface> dotenvx; // default: DotenvxCLI
        UsageEvents *events = nullptr;             // default: none sent
        QString scanCacheDirectory;                // default: the standard location
    };

    // How a project is (re)scanned.
    struct Refresh {
        std::optional<QString> preferredFile; // select this file when the scan finds it
        bool persist = false;                 // store the project list afterwards
        bool select = false;                  // make it the selected project
        bool reload = false;                  // load the selected file again
    };

    explicit AppModel(Dependencies dependencies, QObject *parent = nullptr);
    ~AppModel() override;

    // Observable state.
    const QList<EnvProject> &projects() const { return m_projects.all(); }
    const std::optional<QString> &selectedProjectID() const { return m_selection.projectID(); }
    const std::optional<QString> &selectedDirectoryRelativePath() const { return m_selection.directory(); }
    const std::optional<QString> &selectedFileID() const { return m_selection.fileID(); }
    const EntryList &entries() const { return m_session.entries(); }
    EntryListModel *entryModel() { return m_session.model(); }
    // Rendered from the entries when first read after an edit, so typing costs no render.
    QString rawText() const { return m_session.rawText(); }
    bool groupingDisabled() const { return m_groupingDisabled; }
    void setGroupingDisabled(bool disabled);
    // The open document, its entries being the current rows without keyless ones.
    const EnvDocument &currentDocument() const { return m_session.document(); }

    // Derived.
    std::optional<EnvProject> selectedProject() const;
    std::optional<EnvFile> selectedFile() const;
    bool hasSelectedFile() const { return selectedFile().has_value(); }
    QList<EnvFile> visibleFiles() const;
    QString fileTabLabel(const EnvFile &file) const { return m_selection.fileTabLabel(file); }
    Q_INVOKABLE QString fileTabLabel(const QString &fileID) const;

    // Projects.
    void refreshProject(const QString &folder, const Refresh &how);
    void addProject(const QString &folder, const std::optional<QString> &preferredFile = std::nullopt,
                    const std::optional<QString> &source = std::nullopt);
    Q_INVOKABLE void removeProject(const QString &projectID);
    Q_INVOKABLE void refreshSelectedProject();

    // Selection.
    void selectProject(const std::optional<QString> &projectID);
    // An empty id selects no project.
    Q_INVOKABLE void selectProject(const QString &projectID);
    // A folder of the project, or the whole project when `relativePath` is undefined or null.
    Q_INVOKABLE void selectLocation(const QString &projectID, const QVariant &relativePath);
    Q_INVOKABLE void selectFile(const QString &fileID);

    // The open document's edits, from the form and the raw text, and the form's undo and redo.
    Editing *editing() { return &m_editing; }

    // The open document's comment-headed groups, as parsed.
    QList<EnvSection> sections() const { return m_session.sections(); }

    // Loading and saving. A file larger than FileLoader::backgroundSize is read in the
    // background: the editor has nothing to edit until it has been, and Cancel goes back to the
    // file shown before.
    void loadSelectedFile();
    FileLoader *loader() { return &m_loader; }
    // Whether a save is waiting or running (for tests and the window's close handling).
    bool isSaving() const { return m_autosaver.isSaving(); }

    // Folders and files handed over: dropped, chosen, named on the command line.
    Imports *imports() { return &m_imports; }
    // New, duplicated and deleted files, and the new-file field's folders.
    FileCommands *fileCommands() { return &m_fileCommands; }

    // Env files side by side. A file's document as the editor holds it when it is the open one,
    // else as read from disk.
    Result<EnvDocument> documentOf(const QString &path) const;
    // Keys a file lacks added from another, and a file's example brought in step with it.
    KeyFilling *keyFilling() { return &m_keyFilling; }
    // Which files Compare puts side by side, per project.
    ComparedFiles *comparedFiles() { return &m_comparedFiles; }

    // Leaks: whether git would publish an env file or other users can read its secrets,
    // checked at each scan and save, and again when the window asks (it does when it is
    // activated: a `git add` in a terminal changes nothing Kelvane watches).
    Leaks *leaks() { return &m_leaks; }

    // Encrypted values shown in plain text on request.
    EncryptedValues *encryptedValues() { return &m_encryptedValues; }

    // Edits not on disk: a failed save's, one a conflict kept from the file, and the recovery
    // files of those the last run ended with.
    UnsavedEdits *unsavedEdits() { return &m_unsavedEdits; }
    ValueMasking *masking() { return &m_masking; }
    // How the open file was read: why it takes no edits, its lines that are no entries.
    OpenFileState *openFileState() { return &m_openFileState; }

    // The status line and the error alert.
    Alerts *alerts() { return &m_alerts; }

    // The programs that read the selected project's env files, and the open file's keys they
    // read differently.
    ProjectReaders *readers() { return &m_readers; }
    ReadingMarks *readingMarks() { return &m_readingMarks; }

    // A usage event of the window (its names and properties are the catalogue's).
    void capture(const QString &name, const QVariantMap &properties = {});

    // Watching.
    void scheduleRescan(const QString &projectPath);
    void rescanProject(const QString &folder);
    bool shouldReloadSelectedFile(const QString &projectFolder, const std::optional<QString> &file) const
    {
        return m_rescans.shouldReload(projectFolder, file);
    }
    bool isSelfAuthoredWritePath(const QString &path) const { return m_autosaver.isSelfAuthored(path); }

signals:
    void projectsChanged();
    void selectedProjectIDChanged();
    void selectedDirectoryRelativePathChanged();
    void selectedFileIDChanged();
    // The projects, the selected location or the selected file changed.
    void selectionChanged();
    void rawTextChanged();
    // The open document was replaced (a load, a reload, a re-parse): every row and id is new.
    void documentReplaced();
    void groupingDisabledChanged();
    void savingChanged();
    // A save job ended (written, failed, found a conflict or its file gone).
    void saveFinished();
    // A project was scanned again after a change on disk (whether or not its tree changed).
    void rescanned(const QString &projectPath);

private:
    QStringList projectPaths() const;
    QString selectedProjectIDText() const { return selectedProjectID().value_or(QString()); }
    QVariant selectedDirectoryRelativePathValue() const;
    QString selectedFileIDText() const { return selectedFileID().value_or(QString()); }
    QVariant selectedFileValue() const;
    QVariantMap fileValue(const EnvFile &file) const;
    std::optional<EnvFile> fileWithID(const QString &id) const;

    void restoreProjects();
    bool openForEditing(const QString &path);
    // Shows the file (scanning its project again); whether it is the open one now.
    bool openFileAt(const QString &path);
    // False, with the reason shown, when the open file cannot take edits.
    bool mayEdit();
    void clearEditor();
    void handleVanishedFile(const QString &path);
    // The file read: its rows and what a save compares with, in the editor.
    void show(const QString &path, const QByteArray &bytes, EnvDocument document, const std::optional<QByteArray> &digest);
    void showUnreadable(const QString &description);
    void loadFinished(const FileLoader::Loaded &loaded);
    void loadCancelled();

    // Where the editor was when it last showed a file (or none): Cancel of a load goes back there.
    struct Shown {
        std::optional<QString> project;
        std::optional<QString> directory;
        std::optional<QString> file;
    };
    void rememberShown();

    Dependencies m_deps;
    NoUsageEvents m_noEvents;
    Alerts m_alerts;

    ProjectList m_projects;
    OpenedFiles m_openedFiles;
    Selection m_selection;
    EditorSession m_session;
    DotenvxQueue m_dotenvx;
    Autosaver m_autosaver;
    FileLoader m_loader;
    Shown m_shown;
    Editing m_editing;
    ProjectWatchers m_watchers;

    bool m_groupingDisabled = false;
    bool m_handlingVanishedFile = false;
    OpenFileState m_openFileState;
    // Last: they ask the selection, the projects and the editor above.
    KeyFilling m_keyFilling;
    Leaks m_leaks;
    UnsavedEdits m_unsavedEdits;
    ValueMasking m_masking;
    EncryptedValues m_encryptedValues;
    FileCommands m_fileCommands;
    Imports m_imports;
    Rescans m_rescans;
    ComparedFiles m_comparedFiles{m_deps.settings};
    ProjectReaders m_readers;
    ReadingMarks m_readingMarks;
};
