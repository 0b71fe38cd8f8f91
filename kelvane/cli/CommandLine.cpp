#include "CommandLine.h"

#include "JsonWriter.h"
#include "discovery/EnvProjectScanner.h"
#include "discovery/FSEventWatcher.h"
#include "discovery/GitState.h"
#include "discovery/LinkBoundary.h"
#include "document/DotenvReading.h"
#include "document/EnvComparison.h"
#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "document/EnvSyntax.h"
#include "document/SecretRules.h"
#include "dotenvx/DotenvxCLI.h"
#include "skills/SkillsInstallerService.h"
#include "util/FileIO.h"
#include "util/Paths.h"
#include "workspace/LeakGuard.h"
#include "workspace/SaveTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>

using namespace Qt::StringLiterals;
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <dirent.h>
#include <functional>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

enum ExitStatus { success = 0, failure = 1, badUsage = 2 };

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

QString usage()
{
    return tr("Usage: kelvane-cli COMMAND ARGUMENTS\n"
              "\n"
              "Commands:\n"
              "  parse FILE                 print the parsed .env file as JSON\n"
              "  render FILE                print the file as Kelvane writes it back\n"
              "  scan DIR                   print the env files found in a project folder as JSON\n"
              "  watch DIR [--seconds N]    print the folder's changes, one JSON line per batch,\n"
              "                             for N seconds (default: until interrupted)\n"
              "  keys FILE [--json]         list the file's keys and their state, never a value\n"
              "  set FILE KEY (VALUE | --stdin) [--encrypt] [--dotenvx PATH]\n"
              "                             set KEY to VALUE (re-encrypted when the entry is\n"
              "                             encrypted or with --encrypt), saved with a backup;\n"
              "                             put -- before a VALUE that starts with -.\n"
              "                             --stdin reads VALUE from standard input (one final\n"
              "                             line feed removed): a VALUE on the command line is\n"
              "                             visible to every local user while the command runs\n"
              "  get FILE KEY [--masked | --peek N | --exists] [--decrypt [--dotenvx PATH]]\n"
              "                             print KEY's value as dotenv reads it (exit status 1 when\n"
              "                             the file does not set it); --masked prints ******** in\n"
              "                             its place, --peek N also its last N characters (1-4),\n"
              "                             --exists only answers by the exit status; --decrypt\n"
              "                             decrypts an encrypted value\n"
              "  compare FILE FILE... [--json]\n"
              "                             list, per file, the keys another file has and it lacks\n"
              "                             (exit status 1 when a file lacks one)\n"
              "  fill TARGET --from TEMPLATE [--values blank|template] [--dry-run] [--json]\n"
              "                             add the keys TEMPLATE has and TARGET lacks, each beside\n"
              "                             its neighbours, with blank values (or the template's)\n"
              "  example SOURCE [--output FILE] [--dry-run] [--json]\n"
              "                             add the keys SOURCE has to its example (.env.example\n"
              "                             beside it) with blank values, or create the example\n"
              "  doctor [PATH...] [--json] [--fix] [--untrack] [--staged]\n"
              "                             report env files git would publish or others can read,\n"
              "                             repeated keys and lines that are no entries (exit status\n"
              "                             1 when there is one); --fix adds them to .gitignore and\n"
              "                             makes them private, --untrack also takes tracked ones\n"
              "                             out of the index; --staged checks what is staged\n"
              "  install-skills [--project DIR]... [--home DIR] [--json]\n"
              "                             install the .env rule into the AI coding tools\n"
              "\n"
              "Options:\n"
              "  -h, --help                 show this help and exit\n");
}

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int usageError(std::FILE *err, const QString &reason)
{
    print(err, QStringLiteral("kelvane-cli: %1\n\n%2").arg(reason, usage()));
    return badUsage;
}

// Writes the command's output; a failed write (a full disk, a closed pipe) is a failure too.
int finish(std::FILE *out, std::FILE *err, const QByteArray &bytes)
{
    errno = 0;
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    if (std::fflush(out) != 0 || std::ferror(out)) {
        print(err, tr("kelvane-cli: cannot write the output: %1\n").arg(qt_error_string(errno)));
        return failure;
    }
    return success;
}

int finish(std::FILE *out, std::FILE *err, const QString &text)
{
    return finish(out, err, text.toUtf8());
}

std::optional<EnvDocument> loadOrReport(const QString &path, std::FILE *err)
{
    Result<EnvDocument> document = EnvParser::load(path);
    if (!document) {
        print(err, tr("kelvane-cli: cannot read %1: %2\n").arg(path, document.error().description));
        return std::nullopt;
    }
    return std::move(document).value();
}

