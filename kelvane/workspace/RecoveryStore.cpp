/*
 * Stores each recovery as a JSON file in a private state folder, named by the SHA-256 hex of the
 * env file's path. `write`, `read` and `remove` can therefore find a path's file without an index,
 * while `all` parses every file in the folder. `readFile` is the single parser for both `read` and
 * `all`, and it rejects entries with an unknown version, a missing path or a text that is not a
 * string. When the folder cannot be had, each call gives an empty result or does nothing.
 */
#include "RecoveryStore.h"

#include "document/EnvParser.h"
#include "util/FileIO.h"
#include "util/Paths.h"
#include "util/Sha256.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString fileFor(const QString &path)
{
    const QString folder = RecoveryStore::folder();
    // With no folder the name is empty, and each caller treats that as nothing stored.
    return folder.isEmpty() ? QString() : folder + u'/' + sha256Hex(path) + u".json"_s;
}

std::optional<RecoveryStore::Recovery> readFile(const QString &file)
{
    // The read is bounded by four times the parser's largest file, which leaves room for the
    // base64 `base` next to the text.
    const Result<QByteArray> bytes = FileIO::readAll(file, EnvParser::maximumFileSize * 4);
    if (!bytes)
        return std::nullopt;
    // Input that is not a JSON object gives an empty object, whose empty path rejects it below.
    const QJsonObject object = QJsonDocument::fromJson(bytes.value()).object();
    const QString path = object.value(u"path"_s).toString();
    // A missing version defaults to the current one, so an entry without a version field is
    // accepted.
    if (object.value(u"version"_s).toInt(RecoveryStore::version) != RecoveryStore::version || path.isEmpty()
        || !object.value(u"text"_s).isString())
        return std::nullopt;
    // A missing `base` decodes to empty bytes, so the entry is not rejected.
    return RecoveryStore::Recovery{path, QByteArray::fromBase64(object.value(u"base"_s).toString().toLatin1()),
                                   object.value(u"text"_s).toString()};
}

} // namespace

QString RecoveryStore::folder()
{
    const Result<QString> folder = FileIO::privateStateFolder(QLatin1StringView("recovery"));
    return folder ? folder.value() : QString();
}

bool RecoveryStore::write(const Recovery &recovery)
{
    const QString file = fileFor(recovery.path);
    if (file.isEmpty())
        return false;
    const QJsonObject object{{u"version"_s, version},
                             {u"path"_s, recovery.path},
                             {u"base"_s, QString::fromLatin1(recovery.base.toBase64())},
                             {u"text"_s, recovery.text}};
    // Being atomic, the write fully replaces an earlier entry for the path or leaves it as it was.
    return FileIO::writeAtomically(file, QJsonDocument(object).toJson(QJsonDocument::Compact), 0600).ok();
}

std::optional<RecoveryStore::Recovery> RecoveryStore::read(const QString &path)
{
    const QString file = fileFor(path);
    if (file.isEmpty())
        return std::nullopt;
    std::optional<Recovery> recovery = readFile(file);
    // The name is the path's digest; a file that says otherwise is not this path's.
    if (recovery && recovery->path != path)
        return std::nullopt;
    return recovery;
}

void RecoveryStore::remove(const QString &path)
{
    const QString file = fileFor(path);
    if (!file.isEmpty())
        ::unlink(Paths::encode(file).constData());
}

QList<RecoveryStore::Recovery> RecoveryStore::all()
{
    QList<Recovery> found;
    const QString folder = RecoveryStore::folder();
    if (folder.isEmpty())
        return found;
    // Unlike `read`, this does not compare a file's name with its stored path; each readable entry
    // is returned under the path it states.
    FileIO::listFolder(Paths::encode(folder), false, [&](const char *name, unsigned char) {
        if (std::optional<Recovery> recovery = readFile(folder + u'/' + Paths::decode(name)))
            found << std::move(*recovery);
    });
    return found;
}
