#pragma once

#include "discovery/EnvProject.h"
#include "workspace/AppModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The sidebar's rows as one flat list: each project, and right after an expanded project its
// folders in pre-order (a folder before its subfolders; the subfolders of a collapsed folder
// are not listed). Expanding or collapsing inserts or removes exactly the rows it shows or
// hides; a change of selection changes only the rows whose marks change.
class SidebarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel *appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QStringList expandedProjectIDs READ expandedProjectIDs WRITE setExpandedProjectIDs NOTIFY expansionChanged)
    Q_PROPERTY(QStringList expandedDirectoryKeys READ expandedDirectoryKeys WRITE setExpandedDirectoryKeys NOTIFY expansionChanged)
    // The row of the selected project or folder; -1 when it is not shown (or nothing is selected).
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "project" or "directory"
        ProjectIDRole,
        RelativePathRole, // the folder below the project; undefined for a project row
        NameRole,
        PathRole,        // a project's folder, for its second line
        DepthRole,       // 0 for a project, 1 for its direct folders, ...
        HasChildrenRole, // a chevron is shown
        IsExpandedRole,
        FileCountRole, // all files of a project; a folder's own files
        IsReadableRole,
        IsSelectedRole,
        ShowsSelectionBarRole, // the project of a selected folder
        LeakRole,              // what would leak its files ("NAME: not ignored by git"), or ""
    };
    Q_ENUM(Role)

    explicit SidebarModel(QObject *parent = nullptr);

    AppModel *appModel() const { return m_model; }
    void setAppModel(AppModel *model);

    QStringList expandedProjectIDs() const { return QStringList(m_expandedProjects.cbegin(), m_expandedProjects.cend()); }
    void setExpandedProjectIDs(const QStringList &ids);
    QStringList expandedDirectoryKeys() const { return QStringList(m_expandedDirectories.cbegin(), m_expandedDirectories.cend()); }
    void setExpandedDirectoryKeys(const QStringList &keys);

    // A directory's expansion key: the project id, "::", the folder's relative path.
    static QString directoryKey(const QString &projectID, const QString &relativePath);

    Q_INVOKABLE void toggleProject(const QString &projectID);
    Q_INVOKABLE void toggleDirectory(const QString &projectID, const QString &relativePath);
    // Only this project expanded (the others collapse).
    Q_INVOKABLE void expandOnly(const QString &projectID);

    int selectedRow() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void appModelChanged();
    void expansionChanged();
    void selectedRowChanged();

private:
    struct Row {
        bool isProject = true;
        QString projectID;
        EnvDirectoryNode node; // the project's root for a project row
        QString path;
        bool readable = true;
        int depth = 0;
    };

    QList<Row> rowsOf(const EnvProject &project) const;
    void appendDirectories(QList<Row> &rows, const QString &projectID, const EnvDirectoryNode &node, int depth) const;
    bool isExpanded(const Row &row) const;
    bool isSelected(const Row &row) const;
    bool showsSelectionBar(const Row &row) const;
    void rebuild();
    // Replaces the rows of one project (after its expansion changed) with precise signals.
    void refreshProjectRows(const QString &projectID);
    void selectionMarksChanged();

    QPointer<AppModel> m_model;
    QList<Row> m_rows;
    QSet<QString> m_expandedProjects;
    QSet<QString> m_expandedDirectories;
};