// A project folder must exist and be a folder; `verb` names the command in the message.
bool checkFolder(const QString &path, const char *verb, std::FILE *err)
{
    struct stat st;
    int code = 0;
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

void writeNode(JsonWriter &json, const EnvDirectoryNode &node)
{
    json.beginObject();
    json.key(u"relativePath");
    json.value(node.relativePath);
    json.key(u"name");
    json.value(node.name());
    json.key(u"directFiles");
    json.beginArray();
    for (const EnvFile &file : node.directFiles) {
        json.beginObject();
        json.key(u"name");
        json.value(file.name());
        json.key(u"relativeDirectory");
        json.value(file.relativeDirectory);
        json.key(u"displayPath");
        json.value(file.displayPath());
        json.endObject();
    }
    json.endArray();
    json.key(u"children");
    json.beginArray();
    for (const EnvDirectoryNode &child : node.children)
        writeNode(json, child);
    json.endArray();
    json.endObject();
}

QString scanJson(const EnvDirectoryNode &root)
{
    JsonWriter json;
    json.beginObject();
    json.key(u"root");
    writeNode(json, root);
    json.key(u"allFiles");
    json.beginArray();
    for (const EnvFile &file : root.allFiles())
        json.value(file.displayPath());
    json.endArray();
    json.endObject();
    return json.text() + u'\n';
}

QString batchJson(qint64 ms, const QList<FSEventWatcher::Event> &events, const QString &project)
{
    const bool relevant = std::any_of(events.cbegin(), events.cend(), [&](const FSEventWatcher::Event &event) {
        return EnvProjectScanner::isRelevantEventPath(event.path, project, EnvProjectScanner::ignoredDirectoryNames());
    });
    JsonWriter json(JsonWriter::Layout::compact);
    json.beginObject();
    json.key(u"ms");
    json.value(ms);
    json.key(u"relevant");
    json.value(relevant);
    json.key(u"events");
    json.beginArray();
    for (const FSEventWatcher::Event &event : events) {
        json.beginObject();
        json.key(u"path");
        json.value(event.path);
        const std::pair<const char16_t *, bool> flags[] = {
                {u"isDirectory", event.isDirectory}, {u"isCreated", event.isCreated},   {u"isRemoved", event.isRemoved},
                {u"isRenamed", event.isRenamed},     {u"isModified", event.isModified}, {u"mustScanSubDirs", event.mustScanSubDirs},
        };
        for (const auto &[name, flag] : flags) {
            json.key(name);
            json.value(flag);
        }
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.text() + u'\n';
}

int watch(const QString &folder, std::optional<double> seconds, std::FILE *out, std::FILE *err)
{
    if (!checkFolder(folder, "watch", err))
        return failure;
    const QString project = Paths::standardized(folder);
    QElapsedTimer clock;
    clock.start();
    // Batches arrive on the watcher's thread; a batch that cannot be written ends the command.
    std::mutex mutex;
    std::condition_variable stopped;
    bool outputFailed = false;
    int outputError = 0;
    auto watcher = FSEventWatcher::create({project}, [&](const QList<FSEventWatcher::Event> &events) {
        const QByteArray bytes = batchJson(clock.elapsed(), events, project).toUtf8();
        errno = 0;
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
        if (std::fflush(out) != 0 || std::ferror(out)) {
            std::lock_guard lock(mutex);
            outputError = errno;
            outputFailed = true;
            stopped.notify_all();
        }
    });
    if (!watcher) {
        print(err, tr("kelvane-cli: cannot watch %1: inotify is not available\n").arg(folder));
        return failure;
    }
    {
        std::unique_lock lock(mutex);
        if (seconds)
            stopped.wait_for(lock, std::chrono::duration<double>(*seconds), [&] { return outputFailed; });
        else
            stopped.wait(lock, [&] { return outputFailed; }); // until interrupted
    }
    watcher->stop();
    if (outputFailed) {
        print(err, tr("kelvane-cli: cannot write the output: %1\n").arg(qt_error_string(outputError)));
        return failure;
    }
    return success;
}

QString stateOf(const EditableEnvEntry &entry)
{
    if (entry.encryption.storedCiphertext())
        return u"encrypted"_s;
    return entry.value.trimmed().isEmpty() ? u"empty"_s : u"plain"_s;
}

int keys(const QString &path, bool asJson, std::FILE *out, std::FILE *err)
{
    const std::optional<EnvDocument> document = loadOrReport(path, err);
    if (!document)
        return failure;
    // One entry at a time, written out in pieces: a file of a million short lines costs no more
    // than its document.
    QByteArray chunk;
    const auto flushChunk = [&](bool last) {
        if (chunk.size() < 65536 && !last)
            return;
        std::fwrite(chunk.constData(), 1, size_t(chunk.size()), out);
        chunk.clear();
    };
    if (asJson)
        chunk += "[";
    for (qsizetype i = 0; i < document->parsedEntryCount(); ++i) {
        const EditableEnvEntry entry = document->parsedEntry(i);
        if (asJson) {
            JsonWriter json(JsonWriter::Layout::compact);
            json.beginObject();
            json.key(u"key");
            json.value(entry.key);
            json.key(u"active");
            json.value(!entry.isCommentedOut);
            json.key(u"state");
            json.value(stateOf(entry));
            json.endObject();
            chunk += (i > 0 ? ",\n  " : "\n  ") + json.text().toUtf8();
        } else {
            chunk += (entry.key + u'\t' + (entry.isCommentedOut ? u"commented-out"_s : u"active"_s) + u'\t' + stateOf(entry) + u'\n')
                             .toUtf8();
        }
        flushChunk(false);
    }
    if (asJson)
        chunk += document->parsedEntryCount() > 0 ? "\n]\n" : "]\n";
    return finish(out, err, chunk);
}

// What `set` re-encrypts into the file it saves, and with which dotenvx.
struct Secrets {
    QList<SaveTransaction::Reencryption> reencryptions;
    std::optional<QString> tool;
    QString key;
};
int saveChanged(const QString &path, const EnvDocument &document, const QByteArray &text, std::FILE *err, const Secrets &secrets = {});

int set(const QString &path, const QString &key, const QString &value, bool encrypt, const std::optional<QString> &tool,
        std::FILE *out, std::FILE *err)
{
    if (key.isEmpty()) {
        print(err, tr("kelvane-cli: the key is empty\n"));
        return badUsage;
    }
    // Bytes that are not UTF-8 come in as stand-ins (see Paths::decode); a file holds text.
    if (Paths::displayText(key) != key || Paths::displayText(value) != value) {
        print(err, tr("kelvane-cli: the key and the value must be valid UTF-8 text\n"));
        return badUsage;
    }
    std::optional<EnvDocument> loaded = loadOrReport(path, err);
    if (!loaded)
        return failure;
    const EnvDocument document = std::move(*loaded);
    QList<EditableEnvEntry> entries = document.entries();
    // Every active entry with the key: the last one is what dotenv and dotenvx read, and a file
    // whose copies disagree reads differently in different tools.
    QList<qsizetype> targets;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries[i].isCommentedOut && entries[i].key == key)
            targets.append(i);
    }
    if (targets.isEmpty()) {
        // A line that assigns the key but is part of another key's value to dotenv is no entry:
        // the user means that line, and a new one at the end would leave it standing.
        if (const std::optional<EnvParser::AssignmentInValue> inValue = document.source()
                                                                                ? EnvParser::assignmentInValue(*document.source(), key)
                                                                                : std::nullopt) {
            print(err, tr("kelvane-cli: not set: line %1 assigns %2, but dotenv reads that line as part of the value "
                          "of %3, which begins on line %4. Close that value's quote first, or edit the text.\n")
                               .arg(inValue->lineNumber)
                               .arg(key, inValue->valueKey)
                               .arg(inValue->valueLineNumber));
            return badUsage;
        }
        // A new entry, the way the form's new row adds one.
        EditableEnvEntry entry = EditableEnvEntry::blank();
        entry.key = key;
        entries.append(entry);
        targets.append(entries.size() - 1);
    }
    for (const qsizetype i : targets) {
        EditableEnvEntry &entry = entries[i];
        if (encrypt || entry.encryption.storedCiphertext()) {
            // The file keeps what it holds now (never the new secret) until dotenvx encrypts it in.
            const QString stored = entry.encryption.storedCiphertext().value_or(entry.value);
            entry.encryption = EncryptionState::encryptedPending(stored, value);
            entry.value = stored;
        } else {
            entry.value = value;
        }
        // Nothing is written that would read back as something else (or as another line).
        if (const std::optional<QString> problem = EnvRenderer::readBackProblem(document, entries, i)) {
            print(err, tr("kelvane-cli: not set: %1\n").arg(*problem));
            return badUsage;
        }
    }

    const QByteArray text = EnvRenderer::renderUtf8(document, entries);
    // dotenv must read the change as Kelvane does: the key as written, every other key as before.
    {
        QHash<QString, QString> before = DotenvReading::parse(EnvSyntax::decoded(document.text()));
        QHash<QString, QString> after = DotenvReading::parse(EnvSyntax::decoded(text));
        const std::optional<QString> written = DotenvReading::valueOf(
                u"K="_s
                        + EnvRenderer::writtenValueText(entries[targets.last()],
                                                        EnvRenderer::holdsValueAsRead(document, entries[targets.last()])),
                u"K");
        const bool readAsWritten = written && after.contains(key) && after.take(key) == *written;
        before.remove(key);
        if (!readAsWritten || before != after) {
            print(err, tr("kelvane-cli: not set: dotenv would read the file differently than Kelvane does around %1 "
                          "(a quote that runs on over several lines). Edit the text instead.\n")
                               .arg(key));
            return badUsage;
        }
    }
    const QList<SaveTransaction::Reencryption> reencryptions = SaveTransaction::reencryptionsFor(entries);
    if (const int saved = saveChanged(path, document, text, err, {reencryptions, tool, key}); saved != success)
        return saved;
    return finish(out, err, targets.size() > 1 ? tr("%1 set in %2 entries\n").arg(key).arg(targets.size()) : QString());
}

