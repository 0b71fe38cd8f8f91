#pragma once

#include "discovery/EnvProject.h"
#include "workspace/AppModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The file tabs: the files of the selected location. Selecting another tab changes the two rows
// whose mark changes; only a different set of files resets the list.
class FileTabsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel *appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        FileIDRole = Qt::UserRole + 1,
        LabelRole, // the name inside a folder, the path below the project otherwise
        NameRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    explicit FileTabsModel(QObject *parent = nullptr);

    AppModel *appModel() const { return m_model; }
    void setAppModel(AppModel *model);
    // The selected file's row, or -1.
    int selectedRow() const;
    int count() const { return int(m_files.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void appModelChanged();
    void selectedRowChanged();
    void countChanged();

private:
    void update();

    QPointer<AppModel> m_model;
    QList<EnvFile> m_files;
    QList<QString> m_labels;
    std::optional<QString> m_selected;
};
