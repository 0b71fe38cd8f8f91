#pragma once

#include "document/EnvDocument.h"

#include <QAbstractListModel>

#include <functional>

// The open file's rows for the form editor. It holds the workspace's `entries` and reports every
// change precisely (one dataChanged per edited row, one insert or remove per row), so a view
// keeps its scroll position and focus while the user types; only loading or re-parsing a file
// resets it.
class EntryListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        KeyRole,
        ValueRole,
        IsExportedRole,
        IsCommentedOutRole,
        InlineCommentRole,
        EncryptionRole, // "encrypted", "encryptedPending", "revealed" or "plain"
        CiphertextRole, // the stored ciphertext, or an empty string
        IsMaskedRole,
        IsModifiedRole,     // revealed and edited, or pending re-encryption
        IsKeyPairEntryRole, // dotenvx's public or private key (SecretRules)
        IsPublicKeyEntryRole,
        IsPrivateKeyEntryRole,
        IsTrailingBlankRowRole,
        ReadBackProblemRole, // why the row as typed would not read back the same, or ""
        ReadingMarkRole,     // which chosen readers read the key differently, or ""
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    const EntryList &entries() const { return m_entries; }
    // The row of the entry with this id, or -1. Constant time while rows are only edited or
    // appended; the first lookup after a row is removed or inserted renumbers.
    qsizetype indexOf(const QUuid &id) const;

    void reset(EntryList entries);
    void replace(qsizetype row, EditableEnvEntry entry);
    void append(EditableEnvEntry entry) { insert(m_entries.size(), std::move(entry)); }
    void insert(qsizetype row, EditableEnvEntry entry);
    void remove(qsizetype row);

    // A row whose key or value, as typed, would not read back the same from the file: the message,
    // and what the file keeps for it meanwhile (its last line that did read back; nothing for a
    // row that never had one).
    struct ReadBackProblem {
        QString message;
        std::optional<EditableEnvEntry> lastGood;
    };
    const QHash<QUuid, ReadBackProblem> &readBackProblems() const { return m_problems; }
    const ReadBackProblem *readBackProblem(const QUuid &id) const;
    void setReadBackProblem(qsizetype row, std::optional<ReadBackProblem> problem);

    // The mark of a key that the chosen readers read differently ("" when none), as the
    // workspace's ReadingMarks tell it; `readingMarksChanged` shows them again.
    void setReadingMark(std::function<QString(const QString &key)> mark) { m_readingMark = std::move(mark); }
    void readingMarksChanged();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row's entry, read once for all the roles a view asks of it in a row: valid until
    // another row is read or the rows change.
    const EditableEnvEntry &entryAt(qsizetype row) const;

private:
    EntryList m_entries;
    QHash<QUuid, ReadBackProblem> m_problems;
    std::function<QString(const QString &key)> m_readingMark;
    // Where each entry is: by its index in the parse for the parse's entries (edited or not),
    // by id for rows added since.
    mutable QList<qint32> m_rowOfParsed;
    mutable QHash<QUuid, qsizetype> m_rowOfAdded;
    mutable bool m_rowsStale = true;
    mutable qsizetype m_cachedRow = -1;
    mutable EditableEnvEntry m_cachedEntry;
};

// Whether the entry differs from what the file decrypts to: revealed and edited, or pending.
bool isModifiedEncryptedEntry(const EditableEnvEntry &entry);
// Key and value both empty after trimming blank-and-newline characters.
bool isEmptyRow(const EditableEnvEntry &entry);
