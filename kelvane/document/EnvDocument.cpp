/*
 * Turns a parsed env text into editable entries, ids, a line layout and sections, parsing each
 * entry again from its span only when asked for. An EnvSource owns the text, the byte spans of its
 * entries and a per-parse salt; an entry's id is that salt with its index mixed in, so ids and
 * indexes convert both ways without a table. EntryList keeps one qint32 per row: a non-negative
 * value is an index into the source's spans, and a negative one is the bitwise complement of an
 * index into its own list of edited entries. Layout and sections both walk the body's lines with
 * EnvSyntax::forEachLine.
 */
#include "EnvDocument.h"

#include "EnvParser.h"
#include "EnvSyntax.h"
#include "SecretRules.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <numeric>

std::optional<QString> EncryptionState::storedCiphertext() const
{
    // Every alternative other than Plain carries a ciphertext and returns it; Plain gives nullopt.
    return std::visit(
            [](const auto &state) -> std::optional<QString> {
                if constexpr (std::is_same_v<std::decay_t<decltype(state)>, Plain>)
                    return std::nullopt;
                else
                    return state.ciphertext;
            },
            m_value);
}

EditableEnvEntry EditableEnvEntry::blank()
{
    EditableEnvEntry entry;
    entry.id = EnvDocument::makeID();
    return entry;
}

bool EditableEnvEntry::isDotenvxPublicKeyEntry() const
{
    return SecretRules::isPublicKeyName(key);
}

bool EditableEnvEntry::isDotenvxPrivateKeyName(QStringView key)
{
    return SecretRules::isPrivateKeyName(key);
}

bool EditableEnvEntry::isDotenvxKeyName(QStringView key)
{
    return SecretRules::isPublicKeyName(key) || SecretRules::isPrivateKeyName(key);
}

