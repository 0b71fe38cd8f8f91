/*
 * Performs the filesystem work behind the file commands: checking env file names, creating an
 * empty file, copying one with or without its values, deleting one, and listing a project's
 * folders. Every operation returns a Result whose failure pairs a code, built from an operation
 * prefix and a reason, with a translated message. Creating and copying check for an existing
 * target first, then create through FileIO::createAtomically and map its EEXIST to the same
 * "already_exists" failure. DirectorySuggestions keeps each project folder's listing so the walk
 * runs once per folder until it is dropped.
 */
#include "FileOperations.h"

#include "discovery/EnvProjectScanner.h"
#include "document/CharacterClasses.h"
#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QCoreApplication>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using CharacterClasses::trimmedBlankAndNewline;

namespace {

// The code joins prefix and reason with '_': "duplicate" and "empty_name" give
// "duplicate_empty_name".
FileOperations::Failure failure(const QString &prefix, const char *code, const QString &message)
{
    return {prefix + u'_' + QLatin1StringView(code), message};
}

} // namespace

// The name is trimmed before both checks, and the prefix is checked first. So "a/.env" fails with
// "invalid_prefix", not "contains_slash", and a blank name fails the prefix check as well.
Result<void, FileOperations::Failure> FileOperations::checkName(const QString &name, const QString &codePrefix)
{
    const QString trimmed = trimmedBlankAndNewline(name).toString();
    if (!trimmed.startsWith(u".env"))
        return failure(codePrefix, "invalid_prefix",
                       QCoreApplication::translate("FileOperations", "The file name must start with `.env`."));
    if (trimmed.contains(u'/'))
        return failure(codePrefix, "contains_slash",
                       QCoreApplication::translate("FileOperations", "The file name cannot contain `/`."));
    return {};
}

Result<FileOperations::Created, FileOperations::Failure>
FileOperations::createNewFile(const EnvProject &project, const QString &baseDirectory, const QString &input)
{
    // A blank input becomes ".env", and a trailing '/' names a `.env` inside that folder:
    // "/config/" becomes "/config/.env".
    const QString typed = trimmedBlankAndNewline(input).toString();
    QString normalized = typed.isEmpty() ? u".env"_s : typed;
    if (normalized.endsWith(u'/'))
        normalized += u".env"_s;

    std::optional<QString> folderPart;
    QString name = normalized;
    // Only a leading '/' splits off a folder, taken from the project root up to the last slash.
    // "/a/b/.env.test" gives folder "a/b" and name ".env.test", while "/.env" gives an empty
    // folder, meaning the root. Input without a leading '/' stays whole, so "config/.env" is
    // rejected for its slash.
    if (normalized.startsWith(u'/')) {
        const QString rest = normalized.sliced(1);
        const qsizetype slash = rest.lastIndexOf(u'/');
        folderPart = slash < 0 ? QString() : rest.first(slash);
        name = slash < 0 ? rest : rest.sliced(slash + 1);
    }
    if (const Result<void, Failure> checked = checkName(name, u"new_file"_s); !checked)
        return checked.error();
    // checkName trims only for its own test, so the segment after the slash is trimmed here:
    // "/dir/ .env" passes the check and creates ".env".
    name = trimmedBlankAndNewline(name).toString();
    QString folder = baseDirectory;
    if (folderPart) {
        folder = folderPart->isEmpty() ? project.path : Paths::child(project.path, *folderPart);
        // A named folder must already exist; only the base-directory case skips this test.
        if (!FileIO::isDirectory(folder)) {
            return failure(u"new_file"_s, "directory_missing",
                           QCoreApplication::translate("FileOperations", "The directory `") + u'/' + *folderPart
                                   + QCoreApplication::translate("FileOperations", "` does not exist in this project."));
        }
    }
    // The standardized target is used both for the existence test and for creation.
    const QString target = Paths::standardized(Paths::child(folder, name));
    if (FileIO::exists(target))
        return failure(u"new_file"_s, "already_exists",
                       QCoreApplication::translate("FileOperations", "A file with the same name already exists."));
    // Never over a file another program created meanwhile; readable by its owner only, as a file
    // of secrets should be (the leak guard flags one that others can read).
    if (const Result<void> created = FileIO::createAtomically(target, QByteArrayView(), 0600); !created) {
        // EEXIST here means another program took the name after the check above, and the user gets
        // the same message as if the check had caught it.
        if (created.error().code == EEXIST)
            return failure(u"new_file"_s, "already_exists",
                           QCoreApplication::translate("FileOperations", "A file with the same name already exists."));
        return failure(u"new_file"_s, "write_failed",
                       QCoreApplication::translate("FileOperations", "Failed to create new file: ") + created.error().description);
    }
    // `nameWasDefault` follows the typed text, not the result: input "/" also creates ".env" but
    // reports false.
    return Created{target, typed.isEmpty()};
}

