#pragma once

#include "workspace/AppModel.h"
#include "ui/form/FormLayoutModel.h"
#include "app/AnalyticsClient.h"
#include "ui/sidebar/SidebarModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The main window's own state: which editor is shown, the sidebar's expansion, the new-file field
// with its folder completion, and the pending duplicate and delete dialogs. Every rule of the
// window lives here, where a unit test reaches it; the QML views bind to it and forward events.
// Nothing is persisted: a new window starts from the initial values.
class ContentViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel *appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(EditorMode editorMode READ editorMode WRITE setEditorMode NOTIFY editorModeChanged)
    Q_PROPERTY(SidebarModel *sidebar READ sidebar CONSTANT)
    Q_PROPERTY(FormLayoutModel *form READ form CONSTANT)
    Q_PROPERTY(bool isCreatingFileTab READ isCreatingFileTab NOTIFY newFileTabChanged)
    Q_PROPERTY(QString newFileName READ newFileName WRITE setNewFileName NOTIFY newFileTabChanged)
    Q_PROPERTY(QStringList directoryDropdownSuggestions READ directoryDropdownSuggestions NOTIFY newFileTabChanged)
    Q_PROPERTY(int directoryDropdownSelectedIndex READ directoryDropdownSelectedIndex WRITE setDirectoryDropdownSelectedIndex
                       NOTIFY newFileTabChanged)
    Q_PROPERTY(int newFileFieldFocusRequestID READ newFileFieldFocusRequestID NOTIFY newFileFieldFocusRequestIDChanged)
    Q_PROPERTY(QString duplicateSourceFileID READ duplicateSourceFileID NOTIFY duplicateChanged)
    Q_PROPERTY(QString duplicateName READ duplicateName WRITE setDuplicateName NOTIFY duplicateChanged)
    Q_PROPERTY(bool duplicateWithoutValues READ duplicateWithoutValues WRITE setDuplicateWithoutValues NOTIFY duplicateChanged)
    Q_PROPERTY(QString pendingDeleteFileID READ pendingDeleteFileID NOTIFY pendingDeleteChanged)
    Q_PROPERTY(QString deleteMessage READ deleteMessage NOTIFY pendingDeleteChanged)
    Q_PROPERTY(bool useMonoEditor READ useMonoEditor NOTIFY useMonoEditorChanged)
    // Where the "text_editor_uses_monospace" flag is asked each time the raw text is shown.
    Q_PROPERTY(AnalyticsClient *analytics READ analytics WRITE setAnalytics NOTIFY analyticsChanged)