// Tells why a save did not hold, and where it left the file.
int saveFailed(const QString &path, const QString &key, const SaveFailure &why, std::FILE *err)
{
    if (why.kind == SaveFailure::Kind::tooLarge) {
        print(err, u"kelvane-cli: "_s + why.description() + u'\n');
        return ExitStatus::failure;
    }
    if (!why.reencryption()) {
        print(err, tr("kelvane-cli: cannot write %1: %2\n").arg(path, why.description()));
        return ExitStatus::failure;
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
    return ExitStatus::failure;
}

// Writes a changed file through the one save every writer uses (a backup first, atomically,
// only over the text the change was made from), with the secrets `set` changed re-encrypted
// into it.
int saveChanged(const QString &path, const EnvDocument &document, const QByteArray &text, std::FILE *err, const Secrets &secrets)
{
    // The tool runs in a private folder: a relative path is the caller's.
    std::optional<DotenvxCLI> dotenvx;
    if (!secrets.reencryptions.isEmpty())
        dotenvx.emplace(secrets.tool ? DotenvxCLI({Paths::standardized(*secrets.tool)}, {u"/bin/false"_s, {}}) : DotenvxCLI());
    // Only over the file as it was read: a change by another program since then is kept.
    const SaveResult<QList<SaveTransaction::Reencrypted>> saved = SaveTransaction::save(path, FileIO::digestOf(document.text()), text,
                                                                                        secrets.reencryptions,
                                                                                        dotenvx ? &*dotenvx : nullptr);
    return saved ? success : saveFailed(path, secrets.key, saved.error(), err);
}

// The keys added: one per line, or {"added": [...]} with more members from `more`.
QString addedOutput(const QStringList &added, bool asJson, const std::function<void(JsonWriter &)> &more = {})
{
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

// A file name on one line of compare's text output, the way git writes names: as it is, or, when
// it holds a control character (a line break would split the line) or a byte that is not UTF-8,
// in double quotes with C escapes (`\n`, `\t`, `\"`, `\\`, other such bytes as `\ooo` in octal).
QString oneLineName(const QString &path)
{
    const auto needsEscape = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == 0x7f || (u >= 0xDC80 && u <= 0xDCFF); // the last: a byte that is not UTF-8
    };
    if (std::none_of(path.cbegin(), path.cend(), needsEscape))
        return path;
    QString quoted = u"\""_s;
    for (const QChar c : path) {
        switch (c.unicode()) {
        case u'"':
            quoted += u"\\\""_s;
            break;
        case u'\\':
            quoted += u"\\\\"_s;
            break;
        case u'\n':
            quoted += u"\\n"_s;
            break;
        case u'\r':
            quoted += u"\\r"_s;
            break;
        case u'\t':
            quoted += u"\\t"_s;
            break;
        default:
            if (needsEscape(c))
                quoted += u'\\' + QString::number(c.unicode() & 0xFF, 8).rightJustified(3, u'0');
            else
                quoted += c;
        }
    }
    return quoted + u'"';
}

int compareFiles(const QStringList &paths, bool asJson, std::FILE *out, std::FILE *err)
{
    QList<EnvDocument> documents;
    for (const QString &path : paths) {
        std::optional<EnvDocument> document = loadOrReport(path, err);
        if (!document)
            return badUsage;
        documents.append(std::move(*document));
    }
    const QList<EnvComparison::Lack> lacks = EnvComparison::lacks(EnvComparison::compare(documents), paths.size());
    const bool anyMissing = std::any_of(lacks.cbegin(), lacks.cend(), [](const auto &lack) { return !lack.missing.isEmpty(); });
    QString text;
    if (asJson) {
        JsonWriter json;
        json.beginObject();
        json.key(u"files");
        json.beginArray();
        for (const QString &path : paths)
            json.value(path);
        json.endArray();
        for (const auto list : {&EnvComparison::Lack::missing, &EnvComparison::Lack::inactive}) {
            json.key(list == &EnvComparison::Lack::missing ? u"missing" : u"inactive");
            json.beginObject();
            for (qsizetype i = 0; i < paths.size(); ++i) {
                json.key(paths[i]);
                json.beginArray();
                for (const QString &key : lacks[i].*list)
                    json.value(key);
                json.endArray();
            }
            json.endObject();
        }
        json.endObject();
        text = json.text() + u'\n';
    } else {
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QString name = oneLineName(paths[i]);
            for (const QString &key : lacks[i].missing)
                text += tr("%1: missing %2\n").arg(name, key);
            for (const QString &key : lacks[i].inactive)
                text += tr("%1: commented out %2\n").arg(name, key);
        }
    }
    const int written = finish(out, err, text);
    return written != success ? written : anyMissing ? failure : success;
}

