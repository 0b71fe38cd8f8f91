#include "EntryListModel.h"

#include "document/CharacterClasses.h"

using namespace Qt::StringLiterals;

bool isModifiedEncryptedEntry(const EditableEnvEntry &entry)
{
    if (entry.encryption.kind() == EncryptionState::Kind::encryptedPending)
        return true;
    const auto *revealed = entry.encryption.get<EncryptionState::Revealed>();
    return revealed && entry.value != revealed->committedPlaintext;
}

bool isEmptyRow(const EditableEnvEntry &entry)
{
    return CharacterClasses::trimmedBlankAndNewline(entry.key).isEmpty()
            && CharacterClasses::trimmedBlankAndNewline(entry.value).isEmpty();
}

qsizetype EntryListModel::indexOf(const QUuid &id) const
{
    if (m_rowsStale) {
        m_rows.clear();
        m_rows.reserve(m_entries.size());
        // The first of duplicate ids wins, as a scan from the top would find.
        for (qsizetype i = m_entries.size() - 1; i >= 0; --i)
            m_rows.insert(m_entries[i].id, i);
        m_rowsStale = false;
    }
    return m_rows.value(id, -1);
}

void EntryListModel::reset(QList<EditableEnvEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_problems.clear();
    m_rowsStale = true;
    endResetModel();
}

void EntryListModel::replace(qsizetype row, EditableEnvEntry entry)
{
    if (!m_rowsStale && entry.id != m_entries[row].id)
        m_rowsStale = true;
    m_entries[row] = std::move(entry);
    const QModelIndex changed = index(int(row));
    emit dataChanged(changed, changed);
}

void EntryListModel::insert(qsizetype row, EditableEnvEntry entry)
{
    beginInsertRows(QModelIndex(), int(row), int(row));
    if (row == m_entries.size() && !m_rowsStale && !m_rows.contains(entry.id))
        m_rows.insert(entry.id, row);
    else
        m_rowsStale = true;
    m_entries.insert(row, std::move(entry));
    endInsertRows();
}

void EntryListModel::remove(qsizetype row)
{
    beginRemoveRows(QModelIndex(), int(row), int(row));
    m_problems.remove(m_entries[row].id);
    m_entries.removeAt(row);
    m_rowsStale = true;
    endRemoveRows();
}

const EntryListModel::ReadBackProblem *EntryListModel::readBackProblem(const QUuid &id) const
{
    const auto found = m_problems.constFind(id);
    return found == m_problems.cend() ? nullptr : &*found;
}

void EntryListModel::setReadBackProblem(qsizetype row, std::optional<ReadBackProblem> problem)
{
    const QUuid &id = m_entries[row].id;
    const ReadBackProblem *before = readBackProblem(id);
    if (!problem && !before)
        return;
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

int EntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant EntryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EditableEnvEntry &entry = m_entries[index.row()];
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
        return index.row() == m_entries.size() - 1 && isEmptyRow(entry);
    case ReadBackProblemRole: {
        const ReadBackProblem *problem = readBackProblem(entry.id);
        return problem ? problem->message : QString();
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> EntryListModel::roleNames() const
{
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
    };
}
