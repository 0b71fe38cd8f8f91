/*
 * Builds a flat row list from the AppModel's projects and two expansion sets: project ids, and
 * folder keys of the form "projectID::relativePath". A new project list or a new AppModel rebuilds
 * everything with a model reset. An expansion change goes through refreshProjectRows, which diffs
 * one project's old and new rows and emits only the removed and inserted run. Selection and leak
 * warnings are read from the AppModel in data(), so their changes emit dataChanged for their roles
 * only.
 */
#include "SidebarModel.h"

#include "util/Paths.h"

using namespace Qt::StringLiterals;

SidebarModel::SidebarModel(QObject *parent) : QAbstractListModel(parent)
{
    // Rows that come or go move the selected one.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(this, signal, this, &SidebarModel::selectedRowChanged);
    // rebuild resets the model, which can move or drop the selected row just as inserts and
    // removes do.
    connect(this, &QAbstractItemModel::modelReset, this, &SidebarModel::selectedRowChanged);
}

void SidebarModel::setAppModel(AppModel *model)
{
    if (model == m_model)
        return;
    if (m_model) {
        // The leaks object is a separate sender, so the lambda connected to it is dropped here
        // too; disconnecting the model alone would leave it firing for a replaced model.
        disconnect(m_model, nullptr, this, nullptr);
        disconnect(m_model->leaks(), nullptr, this, nullptr);
    }
    m_model = model;
    if (m_model) {
        connect(m_model, &AppModel::projectsChanged, this, &SidebarModel::rebuild);
        connect(m_model, &AppModel::selectedProjectIDChanged, this, &SidebarModel::selectionMarksChanged);
        connect(m_model, &AppModel::selectedDirectoryRelativePathChanged, this, &SidebarModel::selectionMarksChanged);
        // A file's warning can show on its project row and on its folder's row, so LeakRole is
        // refreshed across the whole list; the guard avoids index(-1) on an empty list.
        connect(m_model->leaks(), &Leaks::changed, this, [this] {
            if (rowCount() > 0)
                emit dataChanged(index(0), index(rowCount() - 1), {LeakRole});
        });
    }
    rebuild();
    emit appModelChanged();
}

QString SidebarModel::directoryKey(const QString &projectID, const QString &relativePath)
{
    // Example: "p1" and "api/v2" give "p1::api/v2"; setExpandedDirectoryKeys recovers "p1" as the
    // text before the first "::".
    return projectID + u"::"_s + relativePath;
}

void SidebarModel::appendDirectories(QList<Row> &rows, const QString &projectID, const EnvDirectoryNode &node, int depth) const
{
    // Depth first: each folder's row precedes its subtree, which is walked only when its key is
    // expanded, so a collapsed folder hides all descendants, even those whose own keys stay
    // expanded.
    for (const EnvDirectoryNode &child : node.children) {
        Row row{false, projectID, child, child.path, true, depth};
        rows.append(row);
        if (m_expandedDirectories.contains(directoryKey(projectID, child.relativePath)))
            appendDirectories(rows, projectID, child, depth + 1);
    }
}

QList<SidebarModel::Row> SidebarModel::rowsOf(const EnvProject &project) const
{
    QList<Row> rows{Row{true, project.id(), project.root, project.path, project.isReadable(), 0}};
    if (m_expandedProjects.contains(project.id()))
        appendDirectories(rows, project.id(), project.root, 1);
    return rows;
}

void SidebarModel::rebuild()
{
    beginResetModel();
    m_rows.clear();
    if (m_model) {
        for (const EnvProject &project : m_model->projects())
            m_rows += rowsOf(project);
    }
    endResetModel();
}

