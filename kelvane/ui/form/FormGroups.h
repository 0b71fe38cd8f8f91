#pragma once

#include "document/EnvDocument.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <utility>

// The groups the form's cards stand in, in order: the file's titled sections (when grouping is
// on), dotenvx's private keys, its public keys, and the rest; which group each entry belongs in,
// and its order there (section order for the entries of the parse, row order for the others).
class FormGroups
{
public:
    enum class Type : quint8 { bucket, privateKeys, publicKeys, rest };
    struct Group {
        Type type;
        QUuid sectionID;
        QString title;
        QString description;
        qsizetype cards = 0; // shown in the form now
    };

    // `parse` is the parse the rows' unchanged entries come from; without it (or with grouping
    // off) there are only the key-pair groups and the rest.
    void build(const QList<EnvSection> &sections, const EnvSource *parse, bool grouped);

    int groupFor(const EditableEnvEntry &entry) const;
    std::pair<qsizetype, qsizetype> sortKey(const QUuid &id, qsizetype row) const;

    qsizetype size() const { return m_groups.size(); }
    Group &operator[](qsizetype group) { return m_groups[group]; }
    const Group &operator[](qsizetype group) const { return m_groups[group]; }
    int privateGroup() const { return m_privateGroup; }
    int publicGroup() const { return m_publicGroup; }
    // Whether a titled section shows a card.
    bool anySectionShown() const;

private:
    // Where an entry of the parse stands in the sections.
    struct Place {
        qint32 bucket = -1; // the titled section's group, or -1
        qint32 order = -1;  // among the sections' entries, in section order; -1 in none
    };
    const Place *placeOf(const QUuid &id) const;

    QList<Group> m_groups;
    const EnvSource *m_parse = nullptr;
    QList<Place> m_places; // by index in the parse
    int m_privateGroup = -1;
    int m_publicGroup = -1;
    int m_restGroup = -1;
};
