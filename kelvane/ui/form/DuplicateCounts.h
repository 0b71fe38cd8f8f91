#pragma once

#include "document/EnvDocument.h"

#include <QHash>
#include <QList>

#include <functional>
#include <utility>

// How many rows of the open file share each key and each value (trimmed). Values count for
// active entries only, and only where sharing may be a mistake (not flags, numbers or very short
// values). Each row's texts are kept as 64-bit hashes, so that a file of a million entries is not
// held a second time; two different texts meeting on a hash is not a practical concern. An edit
// moves two counts, and a text that becomes or stops being shared is reported, so that only the
// cards under it change.
class DuplicateCounts
{
public:
    // A text that became shared, or stopped being: its hash, and whether it is a key.
    using Flipped = std::function<void(size_t hash, bool isKey)>;

    // No text counted, `rows` rows to count.
    void reset(qsizetype rows);
    // After `reset`: each row placed once, then all of them tallied at once, faster than `count`
    // row by row for a whole file. Until `tally`, placed rows count for nothing.
    void place(qsizetype row, const EditableEnvEntry &entry) { m_rows[row] = countedOf(entry); }
    void tally();
    // Rows inserted (each counted by `count`) or removed (each taken back by `uncount` first).
    void insertRows(qsizetype first, qsizetype count) { m_rows.insert(first, count, Counted{}); }
    void removeRows(qsizetype first, qsizetype count) { m_rows.remove(first, count); }

    // Counts the row as the entry reads now (after `uncount` when it was counted before); with
    // no `flipped`, nothing is reported.
    void count(qsizetype row, const EditableEnvEntry &entry, const Flipped &flipped = nullptr);
    void uncount(qsizetype row, const Flipped &flipped);
    // Whether the row's key or value reads differently from what it is counted under.
    bool isStale(qsizetype row, const EditableEnvEntry &entry) const { return m_rows[row] != countedOf(entry); }

    bool hasDuplicateKey(qsizetype row) const;
    bool hasDuplicateValue(qsizetype row) const;
    // The rows counted under this hash, as a key or as a value.
    QList<qsizetype> rowsWith(size_t hash, bool isKey) const;

private:
    struct Counted {
        size_t key = 0; // 0: an empty text, not counted
        size_t value = 0;
        bool operator==(const Counted &) const = default;
    };
    static Counted countedOf(const EditableEnvEntry &entry);

    // How many rows have each text: those of the last tally in a table sorted by hash (built in
    // one sort, where a hash table filled row by row spent its time waiting on memory), and texts
    // first met since then beside it. A text whose count falls to 0 may stay in the table.
    class Counts
    {
    public:
        void clear();
        void tally(QList<size_t> hashes);
        // The text's count, or nullptr when it has none.
        int *find(size_t hash);
        int value(size_t hash) const;
        // The text's count, made 0 first if it had none.
        int &operator[](size_t hash);
        void erase(size_t hash);

    private:
        qsizetype indexOf(size_t hash) const; // in m_tallied, or -1

        QList<std::pair<size_t, int>> m_tallied;
        QHash<size_t, int> m_added;
    };

    QList<Counted> m_rows;
    Counts m_keys;
    Counts m_values;
};
