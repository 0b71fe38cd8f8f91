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
    m_rows.fill(Counted{}, rows);
}

void DuplicateCounts::tally()
{
    QList<size_t> keys;
    QList<size_t> values;
    keys.reserve(m_rows.size());
    values.reserve(m_rows.size());
    for (const Counted &counted : std::as_const(m_rows)) {
        if (counted.key)
            keys.append(counted.key);
        if (counted.value)
            values.append(counted.value);
    }
    m_keys.tally(std::move(keys));
    m_values.tally(std::move(values));
}

void DuplicateCounts::Counts::clear()
{
    m_tallied.clear();
    m_added.clear();
}

void DuplicateCounts::Counts::tally(QList<size_t> hashes)
{
    clear();
    std::sort(hashes.begin(), hashes.end());
    for (qsizetype i = 0; i < hashes.size();) {
        qsizetype end = i + 1;
        while (end < hashes.size() && hashes[end] == hashes[i])
            ++end;
        m_tallied.append({hashes[i], int(end - i)});
        i = end;
    }
}

qsizetype DuplicateCounts::Counts::indexOf(size_t hash) const
{
    const auto found = std::lower_bound(m_tallied.cbegin(), m_tallied.cend(), hash,
                                        [](const std::pair<size_t, int> &entry, size_t h) { return entry.first < h; });
    return found != m_tallied.cend() && found->first == hash ? found - m_tallied.cbegin() : -1;
}

int *DuplicateCounts::Counts::find(size_t hash)
{
    if (const qsizetype i = indexOf(hash); i >= 0)
        return m_tallied[i].second ? &m_tallied[i].second : nullptr;
    const auto found = m_added.find(hash);
    return found == m_added.end() ? nullptr : &*found;
}

int DuplicateCounts::Counts::value(size_t hash) const
{
    if (const qsizetype i = indexOf(hash); i >= 0)
        return m_tallied[i].second;
    return m_added.value(hash);
}

int &DuplicateCounts::Counts::operator[](size_t hash)
{
    if (const qsizetype i = indexOf(hash); i >= 0)
        return m_tallied[i].second;
    return m_added[hash];
}

void DuplicateCounts::Counts::erase(size_t hash)
{
    if (const qsizetype i = indexOf(hash); i >= 0)
        m_tallied[i].second = 0;
    else
        m_added.remove(hash);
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
    const auto drop = [&](Counts &counts, size_t hash, bool isKey) {
        int *const found = hash ? counts.find(hash) : nullptr;
        if (!found)
            return;
        if (--*found == 0)
            counts.erase(hash);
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
