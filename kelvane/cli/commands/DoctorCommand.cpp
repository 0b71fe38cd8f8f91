/*
 * Runs the `doctor` command: it reads the options, then for each folder either checks what is
 * staged or checks the env files on disk, and prints everything it found once at the end, as text
 * or JSON. For a disk check, execute takes the files the project scan lists, adds each file git
 * would publish that is not already among them, and sets temporary copies aside for the leftover
 * check. It then hands each file to DoctorChecks. The `findings` and `fixed` lists and the
 * `unreadable` flag gather results across every folder, and together they decide the exit status.
 */
#include "Commands.h"
#include "Common.h"
#include "DoctorChecks.h"
#include "JsonWriter.h"
#include "ReaderNames.h"
#include "discovery/EnvProjectScanner.h"
#include "document/EnvParser.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using Finding = DoctorChecks::Finding;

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
    // The pair order fixes the key order, "findings" then "fixed"; comparing list addresses tells
    // which of the two lists the loop is on.
    for (const auto &[name, list] : {std::pair{u"findings", &findings}, std::pair{u"fixed", &fixed}}) {
        // Without --fix the "fixed" key is left out altogether rather than written as an empty
        // array.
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
            // Only findings carry "line", written as null when there is none; for fixed items the
            // message goes under "action" instead of "message".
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

} // namespace

// Only registers the command's name, help texts, options and exit codes; --untrack is declared to
// go with --fix, and the outcome texts give 0, 1 and 2 the meanings execute returns.
DoctorCommand::DoctorCommand()
    : Command({.name = "doctor",
               .summary = QT_TRANSLATE_NOOP("CommandLine", "report env files that would leak, repeated keys and lines that are no "
                                                           "entries"),
               .description = QT_TRANSLATE_NOOP("CommandLine", "Check the env files of each folder (the current one by default), "
                                                               "wherever git would publish them: files git tracks or would add with "
                                                               "secrets in plain text, files other users can read, keys set twice, "
                                                               "lines that are no entries, and copies a stopped save left behind; "
                                                               "with --readers, also keys the programs named read differently. "
                                                               "Each finding is one line: FILE[:LINE]: CODE: MESSAGE. No value is "
                                                               "ever shown."),
               .arguments = {{.name = "PATH",
                              .kind = ValueKind::folder,
                              .help = QT_TRANSLATE_NOOP("CommandLine", "a project folder to check (default: the current folder)"),
                              .optional = true,
                              .repeated = true}},
               .options = {Shared::json(),
                           {.name = "--fix",
                            .help = QT_TRANSLATE_NOOP("CommandLine", "add the files git would publish to .gitignore, make the files "
                                                                     "others can read private, remove the copies left behind")},
                           {.name = "--untrack",
                            .help = QT_TRANSLATE_NOOP("CommandLine", "also take tracked files with secrets out of git's index (they "
                                                                     "stay on disk)"),
                            .goesWith = "--fix"},
                           {.name = "--readers",
                            .valueName = "READER,...",
                            .kind = ValueKind::text,
                            .help = QT_TRANSLATE_NOOP("CommandLine", "also report each key these programs (ids 'kelvane-cli readers' "
                                                                     "lists, separated by commas) read differently, and each of "
                                                                     "them that refuses a file; with --fix, rewrite a key they read "
                                                                     "as one value only so that they all read it so")},
                           {.name = "--staged",
                            .help = QT_TRANSLATE_NOOP("CommandLine", "check what is staged for the next commit instead, as a "
                                                                     "pre-commit hook does")}},
               .outcomes = {{0, QT_TRANSLATE_NOOP("CommandLine", "nothing to report")},
                            {1, QT_TRANSLATE_NOOP("CommandLine", "there is a finding, a file could not be read, or the output could "
                                                                 "not be written")},
                            {2, QT_TRANSLATE_NOOP("CommandLine", "the command line is wrong, or a folder given with --staged is not "
                                                                 "there")}},
               .examples = {{"doctor", "check the current project"},
                            {"doctor --readers dotenv,python-dotenv,docker", "tell which keys the web app, the worker and "
                                                                             "the container read differently"},
                            {"doctor --fix --untrack", "mend what can be mended, and stop git "
                                                       "tracking env files with secrets"},
                            {"doctor --staged", "refuse a commit that stages a secret (in "
                                                ".git/hooks/pre-commit)"}}})
{
}

