/*
 * Turns a kelvane-cli command line into an Invocation and hands it to one command. allCommands
 * builds each command once and keeps them in listing order. run first gathers the option names of
 * every command, so it can sort each word into an argument, a flag or an option with a value
 * before it knows which command runs. It then picks the command by its first argument, name or
 * alias, removes that argument, asks the command's problem() about the rest, and calls execute
 * only when problem() finds nothing. --help and --version stop the parse at once, when no earlier
 * word has already failed.
 */
#include "CommandLine.h"

#include "Command.h"
#include "Common.h"
#include "commands/Commands.h"
#include "dotenvx/DotenvxCLI.h"

#include <QDir>
#include <QSet>

using namespace Qt::StringLiterals;

// Function-local statics are built on the first call, and that start-up is thread-safe. They live
// until the program exits, so the pointers in the list stay valid. The order of the list is the
// order in which the overview prints the commands.
const QList<const Command *> &allCommands()
{
    static const ParseCommand parse;
    static const RenderCommand render;
    static const ScanCommand scan;
    static const WatchCommand watch;
    static const KeysCommand keys;
    static const SetCommand set;
    static const GetCommand get;
    static const CompareCommand compare;
    static const FillCommand fill;
    static const ExampleCommand example;
    static const DoctorCommand doctor;
    static const ReadersCommand readers;
    static const InstallSkillsCommand installSkills;
    static const QList<const Command *> commands{&parse,   &render, &scan,    &watch,  &keys,    &set,          &get,
                                                 &compare, &fill,   &example, &doctor, &readers, &installSkills};
    return commands;
}

namespace {

// The texts of the program as a whole, apart from any one command.
class Program
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // Builds the whole usage text: the fixed usage lines, one entry per command in allCommands
    // order, and then the program's own options.
    static QString overview()
    {
        QString text = tr("Usage: kelvane-cli COMMAND ARGUMENTS\n"
                          "       kelvane-cli COMMAND --help\n"
                          "       kelvane-cli --version\n")
                       + u'\n' + tr("Commands:\n");
        for (const Command *command : allCommands()) {
            const QString synopsis = command->synopsis();
            // The summary is wrapped with every line indented 29 spaces. A short synopsis takes
            // the first 29 columns itself: 2 spaces plus 27 padded characters. mid(29) then drops
            // the summary's first indent, so the summary carries on after the synopsis. For
            // example, "keys FILE" is padded to 27 characters and the summary starts at column 29.
            // A longer synopsis is wrapped at indent 4, with 2 spaces cut from its first line so
            // it lines up with the others. The summary then follows with its indent kept.
            const QString summary = Command::wrapped(Command::translated(command->declaration().summary), 29);
            // A synopsis too long for a line goes on over the next ones, indented further.
            text += synopsis.size() < 27 ? u"  "_s + synopsis.leftJustified(27) + summary.mid(29)
                                         : Command::wrapped(synopsis, 4).mid(2) + summary;
        }
        text += u'\n' + tr("Options:\n") + u"  -h, --help                 "_s + tr("show this help and exit") + u'\n'
                + u"  --version                  "_s + tr("show the version and the dotenvx found, and exit") + u"\n\n"_s
                + tr("Run 'kelvane-cli COMMAND --help' for a command's options and exit statuses.\n");
        return text;
    }

    // The program's version, and the dotenvx it would run with the version that dotenvx gives.
    static QString version()
    {
        // KELVANE_VERSION must be a string-literal macro, because it is pasted into the u""_s
        // literal.
        QString text = u"kelvane-cli " KELVANE_VERSION "\n"_s;
        const DotenvxCLI dotenvx;
        // With no dotenvx located, the line says so and nothing is run.
        const std::optional<QString> found = dotenvx.locateExecutable();
        if (!found)
            return text + tr("dotenvx: not found; encrypted values can be neither read nor set\n");
        // "dotenvx --version" runs with the system temporary folder as its working folder.
        const Result<ProcessOutput> ran = dotenvx.runTool(*found, {u"--version"_s}, QDir::tempPath());
        const QString said = ran ? ran.value().standardOutput.trimmed() : QString();
        // The answer counts as a version only if the tool ran, exited with 0, and printed one
        // non-empty line. An output of "1.2.3\n" becomes "dotenvx 1.2.3 (PATH)". Anything else
        // shows only the path that was found.
        if (!ran || ran.value().exitStatus != 0 || said.isEmpty() || said.contains(u'\n'))
            return text + tr("dotenvx: %1, which did not tell its version\n").arg(*found);
        return text + tr("dotenvx %1 (%2)\n").arg(said, *found);
    }
};

