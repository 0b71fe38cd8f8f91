/*
 * Backs the fill sheet as a flat list model of candidate rows, built either from CompareModel
 * additions for a target column against a chosen template column, or from the keys the column's
 * example preview adds. Call openForKeys or openForExample first to set the column. Each
 * state-changing method takes a Snapshot, changes state, then calls tellChanges, which emits a
 * signal only for each property whose value actually differs. Row edits come back through
 * setChosen and setValue, and confirm passes the result to the app model's KeyFilling.
 */
#include "FillChoices.h"

using namespace Qt::StringLiterals;

FillChoices::FillChoices(QObject *parent) : QAbstractListModel(parent) {}

void FillChoices::setCompareModel(CompareModel *model)
{
    if (model == m_compare)
        return;
    m_compare = model;
    emit compareModelChanged();
}

QVariant FillChoices::target() const
{
    if (!m_compare || m_column < 0)
        return {};
    // An index past the end of the columns gives an invalid QVariant, the same as having no
    // column.
    const QVariantList columns = m_compare->columns();
    return m_column < columns.size() ? columns[m_column] : QVariant();
}

int FillChoices::templateColumn() const
{
    if (m_templateIndex < 0 || m_templateIndex >= m_templates.size())
        return -1;
    // templateIndex indexes m_templates, not the compare columns; the entry's "column" maps it
    // back. For example, opening column 1 of three gives templates for columns 0 and 2, so index 1
    // yields column 2.
    return m_templates[m_templateIndex].toMap().value(u"column"_s).toInt();
}

int FillChoices::chosenCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row &row) { return row.chosen; }));
}

bool FillChoices::canConfirm() const
{
    // Example mode needs a preview with no "problem" and at least one added key; key mode needs at
    // least one chosen row.
    if (m_forExample)
        return m_preview.value(u"problem"_s).toString().isEmpty() && !m_rows.isEmpty();
    return chosenCount() > 0;
}

void FillChoices::setTemplateIndex(int index)
{
    if (index == m_templateIndex)
        return;
    // The snapshot is taken before anything changes, because loadCandidates also moves derived
    // properties such as count, chosenCount and canConfirm.
    const Snapshot before = snapshot();
    m_templateIndex = index;
    loadCandidates();
    tellChanges(before);
}

void FillChoices::setUseTemplateValues(bool use)
{
    if (use == m_useTemplateValues)
        return;
    const Snapshot before = snapshot();
    m_useTemplateValues = use;
    // Every row is overwritten, including values already edited through setValue.
    for (Row &row : m_rows)
        row.value = use ? row.templateValue : QString();
    // Skipped on an empty list, where the last index would be -1.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {ValueRole});
    tellChanges(before);
}

void FillChoices::openForKeys(int column)
{
    const Snapshot before = snapshot();
    m_column = column;
    m_forExample = false;
    m_preview.clear();
    m_templates.clear();
    // preferred is a position in m_templates, not a column number. With columns [A, B(example), C]
    // and column 0, the templates are columns 1 and 2, so preferred is 0; with no example, max(0,
    // -1) picks the first template.
    int preferred = -1;
    const QVariantList columns = m_compare ? m_compare->columns() : QVariantList();
    for (int i = 0; i < columns.size(); ++i) {
        if (i == column)
            continue;
        const QVariantMap map = columns[i].toMap();
        // Only the first example column is preferred.
        if (preferred < 0 && map.value(u"isExample"_s).toBool())
            preferred = int(m_templates.size());
        m_templates.append(QVariantMap{{u"column"_s, i}, {u"label"_s, map.value(u"label"_s)}});
    }
    m_templateIndex = m_templates.isEmpty() ? -1 : std::max(0, preferred);
    loadCandidates();
    tellChanges(before);
}

void FillChoices::openForExample(int column)
{
    const Snapshot before = snapshot();
    m_column = column;
    m_forExample = true;
    m_templates.clear();
    m_templateIndex = -1;
    m_useTemplateValues = false;
    m_preview = m_compare ? m_compare->examplePreview(column) : QVariantMap();
    QList<Row> rows;
    for (const QString &key : m_preview.value(u"added"_s).toStringList())
        rows.append({.key = key}); // no values here
    setRows(std::move(rows));
    tellChanges(before);
}

