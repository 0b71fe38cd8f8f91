#pragma once

#include "SkillsInstallerService.h"

#include <QAbstractListModel>

// The result sheet's rows: one per target of the last install run. A new run replaces them all.
class InstallReportsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        ToolIDRole = Qt::UserRole + 1,
        DisplayNameRole,
        ProjectRole, // the project folder, or undefined for a tool's global file
        StatusRole,  // "installed", "markerUpdated", "skipped" or "failed"
        AtRole,      // the file written (or meant), or undefined
        ReasonRole,  // why a target was skipped or failed, or ""
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    void setReports(const QList<InstallReport> &reports);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<InstallReport> m_reports;
};
