/*
 * Exposes the last install run's reports to QML as a flat list model: setReports swaps the whole
 * list, and data maps each named role to one field of the row's report.
 */
#include "InstallReportsModel.h"

void InstallReportsModel::setReports(const QList<InstallReport> &reports)
{
    // A full reset, not row inserts, because a new run replaces every row.
    beginResetModel();
    m_reports = reports;
    endResetModel();
}

int InstallReportsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_reports.size());
}

QVariant InstallReportsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_reports.size())
        return {};
    const InstallReport &report = m_reports[index.row()];
    switch (role) {
    // Both roles give the same text, so views using either the default role or the named one show
    // the name.
    case Qt::DisplayRole:
    case DisplayNameRole:
        return report.displayName;
    case ToolIDRole:
        return report.toolID;
    case ProjectRole:
        // No project path gives an invalid QVariant, which QML sees as undefined.
        return report.projectPath ? QVariant(*report.projectPath) : QVariant();
    case StatusRole:
        return report.status.name();
    case AtRole:
        return report.status.at() ? QVariant(*report.status.at()) : QVariant();
    case ReasonRole:
        return report.status.reason();
    default:
        return {};
    }
}

QHash<int, QByteArray> InstallReportsModel::roleNames() const
{
    // Overriding this drops Qt's default role names, so QML reads the name only as "displayName".
    return {{ToolIDRole, "toolID"}, {DisplayNameRole, "displayName"}, {ProjectRole, "project"}, {StatusRole, "status"}, {AtRole, "at"},
            {ReasonRole, "reason"}};
}
