/*
 * Builds the ordered list of groups. The titled sections come first when grouping is on, then the
 * private-key, public-key and rest groups, which are always appended last. A Place table, indexed
 * by position in the parse, records each section entry's group and global order. groupFor and
 * sortKey then use a Place when there is one, and otherwise fall back to the dotenvx key checks
 * and then to rest.
 */
#include "FormGroups.h"

#include <QCoreApplication>

#include <algorithm>

void FormGroups::build(const QList<EnvSection> &sections, const EnvSource *parse, bool grouped)
{
    m_groups.clear();
    m_places.clear();
    m_parse = parse;
    if (grouped && parse) {
        m_places.resize(parse->spans.size());
        qint32 order = 0;
        for (const EnvSection &section : sections) {
            // An untitled section adds no group, but its entries still get an order. Their bucket
            // stays -1, so they fall through to the key-pair or rest groups.
            qint32 bucket = -1;
            if (section.headerTitle) {
                bucket = qint32(m_groups.size());
                m_groups.append({Type::bucket, section.id, *section.headerTitle, section.headerDescription.value_or(QString())});
            }
            for (const QUuid &id : section.entryIDs) {
                if (const qsizetype index = parse->indexOf(id); index >= 0)
                    m_places[index] = {bucket, order};
                // order counts every entry ID in the sections, whether or not the parse holds it.
                // Example: a section with IDs a, b, c, where b is not in the parse, gives a order
                // 0 and c order 2.
                ++order;
            }
        }
    }
    m_privateGroup = int(m_groups.size());
    m_groups.append({Type::privateKeys, {}, QCoreApplication::translate("FormLayoutModel", "Dotenvx Private Keys"), {}});
    m_publicGroup = int(m_groups.size());
    m_groups.append({Type::publicKeys, {}, QCoreApplication::translate("FormLayoutModel", "Dotenvx Public Keys"), {}});
    m_restGroup = int(m_groups.size());
    m_groups.append({Type::rest, {}, {}, {}});
}

const FormGroups::Place *FormGroups::placeOf(const QUuid &id) const
{
    // Without a grouped parse there are no places. An index past m_places, or an order of -1 (in
    // no section), also yields nullptr.
    const qsizetype index = m_parse && !m_places.isEmpty() ? m_parse->indexOf(id) : -1;
    return index >= 0 && index < m_places.size() && m_places[index].order >= 0 ? &m_places[index] : nullptr;
}

int FormGroups::groupFor(const EditableEnvEntry &entry) const
{
    if (const Place *place = placeOf(entry.id); place && place->bucket >= 0)
        return place->bucket;
    if (entry.isDotenvxPrivateKeyEntry())
        return m_privateGroup;
    if (entry.isDotenvxPublicKeyEntry())
        return m_publicGroup;
    return m_restGroup;
}

std::pair<qsizetype, qsizetype> FormGroups::sortKey(const QUuid &id, qsizetype row) const
{
    // Entries of the sections in section order; then the rows no section holds, in row order.
    if (const Place *place = placeOf(id))
        return {0, place->order};
    return {1, row};
}

bool FormGroups::anySectionShown() const
{
    return std::any_of(m_groups.cbegin(), m_groups.cend(), [](const Group &g) { return g.type == Type::bucket && g.cards > 0; });
}
