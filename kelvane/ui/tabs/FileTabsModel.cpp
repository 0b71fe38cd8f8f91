/*
 * Mirrors the AppModel's visible files as tabs, recomputed on each selectionChanged. update
 * compares the new files and labels with the cached ones: any difference resets the model, while a
 * change of selected file alone emits dataChanged for the old and new selected rows only. Labels
 * are cached so data() reads no AppModel state.
 */
#include "FileTabsModel.h"

#include "util/Paths.h"

FileTabsModel::FileTabsModel(QObject *parent) : QAbstractListModel(parent) {}

void FileTabsModel::setAppModel(AppModel *model)
{
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &AppModel::selectionChanged, this, &FileTabsModel::update);
    update();
    emit appModelChanged();
}

void FileTabsModel::update()
{
    const QList<EnvFile> files = m_model ? m_model->visibleFiles() : QList<EnvFile>();
    QList<QString> labels;
    // m_model is non-null inside this loop, since files is empty without it.
    for (const EnvFile &file : files)
        labels << Paths::displayText(m_model->fileTabLabel(file));
    const std::optional<QString> selected = m_model ? m_model->selectedFileID() : std::nullopt;
    // A changed list or label resets the model and stores the selection with it, so the per-row
    // path below never runs on a stale list.
    if (files != m_files || labels != m_labels) {
        beginResetModel();
        m_files = files;
        m_labels = labels;
        m_selected = selected;
        endResetModel();
        emit countChanged();
        emit selectedRowChanged();
        return;
    }
    if (selected == m_selected)
        return;
    const int before = selectedRow();
    m_selected = selected;
    const int after = selectedRow();
    // Example: moving the selection from tab 2 to tab 0 refreshes rows 2 and 0; a row of -1 (no
    // selection, or a file not shown) is skipped.
    for (const int row : {before, after}) {
        if (row >= 0)
            emit dataChanged(index(row), index(row), {IsSelectedRole});
    }
    emit selectedRowChanged();
}

int FileTabsModel::selectedRow() const
{
    if (!m_selected)
        return -1;
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        if (m_files[i].id() == *m_selected)
            return int(i);
    }
    return -1;
}

int FileTabsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant FileTabsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.size())
        return {};
    const EnvFile &file = m_files[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return m_labels[index.row()];
    case FileIDRole:
        return file.id();
    case NameRole:
        return Paths::displayText(file.name());
    case IsSelectedRole:
        return m_selected == file.id();
    default:
        return {};
    }
}

QHash<int, QByteArray> FileTabsModel::roleNames() const
{
    return {{FileIDRole, "fileID"}, {LabelRole, "label"}, {NameRole, "name"}, {IsSelectedRole, "isSelected"}};
}
