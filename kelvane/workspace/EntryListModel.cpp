/*
 * Presents an EntryList to QML as a list model, one role per field of a row. Id lookups go through
 * two lazily built indexes: a vector over the source's parsed spans for entries the parse knows,
 * and a hash for added entries. `reset`, `remove`, an id-changing `replace` and any `insert` that
 * is not a plain append of a new id set `m_rowsStale`, and the next `indexOf` rebuilds both
 * indexes. `entryAt` keeps one copied entry for repeated role reads. Read-back problems are kept
 * per id beside the rows.
 */
#include "EntryListModel.h"

#include "document/CharacterClasses.h"

using namespace Qt::StringLiterals;

// For example, a revealed entry whose committed plaintext is "abc" and whose value is typed as
// "abd" counts as modified; one still showing "abc" does not.
bool isModifiedEncryptedEntry(const EditableEnvEntry &entry)
{
    if (entry.encryption.kind() == EncryptionState::Kind::encryptedPending)
        return true;
    const auto *revealed = entry.encryption.get<EncryptionState::Revealed>();
    return revealed && entry.value != revealed->committedPlaintext;
}

// A row counts as empty only when both key and value are blank once blanks and newlines are
// trimmed.
bool isEmptyRow(const EditableEnvEntry &entry)
{
    return CharacterClasses::trimmedBlankAndNewline(entry.key).isEmpty()
           && CharacterClasses::trimmedBlankAndNewline(entry.value).isEmpty();
}

qsizetype EntryListModel::indexOf(const QUuid &id) const
{
    const EnvSource *source = m_entries.source();
    if (m_rowsStale) {
        // One slot per parsed span, -1 meaning that span has no row.
        m_rowOfParsed.fill(-1, source ? source->spans.size() : 0);
        m_rowOfAdded.clear();
        // The first of duplicate ids wins, as a scan from the top would find.
        for (qsizetype row = m_entries.size() - 1; row >= 0; --row) {
            qsizetype parsed = m_entries.parsedIndexAt(row);
            const EditableEnvEntry *held = m_entries.heldAt(row);
            // A row held as its own entry finds its parsed index by id; an id the source does not
            // know makes it an added row, indexed in the hash.
            if (held)
                parsed = source ? source->indexOf(held->id) : -1;
            if (parsed >= 0)
                m_rowOfParsed[parsed] = qint32(row);
            else
                m_rowOfAdded.insert(held->id, row);
        }
        m_rowsStale = false;
    }
    // Parsed ids resolve through the vector, others through the hash; -1 when neither has the id.
    if (const qsizetype parsed = source ? source->indexOf(id) : -1; parsed >= 0)
        return m_rowOfParsed[parsed];
    return m_rowOfAdded.value(id, -1);
}

const EditableEnvEntry &EntryListModel::entryAt(qsizetype row) const
{
    // `data` asks once per role for the same row, so the entry is copied only when the row
    // changes; every change of the rows resets `m_cachedRow`.
    if (row != m_cachedRow) {
        m_cachedEntry = m_entries[row];
        m_cachedRow = row;
    }
    return m_cachedEntry;
}

void EntryListModel::reset(EntryList entries)
{
    // Problems belong to ids of the old rows, so they go with them.
    beginResetModel();
    m_entries = std::move(entries);
    m_problems.clear();
    m_rowsStale = true;
    m_cachedRow = -1;
    endResetModel();
}

void EntryListModel::replace(qsizetype row, EditableEnvEntry entry)
{
    // The same id at the same row leaves the indexes right; only a new id needs a rebuild.
    if (!m_rowsStale && entry.id != m_entries.idAt(row))
        m_rowsStale = true;
    m_entries.replace(row, std::move(entry));
    m_cachedRow = -1;
    const QModelIndex changed = index(int(row));
    emit dataChanged(changed, changed);
}

void EntryListModel::insert(qsizetype row, EditableEnvEntry entry)
{
    beginInsertRows(QModelIndex(), int(row), int(row));
    const EnvSource *source = m_entries.source();
    // Appending a fresh id moves no other row, so it goes straight into the hash; an insert
    // mid-list or a repeated id forces a rebuild.
    if (row == m_entries.size() && !m_rowsStale && !(source && source->indexOf(entry.id) >= 0) && !m_rowOfAdded.contains(entry.id))
        m_rowOfAdded.insert(entry.id, row);
    else
        m_rowsStale = true;
    m_entries.insert(row, std::move(entry));
    m_cachedRow = -1;
    endInsertRows();
}