void FillChoices::loadCandidates()
{
    // New rows start blank, so the toggle is reset to match them.
    m_useTemplateValues = false;
    QList<Row> rows;
    if (m_compare) {
        // templateColumn is -1 when there are no templates, and it is passed to additions
        // unchanged.
        for (const QVariant &item : m_compare->additions(m_column, templateColumn())) {
            const QVariantMap map = item.toMap();
            rows.append({.key = map.value(u"key"_s).toString(),
                         .templateValue = map.value(u"templateValue"_s).toString(),
                         .encrypted = map.value(u"encrypted"_s).toBool(),
                         .isPrivateKey = map.value(u"isPrivateKey"_s).toBool(),
                         .comments = map.value(u"comments"_s).toString()});
        }
    }
    setRows(std::move(rows));
}

void FillChoices::setRows(QList<Row> rows)
{
    // A reset, not row inserts, because the whole list is replaced.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void FillChoices::setChosen(int row, bool chosen)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].chosen == chosen)
        return;
    const Snapshot before = snapshot();
    m_rows[row].chosen = chosen;
    emit dataChanged(index(row), index(row), {ChosenRole});
    tellChanges(before);
}

void FillChoices::setValue(int row, const QString &value)
{
    // No snapshot is needed here: a row's value feeds none of the snapshot properties.
    if (row < 0 || row >= m_rows.size() || m_rows[row].value == value)
        return;
    m_rows[row].value = value;
    emit dataChanged(index(row), index(row), {ValueRole});
}

bool FillChoices::confirm()
{
    // m_compare is a QPointer, so it reads null once the CompareModel is destroyed.
    if (!m_compare || !m_compare->appModel())
        return false;
    const QVariantMap column = target().toMap();
    if (column.isEmpty())
        return false;
    KeyFilling *filling = m_compare->appModel()->keyFilling();
    if (m_forExample) {
        if (!canConfirm())
            return false;
        // Only the target's fileID is passed; the rows are not.
        filling->updateExample(column.value(u"fileID"_s).toString());
        return true;
    }
    QList<EnvComparison::Chosen> chosen;
    for (const Row &row : std::as_const(m_rows)) {
        // Each chosen row is sent with its current value: blank unless template values were used
        // or the user edited it.
        if (row.chosen)
            chosen.append({row.key, row.value});
    }
    const QVariantList columns = m_compare->columns();
    const int from = templateColumn();
    // The template column is range-checked again against the current columns.
    if (chosen.isEmpty() || from < 0 || from >= columns.size())
        return false;
    filling->addKeys(column.value(u"fileID"_s).toString(), columns[from].toMap().value(u"path"_s).toString(), chosen);
    return true;
}

int FillChoices::rowCount(const QModelIndex &parent) const
{
    // A flat list, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FillChoices::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case KeyRole:
        return row.key;
    case TemplateValueRole:
        return row.templateValue;
    case EncryptedRole:
        return row.encrypted;
    case IsPrivateKeyRole:
        return row.isPrivateKey;
    case CommentsRole:
        return row.comments;
    case ChosenRole:
        return row.chosen;
    case ValueRole:
        return row.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> FillChoices::roleNames() const
{
    return {{KeyRole, "key"},
            {TemplateValueRole, "templateValue"},
            {EncryptedRole, "encrypted"},
            {IsPrivateKeyRole, "isPrivateKey"},
            {CommentsRole, "comments"},
            {ChosenRole, "chosen"},
            {ValueRole, "value"}};
}

FillChoices::Snapshot FillChoices::snapshot() const
{
    // target, count, chosenCount and canConfirm are computed now, not stored, so tellChanges must
    // recompute them to compare.
    return {m_column,  target(), m_forExample,  m_templates,         m_templateIndex,
            m_preview, count(),  chosenCount(), m_useTemplateValues, canConfirm()};
}

void FillChoices::tellChanges(const Snapshot &before)
{
    if (before.column != m_column)
        emit columnChanged();
    if (before.target != target())
        emit targetChanged();
    if (before.forExample != m_forExample)
        emit forExampleChanged();
    if (before.templates != m_templates)
        emit templatesChanged();
    if (before.templateIndex != m_templateIndex)
        emit templateIndexChanged();
    if (before.preview != m_preview)
        emit previewChanged();
    if (before.count != count())
        emit countChanged();
    if (before.chosenCount != chosenCount())
        emit chosenCountChanged();
    if (before.useTemplateValues != m_useTemplateValues)
        emit useTemplateValuesChanged();
    if (before.canConfirm != canConfirm())
        emit canConfirmChanged();
}
