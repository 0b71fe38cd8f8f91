/*
 * Declares the readers command and prints the readers EnvReaders models, either as JSON or as a
 * text table of ids and versions. It changes nothing and fails only when the output cannot be
 * written.
 */
#include "Commands.h"
#include "Common.h"
#include "JsonWriter.h"
#include "document/EnvReaders.h"

using namespace Qt::StringLiterals;

ReadersCommand::ReadersCommand()
    : Command({.name = "readers",
               .summary = QT_TRANSLATE_NOOP("CommandLine", "list the programs whose reading of env files Kelvane knows"),
               .description = QT_TRANSLATE_NOOP("CommandLine", "List the programs that read env files whose reading Kelvane models, "
                                                               "each by the id that 'get --as' and 'doctor --readers' take, with "
                                                               "the versions the model is proven against."),
               .options = {Shared::json()},
               .outcomes = {{0, QT_TRANSLATE_NOOP("CommandLine", "the readers were listed")},
                            {1, QT_TRANSLATE_NOOP("CommandLine", "the output could not be written")}},
               .examples = {{"readers", "list the reader ids and their versions"}}})
{
}

int ReadersCommand::execute(const Invocation &invocation) const
{
    const QList<EnvReaders::ReaderInfo> &readers = EnvReaders::readers();
    if (invocation.has(u"--json")) {
        // In JSON each reader is marked with whether defaultReaders() includes it; the text table
        // does not show this.
        const QList<EnvReaders::Reader> defaults = EnvReaders::defaultReaders();
        JsonWriter json;
        json.beginObject();
        json.key(u"readers");
        json.beginArray();
        for (const EnvReaders::ReaderInfo &info : readers) {
            json.beginObject();
            json.key(u"id");
            json.value(info.id);
            json.key(u"version");
            json.value(info.version);
            json.key(u"default");
            json.value(defaults.contains(info.reader));
            json.endObject();
        }
        json.endArray();
        json.endObject();
        return Common::finish(invocation.out, invocation.err, json.text() + u'\n');
    }
    // The id column is padded to the longest id plus two spaces. With ids of 6 and 13 characters,
    // every version follows 15 characters of id and padding.
    qsizetype width = 0;
    for (const EnvReaders::ReaderInfo &info : readers)
        width = std::max(width, info.id.size());
    QString text;
    for (const EnvReaders::ReaderInfo &info : readers)
        text += info.id.leftJustified(width + 2) + info.version + u'\n';
    return Common::finish(invocation.out, invocation.err, text);
}
