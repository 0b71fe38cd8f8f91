/*
 * fill and example both use EnvComparison to work out what one file lacks against another, refuse
 * when it reports a problem, write the result unless --dry-run is given, and print the keys added
 * through Common::addedOutput. fill loads TARGET and the --from template, pairs each missing key
 * with a blank or template value, and saves TARGET through Common::saveChanged. example loads
 * SOURCE, checks with LinkBoundary that the example path may be written, then either creates the
 * example file with FileIO::createAtomically or saves the added keys into the existing one.
 * Writing is the last step, so nothing is written once an earlier step has failed.
 */
#include "Commands.h"
#include "Common.h"
#include "JsonWriter.h"
#include "discovery/LinkBoundary.h"
#include "document/EnvComparison.h"
#include "util/FileIO.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// One option object shared by both commands, so the flag reads and behaves the same for each.
const Command::Option dryRun{.name = "--dry-run",
                             .help = QT_TRANSLATE_NOOP("CommandLine", "print what would be added; change nothing")};

} // namespace

FillCommand::FillCommand()
    : Command(
            {.name = "fill",
             .summary = QT_TRANSLATE_NOOP("CommandLine", "add the keys TEMPLATE has and TARGET lacks"),
             .description = QT_TRANSLATE_NOOP("CommandLine", "Add the keys TEMPLATE sets and TARGET lacks to TARGET, each beside its "
                                                             "neighbours in TEMPLATE, with blank values (or the template's), and "
                                                             "print the keys added. TARGET is saved with a backup."),
             .arguments = {Shared::envFile("TARGET", QT_TRANSLATE_NOOP("CommandLine", "the file to add the keys to"))},
             .options = {{.name = "--from",
                          .valueName = "TEMPLATE",
                          .kind = ValueKind::envFile,
                          .help = QT_TRANSLATE_NOOP("CommandLine", "the file whose keys TARGET should have"),
                          .required = true},
                         {.name = "--values",
                          .valueName = "blank|template",
                          .kind = ValueKind::choice,
                          .choices = {u"blank"_s, u"template"_s},
                          .help = QT_TRANSLATE_NOOP("CommandLine", "give the added keys blank values (the default) or the "
                                                                   "template's values")},
                         dryRun,
                         Shared::json()},
             .outcomes = {{0, QT_TRANSLATE_NOOP("CommandLine", "the keys were added, or none was missing")},
                          {1, QT_TRANSLATE_NOOP("CommandLine", "a file could not be read or saved, or the keys cannot be added "
                                                               "safely; TARGET is as it was")}},
             .examples = {{"fill .env --from .env.example", "add the keys a new checkout's .env lacks, with blank values"}}})
{
}

int FillCommand::execute(const Invocation &invocation) const
{
    const QString &path = invocation.arguments[0];
    const QString templatePath = *invocation.value(u"--from");
    // An absent --values gives no value, which compares unequal to "template", so blank values are
    // the default.
    const bool templateValues = invocation.value(u"--values") == u"template";
    std::FILE *err = invocation.err;
    const std::optional<EnvDocument> target = Common::loadOrReport(path, err);
    // The template is read only when the target was, so this one check covers both, and a failed
    // target leaves the template unread and unreported.
    const std::optional<EnvDocument> templateDocument = target ? Common::loadOrReport(templatePath, err) : std::nullopt;
    if (!templateDocument)
        return failure;
    QList<EnvComparison::Chosen> chosen;
    // Each addition becomes a chosen key carrying the template's value or an empty string; fill
    // then decides where each one goes.
    for (const EnvComparison::Addition &addition : EnvComparison::additions(*target, *templateDocument))
        chosen.append({addition.key, templateValues ? addition.templateValue : QString()});
    // fill works on the loaded documents and returns the new text, the keys added and a problem; a
    // non-empty problem means no text is saved.
    const EnvComparison::Filled filled = EnvComparison::fill(*target, *templateDocument, chosen);
    if (!filled.problem.isEmpty()) {
        Common::print(err, tr("kelvane-cli: nothing added to %1: %2\n").arg(path, filled.problem));
        return failure;
    }
    // Saving is skipped on a dry run or when no key is missing, so an up-to-date TARGET is left
    // untouched; the keys are printed either way, which is how --dry-run shows what would be
    // added.
    if (!invocation.has(u"--dry-run") && !filled.added.isEmpty()) {
        // saveChanged returns an exit status; anything but success is passed straight back as the
        // command's own status.
        if (const int saved = Common::saveChanged(path, *target, filled.text, err); saved != success)
            return saved;
    }
    return Common::finish(invocation.out, err, Common::addedOutput(filled.added, invocation.has(u"--json")));
}