void EntryListModel::remove(qsizetype row)
{
    beginRemoveRows(QModelIndex(), int(row), int(row));
    // The row's problem goes with it, looked up by id before the row is removed.
    m_problems.remove(m_entries.idAt(row));
    m_entries.removeAt(row);
    // Every row below shifts up by one, so the indexes are stale.
    m_rowsStale = true;
    m_cachedRow = -1;
    endRemoveRows();
}

const EntryListModel::ReadBackProblem *EntryListModel::readBackProblem(const QUuid &id) const
{
    const auto found = m_problems.constFind(id);
    return found == m_problems.cend() ? nullptr : &*found;
}

void EntryListModel::setReadBackProblem(qsizetype row, std::optional<ReadBackProblem> problem)
{
    const QUuid id = m_entries.idAt(row);
    const ReadBackProblem *before = readBackProblem(id);
    // No problem before and none now: nothing to store or signal.
    if (!problem && !before)
        return;
    // The view is told only when the shown message changes; a new problem with the same message is
    // stored silently.
    const bool messageChanged = !before || !problem || before->message != problem->message;
    if (problem)
        m_problems.insert(id, std::move(*problem));
    else
        m_problems.remove(id);
    if (messageChanged) {
        const QModelIndex changed = index(int(row));
        emit dataChanged(changed, changed, {ReadBackProblemRole});
    }
}

void EntryListModel::readingMarksChanged()
{
    // Reading marks may change for any row, so the whole range is signalled; an empty list has no
    // range.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {ReadingMarkRole});
}

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index or one with a parent gives an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EditableEnvEntry &entry = entryAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case KeyRole:
        return entry.key;
    case IdRole:
        return entry.id.toString(QUuid::WithoutBraces); // what QML hands back to the model's operations
    case ValueRole:
        return entry.value;
    case IsExportedRole:
        return entry.isExported;
    case IsCommentedOutRole:
        return entry.isCommentedOut;
    case InlineCommentRole:
        return entry.inlineComment.value_or(QString());
    case EncryptionRole: {
        // Indexed by the kind's enum value, so the order of these names follows the order of
        // `EncryptionState::Kind`.
        static const QString names[] = {u"encrypted"_s, u"encryptedPending"_s, u"revealed"_s, u"plain"_s};
        return names[int(entry.encryption.kind())];
    }
    case CiphertextRole:
        return entry.encryption.storedCiphertext().value_or(QString());
    case IsMaskedRole:
        return entry.encryption.isMasked();
    case IsModifiedRole:
        return isModifiedEncryptedEntry(entry);
    case IsKeyPairEntryRole:
        return entry.isDotenvxKeyEntry();
    case IsPublicKeyEntryRole:
        return entry.isDotenvxPublicKeyEntry();
    case IsPrivateKeyEntryRole:
        return entry.isDotenvxPrivateKeyEntry();
    case IsTrailingBlankRowRole:
        // Only the last row, and only while it is empty, is the trailing blank row.
        return index.row() == m_entries.size() - 1 && isEmptyRow(entry);
    case ReadBackProblemRole: {
        const ReadBackProblem *problem = readBackProblem(entry.id);
        return problem ? problem->message : QString();
    }
    case ReadingMarkRole:
        // A mark needs a callback, a row that is not commented out and a non-empty key.
        return m_readingMark && !entry.isCommentedOut && !entry.key.isEmpty() ? m_readingMark(entry.key) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> EntryListModel::roleNames() const
{
    // The names QML binds these roles by.
    return {
            {IdRole, "entryId"},
            {KeyRole, "key"},
            {ValueRole, "value"},
            {IsExportedRole, "isExported"},
            {IsCommentedOutRole, "isCommentedOut"},
            {InlineCommentRole, "inlineComment"},
            {EncryptionRole, "encryption"},
            {CiphertextRole, "ciphertext"},
            {IsMaskedRole, "isMasked"},
            {IsModifiedRole, "isModified"},
            {IsKeyPairEntryRole, "isKeyPairEntry"},
            {IsPublicKeyEntryRole, "isPublicKeyEntry"},
            {IsPrivateKeyEntryRole, "isPrivateKeyEntry"},
            {IsTrailingBlankRowRole, "isTrailingBlankRow"},
            {ReadBackProblemRole, "readBackProblem"},
            {ReadingMarkRole, "readingMark"},
    };
}