Result<QString, FileOperations::Failure> FileOperations::duplicateFile(const QString &source, const QString &newName,
                                                                       bool withoutValues)
{
    const QString name = trimmedBlankAndNewline(newName).toString();
    // A blank name is caught before checkName so it gets its own message rather than
    // "invalid_prefix".
    if (name.isEmpty())
        return failure(u"duplicate"_s, "empty_name", QCoreApplication::translate("FileOperations", "Please enter a file name."));
    if (const Result<void, Failure> checked = checkName(name, u"duplicate"_s); !checked)
        return checked.error();
    // The copy always goes in the source's own folder; checkName has already ruled out any '/' in
    // the name.
    const QString target = Paths::child(Paths::parent(source).toString(), name);
    if (FileIO::exists(target))
        return failure(u"duplicate"_s, "already_exists",
                       QCoreApplication::translate("FileOperations", "A file with the same name already exists."));
    // The copy is no more readable than its source, values or not.
    struct stat st;
    // Only the permission bits are kept. When the source cannot be stat'ed, the mode is passed on
    // empty.
    const std::optional<unsigned> mode = ::stat(Paths::encode(source).constData(), &st) == 0
                                                 ? std::optional(unsigned(st.st_mode & 0777))
                                                 : std::nullopt;
    Result<void> created;
    if (withoutValues) {
        // Without values the source is parsed and rendered again with its values blanked, so a
        // source that does not parse fails as "write_failed" with the parse error's description.
        // Otherwise the raw bytes are copied unchanged.
        const Result<EnvDocument> document = EnvParser::load(source);
        created = document ? FileIO::createAtomically(target, EnvRenderer::renderUtf8(EnvRenderer::withBlankValues(document.value())),
                                                      mode)
                           : Result<void>(document.error());
    } else {
        const Result<QByteArray> bytes = FileIO::readAll(source);
        created = bytes ? FileIO::createAtomically(target, bytes.value(), mode) : Result<void>(bytes.error());
    }
    // Created whole under the new name, and never over a file another program created meanwhile.
    if (!created && created.error().code == EEXIST)
        return failure(u"duplicate"_s, "already_exists",
                       QCoreApplication::translate("FileOperations", "A file with the same name already exists."));
    // Any other error, reading, parsing or writing, comes back as "write_failed".
    if (!created)
        return failure(u"duplicate"_s, "write_failed",
                       QCoreApplication::translate("FileOperations", "Failed to duplicate file: ") + created.error().description);
    return target;
}

Result<qint64, FileOperations::Failure> FileOperations::deleteFile(const QString &path)
{
    // The file is parsed only to count its entries for the caller. A parse failure does not stop
    // the delete; it yields -1.
    const Result<EnvDocument> document = EnvParser::load(path);
    const qint64 entryCount = document ? qint64(document.value().entryCount()) : -1;
    // The file is unlinked outright, and errno is turned into the message's description.
    if (::unlink(Paths::encode(path).constData()) != 0)
        return Failure{u"delete_failed"_s, QCoreApplication::translate("FileOperations", "Failed to delete file: ")
                                                   + IoError::fromErrno(errno).description};
    return entryCount;
}

// Walks depth first with a stack of folder paths relative to the project, starting from "" for the
// root. Each listed entry of type DT_DIR that the scanner does not prune is recorded and pushed to
// be listed in turn. A root with "api/v1" yields "api" and "api/v1".
QStringList FileOperations::directorySuggestions(const QString &projectFolder)
{
    QStringList found;
    QStringList pending{QString()};
    while (!pending.isEmpty()) {
        const QString relative = pending.takeLast();
        const QString folder = relative.isEmpty() ? projectFolder : Paths::child(projectFolder, relative);
        FileIO::listFolder(Paths::encode(folder), true, [&](const char *rawName, unsigned char type) {
            const QString name = Paths::decode(rawName);
            if (type != DT_DIR || EnvProjectScanner::isPrunedDirectoryName(name, EnvProjectScanner::ignoredDirectoryNames()))
                return;
            const QString child = relative.isEmpty() ? name : relative + u'/' + name;
            found << child;
            pending << child;
        });
    }
    // The stack leaves the folders in walk order, so they are sorted by the scanner's name order
    // before being returned.
    std::sort(found.begin(), found.end(),
              [](const QString &a, const QString &b) { return EnvProjectScanner::compareNames(a, b) < 0; });
    return found;
}

// The first request for a folder walks it; later ones return the cached list. The reference points
// into the cache and stays valid until that entry changes.
const QStringList &DirectorySuggestions::of(const QString &projectFolder)
{
    auto it = m_cache.find(projectFolder);
    if (it == m_cache.end())
        it = m_cache.insert(projectFolder, FileOperations::directorySuggestions(projectFolder));
    return it.value();
}