QUuid EnvDocument::makeID()
{
    // The system generator costs a system call per use, which is noticeable at a hundred thousand
    // entries per parse; these ids are not secrets.
    thread_local QRandomGenerator64 generator = [] {
        std::array<quint32, 8> seed;
        QRandomGenerator::system()->fillRange(seed.data(), seed.size());
        return QRandomGenerator64(seed.data(), qsizetype(seed.size()));
    }();
    std::array<quint64, 2> bits = {generator.generate64(), generator.generate64()};
    QUuid id;
    id.data1 = quint32(bits[0] >> 32);
    id.data2 = quint16(bits[0] >> 16);
    // Keeps the low 12 bits and puts 4 in the top nibble, e.g. low 16 bits 0xABCD become 0x4BCD.
    id.data3 = quint16((bits[0] & 0x0FFF) | 0x4000);                               // version 4
    // Forces the top two bits to 10; data4 is then filled from this word, most significant byte
    // first.
    const quint64 low = (bits[1] & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull; // RFC 4122 variant
    for (int i = 0; i < 8; ++i)
        id.data4[i] = uchar(low >> (56 - 8 * i));
    return id;
}

QByteArrayView EnvDocument::text() const
{
    return m_source ? QByteArrayView(m_source->text) : QByteArrayView();
}

QByteArrayView EnvDocument::lineEnding() const
{
    // Without a source, "\n" is assumed, so text built for an empty document still has a line
    // ending.
    return m_source ? QByteArrayView(m_source->lineEnding) : QByteArrayView("\n");
}

QUuid EnvSource::entryID(qsizetype index) const
{
    // Unique within the document because no two entries have the same place in it; new with
    // every parse because the salt is. Its place read back from it is the lookup, at any size.
    QUuid id = idSalt;
    // Only data1 varies between a parse's ids, e.g. salt data1 0x1000 with index 5 gives 0x1005.
    id.data1 ^= quint32(index);
    return id;
}

qsizetype EnvSource::indexOf(const QUuid &id) const
{
    QUuid salt = idSalt;
    // Every field except data1 must equal the salt, so ids from another parse or from blank() give
    // -1.
    salt.data1 = id.data1;
    if (salt != id)
        return -1;
    // XOR undoes entryID, e.g. 0x1005 ^ 0x1000 = 5; an index past the spans gives -1.
    const quint32 index = id.data1 ^ idSalt.data1;
    return index < quint32(spans.size()) ? qsizetype(index) : -1;
}

EditableEnvEntry EnvSource::entry(qsizetype index) const
{
    const QByteArrayView bytes(text);
    const Span span = spans[index];
    // The line is parsed again on every call, so each call returns a fresh copy built from the
    // text.
    const std::optional<EnvSyntax::Entry> found = EnvSyntax::entryAt(bytes, EnvSyntax::lineAt(bytes, span.start));
    Q_ASSERT(found);
    EditableEnvEntry entry;
    entry.id = entryID(index);
    // With assertions off, a span that no longer parses gives an entry with only its id.
    if (!found)
        return entry;
    entry.key = EnvSyntax::decoded(bytes.sliced(found->keyStart, found->keyLength));
    entry.value = EnvSyntax::decoded(bytes.sliced(found->valueStart, found->valueLength));
    entry.isExported = found->isExported;
    entry.isCommentedOut = found->isCommentedOut;
    if (found->commentLength >= 0)
        entry.inlineComment = EnvSyntax::decoded(bytes.sliced(found->commentStart, found->commentLength));
    if (EnvParser::isEncryptedValue(entry.value))
        entry.encryption = EncryptionState::encrypted(entry.value);
    return entry;
}

// ---- EntryList ---------------------------------------------------------------------------------

EntryList::EntryList(QList<EditableEnvEntry> entries) : m_held(std::move(entries))
{
    m_rows.resize(m_held.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i] = ~qint32(i);
}

EntryList::EntryList(std::shared_ptr<const EnvSource> source) : m_source(std::move(source))
{
    if (!m_source)
        return;
    // One more for the blank row an editor adds at the end.
    m_rows.reserve(m_source->spans.size() + 1);
    m_rows.resize(m_source->spans.size());
    // Row i starts as span i, and nothing is held; a null source leaves the list empty.
    std::iota(m_rows.begin(), m_rows.end(), 0);
}

EditableEnvEntry EntryList::at(qsizetype row) const
{
    const qint32 place = m_rows[row];
    return place >= 0 ? m_source->entry(place) : m_held[~place];
}

QUuid EntryList::idAt(qsizetype row) const
{
    const qint32 place = m_rows[row];
    return place >= 0 ? m_source->entryID(place) : m_held[~place].id;
}

void EntryList::replace(qsizetype row, EditableEnvEntry entry)
{
    qint32 &place = m_rows[row];
    if (place < 0) {
        // An edited row already held is overwritten in place.
        m_held[~place] = std::move(entry);
        return;
    }
    // A source row is switched to a new held entry; its span stays in the text, but this row no
    // longer refers to it.
    place = ~qint32(m_held.size());
    m_held.append(std::move(entry));
}

void EntryList::insert(qsizetype row, EditableEnvEntry entry)
{
    // Held entries are appended and never reordered, so their order in m_held can differ from the
    // rows' order.
    m_rows.insert(row, ~qint32(m_held.size()));
    m_held.append(std::move(entry));
}

void EntryList::removeAt(qsizetype row)
{
    m_rows.removeAt(row);
    // Entries no row refers to any more are dropped once they are most of what is held.
    if (m_held.size() < 64)
        return;
    // Below 64 held entries nothing is compacted; otherwise, e.g. with 100 held and 40 referenced,
    // the 40 are kept and renumbered in row order.
    const qsizetype heldRows = std::count_if(m_rows.cbegin(), m_rows.cend(), [](qint32 place) { return place < 0; });
    if (heldRows * 2 > m_held.size())
        return;
    QList<EditableEnvEntry> held;
    held.reserve(heldRows);
    for (qint32 &place : m_rows) {
        if (place < 0) {
            held.append(std::move(m_held[~place]));
            place = ~qint32(held.size() - 1);
        }
    }
    m_held = std::move(held);
}

void EntryList::appendRowOf(const EntryList &other, qsizetype row)
{
    const qint32 place = other.m_rows[row];
    // A source row is shared only when both lists use the same source, or this one has none yet
    // and adopts the other's; otherwise the entry is copied as a held entry.
    if (place >= 0 && (other.m_source == m_source || !m_source)) {
        m_source = other.m_source;
        m_rows.append(place);
        return;
    }
    append(other.at(row));
}

QList<EditableEnvEntry> EntryList::toList() const
{
    QList<EditableEnvEntry> list;
    list.reserve(size());
    for (qsizetype row = 0; row < size(); ++row)
        list.append(at(row));
    return list;
}

bool EntryList::operator==(const EntryList &other) const
{
    if (size() != other.size())
        return false;
    for (qsizetype row = 0; row < size(); ++row) {
        // Two rows pointing at the same span of the same source are equal without parsing; all
        // other rows are compared by their built entries, so equal content from different sources
        // still matches.
        if (m_source == other.m_source && m_rows[row] >= 0 && m_rows[row] == other.m_rows[row])
            continue;
        if (at(row) != other.at(row))
            return false;
    }
    return true;
}

QList<EnvDocument::LayoutItem> EnvDocument::layout() const
{
    QList<LayoutItem> items;
    if (!m_source)
        return items;
    const QByteArrayView text(m_source->text);
    // One item per line from bodyStart: entry lines by id, every other line as its decoded text.
    EnvSyntax::forEachLine(m_source->text, m_source->bodyStart, m_source->spans, [&](const EnvSyntax::Line &line, qsizetype entry) {
        items.append(entry >= 0 ? LayoutItem::entry(parsedEntryID(entry))
                                : LayoutItem::preserved(EnvSyntax::decoded(text.sliced(line.start, line.end - line.start))));
    });
    return items;
}

QList<EnvSection> EnvDocument::sections() const
{
    QList<EnvSection> sections;
    if (!m_source)
        return sections;
    const QByteArrayView text(m_source->text);
    QList<QUuid> pending;
    QList<QByteArrayView> comments;
    // A section is closed by a blank line, by a comment after its entries and by the end.
    const auto flush = [&] {
        if (!pending.isEmpty()) {
            EnvSection section;
            // Made from its first entry's id, so asking twice gives the same sections.
            section.id = pending.first();
            // The first entry's id with data2 changed, so a section's id never equals its first
            // entry's id.
            section.id.data2 ^= 0x5ec7;
            if (!comments.isEmpty())
                section.headerTitle = EnvSyntax::decoded(comments.first());
            // The first comment line is the title; the later lines, joined with newlines, form the
            // description.
            if (comments.size() >= 2) {
                QByteArray description;
                for (qsizetype i = 1; i < comments.size(); ++i) {
                    if (i > 1)
                        description += '\n';
                    description += comments[i];
                }
                section.headerDescription = EnvSyntax::decoded(description);
            }
            section.entryIDs = std::exchange(pending, {});
            sections.append(std::move(section));
        }
        // Comments are dropped even when no entries are pending, so a comment block followed by a
        // blank line heads nothing.
        comments.clear();
    };
    EnvSyntax::forEachLine(m_source->text, m_source->bodyStart, m_source->spans, [&](const EnvSyntax::Line &line, qsizetype entry) {
        if (entry >= 0) {
            pending.append(parsedEntryID(entry));
            return;
        }
        const QByteArrayView t = EnvSyntax::trimmedBlank(text.sliced(line.start, line.end - line.start));
        if (t.isEmpty()) {
            flush();
        } else if (t.startsWith("#/")) {
            // a banner (dotenvx writes one) neither heads nor closes a section
        } else if (t[0] == '#') {
            // A comment after entries ends their section and starts gathering the header of the
            // next one.
            if (!pending.isEmpty())
                flush();
            comments.append(EnvSyntax::trimmedBlank(t.sliced(1)));
        }
        // anything else is not an entry; it does not split the section either
    });
    flush();
    return sections;
}
