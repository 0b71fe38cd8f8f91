/*
 * Builds the comparison for the selected project. refresh reads the app model's visible files,
 * takes the chosen ones as columns and compares their documents into m_rows. showRows then picks
 * the rows the filter lets through into m_shown, adding a section header row wherever the title
 * changes. Each row number a view uses is an index into m_shown, whose entries point into m_rows
 * or stand for a header. Refreshes go through a single-shot timer and run only while active, and
 * the per-row cell texts are built when asked and cached for one row, a cache that every reset
 * clears.
 */
#include "CompareModel.h"

#include "CompareAccessible.h"

#include "discovery/LinkBoundary.h"
#include "document/EnvParser.h"
#include "document/SecretRules.h"
#include "util/Paths.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;
using EnvComparison::KeyState;

namespace {

// Fixed state words that are not translated, for the cellStates role; cellTexts gives the
// translated ones.
QString stateName(KeyState state)
{
    switch (state) {
    case KeyState::missing:
        return u"missing"_s;
    case KeyState::commentedOut:
        return u"commented"_s;
    case KeyState::empty:
        return u"empty"_s;
    case KeyState::set:
        return u"set"_s;
    case KeyState::encrypted:
        return u"encrypted"_s;
    }
    return {};
}

} // namespace

CompareModel::CompareModel(QObject *parent) : QAbstractListModel(parent)
{
    // Before the view of the rows is first described to a screen reader.
    static const bool described = (CompareAccessible::install(), true);
    Q_UNUSED(described)
    m_refresh.setSingleShot(true);
    // The timer that refreshSoon starts; its timeout runs one full refresh.
    connect(&m_refresh, &QTimer::timeout, this, &CompareModel::refresh);
}

void CompareModel::setAppModel(AppModel *model)
{
    if (model == m_model)
        return;
    // Every connection from the old app model to this one is dropped before switching.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &AppModel::selectionChanged, this, [this] { refreshSoon(0); });
        // Typing in the open file: compared again once it pauses.
        connect(m_model, &AppModel::rawTextChanged, this, [this] { refreshSoon(300); });
    }
    // Compare again for the new app model; nothing is scheduled unless active.
    refreshSoon(0);
    emit appModelChanged();
}

void CompareModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Becoming active compares at once; going inactive stops a pending refresh, so no comparison
    // runs while inactive.
    if (m_active)
        refresh();
    else
        m_refresh.stop();
    emit activeChanged();
}

void CompareModel::refreshSoon(int delay)
{
    // A pending delayed refresh is not restarted by another delayed request, so the 300 ms during
    // typing count from the first change since the last refresh; a zero delay always restarts the
    // timer.
    if (m_active && (!m_refresh.isActive() || delay == 0))
        m_refresh.start(delay);
}

void CompareModel::setFilter(Filter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    beginResetModel();
    // Only the shown rows change and the comparison is kept; the cache is cleared inside the reset
    // because shown row numbers now point elsewhere.
    showRows();
    m_cachedRow = -1;
    endResetModel();
    emit filterChanged();
}

QVariantList CompareModel::files() const
{
    QVariantList list;
    for (const EnvFile &file : m_files) {
        list.append(QVariantMap{{u"fileID"_s, file.id()},
                                {u"label"_s, Paths::displayText(m_model ? m_model->fileTabLabel(file) : file.name())},
                                {u"checked"_s, m_chosen.contains(file.id())}});
    }
    return list;
}

QVariantList CompareModel::columns() const
{
    QVariantList list;
    for (const Column &column : m_columns) {
        list.append(QVariantMap{{u"fileID"_s, column.file.id()},
                                {u"label"_s, column.label},
                                {u"path"_s, column.file.path},
                                {u"error"_s, column.error},
                                {u"isExample"_s, column.file.name() == u".env.example"}});
    }
    return list;
}

void CompareModel::setFileChecked(const QString &fileID, bool checked)
{
    // Without an app model nothing can be remembered, and a request that matches the current state
    // is ignored.
    if (!m_model || checked == m_chosen.contains(fileID))
        return;
    if (checked)
        m_chosen.insert(fileID);
    else
        m_chosen.remove(fileID);
    if (const std::optional<EnvProject> project = m_model->selectedProject())
        m_model->comparedFiles()->remember(project->path, m_files, m_model->selectedFile(), m_chosen);
    refresh();
}