void SidebarModel::refreshProjectRows(const QString &projectID)
{
    if (!m_model)
        return;
    qsizetype first = 0;
    while (first < m_rows.size() && !(m_rows[first].isProject && m_rows[first].projectID == projectID))
        ++first;
    // An id with no project row leaves the list untouched.
    if (first == m_rows.size())
        return;
    const std::optional<EnvProject> project = [&]() -> std::optional<EnvProject> {
        for (const EnvProject &candidate : m_model->projects()) {
            if (candidate.id() == projectID)
                return candidate;
        }
        return std::nullopt;
    }();
    if (!project)
        return;
    // The project's block is its project row plus every following folder row, up to the next
    // project row or the end of the list.
    qsizetype end = first + 1;
    while (end < m_rows.size() && !m_rows[end].isProject)
        ++end;
    const QList<Row> fresh = rowsOf(*project);
    // The old and new rows of the project share a prefix and a suffix (same folders in the
    // same order); only the run between them is removed and inserted.
    const auto sameRow = [](const Row &a, const Row &b) { return a.isProject == b.isProject && a.node.path == b.node.path; };
    // Rows match on kind and node path. Example: old P, a, b, c and fresh P, a, a1, a2, b, c after
    // expanding a give prefix 2 and suffix 2, so nothing is removed and a1, a2 are inserted at
    // first + 2.
    qsizetype prefix = 0;
    const qsizetype oldCount = end - first;
    while (prefix < oldCount && prefix < fresh.size() && sameRow(m_rows[first + prefix], fresh[prefix]))
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may use only rows the prefix left on both sides, so the two never overlap;
    // identical blocks give prefix = oldCount, suffix 0, and no removes or inserts.
    while (suffix < oldCount - prefix && suffix < fresh.size() - prefix
           && sameRow(m_rows[end - 1 - suffix], fresh[fresh.size() - 1 - suffix]))
        ++suffix;
    const qsizetype removeCount = oldCount - prefix - suffix;
    const qsizetype insertCount = fresh.size() - prefix - suffix;
    if (removeCount > 0) {
        // Removal comes first at the same position, so the insertion below starts at first +
        // prefix in the shortened list.
        beginRemoveRows({}, int(first + prefix), int(first + prefix + removeCount - 1));
        m_rows.remove(first + prefix, removeCount);
        endRemoveRows();
    }
    if (insertCount > 0) {
        beginInsertRows({}, int(first + prefix), int(first + prefix + insertCount - 1));
        for (qsizetype i = 0; i < insertCount; ++i)
            m_rows.insert(first + prefix + i, fresh[prefix + i]);
        endInsertRows();
    }
    // The chevrons of the rows that stayed may point the other way now.
    const qsizetype count = fresh.size();
    // fresh always holds at least the project row, so this range is the whole new block and is
    // never empty.
    emit dataChanged(index(int(first)), index(int(first + count - 1)), {IsExpandedRole});
}

void SidebarModel::setExpandedProjectIDs(const QStringList &ids)
{
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    if (wanted == m_expandedProjects)
        return;
    // The symmetric difference: ids this call expands or collapses, each refreshed once.
    const QSet<QString> changed = (wanted - m_expandedProjects) + (m_expandedProjects - wanted);
    // Stored before refreshing, because rowsOf reads it to build the fresh rows.
    m_expandedProjects = wanted;
    for (const QString &id : changed)
        refreshProjectRows(id);
    emit expansionChanged();
}

void SidebarModel::setExpandedDirectoryKeys(const QStringList &keys)
{
    const QSet<QString> wanted(keys.cbegin(), keys.cend());
    if (wanted == m_expandedDirectories)
        return;
    QSet<QString> projects;
    // Only projects owning a key that changed are refreshed; the new set is stored before them,
    // since appendDirectories reads it.
    for (const QString &key : (wanted - m_expandedDirectories) + (m_expandedDirectories - wanted))
        projects.insert(key.section(u"::"_s, 0, 0));
    m_expandedDirectories = wanted;
    for (const QString &id : std::as_const(projects))
        refreshProjectRows(id);
    emit expansionChanged();
}

void SidebarModel::toggleProject(const QString &projectID)
{
    QStringList ids = expandedProjectIDs();
    if (m_expandedProjects.contains(projectID))
        ids.removeAll(projectID);
    else
        ids << projectID;
    setExpandedProjectIDs(ids);
}