int fillFile(const QString &path, const QString &templatePath, bool templateValues, bool dryRun, bool asJson, std::FILE *out,
             std::FILE *err)
{
    const std::optional<EnvDocument> target = loadOrReport(path, err);
    const std::optional<EnvDocument> templateDocument = target ? loadOrReport(templatePath, err) : std::nullopt;
    if (!templateDocument)
        return failure;
    QList<EnvComparison::Chosen> chosen;
    for (const EnvComparison::Addition &addition : EnvComparison::additions(*target, *templateDocument))
        chosen.append({addition.key, templateValues ? addition.templateValue : QString()});
    const EnvComparison::Filled filled = EnvComparison::fill(*target, *templateDocument, chosen);
    if (!filled.problem.isEmpty()) {
        print(err, tr("kelvane-cli: nothing added to %1: %2\n").arg(path, filled.problem));
        return failure;
    }
    if (!dryRun && !filled.added.isEmpty()) {
        if (const int saved = saveChanged(path, *target, filled.text, err); saved != success)
            return saved;
    }
    return finish(out, err, addedOutput(filled.added, asJson));
}

int updateExample(const QString &sourcePath, const std::optional<QString> &output, bool dryRun, bool asJson, std::FILE *out,
                  std::FILE *err)
{
    const std::optional<EnvDocument> source = loadOrReport(sourcePath, err);
    if (!source)
        return failure;
    const QString examplePath = output.value_or(QFileInfo(sourcePath).dir().filePath(u".env.example"_s));
    if (const Result<void, QString> allowed = LinkBoundary::mayWrite(examplePath, sourcePath); !allowed) {
        print(err, tr("kelvane-cli: %1 is not updated: %2\n").arg(examplePath, allowed.error()));
        return failure;
    }
    std::optional<EnvDocument> example;
    if (FileIO::exists(examplePath)) {
        example = loadOrReport(examplePath, err);
        if (!example)
            return failure;
    }
    const EnvComparison::Example result = EnvComparison::updateExample(*source, example ? &*example : nullptr);
    if (!result.problem.isEmpty()) {
        print(err, tr("kelvane-cli: %1 is not updated: %2\n").arg(examplePath, result.problem));
        return failure;
    }
    if (!dryRun && result.created) {
        // Never over a file that appeared meanwhile.
        if (const Result<void> created = FileIO::createAtomically(examplePath, result.text); !created) {
            print(err, created.error().code == EEXIST
                               ? tr("kelvane-cli: %1 appeared meanwhile; run the command again\n").arg(examplePath)
                               : tr("kelvane-cli: cannot write %1: %2\n").arg(examplePath, created.error().description));
            return failure;
        }
    } else if (!dryRun && !result.added.isEmpty()) {
        if (const int saved = saveChanged(examplePath, *example, result.text, err); saved != success)
            return saved;
    }
    return finish(out, err, addedOutput(result.added, asJson, [&](JsonWriter &json) {
                      json.key(u"created");
                      json.value(result.created);
                  }));
}

// One thing doctor reports.
struct Finding {
    QString file; // relative to the folder checked
    QString code;
    std::optional<qsizetype> line;
    QString message;
};

QString findingsOutput(const QList<Finding> &findings, const QList<Finding> &fixed, bool fixing, bool asJson)
{
    if (!asJson) {
        QString text;
        for (const Finding &f : findings)
            text += f.file + (f.line ? u':' + QString::number(*f.line) : QString()) + u": "_s + f.code + u": "_s + f.message + u'\n';
        for (const Finding &f : fixed)
            text += f.file + u": fixed "_s + f.code + u": "_s + f.message + u'\n';
        return text;
    }
    JsonWriter json;
    json.beginObject();
    for (const auto &[name, list] : {std::pair{u"findings", &findings}, std::pair{u"fixed", &fixed}}) {
        if (list == &fixed && !fixing)
            continue;
        json.key(name);
        json.beginArray();
        for (const Finding &f : *list) {
            json.beginObject();
            json.key(u"file");
            json.value(f.file);
            json.key(u"code");
            json.value(f.code);
            if (list == &findings) {
                json.key(u"line");
                f.line ? json.value(qint64(*f.line)) : json.nullValue();
            }
            json.key(list == &findings ? u"message" : u"action");
            json.value(f.message);
            json.endObject();
        }
        json.endArray();
    }
    json.endObject();
    return json.text() + u'\n';
}

