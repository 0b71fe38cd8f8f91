#include "EnvReaders.h"

#include "DotenvReading.h"
#include "EnvSyntax.h"

using namespace Qt::StringLiterals;

const QList<EnvReaders::ReaderInfo> &EnvReaders::readers()
{
    static const QList<ReaderInfo> all = {
            {Reader::dotenv, u"dotenv"_s, u"npm dotenv 16.4 to 18.0"_s},
            {Reader::dotenvx, u"dotenvx"_s, u"npm @dotenvx/dotenvx 2.38"_s},
            {Reader::node, u"node"_s, u"Node.js 22 to 26, --env-file"_s},
            {Reader::pythonDotenv, u"python-dotenv"_s, u"python-dotenv 0.21 (Debian 12)"_s},
            {Reader::rubyDotenv, u"ruby-dotenv"_s, u"Ruby dotenv 2.4 (Debian 12)"_s},
            {Reader::godotenv, u"godotenv"_s, u"godotenv 1.5 (Debian 12)"_s},
            {Reader::compose, u"compose"_s, u"docker-compose 1.29 (Debian 12), env_file:"_s},
            {Reader::docker, u"docker"_s, u"docker CLI 20.10 to 28.2, run --env-file"_s},
            {Reader::sh, u"sh"_s, u"dash 0.5.12 (Debian 12), set -a; . ./.env"_s},
            {Reader::systemd, u"systemd"_s, u"systemd 252 (Debian 12), EnvironmentFile="_s},
    };
    return all;
}

QString EnvReaders::idOf(Reader reader)
{
    return readers().at(qsizetype(reader)).id;
}

std::optional<EnvReaders::Reader> EnvReaders::readerNamed(QStringView id)
{
    for (const ReaderInfo &info : readers())
        if (info.id == id)
            return info.reader;
    return std::nullopt;
}

QList<EnvReaders::Reader> EnvReaders::defaultReaders()
{
    return {Reader::dotenv, Reader::dotenvx};
}

EnvReaders::Reading EnvReaders::FileReading::valueOf(QStringView key) const
{
    if (rejected)
        return {Outcome::fileRejected, {}, rejection};
    for (auto it = assignments.crbegin(); it != assignments.crend(); ++it)
        if (it->key == key)
            return it->reading;
    return {};
}

// Placeholder until each reader has its own model: every reader reads as dotenv.
EnvReaders::FileReading EnvReaders::read(Reader, QByteArrayView utf8)
{
    const QString text = EnvSyntax::decoded(utf8);
    const QHash<QString, QString> values = DotenvReading::parse(text);
    FileReading reading;
    for (const DotenvReading::Assignment &assignment : DotenvReading::assignments(text))
        reading.assignments.append(
                {assignment.key, assignment.keyLine, assignment.lastLine, {Outcome::value, values.value(assignment.key), {}}});
    return reading;
}

EnvReaders::Differences EnvReaders::differences(QByteArrayView, const QList<Reader> &)
{
    return {};
}

EnvReaders::Spelling EnvReaders::spellingFor(const QString &value, const QList<Reader> &)
{
    return {value, {}};
}
