/*
 * Holds the helpers every command shares for output, reading and saving. print writes UTF-8 text
 * and flushes it. finish does the same for a command's main output, but turns a failed write or
 * flush into failure with a message. loadOrReport and checkFolder print their own error and give
 * the caller only "no document" or false. saveChanged sends every write through
 * SaveTransaction::save, building a dotenvx runner only when secrets must be re-encrypted.
 * saveFailed turns the save's failure into messages on err.
 */
#include "Common.h"

#include "Command.h"
#include "JsonWriter.h"
#include "document/EnvParser.h"
#include "dotenvx/DotenvxCLI.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// No write error is checked here. Flushing at once keeps messages in the order they were printed
// when out and err share a terminal.
void Common::print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int Common::finish(std::FILE *out, std::FILE *err, const QByteArray &bytes)
{
    // errno is cleared first, so the message names an error from this write and not an older one.
    errno = 0;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    // ferror catches an fwrite that failed even when the flush that follows succeeds.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        print(err, tr("kelvane-cli: cannot write the output: %1\n").arg(qt_error_string(errno)));
        return failure;
    }
    return success;
}

std::optional<EnvDocument> Common::loadOrReport(const QString &path, std::FILE *err)
{
    Result<EnvDocument> document = EnvParser::load(path);
    if (!document) {
        print(err, tr("kelvane-cli: cannot read %1: %2\n").arg(path, document.error().description));
        return std::nullopt;
    }
    // The document is moved out of the Result, not copied.
    return std::move(document).value();
}

bool Common::checkFolder(const QString &path, const char *verb, std::FILE *err)
{
    struct stat st;
    int code = 0;
    // Three tests in order. A failed stat gives its errno, for example ENOENT. A path that is not
    // a folder gives ENOTDIR. A folder that cannot be listed gives the listing's errno. The
    // listing's callback ignores every entry: the listing only tests that the folder can be read.
    if (::stat(Paths::encode(path).constData(), &st) != 0)
        code = errno;
    else if (!S_ISDIR(st.st_mode))
        code = ENOTDIR;
    else if (!FileIO::listFolder(Paths::encode(path), true, [](const char *, unsigned char) {}))
        code = errno; // there, but not readable: an empty answer would be a lie
    if (code == 0)
        return true;
    print(err, tr("kelvane-cli: cannot %1 %2: %3\n").arg(QString::fromLatin1(verb), path, qt_error_string(code)));
    return false;
}

// Tells why a save did not hold, and where it left the file.
int Common::saveFailed(const QString &path, const QString &key, const SaveFailure &why, std::FILE *err)
{
    // Three shapes of message. A file that is too large gets the description alone. An ordinary
    // write failure gets "cannot write PATH". A re-encryption failure gets the description, what
    // dotenvx said, and an extra line when another program changed the file or the file could not
    // be restored. Every path returns failure.
    if (why.kind == SaveFailure::Kind::tooLarge) {
        print(err, u"kelvane-cli: "_s + why.description() + u'\n');
        return failure;
    }
    if (!why.reencryption()) {
        print(err, tr("kelvane-cli: cannot write %1: %2\n").arg(path, why.description()));
        return failure;
    }
    print(err, u"kelvane-cli: "_s + why.description().trimmed() + u'\n');
    if (!why.details().isEmpty()) // what dotenvx itself said
        print(err, why.details() + u'\n');
    if (why.kind == SaveFailure::Kind::changedMeanwhile) {
        print(err, tr("kelvane-cli: another program changed %1 meanwhile; its version was kept, and %2 is not set "
                      "in it\n")
                           .arg(path, key));
    } else if (why.kind == SaveFailure::Kind::notRolledBack) {
        print(err, tr("kelvane-cli: %1 could not be put back as it was: %2\n").arg(path, why.rollbackError->description));
    }
    return failure;
}

int Common::saveChanged(const QString &path, const EnvDocument &document, const QByteArray &text, std::FILE *err,
                        const Secrets &secrets)
{
    // The tool runs in a private folder: a relative path is the caller's.
    std::optional<DotenvxCLI> dotenvx;
    // A dotenvx runner exists only when something must be re-encrypted. A --dotenvx path from the
    // command is standardized and used. Without one, a default-constructed DotenvxCLI is used.
    if (!secrets.reencryptions.isEmpty())
        dotenvx.emplace(secrets.tool ? DotenvxCLI({Paths::standardized(*secrets.tool)}, {u"/bin/false"_s, {}}) : DotenvxCLI());
    // Only over the file as it was read: a change by another program since then is kept.
    const SaveResult<QList<SaveTransaction::Reencrypted>> saved = SaveTransaction::save(path, FileIO::digestOf(document.text()), text,
                                                                                        secrets.reencryptions,
                                                                                        dotenvx ? &*dotenvx : nullptr);
    return saved ? success : saveFailed(path, secrets.key, saved.error(), err);
}

QString Common::addedOutput(const QStringList &added, bool asJson, const std::function<void(JsonWriter &)> &more)
{
    // In text form, the keys ["A", "B"] give "A\nB\n", and no keys give an empty string. In JSON
    // form, "added" comes first and `more` may add members before the object is closed.
    if (!asJson)
        return added.isEmpty() ? QString() : added.join(u'\n') + u'\n';
    JsonWriter json;
    json.beginObject();
    json.key(u"added");
    json.beginArray();
    for (const QString &key : added)
        json.value(key);
    json.endArray();
    if (more)
        more(json);
    json.endObject();
    return json.text() + u'\n';
}