// What is wrong with one env file: git would publish it, others can read it, a key is set twice,
// a line is no entry. `fix` takes the steps that mend the first two.
void examine(const QString &path, const QString &shown, const EnvDocument &document, GitState::State state, bool fix, bool untrack,
             QList<Finding> &findings, QList<Finding> &fixed)
{
    const LeakGuard::Risk risk = LeakGuard::riskOf(path, document, state);
    const std::optional<qsizetype> firstSecret = risk.firstSecretLine ? std::optional(risk.firstSecretLine) : std::nullopt;
    const auto report = [&](const QString &code, std::optional<qsizetype> line, const QString &message,
                            const std::function<std::optional<QString>()> &mend = {}) {
        if (fix && mend) {
            if (const std::optional<QString> done = mend()) {
                fixed.append({shown, code, line, *done});
                return;
            }
        }
        findings.append({shown, code, line, message});
    };
    const auto ignore = [&]() -> std::optional<QString> {
        if (const Result<void, QString> added = GitState::addToGitignore(path); !added) {
            findings.append({shown, u"not-ignored"_s, std::nullopt, tr("could not be added to .gitignore: %1").arg(added.error())});
            return std::nullopt;
        }
        return tr("added to .gitignore");
    };
    if (risk.tracked) {
        report(u"tracked"_s, firstSecret, tr("tracked by git and holds secrets in plain text"),
               untrack ? std::function([&]() -> std::optional<QString> {
                   if (const Result<void, QString> untracked = GitState::stopTracking(path); !untracked) {
                       findings.append({shown, u"tracked"_s, firstSecret,
                                        tr("could not be taken out of the index: %1").arg(untracked.error())});
                       return std::nullopt;
                   }
                   if (!risk.isTemplate)
                       ignore();
                   return tr("taken out of the index (still on disk); the history still holds it: change its secrets");
               })
                       : std::function<std::optional<QString>()>());
    }
    if (risk.gitCannotTell) {
        report(u"unknown-git-state"_s, std::nullopt, tr("cannot tell whether git would publish it: git cannot read its repository"));
    }
    if (risk.notIgnored) {
        report(u"not-ignored"_s, std::nullopt,
               risk.holdsSecrets ? tr("not ignored by git and holds secrets in plain text: `git add -A` would stage it")
                                 : tr("not ignored by git: `git add -A` would stage it"),
               risk.isTemplate ? std::function<std::optional<QString>()>() : std::function<std::optional<QString>()>(ignore));
    }
    struct stat st;
    if (risk.readableByOthers && ::stat(Paths::encode(path).constData(), &st) == 0) {
        report(u"readable-by-others"_s, std::nullopt,
               tr("holds secrets and other users can read it (mode %1)").arg(st.st_mode & 0777, 4, 8, QLatin1Char('0')),
               [&]() -> std::optional<QString> {
                   if (::chmod(Paths::encode(path).constData(), 0600) != 0) {
                       findings.append({shown, u"readable-by-others"_s, std::nullopt,
                                        tr("could not be made private: %1").arg(qt_error_string(errno))});
                       return std::nullopt;
                   }
                   return tr("made private (mode 0600)");
               });
    }
    if (const EnvSource *source = document.source()) {
        const QList<qsizetype> lines = EnvParser::entryLineNumbers(*source);
        QHash<QString, qsizetype> firstLine;
        for (qsizetype i = 0; i < document.parsedEntryCount(); ++i) {
            const EditableEnvEntry entry = document.parsedEntry(i);
            if (entry.isCommentedOut)
                continue;
            if (const auto seen = firstLine.constFind(entry.key); seen != firstLine.cend())
                report(u"duplicate-key"_s, lines.value(i),
                       tr("%1 is set again (first on line %2); the last one is read").arg(entry.key).arg(*seen));
            else
                firstLine.insert(entry.key, lines.value(i));
        }
        for (const EnvParser::LineNotTaken &line : EnvParser::linesNotTaken(*source, std::numeric_limits<qsizetype>::max()).lines)
            report(u"not-understood"_s, line.lineNumber, line.reason);
    }
}

// The commit git is about to make (or the index, outside a hook) holds env files with secrets
// in plain text; a repository git cannot read is reported too, never passed.
bool checkStaged(const QString &folder, QList<Finding> &findings, std::FILE *err)
{
    if (!FileIO::exists(folder)) {
        print(err, tr("kelvane-cli: cannot check %1: %2\n").arg(folder, qt_error_string(ENOENT)));
        return false;
    }
    const QDir base(folder);
    const Result<GitState::StagedFiles, QString> staged = GitState::stagedFiles(folder);
    if (!staged) {
        findings.append({base.relativeFilePath(folder), u"unknown-git-state"_s, std::nullopt,
                         tr("cannot tell what the commit holds: %1").arg(staged.error())});
        return true;
    }
    for (const GitState::Staged &file : staged.value().files) {
        const QString name = QFileInfo(file.path).fileName();
        if (!EnvProjectScanner::isEnvFileName(name) && !FileIO::isTemporaryName(Paths::encode(name)))
            continue;
        const Result<EnvDocument> document = EnvParser::parseUtf8(file.content);
        // A temporary copy of Kelvane's is a whole version of its file: committed, it publishes that.
        const bool copy = FileIO::isTemporaryName(Paths::encode(name));
        if (copy || (document && SecretRules::holdsPlaintextSecrets(document.value(), name))) {
            const QList<qsizetype> lines = document ? SecretRules::plaintextSecretLines(document.value()) : QList<qsizetype>();
            findings.append({base.relativeFilePath(file.path), copy ? u"leftover-copy"_s : u"tracked"_s,
                             lines.isEmpty() ? std::nullopt : std::optional(lines.first()),
                             copy ? tr("a temporary copy of an env file is staged") : tr("staged with secrets in plain text")});
        }
    }
    return true;
}

// Temporary copies of Kelvane's that a save killed outright left beside the files: each holds a
// whole version of its file. `--fix` removes them.
void checkLeftoverCopies(const QStringList &folders, const QStringList &alsoListed, const QDir &base, bool fix,
                         QList<Finding> &findings, QList<Finding> &fixed)
{
    QSet<QByteArray> seen;
    const auto consider = [&](const QByteArray &path) {
        if (seen.contains(path) || !FileIO::isLeftoverCopy(path))
            return;
        seen.insert(path);
        const QString shown = base.relativeFilePath(Paths::decode(path));
        if (fix && FileIO::removeLeftoverCopy(path))
            fixed.append({shown, u"leftover-copy"_s, std::nullopt, tr("removed")});
        else
            findings.append({shown, u"leftover-copy"_s, std::nullopt,
                             tr("a copy of an env file left by a save that was stopped: it holds the file's values")});
    };
    for (const QString &folder : folders) {
        const QByteArray encoded = Paths::encode(folder);
        FileIO::listFolder(encoded, true, [&](const char *name, unsigned char type) {
            if ((type == DT_REG || type == DT_UNKNOWN) && FileIO::isTemporaryName(QByteArrayView(name)))
                consider(encoded + '/' + name);
        });
    }
    for (const QString &path : alsoListed) {
        if (FileIO::isTemporaryName(Paths::encode(Paths::lastComponent(path))))
            consider(Paths::encode(path));
    }
}