void CompareModel::refresh()
{
    // Stops a pending timer so a refresh just done does not run again.
    m_refresh.stop();
    beginResetModel();
    m_files = m_model ? m_model->visibleFiles() : QList<EnvFile>();
    const std::optional<EnvProject> project = m_model ? m_model->selectedProject() : std::nullopt;
    m_chosen = project ? m_model->comparedFiles()->chosen(project->path, m_files, m_model->selectedFile()) : QSet<QString>();
    m_columns.clear();
    QList<EnvDocument> documents;
    for (const EnvFile &file : m_files) {
        if (!m_chosen.contains(file.id()))
            continue;
        // m_model is set here: without it m_chosen is empty and no file passes the check above.
        Column column{file, Paths::displayText(m_model->fileTabLabel(file)), {}};
        Result<EnvDocument> document = m_model->documentOf(file.path);
        if (document) {
            documents.append(std::move(document).value());
        } else {
            column.error = document.error().description;
            documents.append(EnvDocument());
        }
        m_columns.append(column);
    }
    // cellTexts reads m_columns by each cell's position, so the rows' cells are taken to follow
    // the documents' order.
    m_rows = EnvComparison::compare(documents);
    // Both counts cover every compared key, whatever the filter.
    m_lackingCount = int(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const auto &row) { return row.lacking; }));
    m_differingCount = int(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const auto &row) { return row.differs; }));
    showRows();
    m_cachedRow = -1;
    endResetModel();
    emit compared();
}

void CompareModel::showRows()
{
    m_shown.clear();
    std::optional<QString> title;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const EnvComparison::Row &row = m_rows[i];
        if ((m_filter == Filter::Lacking && !row.lacking) || (m_filter == Filter::Differing && !row.differs))
            continue;
        // title starts unset, so the first row always counts as a change, but it gets a header
        // only if it has a title. Later, every change of title adds one, and rows without a title
        // go under Other keys: titles "", "", "DB", "" give A, B, [DB] C, [Other keys] D.
        if (row.sectionTitle != title) {
            if (title || !row.sectionTitle.isEmpty())
                m_shown.append({-1, row.sectionTitle.isEmpty() ? tr("Other keys") : row.sectionTitle});
            title = row.sectionTitle;
        }
        m_shown.append(Shown{i, {}});
    }
}

const std::array<QStringList, 4> &CompareModel::cellTexts(qsizetype shownRow) const
{
    // The shown row must be a key row, which data checks before calling, and m_cachedRow must be
    // set to -1 at every reset, when shown numbers change.
    if (shownRow == m_cachedRow)
        return m_cached;
    m_cachedRow = shownRow;
    for (QStringList &list : m_cached)
        list.clear();
    const EnvComparison::Row &row = m_rows[m_shown[shownRow].row];
    // Which files hold the same value is told only where they differ.
    const bool valuesDiffer = std::any_of(row.cells.cbegin(), row.cells.cend(), [](const auto &c) { return c.valueGroup > 0; });
    for (qsizetype column = 0; column < row.cells.size(); ++column) {
        const EnvComparison::Cell &cell = row.cells[column];
        QString text;
        switch (cell.state) {
        case KeyState::missing:
            text = tr("Missing");
            break;
        case KeyState::commentedOut:
            text = tr("Commented out");
            break;
        case KeyState::empty:
            text = tr("Empty");
            break;
        case KeyState::set:
            text = tr("Set");
            break;
        case KeyState::encrypted:
            text = tr("Encrypted");
            break;
        }
        QStringList details;
        switch (cell.length) {
        case EnvComparison::LengthClass::none:
            break;
        case EnvComparison::LengthClass::shortValue:
            details << tr("1 to 7 characters");
            break;
        case EnvComparison::LengthClass::mediumValue:
            details << tr("8 to 31 characters");
            break;
        case EnvComparison::LengthClass::longValue:
            details << tr("32 or more characters");
            break;
        }
        if (valuesDiffer && cell.valueGroup >= 0)
            details << tr("value %1").arg(QChar(u'A' + cell.valueGroup % 26));
        const QString detail = details.join(u", "_s);
        m_cached[0] << stateName(cell.state);
        m_cached[1] << text;
        m_cached[2] << detail;
        // Key, column label, then the state alone or with its details, e.g. "API_KEY in .env: Set,
        // 8 to 31 characters, value B".
        m_cached[3] << tr("%1 in %2: %3")
                               .arg(row.key, m_columns[column].label, detail.isEmpty() ? text : tr("%1, %2").arg(text, detail));
    }
    return m_cached;
}

QVariantList CompareModel::additions(int column, int templateColumn) const
{
    QVariantList list;
    if (!m_model || column < 0 || templateColumn < 0 || column >= m_columns.size() || templateColumn >= m_columns.size())
        return list;
    const Result<EnvDocument> target = m_model->documentOf(m_columns[column].file.path);
    const Result<EnvDocument> templateDocument = m_model->documentOf(m_columns[templateColumn].file.path);
    // When either document cannot be read, the list is empty, with no error given.
    if (!target || !templateDocument)
        return list;
    for (const EnvComparison::Addition &addition : EnvComparison::additions(target.value(), templateDocument.value())) {
        list.append(QVariantMap{{u"key"_s, addition.key},
                                {u"templateValue"_s, addition.templateValue},
                                {u"encrypted"_s, addition.templateValueIsEncrypted},
                                {u"isPrivateKey"_s, SecretRules::isPrivateKeyName(addition.key)},
                                {u"comments"_s, addition.commentLines.join(u'\n')}});
    }
    return list;
}