int DoctorCommand::execute(const Invocation &invocation) const
{
    const bool fix = invocation.has(u"--fix");
    const bool staged = invocation.has(u"--staged");
    // Conflicting options are refused before any folder is touched, so a usage error never leaves
    // a partial fix behind.
    if (staged && fix)
        return usageError(invocation, tr("'--staged' only checks; it does not go with '--fix'"));
    // Stays empty when --readers is absent, which makes the loop below skip checkReadings; a list
    // ReaderNames cannot parse becomes a usage error carrying its problem text.
    std::optional<QList<EnvReaders::Reader>> readers;
    if (const std::optional<QString> named = invocation.value(u"--readers")) {
        if (staged)
            return usageError(invocation, tr("'--readers' checks the files on disk; it does not go with '--staged'"));
        QString problem;
        readers = ReaderNames::parse(*named, &problem);
        if (!readers)
            return usageError(invocation, problem);
    }
    std::FILE *err = invocation.err;
    QStringList folders = invocation.arguments;
    // With no PATH the current folder is checked.
    if (folders.isEmpty())
        folders << u"."_s;
    QList<Finding> findings;
    QList<Finding> fixed;
    // Set for a file that cannot be read or whose rewrite cannot be saved, so the exit status is 1
    // even when there is no finding.
    bool unreadable = false;
    for (const QString &folder : folders) {
        const QDir base(folder);
        if (staged) {
            // A hook pointed at a folder that is not there would pass every commit.
            if (!DoctorChecks::checkStaged(folder, findings, err))
                return badUsage;
            continue;
        }
        // A folder that cannot be checked ends the run with failure, also before any output is
        // printed.
        if (!Common::checkFolder(folder, "check", err))
            return failure;
        // The files the window lists, and every env file git tracks or would add, wherever it is
        // in the repository (folders the window leaves out included).
        const EnvProject project = EnvProjectScanner::scanProject(folder, EnvProjectScanner::ignoredDirectoryNames());
        QStringList paths;
        for (const EnvFile &file : project.allFiles())
            paths << file.path;
        // The filter lets git report temporary copies as well as env files, so a leftover copy git
        // would publish is caught too.
        const GitState::Published published = GitState::filesGitWouldPublish(
                folder,
                [](QStringView name) {
                    return EnvProjectScanner::isEnvFileName(name) || FileIO::isTemporaryName(Paths::encode(name));
                },
                paths);
        // Each error git reports becomes a finding named after the folder itself, since no single
        // file is to blame.
        for (const QString &error : published.errors)
            findings.append({base.relativeFilePath(folder), u"unknown-git-state"_s, std::nullopt,
                             tr("cannot tell what git would publish: %1").arg(error)});
        QStringList temporaries;
        QSet<QString> known;
        // Paths are compared by canonical form, so a file git names with a different spelling than
        // the scan is not examined twice.
        for (const QString &path : paths)
            known.insert(QFileInfo(path).canonicalFilePath());
        // Published temporaries go only to the leftover check as extra names, never to the parser;
        // other published files not already known join the list to examine.
        for (const QString &path : published.paths) {
            if (FileIO::isTemporaryName(Paths::encode(Paths::lastComponent(path))))
                temporaries << path;
            else if (!known.contains(QFileInfo(path).canonicalFilePath()))
                paths << path;
        }
        // Each folder holding an env file is listed once, in the order first seen; the leftover
        // check looks for copies there.
        QStringList envFolders;
        for (const QString &path : paths) {
            const QString parent = QFileInfo(path).absolutePath();
            if (!envFolders.contains(parent))
                envFolders << parent;
        }
        DoctorChecks::checkLeftoverCopies(envFolders, temporaries, base, fix, findings, fixed);
        // Git states are fetched once for all paths; a path missing from the result gets a
        // default-constructed state.
        const QHash<QString, GitState::State> states = GitState::statesOf(paths);
        for (const QString &path : paths) {
            // A file that cannot be parsed is reported on the error stream, not as a finding, and
            // gets no further checks.
            Result<EnvDocument> document = EnvParser::load(path);
            if (!document) {
                Common::print(err, tr("kelvane-cli: cannot read %1: %2\n").arg(path, document.error().description));
                unreadable = true;
                continue;
            }
            DoctorChecks::examine(path, base.relativeFilePath(path), document.value(), states.value(path), fix,
                                  invocation.has(u"--untrack"), findings, fixed);
            if (!readers)
                continue;
            const DoctorChecks::Readings readings = DoctorChecks::checkReadings(base.relativeFilePath(path), document.value(),
                                                                                *readers, fix);
            findings += readings.findings;
            // Through the one save every writer uses: a backup first, atomically, only over the
            // text as it was read.
            const bool saved = readings.text && Common::saveChanged(path, document.value(), *readings.text, err) == success;
            unreadable |= readings.text && !saved;
            // Each pair goes to `fixed` as the action taken when the save worked, and otherwise
            // back to `findings` as the finding it would have mended.
            for (const auto &[mended, finding] : readings.mended)
                (saved ? fixed : findings).append(saved ? mended : finding);
        }
    }
    // Everything is written in one go; when the write fails, its own exit code takes precedence.
    const int written = Common::finish(invocation.out, err, findingsOutput(findings, fixed, fix, invocation.has(u"--json")));
    // Fixed items do not count against success, so a run that mended everything and found nothing
    // else returns 0.
    return written != success ? written : (findings.isEmpty() && !unreadable) ? success : failure;
}