void SidebarModel::toggleDirectory(const QString &projectID, const QString &relativePath)
{
    const QString key = directoryKey(projectID, relativePath);
    QStringList keys = expandedDirectoryKeys();
    if (m_expandedDirectories.contains(key))
        keys.removeAll(key);
    else
        keys << key;
    setExpandedDirectoryKeys(keys);
}

void SidebarModel::expandOnly(const QString &projectID)
{
    // Folder keys are left as they are, so a project expanded again shows the folders that were
    // open in it.
    setExpandedProjectIDs({projectID});
}

bool SidebarModel::isExpanded(const Row &row) const
{
    return row.isProject ? m_expandedProjects.contains(row.projectID)
                         : m_expandedDirectories.contains(directoryKey(row.projectID, row.node.relativePath));
}

bool SidebarModel::isSelected(const Row &row) const
{
    if (!m_model || m_model->selectedProjectID() != row.projectID)
        return false;
    const std::optional<QString> &directory = m_model->selectedDirectoryRelativePath();
    // A project row is selected only when no folder is, a folder row when the selected relative
    // path is its own; rows of another project fail the id check first.
    return row.isProject ? !directory : directory == row.node.relativePath;
}

bool SidebarModel::showsSelectionBar(const Row &row) const
{
    // Set on the project row whenever one of its folders is selected, even when that folder is
    // hidden under a collapsed branch.
    return row.isProject && m_model && m_model->selectedProjectID() == row.projectID
           && m_model->selectedDirectoryRelativePath().has_value();
}

void SidebarModel::selectionMarksChanged()
{
    if (m_rows.isEmpty())
        return;
    // Only the marks change; the views keep their rows.
    emit dataChanged(index(0), index(int(m_rows.size() - 1)), {IsSelectedRole, ShowsSelectionBarRole});
    emit selectedRowChanged();
}

int SidebarModel::selectedRow() const
{
    // Linear scan; -1 also when the selected folder lies in a collapsed branch and so has no row.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (isSelected(m_rows[i]))
            return int(i);
    }
    return -1;
}

int SidebarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SidebarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return Paths::displayText(row.node.name());
    case KindRole:
        return row.isProject ? u"project"_s : u"directory"_s;
    case ProjectIDRole:
        return row.projectID;
    case RelativePathRole:
        return row.isProject ? QVariant() : QVariant(row.node.relativePath);
    case PathRole:
        return Paths::displayText(row.path);
    case DepthRole:
        return row.depth;
    case HasChildrenRole:
        return !row.node.children.isEmpty();
    case IsExpandedRole:
        return isExpanded(row);
    case FileCountRole:
        return int(row.isProject ? row.node.allFiles().size() : row.node.directFiles.size());
    case IsReadableRole:
        return row.readable;
    case IsSelectedRole:
        return isSelected(row);
    case ShowsSelectionBarRole:
        return showsSelectionBar(row);
    case LeakRole: {
        // A project's every file, a folder's own.
        QStringList leaks;
        for (const EnvFile &file : row.isProject ? row.node.allFiles() : row.node.directFiles) {
            // With no model every warning is empty; files without a warning add nothing, so a
            // clean row yields "". Example: two leaking files give "a: w1; b: w2".
            if (const QString leak = m_model ? m_model->leaks()->warning(file.id()) : QString(); !leak.isEmpty())
                leaks << tr("%1: %2").arg(Paths::displayText(file.displayPath()), leak);
        }
        return leaks.join(u"; "_s);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarModel::roleNames() const
{
    return {{KindRole, "kind"},
            {ProjectIDRole, "projectID"},
            {RelativePathRole, "relativePath"},
            {NameRole, "name"},
            {PathRole, "path"},
            {DepthRole, "depth"},
            {HasChildrenRole, "hasChildren"},
            {IsExpandedRole, "isExpanded"},
            {FileCountRole, "fileCount"},
            {IsReadableRole, "isReadable"},
            {IsSelectedRole, "isSelected"},
            {ShowsSelectionBarRole, "showsSelectionBar"},
            {LeakRole, "leak"}};
}
