/*
 * Three read-only commands each load one .env file through Common::loadOrReport, return the
 * failure status if it cannot be read, and otherwise hand their whole output to Common::finish.
 * parse prints CommandLine::documentJson, render prints EnvRenderer's bytes, and keys prints one
 * line or JSON object per parsed entry with its state. documentJson lists the document's entries
 * once, and the layout and the sections refer to them by their position in that list, so a
 * consumer resolves both through the same indices. The keys output holds no value, only whether it
 * is plain, empty or encrypted.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "Common.h"
#include "JsonWriter.h"
#include "document/EnvParser.h"
#include "document/EnvRenderer.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// Exit status 0 shared by parse, render and keys; each also lists Shared::unreadable() for a file
// that cannot be loaded.
const Command::Outcome readOutcome{0, QT_TRANSLATE_NOOP("CommandLine", "the file was read and printed")};

} // namespace

ParseCommand::ParseCommand()
    : Command({.name = "parse",
               .summary = QT_TRANSLATE_NOOP("CommandLine", "print the parsed .env file as JSON"),
               .description = QT_TRANSLATE_NOOP("CommandLine",
                                                "Print the .env file as Kelvane parses it, as JSON: its entries, the lines "
                                                "kept as they are, and its sections."),
               .arguments = {Shared::envFile("FILE", QT_TRANSLATE_NOOP("CommandLine", "the .env file to read"))},
               .outcomes = {readOutcome, Shared::unreadable()},
               .examples = {{"parse .env", "print the entries of .env as JSON"}}})
{
}

int ParseCommand::execute(const Invocation &invocation) const
{
    // Any message about an unreadable file comes from loadOrReport; this method adds none and only
    // returns the failure status.
    const std::optional<EnvDocument> document = Common::loadOrReport(invocation.arguments[0], invocation.err);
    if (!document)
        return failure;
    return Common::finish(invocation.out, invocation.err, CommandLine::documentJson(*document));
}

RenderCommand::RenderCommand()
    : Command({.name = "render",
               .summary = QT_TRANSLATE_NOOP("CommandLine", "print the file as Kelvane writes it back"),
               .description = QT_TRANSLATE_NOOP("CommandLine", "Print the .env file as Kelvane writes it back after reading it: "
                                                               "byte for byte the same for a file it reads whole."),
               .arguments = {Shared::envFile("FILE", QT_TRANSLATE_NOOP("CommandLine", "the .env file to read"))},
               .outcomes = {readOutcome, Shared::unreadable()}})
{
}

int RenderCommand::execute(const Invocation &invocation) const
{
    const std::optional<EnvDocument> document = Common::loadOrReport(invocation.arguments[0], invocation.err);
    if (!document)
        return failure;
    // The rendered bytes go out unchanged, so comparing them with the file shows whether reading
    // and writing back kept it as it was.
    return Common::finish(invocation.out, invocation.err, EnvRenderer::renderUtf8(*document));
}

KeysCommand::KeysCommand()
    : Command({.name = "keys",
               .summary = QT_TRANSLATE_NOOP("CommandLine", "list the file's keys and their state, never a value"),
               .description = QT_TRANSLATE_NOOP("CommandLine", "List the keys of the .env file, one per line: the key, whether it is "
                                                               "active or commented out, and whether its value is plain, empty or "
                                                               "encrypted. Values are never printed."),
               .arguments = {Shared::envFile("FILE", QT_TRANSLATE_NOOP("CommandLine", "the .env file to read"))},
               .options = {Shared::json()},
               .outcomes = {readOutcome, Shared::unreadable()},
               .examples = {{"keys .env --json", "list the keys of .env as JSON"}}})
{
}

namespace {

QString stateOf(const EditableEnvEntry &entry)
{
    // A stored ciphertext decides first, whatever the value holds; otherwise whitespace counts as
    // nothing, so a value of three spaces reports "empty" and "x" reports "plain".
    if (entry.encryption.storedCiphertext())
        return u"encrypted"_s;
    return entry.value.trimmed().isEmpty() ? u"empty"_s : u"plain"_s;
}

} // namespace

int KeysCommand::execute(const Invocation &invocation) const
{
    const std::optional<EnvDocument> document = Common::loadOrReport(invocation.arguments[0], invocation.err);
    if (!document)
        return failure;
    const bool asJson = invocation.has(u"--json");
    // One entry at a time, written out in pieces: a file of a million short lines costs no more
    // than its document.
    QByteArray chunk;
    // Writes the buffer only once it holds at least 65536 bytes or last is true, then empties it;
    // whatever remains after the loop goes out through Common::finish, so the output stays in
    // order and no byte is sent twice.
    const auto flushChunk = [&](bool last) {
        if (chunk.size() < 65536 && !last)
            return;
        std::fwrite(chunk.constData(), 1, size_t(chunk.size()), invocation.out);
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
            // A fresh compact writer per entry gives one object per line; the first is preceded by
            // a newline and two spaces, each later one by a comma as well, so two entries give
            // "[\n  {…},\n  {…}" before the closing bracket.
            chunk += (i > 0 ? ",\n  " : "\n  ") + json.text().toUtf8();
        } else {
            // Text form: key, tab, active or commented-out, tab, state, newline, e.g.
            // "PORT\tactive\tplain".
            chunk += (entry.key + u'\t' + (entry.isCommentedOut ? u"commented-out"_s : u"active"_s) + u'\t' + stateOf(entry) + u'\n')
                             .toUtf8();
        }
        flushChunk(false);
    }
    if (asJson)
        chunk += document->parsedEntryCount() > 0 ? "\n]\n" : "]\n";
    return Common::finish(invocation.out, invocation.err, chunk);
}

QString CommandLine::documentJson(const EnvDocument &document)
{
    const QList<EditableEnvEntry> entries = document.entries();
    // Maps each entry id to its position in entries(); layout items and sections refer to entries
    // through these positions, and an id missing from the map is written as -1.
    QHash<QUuid, qint64> indexOfEntry;
    indexOfEntry.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        indexOfEntry.insert(entries[i].id, i);
    // Writes the string when present and JSON null when absent, so an absent inline comment or
    // header stays distinct from an empty one.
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
        // Each layout item is either text kept as it stands, written under "preserved", or a
        // reference to an entry, written as its index under "entry".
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
        // Every encryption kind other than plain is reported as "encrypted"; the ciphertext itself
        // follows, or null when none is stored.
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
        // Section membership is given as entry indices in the section's order, with -1 for an id
        // that is not among the entries.
        for (const QUuid &id : section.entryIDs)
            json.value(indexOfEntry.value(id, -1));
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.text() + u'\n';
}
