/*
 * Declares and runs the set command, which changes one key's value in an env file and saves it.
 * execute only gets the value, from the third argument or from standard input, and passes it to
 * set. set validates the key and value, loads the document, edits every active entry for the key
 * or appends one, and refuses a change that would read back differently or that dotenv would parse
 * differently around the key. Only after all these checks does it hand the rendered text and the
 * dotenvx re-encryptions to Common::saveChanged, so a refused change writes nothing.
 */
#include "Commands.h"
#include "Common.h"
#include "document/DotenvReading.h"
#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "document/EnvSyntax.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QFile>

using namespace Qt::StringLiterals;

// VALUE names --stdin as its replacement; execute reads arguments[2] only when --stdin is absent.
SetCommand::SetCommand()
    : Command(
            {.name = "set",
             .summary = QT_TRANSLATE_NOOP("CommandLine", "set a key to a value, saved with a backup"),
             .description = QT_TRANSLATE_NOOP("CommandLine", "Set KEY to VALUE in the file, in every active entry that sets it, or "
                                                             "in a new entry at the end. A value the file holds encrypted is "
                                                             "encrypted again by dotenvx. The file is saved the way the window saves "
                                                             "it: a backup first, then the new text atomically, and only over the "
                                                             "text the change was made from. Put -- before a VALUE that starts with "
                                                             "-. A VALUE on the command line is visible to every local user while "
                                                             "the command runs: give a secret with --stdin."),
             .arguments = {Shared::envFile("FILE", QT_TRANSLATE_NOOP("CommandLine", "the .env file to change")),
                           {.name = "KEY", .kind = ValueKind::text, .help = QT_TRANSLATE_NOOP("CommandLine", "the key to set")},
                           {.name = "VALUE",
                            .kind = ValueKind::text,
                            .help = QT_TRANSLATE_NOOP("CommandLine", "its new value"),
                            .replacedBy = "--stdin"}},
             .options = {{.name = "--stdin",
                          .help = QT_TRANSLATE_NOOP("CommandLine", "read VALUE from standard input (one final line feed removed): a "
                                                                   "VALUE on the command line is visible to every local user while "
                                                                   "the command runs")},
                         {.name = "--encrypt",
                          .help = QT_TRANSLATE_NOOP("CommandLine", "store the value encrypted by dotenvx, even where it was plain")},
                         Shared::dotenvx()},
             .outcomes = {{0, QT_TRANSLATE_NOOP("CommandLine", "the value was set and saved")},
                          {1, QT_TRANSLATE_NOOP("CommandLine", "the file could not be read or saved, or dotenvx failed; the file "
                                                               "is as it was")},
                          {2, QT_TRANSLATE_NOOP("CommandLine", "the command line is wrong, or the value cannot be set as given (a "
                                                               "key or value that is not text, a line that dotenv would read "
                                                               "differently); nothing was written")}},
             .examples = {{"set .env PORT 8080", "set PORT to 8080"},
                          {"set .env API_KEY --stdin --encrypt < key.txt",
                           "store a secret from a file, encrypted, without it ever being on a "
                           "command line"}}})
{
}

int SetCommand::execute(const Invocation &invocation) const
{
    QString value;
    // With --stdin the whole input is read and exactly one final line feed is dropped. "echo
    // secret" gives "secret", a value that ends in two line feeds keeps one, and a carriage return
    // before the line feed is kept.
    if (invocation.has(u"--stdin")) {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly))
            return usageError(invocation, tr("cannot read the value from standard input"));
        QByteArray bytes = input.readAll();
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        // Input that is not valid UTF-8 is rejected as a usage error rather than decoded lossily.
        const Result<QString> decoded = FileIO::decodeUtf8(bytes);
        if (!decoded)
            return usageError(invocation, tr("the value on standard input is not valid UTF-8 text"));
        value = decoded.value();
    } else {
        // Without --stdin, VALUE is the third positional argument after FILE and KEY.
        value = invocation.arguments[2];
    }
    return set(invocation.arguments[0], invocation.arguments[1], value, invocation.has(u"--encrypt"), invocation.value(u"--dotenvx"),
               invocation.out, invocation.err);
}