int doctor(QStringList folders, bool asJson, bool fix, bool untrack, bool staged, std::FILE *out, std::FILE *err)
{
    if (folders.isEmpty())
        folders << u"."_s;
    QList<Finding> findings;
    QList<Finding> fixed;
    bool unreadable = false;
    for (const QString &folder : folders) {
        const QDir base(folder);
        if (staged) {
            // A hook pointed at a folder that is not there would pass every commit.
            if (!checkStaged(folder, findings, err))
                return badUsage;
            continue;
        }
        if (!checkFolder(folder, "check", err))
            return failure;
        // The files the window lists, and every env file git tracks or would add, wherever it is
        // in the repository (folders the window leaves out included).
        const EnvProject project = EnvProjectScanner::scanProject(folder, EnvProjectScanner::ignoredDirectoryNames());
        QStringList paths;
        for (const EnvFile &file : project.allFiles())
            paths << file.path;
        const GitState::Published published = GitState::filesGitWouldPublish(
                folder,
                [](QStringView name) {
                    return EnvProjectScanner::isEnvFileName(name) || FileIO::isTemporaryName(Paths::encode(name));
                },
                paths);
        for (const QString &error : published.errors)
            findings.append({base.relativeFilePath(folder), u"unknown-git-state"_s, std::nullopt,
                             tr("cannot tell what git would publish: %1").arg(error)});
        QStringList temporaries;
        QSet<QString> known;
        for (const QString &path : paths)
            known.insert(QFileInfo(path).canonicalFilePath());
        for (const QString &path : published.paths) {
            if (FileIO::isTemporaryName(Paths::encode(Paths::lastComponent(path))))
                temporaries << path;
            else if (!known.contains(QFileInfo(path).canonicalFilePath()))
                paths << path;
        }
        QStringList envFolders;
        for (const QString &path : paths) {
            const QString parent = QFileInfo(path).absolutePath();
            if (!envFolders.contains(parent))
                envFolders << parent;
        }
        checkLeftoverCopies(envFolders, temporaries, base, fix, findings, fixed);
        const QHash<QString, GitState::State> states = GitState::statesOf(paths);
        for (const QString &path : paths) {
            Result<EnvDocument> document = EnvParser::load(path);
            if (!document) {
                print(err, tr("kelvane-cli: cannot read %1: %2\n").arg(path, document.error().description));
                unreadable = true;
                continue;
            }
            examine(path, base.relativeFilePath(path), document.value(), states.value(path), fix, untrack, findings, fixed);
        }
    }
    const int written = finish(out, err, findingsOutput(findings, fixed, fix, asJson));
    return written != success ? written : (findings.isEmpty() && !unreadable) ? success : failure;
}

// What `get` prints for a value: all of it, a mask, or a mask and its last characters.
struct Reading {
    enum class Shape { whole, masked, peek, exists } shape = Shape::whole;
    int peek = 0;
};

QString shownValue(const QString &value, const Reading &reading)
{
    static const QString mask = u"********"_s;
    switch (reading.shape) {
    case Reading::Shape::whole:
        return value;
    case Reading::Shape::masked:
        return value.isEmpty() ? QString() : mask;
    case Reading::Shape::peek: {
        const QList<uint> characters = value.toUcs4();
        if (characters.size() < 4 * reading.peek)
            return value.isEmpty() ? QString() : mask;
        const QList<uint> last = characters.mid(characters.size() - reading.peek);
        return mask + QString::fromUcs4(reinterpret_cast<const char32_t *>(last.constData()), last.size());
    }
    case Reading::Shape::exists:
        return {};
    }
    return {};
}

int get(const QString &path, const QString &key, const Reading &reading, bool decrypt, const std::optional<QString> &tool,
        std::FILE *out, std::FILE *err)
{
    const std::optional<EnvDocument> document = loadOrReport(path, err);
    if (!document)
        return failure;
    // As dotenv reads the file: the last assignment wins, quotes and escapes as it takes them.
    std::optional<QString> value = DotenvReading::valueOf(EnvSyntax::decoded(document->text()), key);
    if (!value) {
        if (reading.shape != Reading::Shape::exists)
            print(err, tr("kelvane-cli: %1 does not set %2\n").arg(path, key));
        return failure;
    }
    if (reading.shape == Reading::Shape::exists)
        return success;
    if (decrypt && EnvParser::isEncryptedValue(*value)) {
        // Through the private copy: the ciphertext and the key pair never reach a command line.
        const DotenvxCLI dotenvx = tool ? DotenvxCLI({Paths::standardized(*tool)}, {u"/bin/false"_s, {}}) : DotenvxCLI();
        const DotenvxResult<QString> plaintext = dotenvx.decrypt(key, path);
        if (!plaintext) {
            print(err, u"kelvane-cli: "_s + plaintext.error().description().trimmed() + u'\n');
            if (!plaintext.error().details().isEmpty())
                print(err, plaintext.error().details() + u'\n');
            return failure;
        }
        value = plaintext.value();
    }
    return finish(out, err, shownValue(*value, reading) + u'\n');
}

