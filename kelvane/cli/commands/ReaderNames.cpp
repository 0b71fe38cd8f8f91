/*
 * Lists the reader ids from EnvReaders::readers() for messages and help, and parses a
 * comma-separated list of them into readers.
 */
#include "ReaderNames.h"

using namespace Qt::StringLiterals;

QStringList ReaderNames::ids()
{
    QStringList ids;
    for (const EnvReaders::ReaderInfo &info : EnvReaders::readers())
        ids << info.id;
    return ids;
}

std::optional<QList<EnvReaders::Reader>> ReaderNames::parse(const QString &list, QString *problem)
{
    QList<EnvReaders::Reader> readers;
    // Blank items are skipped, so "dotenv,,python-dotenv " gives two names, and a repeated reader
    // is kept once at its first position.
    for (const QString &name : list.split(u',')) {
        const QString id = name.trimmed();
        if (id.isEmpty())
            continue;
        const std::optional<EnvReaders::Reader> reader = EnvReaders::readerNamed(id);
        if (!reader) {
            *problem = tr("'%1' names no reader; the readers are %2").arg(id, ids().join(u", "_s));
            return std::nullopt;
        }
        if (!readers.contains(*reader))
            readers << *reader;
    }
    // A list of only commas or spaces names nothing and fails the same way an empty list does.
    if (readers.isEmpty()) {
        *problem = tr("name at least one reader: %1").arg(ids().join(u", "_s));
        return std::nullopt;
    }
    return readers;
}
