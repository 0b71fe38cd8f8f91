/*
 * Declares and runs the install-skills command: it checks each --project folder and the home
 * folder, asks SkillsInstallerService to install the first catalog entry into them, and reports
 * one line or one JSON object per report in the session. Every folder is checked before the
 * install runs, so a missing folder ends the command with failure before any rule file is touched.
 * The exit status combines the outcome of each report with the result of writing the output.
 */
#include "Commands.h"
#include "Common.h"
#include "JsonWriter.h"
#include "skills/SkillsInstallerService.h"
#include "util/Paths.h"

#include <QDir>

using namespace Qt::StringLiterals;

// The declaration feeds the help, the man page and the completion scripts. --project is
// repeatable, so each occurrence adds one folder, and install-guardrails is accepted as an alias.
InstallSkillsCommand::InstallSkillsCommand()
    : Command(
            {.name = "install-skills",
             .summary = QT_TRANSLATE_NOOP("CommandLine", "install the .env rule into the AI coding tools"),
             .description = QT_TRANSLATE_NOOP("CommandLine", "Install the rule that keeps AI coding tools from reading or printing "
                                                             ".env values into each tool's rule file: the global ones in the home "
                                                             "folder, the per-project ones in each --project folder. A block "
                                                             "installed before is brought up to date; the rest of each file is kept."),
             .options = {{.name = "--project",
                          .valueName = "DIR",
                          .kind = ValueKind::folder,
                          .help = QT_TRANSLATE_NOOP("CommandLine", "a project to install the per-project rules into"),
                          .repeatable = true},
                         {.name = "--home",
                          .valueName = "DIR",
                          .kind = ValueKind::folder,
                          .help = QT_TRANSLATE_NOOP("CommandLine", "the home folder to install the global rules into (default: "
                                                                   "$HOME)")},
                         Shared::json()},
             .outcomes = {{0, QT_TRANSLATE_NOOP("CommandLine", "every rule file was written or already up to date")},
                          {1, QT_TRANSLATE_NOOP("CommandLine", "a folder is not there, a rule file could not be written, or the "
                                                               "output could not be written")}},
             .examples = {{"install-skills --project .", "install the rule for every tool, globally and in this project"}},
             .aliases = {u"install-guardrails"_s}})
{
}

int InstallSkillsCommand::execute(const Invocation &invocation) const
{
    std::FILE *err = invocation.err;
    QStringList folders;
    // Each project folder is checked and standardized before anything is installed. The first one
    // that fails the check stops the command with failure, and checkFolder is given err for its
    // message.
    for (const QString &project : invocation.values(u"--project")) {
        if (!Common::checkFolder(project, "install into", err))
            return failure;
        folders << Paths::standardized(project);
    }
    // Without --home the home path from QDir is used. It is standardized like the project folders
    // and checked after them.
    const QString homeFolder = Paths::standardized(invocation.value(u"--home").value_or(QDir::homePath()));
    if (!Common::checkFolder(homeFolder, "install into", err))
        return failure;
    // Only the first entry of the catalog built from the bundled skills resource is installed, so
    // entries.first() requires the catalog to hold at least one entry.
    const QList<SkillEntry> entries = SkillCatalog::skillEntries(SkillCatalog::skillsResourceBundle());
    const InstallSession session = SkillsInstallerService::runInstall(entries.first(), {homeFolder, folders});
    const bool asJson = invocation.has(u"--json");
    bool anyFailed = false;
    QString text;
    // JSON output is one object holding the skill id, the origin's name and a reports array. Each
    // report has toolID, displayName, projectURL, status, at and reason, and an absent optional or
    // an empty reason is written as null.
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
            // A report without a project path is written as JSON null rather than omitted, so
            // every report object has the same keys.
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
    // This loop runs in both modes because it also collects anyFailed. Only text mode appends a
    // tab-separated line: tool id, project path or "-", status name, then the reason, or the time
    // when there is no reason. For example, a report with no project, no reason and time t prints
    // "toolID\t-\tstatus\tt".
    for (const InstallReport &report : session.reports) {
        anyFailed |= report.status.kind() == InstallStatus::Kind::failed;
        if (!asJson) {
            text += report.toolID + u'\t' + report.projectPath.value_or(u"-"_s) + u'\t' + report.status.name() + u'\t'
                    + (report.status.reason().isEmpty() ? report.status.at().value_or(QString()) : report.status.reason()) + u'\n';
        }
    }
    const int written = Common::finish(invocation.out, err, text);
    // Any failed report makes the result failure even when the output was written; otherwise the
    // status of writing the output is returned.
    return anyFailed ? failure : written;
}
