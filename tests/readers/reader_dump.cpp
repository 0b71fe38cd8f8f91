// Prints what Kelvane's reader models say each reader gets from each file named, as one JSON
// object, for the test that holds them against the real programs:
//   {"FILE": {"READER": {"rejected": bool, "rejection": "...",
//                        "keys": {"KEY": {"outcome": "value", "value": "...", "why": "..."}}}}}
// "keys" holds every key the reader assigns, with what a program reading the file gets for it.
// A byte that is not UTF-8, which the shell hands on as it is, shows as U+FFFD, as the test shows
// the real programs' bytes.

#include "document/EnvReaders.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString outcomeName(EnvReaders::Outcome outcome)
{
    switch (outcome) {
    case EnvReaders::Outcome::value:
        return u"value"_s;
    case EnvReaders::Outcome::notSet:
        return u"notSet"_s;
    case EnvReaders::Outcome::fileRejected:
        return u"fileRejected"_s;
    case EnvReaders::Outcome::dependsOnEnvironment:
        return u"dependsOnEnvironment"_s;
    case EnvReaders::Outcome::runsCommand:
        return u"runsCommand"_s;
    }
    return u"unknown"_s;
}

QJsonObject readingOf(EnvReaders::Reader reader, const QByteArray &bytes)
{
    const EnvReaders::FileReading reading = EnvReaders::read(reader, bytes);
    QJsonObject keys;
    for (const EnvReaders::Assignment &assignment : reading.assignments) {
        const EnvReaders::Reading value = reading.valueOf(assignment.key);
        keys.insert(assignment.key, QJsonObject{{u"outcome"_s, outcomeName(value.outcome)},
                                                {u"value"_s, Paths::displayText(value.value)},
                                                {u"why"_s, value.why}});
    }
    return {{u"rejected"_s, reading.rejected}, {u"rejection"_s, reading.rejection}, {u"keys"_s, keys}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QJsonObject files;
    const QStringList paths = app.arguments().mid(1);
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "reader_dump: cannot read %s\n", qPrintable(path));
            return 2;
        }
        const QByteArray bytes = file.readAll();
        QJsonObject byReader;
        for (const EnvReaders::ReaderInfo &info : EnvReaders::readers())
            byReader.insert(info.id, readingOf(info.reader, bytes));
        files.insert(path, byReader);
    }
    const QByteArray json = QJsonDocument(files).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
