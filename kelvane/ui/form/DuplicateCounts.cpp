#include "DuplicateCounts.h"

#include "document/CharacterClasses.h"

#include <algorithm>

namespace {

// Whether two entries sharing this value may well be a mistake: not a flag, a number or a value
// so short that many entries share it by design ("true", "3000", "info").
bool isTellingValue(QStringView value)
{
    if (value.size() < 6)
        return false;
    const bool number = std::all_of(value.begin(), value.end(),
                                    [](QChar c) { return c.isDigit() || c == u'.' || c == u'-' || c == u'+'; });
    return !number;
}

} // namespace

DuplicateCounts::Counted DuplicateCounts::countedOf(const EditableEnvEntry &entry)
{
    const auto hashOf = [](QStringView text) -> size_t {
        if (text.isEmpty())
            return 0;
        const size_t hash = qHash(text, size_t(0x9E3779B97F4A7C15ull));
        return hash ? hash : 1;
    };
    const QStringView key = CharacterClasses::trimmedBlankAndNewline(entry.key);
    const QStringView value = CharacterClasses::trimmedBlankAndNewline(entry.value);
    // Only active entries' values: a commented-out line often keeps an old or other value.
    const bool countsValue = !entry.isCommentedOut && isTellingValue(value);
    return {hashOf(key), countsValue ? hashOf(value) : 0};
}

void DuplicateCounts::reset(qsizetype rows)
{
    m_keys.clear();
    m_values.clear();
    // Room for every row's texts at once: growing by rehashing cost a file of a hundred thousand
    // entries more than the counting itself.
    m_keys.reserve(rows);
    m_values.reserve(rows);
    m_rows.fill(Counted{}, rows);
}

void DuplicateCounts::count(qsizetype row, const EditableEnvEntry &entry, const Flipped &flipped)
{
    const Counted counted = countedOf(entry);
    m_rows[row] = counted;
    if (counted.key && ++m_keys[counted.key] == 2 && flipped)
        flipped(counted.key, true);
    if (counted.value && ++m_values[counted.value] == 2 && flipped)
        flipped(counted.value, false);
}

void DuplicateCounts::uncount(qsizetype row, const Flipped &flipped)
{
    const Counted counted = std::exchange(m_rows[row], Counted{});
    const auto drop = [&](QHash<size_t, int> &counts, size_t hash, bool isKey) {
        const auto found = hash ? counts.find(hash) : counts.end();
        if (found == counts.end())
            return;
        if (--*found == 0)
            counts.erase(found);
        else if (*found == 1)
            flipped(hash, isKey);
    };
    drop(m_keys, counted.key, true);
    drop(m_values, counted.value, false);
}

bool DuplicateCounts::hasDuplicateKey(qsizetype row) const
{
    const size_t hash = m_rows.value(row).key;
    return hash && m_keys.value(hash) > 1;
}

bool DuplicateCounts::hasDuplicateValue(qsizetype row) const
{
    const size_t hash = m_rows.value(row).value;
    return hash && m_values.value(hash) > 1;
}

QList<qsizetype> DuplicateCounts::rowsWith(size_t hash, bool isKey) const
{
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if ((isKey ? m_rows[row].key : m_rows[row].value) == hash)
            rows.append(row);
    }
    return rows;
}
