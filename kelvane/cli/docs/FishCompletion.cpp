/*
 * Builds the fish completion script from the commands' declarations. Each command gets a line
 * offering its name while no subcommand has been typed. It also gets lines guarded by
 * __fish_seen_subcommand_from with its name and aliases, for --help, for each option and for each
 * file-like argument position. Positions are tested by the script's __kelvane_cli_argument
 * function, which counts non-option words and skips the word after each value option collected
 * here.
 */
#include "Command.h"
#include "Completions.h"

using namespace Qt::StringLiterals;

namespace {

QString quoted(const QString &text)
{
    // Wraps text in single quotes for fish, escaping backslashes before quotes so that the
    // backslash added for a quote is not doubled: it's becomes 'it\'s'.
    return u'\'' + QString(text).replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s) + u'\'';
}

// The arguments of `complete` that offer a value of this kind.
QString fishValues(ValueKind kind, const QStringList &choices)
{
    switch (kind) {
    case ValueKind::envFile:
        // -k keeps the order in which the function prints candidates, so the .env files stay
        // first.
        return u"-k -a '(__kelvane_cli_env_files)'"_s;
    case ValueKind::file:
    case ValueKind::path:
        return u"-F"_s;
    case ValueKind::folder:
        return u"-a '(__fish_complete_directories)'"_s;
    case ValueKind::choice:
        // The choices become one quoted string, which fish splits on spaces into separate
        // candidates.
        return u"-a "_s + quoted(choices.join(u' '));
    case ValueKind::none:
    case ValueKind::number:
    case ValueKind::text:
        break;
    }
    return {};
}

} // namespace

QString Completions::fish(const QList<const Command *> &commands)
{
    QStringList valueOptions;
    QString lines;
    for (const Command *command : commands) {
        const Command::Declaration &d = command->declaration();
        // The guard lists the command's name and aliases, so its options are offered after either.
        const QString seen = u"__fish_seen_subcommand_from "_s + (QStringList{command->name()} + d.aliases).join(u' ');
        lines += u"\n# %1\ncomplete -c kelvane-cli -n '__fish_use_subcommand' -a %1 -d %2\n"_s.arg(
                command->name(), quoted(QString::fromUtf8(d.summary)));
        lines += u"complete -c kelvane-cli -n '%1' -s h -l help -d 'show this help and exit'\n"_s.arg(seen);
        for (const Command::Option &option : d.options) {
            // Option names are declared with their two dashes. mid(2) strips them for -l, and they
            // are added back for the template's list of value options.
            const QString name = QString::fromLatin1(option.name).mid(2);
            QString line = u"complete -c kelvane-cli -n '%1' -l %2"_s.arg(seen, name);
            if (option.valueName) {
                // -x: no files but those offered; -r alone lets fish offer every file.
                line += (option.kind == ValueKind::file || option.kind == ValueKind::path ? u" -r "_s : u" -x "_s)
                        + fishValues(option.kind, option.choices);
                if (!valueOptions.contains(u"--"_s + name))
                    valueOptions << u"--"_s + name;
            }
            // trimmed removes the trailing space left when fishValues gives nothing, so a text
            // option ends with -x alone.
            lines += line.trimmed() + u" -d "_s + quoted(QString::fromUtf8(option.help)) + u'\n';
        }
        for (qsizetype i = 0; i < d.arguments.size(); ++i) {
            const Command::Argument &argument = d.arguments[i];
            const QString values = fishValues(argument.kind, {});
            if (values.isEmpty())
                continue;
            // A repeated last argument is tested as N+, which matches position N and every later
            // one; a repeated third argument gives "2+".
            const bool rest = argument.repeated && i == d.arguments.size() - 1;
            lines += u"complete -c kelvane-cli -n '%1; and __kelvane_cli_argument %2' %3\n"_s.arg(
                    seen, rest ? u"%1+"_s.arg(i) : QString::number(i), values);
        }
    }
    // %1 in the template is the value options joined with spaces, the list that
    // __kelvane_cli_argument checks with contains to skip an option's value. The leading "complete
    // -f" turns off file completion for every word not given a file-like completion above.
    return uR"--(# fish completion for kelvane-cli, made from the declarations of its commands when kelvane-cli
# is built.

# Files for an env-file argument: the .env ones first, hidden as they are, then the others.
function __kelvane_cli_env_files
    set -l token (commandline -ct)
    set -l dir (string match -r '.*/' -- $token)
    for file in "$dir".env*
        test -d $file; or echo $file
    end
    __fish_complete_path $token
end

# Whether the word completed is the command's argument N (counted from 0), or with N+ any from N on.
function __kelvane_cli_argument --argument-names wanted
    set -l words (commandline -opc)
    set -l count -1
    set -l skip 0
    set -l ended 0
    for word in $words[2..-1]
        if test $skip = 1
            set skip 0
        else if test $ended = 0; and test "$word" = --
            set ended 1
        else if test $ended = 0; and string match -q -- '-?*' $word
            contains -- $word %1; and set skip 1
        else
            set count (math $count + 1)
        end
    end
    if string match -q -- '*+' $wanted
        test $count -ge (string trim -r -c + -- $wanted)
    else
        test $count -eq $wanted
    end
end

complete -c kelvane-cli -f
complete -c kelvane-cli -n '__fish_use_subcommand' -s h -l help -d 'show this help and exit'
complete -c kelvane-cli -n '__fish_use_subcommand' -l version -d 'show the version and the dotenvx found, and exit'
)--"_s.arg(valueOptions.join(u' '))
           + lines;
}
