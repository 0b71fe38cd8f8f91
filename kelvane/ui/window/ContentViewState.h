#pragma once

#include "app/AnalyticsClient.h"
#include "ui/form/FormLayoutModel.h"
#include "ui/sidebar/SidebarModel.h"
#include "ui/tabs/FileActions.h"
#include "ui/tabs/NewFileField.h"
#include "ui/window/EditorMode.h"
#include "ui/window/FileChooser.h"
#include "ui/window/FocusRegions.h"
#include "workspace/AppModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The main window's own state, one object per part (the editor shown, the sidebar's rows, the
// form, the new-file field, the file actions, the focus regions), and the moves between files and
// folders that concern more than one part: leaving a file closes the new-file field and has the
// editors hand over what they still hold. Nothing is persisted: a new window starts from the
// initial values.
class ContentViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel *appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    // Where the "text_editor_uses_monospace" flag is asked each time the raw text is shown.
    Q_PROPERTY(AnalyticsClient *analytics READ analytics WRITE setAnalytics NOTIFY analyticsChanged)
    Q_PROPERTY(EditorMode *editor READ editor CONSTANT)
    Q_PROPERTY(SidebarModel *sidebar READ sidebar CONSTANT)
    Q_PROPERTY(FormLayoutModel *form READ form CONSTANT)
    Q_PROPERTY(NewFileField *newFile READ newFile CONSTANT)
    Q_PROPERTY(FileActions *fileActions READ fileActions CONSTANT)
    Q_PROPERTY(FocusRegions *focusRegions READ focusRegions CONSTANT)

public:
    explicit ContentViewState(QObject *parent = nullptr);

    AppModel *appModel() const { return m_model; }
    void setAppModel(AppModel *model);
    AnalyticsClient *analytics() const { return m_editor.analytics(); }
    void setAnalytics(AnalyticsClient *analytics);
    EditorMode *editor() { return &m_editor; }
    SidebarModel *sidebar() { return &m_sidebar; }
    FormLayoutModel *form() { return &m_form; }
    NewFileField *newFile() { return &m_newFile; }
    FileActions *fileActions() { return &m_fileActions; }
    FocusRegions *focusRegions() { return &m_focusRegions; }

    // The sidebar.
    // Only this project expanded; only its expanded folders remembered.
    Q_INVOKABLE void expandSelectedProject(const QString &projectID);
    // A click on a row: project rows select the project, folder rows the folder.
    Q_INVOKABLE void selectRow(const QString &projectID, const QVariant &relativePath);
    Q_INVOKABLE void toggleProject(const QString &projectID);
    Q_INVOKABLE void toggleDirectory(const QString &projectID, const QString &relativePath);
    Q_INVOKABLE void addProject(const QUrl &folder);

    // A click on a tab: reloads the file also when it is already open.
    Q_INVOKABLE void openFileTab(const QString &fileID);

    // "Open .env File..." and "Add Project": the choosers start in the sidebar's selected folder,
    // else its project, else where the chooser likes.
    Q_INVOKABLE QString chooserStartFolder() const;
    // What a chooser chose: a folder is added as a project, a file is opened.
    Q_INVOKABLE void takeChosen(FileChooser::Kind kind, const QUrl &url);

signals:
    void appModelChanged();
    void analyticsChanged();
    // Another file or location is about to be shown: editors hand over what they still hold.
    void leavingFile();

private:
    QPointer<AppModel> m_model;
    EditorMode m_editor;
    SidebarModel m_sidebar;
    FormLayoutModel m_form;
    NewFileField m_newFile;
    FileActions m_fileActions;
    FocusRegions m_focusRegions;
};