int installSkills(const QStringList &projects, const std::optional<QString> &home, bool asJson, std::FILE *out, std::FILE *err)
{
    QStringList folders;
    for (const QString &project : projects) {
        if (!checkFolder(project, "install into", err))
            return failure;
        folders << Paths::standardized(project);
    }
    const QString homeFolder = Paths::standardized(home.value_or(QDir::homePath()));
    if (!checkFolder(homeFolder, "install into", err))
        return failure;
    const QList<SkillEntry> entries = SkillCatalog::skillEntries(SkillCatalog::skillsResourceBundle());
    const InstallSession session = SkillsInstallerService::runInstall(entries.first(), {homeFolder, folders});
    bool anyFailed = false;
    QString text;
    if (asJson) {
        JsonWriter json;
        json.beginObject();
        json.key(u"skillID");
        json.value(session.skillID);
        json.key(u"origin");
        json.value(session.origin.name());
        json.key(u"reports");
        json.beginArray();
        for (const InstallReport &report : session.reports) {
            json.beginObject();
            json.key(u"toolID");
            json.value(report.toolID);
            json.key(u"displayName");
            json.value(report.displayName);
            json.key(u"projectURL");
            report.projectPath ? json.value(*report.projectPath) : json.nullValue();
            json.key(u"status");
            json.value(report.status.name());
            json.key(u"at");
            report.status.at() ? json.value(*report.status.at()) : json.nullValue();
            json.key(u"reason");
            report.status.reason().isEmpty() ? json.nullValue() : json.value(report.status.reason());
            json.endObject();
        }
        json.endArray();
        json.endObject();
        text = json.text() + u'\n';
    }
    for (const InstallReport &report : session.reports) {
        anyFailed |= report.status.kind() == InstallStatus::Kind::failed;
        if (!asJson) {
            text += report.toolID + u'\t' + report.projectPath.value_or(u"-"_s) + u'\t' + report.status.name() + u'\t'
                    + (report.status.reason().isEmpty() ? report.status.at().value_or(QString()) : report.status.reason()) + u'\n';
        }
    }
    const int written = finish(out, err, text);
    return anyFailed ? failure : written;
}

} // namespace