public:
    enum class EditorMode { Form, Text };
    Q_ENUM(EditorMode)

    explicit ContentViewState(QObject *parent = nullptr);

    AppModel *appModel() const { return m_model; }
    void setAppModel(AppModel *model);
    SidebarModel *sidebar() { return &m_sidebar; }
    FormLayoutModel *form() { return &m_form; }

    EditorMode editorMode() const { return m_editorMode; }
    // Captures "editor_mode_toggled" when the mode really changes.
    void setEditorMode(EditorMode mode);
    static QString modeName(EditorMode mode) { return mode == EditorMode::Form ? QStringLiteral("form") : QStringLiteral("text"); }

    bool isCreatingFileTab() const { return m_isCreatingFileTab; }
    const QString &newFileName() const { return m_newFileName; }
    void setNewFileName(const QString &name);
    const QStringList &directoryDropdownSuggestions() const { return m_suggestions; }
    int directoryDropdownSelectedIndex() const { return m_selectedIndex; }
    void setDirectoryDropdownSelectedIndex(int index);
    int newFileFieldFocusRequestID() const { return m_focusRequestID; }

    QString duplicateSourceFileID() const { return m_duplicateSource.value_or(QString()); }
    const QString &duplicateName() const { return m_duplicateName; }
    void setDuplicateName(const QString &name);
    bool duplicateWithoutValues() const { return m_duplicateWithoutValues; }
    void setDuplicateWithoutValues(bool withoutValues);

    QString pendingDeleteFileID() const { return m_pendingDelete.value_or(QString()); }
    QString deleteMessage() const;

    bool useMonoEditor() const { return m_useMonoEditor; }
    AnalyticsClient *analytics() const { return m_analytics; }
    void setAnalytics(AnalyticsClient *analytics);

    // The sidebar.
    // Closes the new-file field, dropping what was typed.
    Q_INVOKABLE void cancelNewFileTab();
    // Only this project expanded; only its expanded folders remembered.
    Q_INVOKABLE void expandSelectedProject(const QString &projectID);
    // A click on a row: project rows select the project, folder rows the folder.
    Q_INVOKABLE void selectRow(const QString &projectID, const QVariant &relativePath);
    Q_INVOKABLE void toggleProject(const QString &projectID);
    Q_INVOKABLE void toggleDirectory(const QString &projectID, const QString &relativePath);
    Q_INVOKABLE void addProject(const QUrl &folder);

    // The tab strip.
    // A click on a tab: reloads the file also when it is already open.
    Q_INVOKABLE void openFileTab(const QString &fileID);
    // The "+" button.
    Q_INVOKABLE void openNewFileTab();
    // Asks the new-file field for keyboard focus (it honours each new number once).
    Q_INVOKABLE void requestNewFileFieldFocus();
    // Return in the new-file field: accepts the highlighted folder, else creates the file.
    // `caret` is the caret position (the field is being edited).
    Q_INVOKABLE void submitNewFile(int caret);
    Q_INVOKABLE bool arrowUp();
    Q_INVOKABLE bool arrowDown();
    Q_INVOKABLE bool escape();
    // The caret moved or the text changed; `caret` -1 when the field is not being edited.
    Q_INVOKABLE void recomputeSuggestions(int caret);
    // Accepts the highlighted suggestion; the caret position to put the field's caret at, or -1
    // when nothing was accepted.
    Q_INVOKABLE int acceptSuggestion(int caret);

    // The duplicate sheet.
    Q_INVOKABLE void beginDuplicate(const QString &fileID);
    // Whether the copy was made (the sheet closes) or not (it stays, the error shows).
    Q_INVOKABLE bool confirmDuplicate();
    Q_INVOKABLE void cancelDuplicate();
    // The proposal for a copy of a file with this name.
    static QString duplicateNameFor(const QString &fileName);

    // The delete confirmation.
    Q_INVOKABLE void beginDelete(const QString &fileID);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();

    // A menu item's shortcut as the desktop writes it ("Ctrl+Shift+O"); a standard key or a text.
    Q_INVOKABLE static QString shortcutText(const QVariant &shortcut);

    // "Reveal in Finder": the folder or file shown in the desktop's file manager.
    Q_INVOKABLE static void showFolder(const QString &path);
    Q_INVOKABLE static void showFile(const QString &path);

signals:
    void appModelChanged();
    void editorModeChanged();
    void newFileTabChanged();
    void newFileFieldFocusRequestIDChanged();
    void duplicateChanged();
    void pendingDeleteChanged();
    void useMonoEditorChanged();
    void analyticsChanged();
    // The new-file field's caret is to be put here on the next turn of the event loop.
    void newFileCaretRequested(int position);
    // Another file or location is about to be shown: editors hand over what they still hold.
    void leavingFile();

private:
    struct CaretSplit {
        QString before;
        QString after;
    };
    CaretSplit split(int caret) const;
    void closeNewFileTab();
    void clearSuggestions();

    QPointer<AppModel> m_model;
    SidebarModel m_sidebar;
    FormLayoutModel m_form;
    EditorMode m_editorMode = EditorMode::Form;
    bool m_isCreatingFileTab = false;
    QString m_newFileName;
    QStringList m_suggestions;
    int m_selectedIndex = 0;
    int m_focusRequestID = 0;
    std::optional<QString> m_duplicateSource;
    QString m_duplicateName;
    bool m_duplicateWithoutValues = false;
    std::optional<QString> m_pendingDelete;
    bool m_useMonoEditor = false;
    QPointer<AnalyticsClient> m_analytics;
};
