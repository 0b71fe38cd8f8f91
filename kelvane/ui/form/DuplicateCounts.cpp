/*
 * Keeps one pair of 64-bit hashes per row, for the trimmed key and value, and counts how many rows
 * share each hash. Counting is done either in bulk (reset, place every row, tally) or row by row
 * (uncount, then count). A callback is told when a count crosses between one and two. Counts holds
 * a sorted (hash, count) array from the last tally, searched by binary search, and a hash table
 * for hashes first met later. A hash of 0 means "not counted" everywhere, which is why the hash
 * function keeps real texts off 0.
 */
#include "DuplicateCounts.h"

#include "document/CharacterClasses.h"

#include <algorithm>
#include <array>

namespace {

// Whether two entries sharing this value may well be a mistake: not a flag, a number or a value
// so short that many entries share it by design ("true", "3000", "info").
bool isTellingValue(QStringView value)
{
    // Example: "true" and "3000" are under six characters, and "1.2.3-4" is digits and signs only,
    // so none of them is counted. "abcdef" is counted.
    if (value.size() < 6)
        return false;
    const bool number = std::all_of(value.begin(), value.end(),
                                    [](QChar c) { return c.isDigit() || c == u'.' || c == u'-' || c == u'+'; });
    return !number;
}

} // namespace

DuplicateCounts::Counted DuplicateCounts::countedOf(const EditableEnvEntry &entry)
{
    // FNV-1a over the UTF-16 units, mixed at the end (MurmurHash3's finaliser): a keyed hash
    // costs several times as much, and a whole file's keys and values are hashed on opening.
    const auto hashOf = [](QStringView text) -> size_t {
        // 0 is kept for "not counted": empty text hashes to 0, and any other text whose hash comes
        // out 0 is moved to 1.
        if (text.isEmpty())
            return 0;
        quint64 hash = 0xcbf29ce484222325ull;
        for (const QChar c : text)
            hash = (hash ^ c.unicode()) * 0x100000001b3ull;
        hash ^= quint64(text.size());
        hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccdull;
        hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53ull;
        hash ^= hash >> 33;
        return hash ? size_t(hash) : 1;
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
    // Every row starts at {0, 0}, counting for nothing until it is placed or counted.
    m_rows.fill(Counted{}, rows);
}

void DuplicateCounts::tally()
{
    QList<size_t> keys;
    QList<size_t> values;
    keys.reserve(m_rows.size());
    values.reserve(m_rows.size());
    // Zero hashes, from empty or uncounted texts, are left out of both tallies.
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

namespace {

// Sorted by their bytes, least significant first (a radix sort): a few passes over the list
// instead of a comparison sort's many.
void sortHashes(QList<size_t> &hashes)
{
    static_assert(sizeof(size_t) == 8);
    // Lists under 256 go through std::sort. Larger ones are sorted 11 bits at a time, one counting
    // sort per pass. starts counts each digit one slot ahead, the running sum turns those counts
    // into start positions, and each hash is copied to its digit's next slot. Equal digits keep
    // their order, so a later pass never undoes an earlier one.
    if (hashes.size() < 256) {
        std::sort(hashes.begin(), hashes.end());
        return;
    }
    QList<size_t> other(hashes.size());
    size_t *from = hashes.data();
    size_t *to = other.data();
    constexpr int bits = 11;
    constexpr size_t mask = (size_t(1) << bits) - 1;
    // 64 bits in 11-bit steps take six passes (shifts 0 to 55); after an even number of swaps, the
    // result is back in hashes.
    for (int shift = 0; shift < 64; shift += bits) {
        std::array<qsizetype, mask + 2> starts{};
        for (qsizetype i = 0; i < hashes.size(); ++i)
            ++starts[((from[i] >> shift) & mask) + 1];
        for (size_t d = 1; d < starts.size(); ++d)
            starts[d] += starts[d - 1];
        for (qsizetype i = 0; i < hashes.size(); ++i)
            to[starts[(from[i] >> shift) & mask]++] = from[i];
        std::swap(from, to);
    }
    // Six passes: the sorted list is where it began.
    Q_ASSERT(from == hashes.data());
}

} // namespace

void DuplicateCounts::Counts::tally(QList<size_t> hashes)
{
    clear();
    sortHashes(hashes);
    // Runs of equal hashes in the sorted list become one (hash, count) pair, so m_tallied stays
    // sorted and unique for indexOf. Example: hashes {7, 3, 7} give {(3, 1), (7, 2)}.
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
    // A tallied hash whose count has fallen to 0 counts as absent, the same as a hash missing from
    // m_added.
    if (const qsizetype i = indexOf(hash); i >= 0)
        return m_tallied[i].second ? &m_tallied[i].second : nullptr;
    const auto found = m_added.find(hash);
    return found == m_added.end() ? nullptr : &*found;
}

int DuplicateCounts::Counts::value(size_t hash) const
{
    if (const qsizetype i = indexOf(hash); i >= 0)
        return m_tallied[i].second;
    // QHash::value gives 0 for a hash never added.
    return m_added.value(hash);
}

int &DuplicateCounts::Counts::operator[](size_t hash)
{
    if (const qsizetype i = indexOf(hash); i >= 0)
        return m_tallied[i].second;
    // Hashes first met after the tally go to m_added; m_tallied never grows between tallies.
    return m_added[hash];
}

void DuplicateCounts::Counts::erase(size_t hash)
{
    // A tallied entry is zeroed rather than removed, so m_tallied keeps its order and indices.
    if (const qsizetype i = indexOf(hash); i >= 0)
        m_tallied[i].second = 0;
    else
        m_added.remove(hash);
}

void DuplicateCounts::count(qsizetype row, const EditableEnvEntry &entry, const Flipped &flipped)
{
    const Counted counted = countedOf(entry);
    m_rows[row] = counted;
    // Only the step from one row to two makes a text shared and is reported; counting a third row
    // reports nothing.
    if (counted.key && ++m_keys[counted.key] == 2 && flipped)
        flipped(counted.key, true);
    if (counted.value && ++m_values[counted.value] == 2 && flipped)
        flipped(counted.value, false);
}

void DuplicateCounts::uncount(qsizetype row, const Flipped &flipped)
{
    // The row is left at {0, 0}, so it no longer lists under its old hashes.
    const Counted counted = std::exchange(m_rows[row], Counted{});
    const auto drop = [&](Counts &counts, size_t hash, bool isKey) {
        int *const found = hash ? counts.find(hash) : nullptr;
        if (!found)
            return;
        // Falling to 1 means the one row left stopped sharing its text, which is reported. Falling
        // to 0 drops the text.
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
    // m_rows.value gives an empty Counted for a row out of range, so such a row has no duplicate.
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
    // A linear scan over all rows: only counts are stored per hash, not the rows that share it.
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if ((isKey ? m_rows[row].key : m_rows[row].value) == hash)
            rows.append(row);
    }
    return rows;
}
