/*
 * Implements the compare command. It loads every file named, asks EnvComparison which keys each
 * file lacks and which it has only commented out, and prints the answer as lines of text or as
 * JSON. The exit status depends on missing keys alone: commented-out keys are reported but still
 * give 0. A file that cannot be read gives 2, the status also used for a wrong command line.
 * oneLineName keeps each file name on one line of the text output.
 */
#include "Commands.h"
#include "Common.h"
#include "JsonWriter.h"
#include "document/EnvComparison.h"

using namespace Qt::StringLiterals;

namespace {

// A file name on one line of compare's text output, the way git writes names: as it is, or, when
// it holds a control character (a line break would split the line) or a byte that is not UTF-8,
// in double quotes with C escapes (`\n`, `\t`, `\"`, `\\`, other such bytes as `\ooo` in octal).
QString oneLineName(const QString &path)
{
    // Other examples: U+0001 is written as "\001" and U+007F as "\177".
    const auto needsEscape = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == 0x7f || (u >= 0xDC80 && u <= 0xDCFF); // the last: a byte that is not UTF-8
    };
    // A name that needs no escape is returned as it is, without building a copy.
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
            // The low byte is written in octal, padded to three digits: U+DCFF gives 0xFF, written
            // as "\377".
            if (needsEscape(c))
                quoted += u'\\' + QString::number(c.unicode() & 0xFF, 8).rightJustified(3, u'0');
            else
                quoted += c;
        }
    }
    return quoted + u'"';
}

} // namespace

// Neither argument is optional, and the second may be repeated, so every file after the first goes
// into the comparison.
CompareCommand::CompareCommand()
    : Command({.name = "compare",
               .summary = QT_TRANSLATE_NOOP("CommandLine", "list, per file, the keys another file has and it lacks"),
               .description = QT_TRANSLATE_NOOP("CommandLine", "Compare the keys of two or more env files: for each file, the keys "
                                                               "another file sets and it lacks, and those it has only commented out."),
               .arguments = {Shared::envFile("FILE", QT_TRANSLATE_NOOP("CommandLine", "the first file")),
                             {.name = "FILE",
                              .kind = ValueKind::envFile,
                              .help = QT_TRANSLATE_NOOP("CommandLine", "the files to compare it with"),
                              .repeated = true}},
               .options = {Shared::json()},
               .outcomes = {{0, QT_TRANSLATE_NOOP("CommandLine", "no file lacks a key another has")},
                            {1, QT_TRANSLATE_NOOP("CommandLine", "a file lacks a key another has, or the output could not be "
                                                                 "written")},
                            {2, QT_TRANSLATE_NOOP("CommandLine", "the command line is wrong, or a file could not be read")}},
               .examples = {{"compare .env .env.example", "tell which keys the example lacks, and "
                                                          "which the .env file lacks"}}})
{
}

int CompareCommand::execute(const Invocation &invocation) const
{
    const QStringList &paths = invocation.arguments;
    QList<EnvDocument> documents;
    for (const QString &path : paths) {
        std::optional<EnvDocument> document = Common::loadOrReport(path, invocation.err);
        // The first file that cannot be read stops the command with status 2; loadOrReport has
        // already printed why.
        if (!document)
            return badUsage;
        documents.append(std::move(*document));
    }
    // lacks is indexed by file below, lacks[i] for paths[i], so it must hold one entry per path,
    // in order.
    const QList<EnvComparison::Lack> lacks = EnvComparison::lacks(EnvComparison::compare(documents), paths.size());
    const bool anyMissing = std::any_of(lacks.cbegin(), lacks.cend(), [](const auto &lack) { return !lack.missing.isEmpty(); });
    QString text;
    if (invocation.has(u"--json")) {
        JsonWriter json;
        json.beginObject();
        json.key(u"files");
        json.beginArray();
        for (const QString &path : paths)
            json.value(path);
        json.endArray();
        // One pass per list, through a member pointer: "missing" first, then "inactive". Both are
        // objects keyed by path, for example {"files": [".env", ".env.example"], "missing":
        // {".env": [], ".env.example": ["API_KEY"]}, "inactive": {...}}.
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
            // Only the file name is escaped. A line reads "NAME: missing KEY".
            for (const QString &key : lacks[i].missing)
                text += tr("%1: missing %2\n").arg(name, key);
            for (const QString &key : lacks[i].inactive)
                text += tr("%1: commented out %2\n").arg(name, key);
        }
    }
    const int written = Common::finish(invocation.out, invocation.err, text);
    // A failed write returns its own status. Otherwise the status is failure when any file misses
    // a key, and success when none does.
    return written != success ? written : anyMissing ? failure : success;
}