// Returns badUsage for any change it refuses, before anything is written, and failure when the
// file cannot be loaded. Otherwise it returns what saving and printing return.
int SetCommand::set(const QString &path, const QString &key, const QString &value, bool encrypt, const std::optional<QString> &tool,
                    std::FILE *out, std::FILE *err)
{
    // An empty key is refused before the file is read.
    if (key.isEmpty()) {
        Common::print(err, tr("kelvane-cli: the key is empty\n"));
        return badUsage;
    }
    // Bytes that are not UTF-8 come in as stand-ins (see Paths::decode); a file holds text.
    if (Paths::displayText(key) != key || Paths::displayText(value) != value) {
        Common::print(err, tr("kelvane-cli: the key and the value must be valid UTF-8 text\n"));
        return badUsage;
    }
    // A load that fails ends with failure, and the message is left to loadOrReport, which is given
    // err.
    std::optional<EnvDocument> loaded = Common::loadOrReport(path, err);
    if (!loaded)
        return failure;
    const EnvDocument document = std::move(*loaded);
    // Only this copy of the entries is edited. document keeps the text and entries it was loaded
    // with, and the renderer and the checks below compare the edit against them.
    QList<EditableEnvEntry> entries = document.entries();
    // Every active entry with the key: the last one is what dotenv and dotenvx read, and a file
    // whose copies disagree reads differently in different tools.
    QList<qsizetype> targets;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Commented-out entries are never changed, even when their key matches.
        if (!entries[i].isCommentedOut && entries[i].key == key)
            targets.append(i);
    }
    if (targets.isEmpty()) {
        // A line that assigns the key but is part of another key's value to dotenv is no entry:
        // the user means that line, and a new one at the end would leave it standing.
        if (const std::optional<EnvParser::AssignmentInValue> inValue = document.source()
                                                                                ? EnvParser::assignmentInValue(*document.source(), key)
                                                                                : std::nullopt) {
            Common::print(err, tr("kelvane-cli: not set: line %1 assigns %2, but dotenv reads that line as part of the value "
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
    // Every target gets the same value, so after this loop all active copies of the key agree.
    for (const qsizetype i : targets) {
        EditableEnvEntry &entry = entries[i];
        // An entry that already holds ciphertext is encrypted again even without --encrypt, so set
        // never turns an encrypted value into plain text. For a plain entry the stored text is its
        // current value, and for a new entry it is whatever blank() gave it.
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
            Common::print(err, tr("kelvane-cli: not set: %1\n").arg(*problem));
            return badUsage;
        }
    }

    // The text is rendered once from the original document and the edited entries; this same byte
    // array is checked below and then saved.
    const QByteArray text = EnvRenderer::renderUtf8(document, entries);
    // dotenv must read the change as Kelvane does: the key as written, every other key as before.
    {
        // Both the old and the new text are parsed with dotenv's rules. The key's expected value
        // comes from parsing a one-line file "K=" plus the written value text of the last target,
        // the copy dotenv reads, so it reflects the quoting the renderer chose.
        QHash<QString, QString> before = DotenvReading::parse(EnvSyntax::decoded(document.text()));
        QHash<QString, QString> after = DotenvReading::parse(EnvSyntax::decoded(text));
        const std::optional<QString> written = DotenvReading::valueOf(
                u"K="_s
                        + EnvRenderer::writtenValueText(entries[targets.last()],
                                                        EnvRenderer::holdsValueAsRead(document, entries[targets.last()])),
                u"K");
        // take removes the key from after and remove drops it from before, so the comparison that
        // follows covers every other key. Any other key that was changed, lost or added makes the
        // two maps unequal.
        const bool readAsWritten = written && after.contains(key) && after.take(key) == *written;
        before.remove(key);
        if (!readAsWritten || before != after) {
            Common::print(err, tr("kelvane-cli: not set: dotenv would read the file differently than Kelvane does around %1 "
                                  "(a quote that runs on over several lines). Edit the text instead.\n")
                                       .arg(key));
            return badUsage;
        }
    }
    // The re-encryptions come from the pending encryption states set above. saveChanged gets them
    // together with the dotenvx tool and the key.
    const QList<SaveTransaction::Reencryption> reencryptions = SaveTransaction::reencryptionsFor(entries);
    // Any status other than success from the save is returned unchanged, so nothing is printed to
    // out after a failed save.
    if (const int saved = Common::saveChanged(path, document, text, err, {reencryptions, tool, key}); saved != success)
        return saved;
    // A message is printed only when more than one entry was set, for example "PORT set in 2
    // entries"; a single change prints nothing.
    return Common::finish(out, err, targets.size() > 1 ? tr("%1 set in %2 entries\n").arg(key).arg(targets.size()) : QString());
}