QString CommandLine::documentJson(const EnvDocument &document)
{
    const QList<EditableEnvEntry> entries = document.entries();
    QHash<QUuid, qint64> indexOfEntry;
    indexOfEntry.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        indexOfEntry.insert(entries[i].id, i);
    auto optionalValue = [](JsonWriter &json, const std::optional<QString> &text) {
        if (text)
            json.value(*text);
        else
            json.nullValue();
    };

    JsonWriter json;
    json.beginObject();
    json.key(u"hadTrailingNewline");
    json.value(document.hadTrailingNewline());

    json.key(u"layout");
    json.beginArray();
    for (const EnvDocument::LayoutItem &item : document.layout()) {
        json.beginObject();
        if (const auto *preserved = item.asPreserved()) {
            json.key(u"preserved");
            json.value(preserved->text);
        } else {
            json.key(u"entry");
            json.value(indexOfEntry.value(item.asEntry()->id, -1));
        }
        json.endObject();
    }
    json.endArray();

    json.key(u"entries");
    json.beginArray();
    for (const EditableEnvEntry &entry : entries) {
        json.beginObject();
        json.key(u"key");
        json.value(entry.key);
        json.key(u"value");
        json.value(entry.value);
        json.key(u"isExported");
        json.value(entry.isExported);
        json.key(u"isCommentedOut");
        json.value(entry.isCommentedOut);
        json.key(u"inlineComment");
        optionalValue(json, entry.inlineComment);
        json.key(u"encryption");
        json.value(entry.encryption.kind() == EncryptionState::Kind::plain ? u"plain" : u"encrypted");
        json.key(u"ciphertext");
        optionalValue(json, entry.encryption.storedCiphertext());
        json.endObject();
    }
    json.endArray();

    json.key(u"sections");
    json.beginArray();
    for (const EnvSection &section : document.sections()) {
        json.beginObject();
        json.key(u"headerTitle");
        optionalValue(json, section.headerTitle);
        json.key(u"headerDescription");
        optionalValue(json, section.headerDescription);
        json.key(u"entries");
        json.beginArray();
        for (const QUuid &id : section.entryIDs)
            json.value(indexOfEntry.value(id, -1));
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.text() + u'\n';
}

int CommandLine::run(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    static const QStringList valueOptions = {u"--seconds"_s, u"--project"_s, u"--home"_s,   u"--dotenvx"_s,
                                             u"--from"_s,    u"--values"_s,  u"--output"_s, u"--peek"_s};
    static const QStringList flags = {u"--json"_s,    u"--encrypt"_s, u"--stdin"_s,  u"--dry-run"_s, u"--fix"_s,
                                      u"--untrack"_s, u"--staged"_s,  u"--masked"_s, u"--exists"_s,  u"--decrypt"_s};
    QStringList positional;
    QMultiHash<QString, QString> options;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsEnded || argument == u"-" || !argument.startsWith(u'-')) {
            positional << argument;
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"-h" || argument == u"--help") {
            print(out, usage());
            return success;
        } else if (flags.contains(argument)) {
            options.insert(argument, QString());
        } else if (const qsizetype equals = argument.indexOf(u'='); equals > 0 && valueOptions.contains(argument.first(equals))) {
            options.insert(argument.first(equals), argument.sliced(equals + 1));
        } else if (valueOptions.contains(argument)) {
            if (++i == arguments.size())
                return usageError(err, tr("'%1' needs a value").arg(argument));
            options.insert(argument, arguments[i]);
        } else {
            return usageError(err, tr("unknown option '%1'").arg(argument));
        }
    }
    if (positional.isEmpty())
        return usageError(err, tr("no command given"));

    const QString command = positional.takeFirst();
    struct Shape {
        qsizetype arguments;
        QStringList options;
        bool moreArguments = false; // `arguments` is the least number
    };
    static const QHash<QString, Shape> commands = {
            {u"parse"_s, {1, {}}},
            {u"render"_s, {1, {}}},
            {u"scan"_s, {1, {}}},
            {u"watch"_s, {1, {u"--seconds"_s}}},
            {u"keys"_s, {1, {u"--json"_s}}},
            {u"set"_s, {3, {u"--encrypt"_s, u"--dotenvx"_s, u"--stdin"_s}}},
            {u"get"_s, {2, {u"--masked"_s, u"--peek"_s, u"--exists"_s, u"--decrypt"_s, u"--dotenvx"_s}}},
            {u"compare"_s, {2, {u"--json"_s}, true}},
            {u"fill"_s, {1, {u"--from"_s, u"--values"_s, u"--dry-run"_s, u"--json"_s}}},
            {u"example"_s, {1, {u"--output"_s, u"--dry-run"_s, u"--json"_s}}},
            {u"doctor"_s, {0, {u"--json"_s, u"--fix"_s, u"--untrack"_s, u"--staged"_s}, true}},
            {u"install-skills"_s, {0, {u"--project"_s, u"--home"_s, u"--json"_s}}},
            // The command's first name, which scripts may still call.
            {u"install-guardrails"_s, {0, {u"--project"_s, u"--home"_s, u"--json"_s}}},
    };
    const auto shape = commands.constFind(command);
    if (shape == commands.cend())
        return usageError(err, tr("unknown command '%1'").arg(command));
    // With --stdin the value is not an argument.
    const bool valueFromStdin = options.contains(u"--stdin"_s);
    const qsizetype wanted = shape->arguments - (valueFromStdin ? 1 : 0);
    if (positional.size() < wanted || (positional.size() > wanted && !shape->moreArguments))
        return usageError(err, tr("wrong number of arguments for '%1'").arg(command));
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!shape->options.contains(it.key()))
            return usageError(err, tr("'%1' does not belong to '%2'").arg(it.key(), command));
    }
    auto option = [&](const QString &name) -> std::optional<QString> {
        return options.contains(name) ? std::optional(options.value(name)) : std::nullopt;
    };

    if (command == u"watch") {
        std::optional<double> seconds;
        if (const std::optional<QString> text = option(u"--seconds"_s)) {
            bool ok = false;
            seconds = text->toDouble(&ok);
            // A century at most: beyond that the wait's clock would overflow.
            if (!ok || !std::isfinite(*seconds) || *seconds < 0 || *seconds > 3.2e9)
                return usageError(err, tr("'--seconds' needs a number of seconds from 0 to 3200000000, not '%1'").arg(*text));
        }
        return watch(positional[0], seconds, out, err);
    }
    if (command == u"scan") {
        if (!checkFolder(positional[0], "scan", err))
            return failure;
        const EnvProject project = EnvProjectScanner::scanProject(positional[0], EnvProjectScanner::ignoredDirectoryNames());
        for (const QString &skipped : project.unreadableFolders)
            print(err, tr("kelvane-cli: warning: cannot read %1, its files are not listed\n").arg(skipped));
        if (!project.isReadable())
            return failure;
        return finish(out, err, scanJson(project.root));
    }
    if (command == u"get") {
        Reading reading;
        const int shapes = int(options.contains(u"--masked"_s)) + int(options.contains(u"--peek"_s))
                           + int(options.contains(u"--exists"_s));
        if (shapes > 1)
            return usageError(err, tr("choose one of '--masked', '--peek' and '--exists'"));
        if (options.contains(u"--masked"_s))
            reading.shape = Reading::Shape::masked;
        if (options.contains(u"--exists"_s))
            reading.shape = Reading::Shape::exists;
        if (const std::optional<QString> peek = option(u"--peek"_s)) {
            bool ok = false;
            reading.peek = peek->toInt(&ok);
            if (!ok || reading.peek < 1 || reading.peek > 4)
                return usageError(err, tr("'--peek' needs a number from 1 to 4, not '%1'").arg(*peek));
            reading.shape = Reading::Shape::peek;
        }
        const bool decrypt = options.contains(u"--decrypt"_s);
        if (decrypt && reading.shape != Reading::Shape::whole)
            return usageError(err, tr("'--decrypt' shows the whole value; it does not go with '--masked', '--peek' or '--exists'"));
        if (options.contains(u"--dotenvx"_s) && !decrypt)
            return usageError(err, tr("'--dotenvx' goes with '--decrypt'"));
        return get(positional[0], positional[1], reading, decrypt, option(u"--dotenvx"_s), out, err);
    }
    if (command == u"doctor") {
        if (options.contains(u"--untrack"_s) && !options.contains(u"--fix"_s))
            return usageError(err, tr("'--untrack' goes with '--fix'"));
        if (options.contains(u"--staged"_s) && options.contains(u"--fix"_s))
            return usageError(err, tr("'--staged' only checks; it does not go with '--fix'"));
        return doctor(positional, options.contains(u"--json"_s), options.contains(u"--fix"_s), options.contains(u"--untrack"_s),
                      options.contains(u"--staged"_s), out, err);
    }
    if (command == u"compare")
        return compareFiles(positional, options.contains(u"--json"_s), out, err);
    if (command == u"fill") {
        const std::optional<QString> from = option(u"--from"_s);
        if (!from)
            return usageError(err, tr("'fill' needs --from TEMPLATE"));
        const QString values = option(u"--values"_s).value_or(u"blank"_s);
        if (values != u"blank" && values != u"template")
            return usageError(err, tr("'--values' is blank or template, not '%1'").arg(values));
        return fillFile(positional[0], *from, values == u"template", options.contains(u"--dry-run"_s), options.contains(u"--json"_s),
                        out, err);
    }
    if (command == u"example") {
        return updateExample(positional[0], option(u"--output"_s), options.contains(u"--dry-run"_s), options.contains(u"--json"_s),
                             out, err);
    }
    if (command == u"keys")
        return keys(positional[0], options.contains(u"--json"_s), out, err);
    if (command == u"set") {
        QString value;
        if (valueFromStdin) {
            QFile input;
            if (!input.open(stdin, QIODevice::ReadOnly))
                return usageError(err, tr("cannot read the value from standard input"));
            QByteArray bytes = input.readAll();
            if (bytes.endsWith('\n'))
                bytes.chop(1);
            const Result<QString> decoded = FileIO::decodeUtf8(bytes);
            if (!decoded)
                return usageError(err, tr("the value on standard input is not valid UTF-8 text"));
            value = decoded.value();
        } else {
            value = positional[2];
        }
        return set(positional[0], positional[1], value, options.contains(u"--encrypt"_s), option(u"--dotenvx"_s), out, err);
    }
    if (command == u"install-skills" || command == u"install-guardrails") {
        QStringList projects = options.values(u"--project"_s);
        std::reverse(projects.begin(), projects.end()); // QMultiHash returns the newest first
        return installSkills(projects, option(u"--home"_s), options.contains(u"--json"_s), out, err);
    }
    const std::optional<EnvDocument> document = loadOrReport(positional[0], err);
    if (!document)
        return failure;
    if (command == u"parse")
        return finish(out, err, documentJson(*document));
    return finish(out, err, EnvRenderer::renderUtf8(*document));
}