QVariantMap CompareModel::examplePreview(int column) const
{
    if (!m_model || column < 0 || column >= m_columns.size())
        return {};
    const QString path = KeyFilling::examplePathFor(m_columns[column].file.path);
    QVariantMap preview{{u"exampleLabel"_s, Paths::displayText(QFileInfo(path).fileName())}};
    // Said before the user confirms, and before anything is read where the link leads.
    if (const Result<void, QString> allowed = LinkBoundary::mayWrite(path, m_columns[column].file.path); !allowed) {
        preview.insert(u"problem"_s, allowed.error());
        return preview;
    }
    const Result<EnvDocument> source = m_model->documentOf(m_columns[column].file.path);
    std::optional<Result<EnvDocument>> example;
    // The example is read only if it exists; a missing one goes to updateExample as null.
    if (QFileInfo::exists(path))
        example = m_model->documentOf(path);
    if (!source || (example && !*example)) {
        // When both cannot be read, the source's error is the one given.
        preview.insert(u"problem"_s, !source ? source.error().description : example->error().description);
        return preview;
    }
    const EnvComparison::Example result = EnvComparison::updateExample(source.value(), example ? &example->value() : nullptr);
    preview.insert(u"added"_s, result.added);
    preview.insert(u"created"_s, result.created);
    preview.insert(u"problem"_s, result.problem);
    return preview;
}

QStringList CompareModel::filterNames()
{
    // The order must match Filter, since QML picks a name by the enum's value.
    return {tr("All keys"), tr("Only missing keys"), tr("Only differing keys")};
}

QString CompareModel::keyAt(int row) const
{
    // A header row, or a row out of range, gives an empty key.
    if (row < 0 || row >= m_shown.size() || m_shown[row].row < 0)
        return {};
    return m_rows[m_shown[row].row].key;
}

int CompareModel::rowOfKey(const QString &key) const
{
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        // The first shown row with the key wins.
        if (m_shown[i].row >= 0 && m_rows[m_shown[i].row].key == key)
            return int(i);
    }
    return -1;
}

int CompareModel::keyRowFrom(int from, int steps) const
{
    const int direction = steps < 0 ? -1 : 1;
    int found = -1;
    int row = from;
    int left = qAbs(steps);
    // From before the first row, the first key row counts as the first step.
    for (row += direction; row >= 0 && row < m_shown.size(); row += direction) {
        if (m_shown[row].row < 0)
            continue;
        found = row;
        if (--left <= 0)
            break;
    }
    // When no key row lies that way, a from that is a key row is kept, so stepping past the end
    // stays put. With shown [header, K1, K2], from 2 by 1 gives 2, from 0 by -1 gives -1, and from
    // 0 by 3 stops at 2. Steps 0 acts as 1.
    if (found < 0 && from >= 0 && from < m_shown.size() && m_shown[from].row >= 0)
        return from;
    return found;
}

int CompareModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invalid root index has rows.
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant CompareModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const Shown &shown = m_shown[index.row()];
    // Header rows answer every role: empty lists for the cell roles, so delegates read them as
    // they are, and false for the rest.
    if (shown.row < 0) {
        switch (role) {
        case KindRole:
            return u"section"_s;
        case TitleRole:
        case Qt::DisplayRole:
            return shown.title;
        case CellStatesRole:
        case CellTextsRole:
        case CellDetailsRole:
        case CellNamesRole:
            return QStringList();
        case KeyRole:
            return QString();
        default:
            return false;
        }
    }
    const EnvComparison::Row &row = m_rows[shown.row];
    switch (role) {
    case KindRole:
        return u"key"_s;
    case Qt::DisplayRole:
    case KeyRole:
        return row.key;
    case TitleRole:
        return row.sectionTitle;
    case CellStatesRole:
    case CellTextsRole:
    case CellDetailsRole:
    case CellNamesRole:
        // The four cell roles are consecutive, so role minus CellStatesRole picks the list:
        // CellTextsRole gives index 1.
        return cellTexts(index.row())[role - CellStatesRole];
    case DiffersRole:
        return row.differs;
    case LackingRole:
        return row.lacking;
    default:
        return {};
    }
}

QHash<int, QByteArray> CompareModel::roleNames() const
{
    return {{KindRole, "kind"},           {KeyRole, "key"},
            {TitleRole, "title"},         {CellStatesRole, "cellStates"},
            {CellTextsRole, "cellTexts"}, {CellDetailsRole, "cellDetails"},
            {CellNamesRole, "cellNames"}, {DiffersRole, "differs"},
            {LackingRole, "lacking"}};
}