ExampleCommand::ExampleCommand()
    : Command({.name = "example",
               .summary = QT_TRANSLATE_NOOP("CommandLine", "bring the example file in step with SOURCE"),
               .description = QT_TRANSLATE_NOOP("CommandLine", "Add the keys SOURCE sets to its example file (.env.example beside it) "
                                                               "with blank values, or create the example, and print the keys added. "
                                                               "No value of SOURCE is ever written to the example."),
               .arguments = {Shared::envFile("SOURCE", QT_TRANSLATE_NOOP("CommandLine", "the file whose keys the example lists"))},
               .options = {{.name = "--output",
                            .valueName = "FILE",
                            .kind = ValueKind::envFile,
                            .help = QT_TRANSLATE_NOOP("CommandLine", "the example file (default: .env.example beside SOURCE)")},
                           dryRun,
                           Shared::json()},
               .outcomes = {{0, QT_TRANSLATE_NOOP("CommandLine", "the example lists every key of SOURCE")},
                            {1, QT_TRANSLATE_NOOP("CommandLine", "a file could not be read or written, or the example cannot be "
                                                                 "updated safely; it is as it was")}},
               .examples = {{"example .env", "add the keys of .env to .env.example"}}})
{
}

int ExampleCommand::execute(const Invocation &invocation) const
{
    const QString &sourcePath = invocation.arguments[0];
    const bool dryRun = invocation.has(u"--dry-run");
    std::FILE *err = invocation.err;
    const std::optional<EnvDocument> source = Common::loadOrReport(sourcePath, err);
    if (!source)
        return failure;
    // Without --output the example is .env.example in SOURCE's directory, e.g. SOURCE app/.env
    // gives app/.env.example.
    const QString examplePath = invocation.value(u"--output").value_or(QFileInfo(sourcePath).dir().filePath(u".env.example"_s));
    // Write permission is checked before the example is read or created, so a refused path is left
    // alone; LinkBoundary's reason is printed with the path.
    if (const Result<void, QString> allowed = LinkBoundary::mayWrite(examplePath, sourcePath); !allowed) {
        Common::print(err, tr("kelvane-cli: %1 is not updated: %2\n").arg(examplePath, allowed.error()));
        return failure;
    }
    std::optional<EnvDocument> example;
    // A missing example is not an error: example stays empty and updateExample receives a null
    // pointer, and result.created then tells whether the file is to be made.
    if (FileIO::exists(examplePath)) {
        example = Common::loadOrReport(examplePath, err);
        if (!example)
            return failure;
    }
    const EnvComparison::Example result = EnvComparison::updateExample(*source, example ? &*example : nullptr);
    if (!result.problem.isEmpty()) {
        Common::print(err, tr("kelvane-cli: %1 is not updated: %2\n").arg(examplePath, result.problem));
        return failure;
    }
    if (!dryRun && result.created) {
        // Never over a file that appeared meanwhile.
        if (const Result<void> created = FileIO::createAtomically(examplePath, result.text); !created) {
            // EEXIST means the path was taken after the existence check above, so running again
            // will load and update that file instead of creating it.
            Common::print(err, created.error().code == EEXIST
                                       ? tr("kelvane-cli: %1 appeared meanwhile; run the command again\n").arg(examplePath)
                                       : tr("kelvane-cli: cannot write %1: %2\n").arg(examplePath, created.error().description));
            return failure;
        }
    } else if (!dryRun && !result.added.isEmpty()) {
        // The existing example is saved only when keys were added; one that already lists every
        // key of SOURCE is not rewritten.
        if (const int saved = Common::saveChanged(examplePath, *example, result.text, err); saved != success)
            return saved;
    }
    // The JSON form gains a created field telling whether the example file was made rather than
    // updated.
    return Common::finish(invocation.out, err, Common::addedOutput(result.added, invocation.has(u"--json"), [&](JsonWriter &json) {
                              json.key(u"created");
                              json.value(result.created);
                          }));
}
