/*
 * Groups the flat InstallReportsModel rows by tool id into one card per tool, in the order each
 * tool first appears. Any change in the reports (reset, insert, remove or data change) regroups
 * everything under a model reset, so cards are never patched row by row. Each target becomes a
 * QVariantMap whose title and detail depend on whether its report names a project.
 */
#include "InstallResultGroups.h"

#include "util/Paths.h"

using namespace Qt::StringLiterals;

void InstallResultGroups::setReports(InstallReportsModel *reports)
{
    if (reports == m_reports)
        return;
    // A replaced reports model can no longer trigger regroup.
    if (m_reports)
        disconnect(m_reports, nullptr, this, nullptr);
    m_reports = reports;
    if (reports) {
        // A run replaces every report at once.
        connect(reports, &QAbstractItemModel::modelReset, this, &InstallResultGroups::regroup);
        connect(reports, &QAbstractItemModel::rowsInserted, this, &InstallResultGroups::regroup);
        connect(reports, &QAbstractItemModel::rowsRemoved, this, &InstallResultGroups::regroup);
        connect(reports, &QAbstractItemModel::dataChanged, this, &InstallResultGroups::regroup);
    }
    regroup();
    emit reportsChanged();
}

QString InstallResultGroups::statusText(const QString &status, const QString &reason)
{
    // Fixed texts for installed and markerUpdated; failed prefixes the reason; any other status,
    // such as skipped, shows the reason alone.
    if (status == u"installed")
        return tr("Installed");
    if (status == u"markerUpdated")
        return tr("Updated (existing rules kept)");
    if (status == u"failed")
        return tr("Failed · ") + reason;
    return reason;
}

void InstallResultGroups::regroup()
{
    beginResetModel();
    m_groups.clear();
    QHash<QString, qsizetype> groupOf;
    // m_reports is tested in the condition, so null reports leave no groups after the reset.
    for (int row = 0; m_reports && row < m_reports->rowCount(); ++row) {
        const QModelIndex at = m_reports->index(row);
        const QString toolID = at.data(InstallReportsModel::ToolIDRole).toString();
        // groupOf maps a tool id to its card index; -1 means the tool is new, and its card takes
        // this report's display name.
        qsizetype group = groupOf.value(toolID, -1);
        if (group < 0) {
            group = m_groups.size();
            groupOf.insert(toolID, group);
            m_groups.append({at.data(InstallReportsModel::DisplayNameRole).toString(), {}});
        }
        const QString status = at.data(InstallReportsModel::StatusRole).toString();
        const QString reason = at.data(InstallReportsModel::ReasonRole).toString();
        const QString project = at.data(InstallReportsModel::ProjectRole).toString();
        const QString file = at.data(InstallReportsModel::AtRole).toString();
        // A skipped target gets no file, so the sheet links to none even when the report names
        // one.
        const QString written = status == u"skipped" ? QString() : file;
        QVariantMap target{{u"status"_s, status}, {u"at"_s, written}};
        // With a project, the title is its last path component and the status moves to the detail,
        // e.g. "· Installed"; without one the status is the title and the detail is "· " plus the
        // written file, or empty.
        if (!project.isEmpty()) {
            target[u"title"_s] = Paths::lastComponent(project).toString();
            target[u"titleIsStatus"_s] = false;
            target[u"detail"_s] = u"· "_s + statusText(status, reason);
        } else {
            target[u"title"_s] = statusText(status, reason);
            target[u"titleIsStatus"_s] = true;
            target[u"detail"_s] = written.isEmpty() ? QString() : u"· "_s + written;
        }
        m_groups[group].targets.append(target);
    }
    endResetModel();
}

int InstallResultGroups::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant InstallResultGroups::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Group &group = m_groups[index.row()];
    switch (role) {
    case DisplayNameRole:
        return group.displayName;
    case TargetsRole:
        return group.targets;
    default:
        return {};
    }
}

QHash<int, QByteArray> InstallResultGroups::roleNames() const
{
    return {{DisplayNameRole, "displayName"}, {TargetsRole, "targets"}};
}