// Checks each command in list order against its name and then its aliases; the first match wins.
// Returns nullptr when no command matches.
const Command *commandNamed(const QString &name)
{
    for (const Command *command : allCommands()) {
        if (command->name() == name || command->declaration().aliases.contains(name))
            return command;
    }
    return nullptr;
}

} // namespace

// Returns the exit status: success after --help or --version, badUsage for a malformed line or a
// problem() answer, and otherwise whatever execute returns.
int CommandLine::run(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    // An option is told from an argument by the options of every command: which command the
    // line runs is only known once its first argument is found.
    QSet<QString> flags;
    QSet<QString> valueOptions;
    // A name one command declares as a flag and another declares with a value lands in both sets.
    // Flags are tested first below, so such a name is always parsed as a flag. An option that only
    // another command declares still gets through here, and the chosen command's problem() is left
    // to judge it.
    for (const Command *command : allCommands()) {
        for (const Command::Option &option : command->declaration().options)
            (option.valueName ? valueOptions : flags).insert(QString::fromLatin1(option.name));
    }
    Invocation invocation;
    invocation.out = out;
    invocation.err = err;
    // This is worked out again at each call from the arguments gathered so far. An error reached
    // before the command word is seen therefore gets the generic usage message, not the command's
    // own.
    const auto command = [&] { return invocation.arguments.isEmpty() ? nullptr : commandNamed(invocation.arguments.first()); };
    const auto refuse = [&](const QString &reason) {
        const Command *named = command();
        return named ? named->usageError(invocation, reason) : Command::usageError(err, reason);
    };
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // After "--", every word is an argument, even "--help". A lone "-" is always an argument.
        if (optionsEnded || argument == u"-" || !argument.startsWith(u'-')) {
            invocation.arguments << argument;
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"-h" || argument == u"--help") {
            // Only a command word seen before --help picks that command's help. "fill --help"
            // shows fill's usage, while "--help fill" shows the overview.
            const Command *named = command();
            Common::print(out, named ? named->help() : Program::overview());
            return success;
        } else if (argument == u"--version") {
            Common::print(out, Program::version());
            return success;
        } else if (flags.contains(argument)) {
            invocation.options.append({argument, QString()});
        } else if (const qsizetype equals = argument.indexOf(u'='); equals > 0 && valueOptions.contains(argument.first(equals))) {
            invocation.options.append({argument.first(equals), argument.sliced(equals + 1)});
        } else if (valueOptions.contains(argument)) {
            // The value is always the next word, even one that starts with '-': "--from --json"
            // gives --from the value "--json". Running out of words is a usage error.
            if (++i == arguments.size())
                return refuse(Command::tr("'%1' needs a value").arg(argument));
            invocation.options.append({argument, arguments[i]});
        } else {
            return refuse(Command::tr("unknown option '%1'").arg(argument));
        }
    }
    if (invocation.arguments.isEmpty())
        return Command::usageError(err, Command::tr("no command given"));
    const Command *chosen = command();
    if (!chosen)
        return Command::usageError(err, Command::tr("unknown command '%1'").arg(invocation.arguments.first()));
    // The command word is dropped so that arguments holds only what the command itself declares.
    invocation.arguments.removeFirst();
    // problem() comes before execute, so execute only ever sees invocations that meet the
    // declarations.
    if (const std::optional<QString> problem = chosen->problem(invocation))
        return chosen->usageError(invocation, *problem);
    return chosen->execute(invocation);
}
