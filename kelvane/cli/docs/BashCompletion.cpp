/*
 * Builds the bash completion script from the commands' declarations. The generated _kelvane_cli
 * function walks the words before the cursor to find the command, skipping the value after each
 * value option and counting positional arguments. It then enters that command's case, built by
 * commandCase. A case completes an option's value when the previous word is that option, completes
 * option names when the current word starts with a dash and no -- has ended the options, and
 * otherwise completes by argument position.
 */
#include "Command.h"
#include "Completions.h"

using namespace Qt::StringLiterals;

namespace {

// What completes a value of this kind; empty for none.
QString bashCompleter(ValueKind kind, const QStringList &choices)
{
    // Number and text values, and options without a value, get no completer, so commandCase leaves
    // them out or makes them complete nothing.
    switch (kind) {
    case ValueKind::envFile:
        return u"_kelvane_cli_env_files"_s;
    case ValueKind::file:
    case ValueKind::path:
        return u"_filedir"_s;
    case ValueKind::folder:
        return u"_filedir -d"_s;
    case ValueKind::choice:
        // The choices are joined with spaces into compgen's word list: choices json and text give
        // compgen -W 'json text'.
        return u"COMPREPLY=($(compgen -W '%1' -- \"$cur\"))"_s.arg(choices.join(u' '));
    case ValueKind::none:
    case ValueKind::number:
    case ValueKind::text:
        break;
    }
    return {};
}

QString commandCase(const Command &command)
{
    const Command::Declaration &d = command.declaration();
    // The case label lists the command and its aliases separated by |, as in
    // "install-skills|install-guardrails)".
    QString text = u"    "_s + (QStringList{command.name()} + d.aliases).join(u'|') + u")\n"_s;
    QStringList names;
    QString values;
    for (const Command::Option &option : d.options) {
        names << QString::fromLatin1(option.name);
        // Only options that take a value get a $prev branch. For a kind with no completer, "--opt)
        // ; return ;;" is turned into "--opt) return ;;", a branch that returns and offers nothing
        // for a free-text value.
        if (option.valueName)
            values += u"            %1) %2; return ;;\n"_s
                              .arg(QString::fromLatin1(option.name), bashCompleter(option.kind, option.choices))
                              .replace(u") ; return"_s, u") return"_s);
    }
    // --help is offered with every command's options even though no declaration lists it.
    names << u"--help"_s;
    if (!values.isEmpty())
        text += u"        case $prev in\n"_s + values + u"        esac\n"_s;
    text += u"        if [[ -z $ended && $cur == -* ]]; then\n"
            "            COMPREPLY=($(compgen -W '%1' -- \"$cur\"))\n"
            "            return\n"
            "        fi\n"_s.arg(names.join(u' '));
    QString positions;
    // Positions without a completer are skipped. A repeated last argument is labelled * instead of
    // its index, so any later count also matches it.
    for (qsizetype i = 0; i < d.arguments.size(); ++i) {
        const Command::Argument &argument = d.arguments[i];
        const QString completer = bashCompleter(argument.kind, {});
        if (completer.isEmpty())
            continue;
        const bool last = i == d.arguments.size() - 1;
        positions += u"            %1) %2 ;;\n"_s.arg(argument.repeated && last ? u"*"_s : QString::number(i), completer);
    }
    if (!positions.isEmpty())
        text += u"        case $args in\n"_s + positions + u"        esac\n"_s;
    return text + u"        ;;\n"_s;
}

} // namespace

QString Completions::bash(const QList<const Command *> &commands)
{
    // valueOptions collects each value option once across all commands. The script's first loop
    // uses them to skip the word after such an option, whichever command it belongs to.
    QStringList names;
    QStringList valueOptions;
    QString cases;
    for (const Command *command : commands) {
        names << command->name();
        for (const Command::Option &option : command->declaration().options) {
            if (option.valueName && !valueOptions.contains(QString::fromLatin1(option.name)))
                valueOptions << QString::fromLatin1(option.name);
        }
        cases += commandCase(*command);
    }
    // In the template, %1 becomes the value options joined with | as one case pattern, and %2 the
    // command names offered before a command is typed. The per-command cases go between its "case
    // $command in" and "esac".
    return uR"--(# bash completion for kelvane-cli                         -*- shell-script -*-
# Made from the declarations of its commands when kelvane-cli is built.

# Files for an env-file argument: the .env ones first, hidden as they are, then the others.
_kelvane_cli_env_files()
{
    local dir= file
    [[ $cur == */* ]] && dir=${cur%/*}/
    local -a first=() rest=()
    local -A seen=()
    local IFS=$'\n'
    local -a found=($(compgen -f -- "$cur"))
    [[ ${cur##*/} == "" ]] && found=($(compgen -f -- "${dir}.env") "${found[@]}")
    for file in "${found[@]}"; do
        [[ -n ${seen[$file]-} ]] && continue
        seen[$file]=1
        case ${file##*/} in
            .env*) first+=("$file") ;;
            *) rest+=("$file") ;;
        esac
    done
    COMPREPLY=("${first[@]}" "${rest[@]}")
    compopt -o filenames -o nosort 2>/dev/null
}

_kelvane_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    # The command, and how many of its arguments come before the word completed.
    local command= ended= i args=0
    for ((i = 1; i < cword; i++)); do
        if [[ -z $ended && ${words[i]} == -- ]]; then
            ended=1
        elif [[ -z $ended && ${words[i]} == -?* ]]; then
            case ${words[i]} in
                %1) ((i++)) ;;
            esac
        elif [[ -z $command ]]; then
            command=${words[i]}
        else
            ((args++))
        fi
    done
    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W '%2' -- "$cur"))
        fi
        return
    fi
    case $command in
)--"_s.arg(valueOptions.join(u'|'), names.join(u' '))
           + cases + uR"--(    esac
} &&
    complete -F _kelvane_cli kelvane-cli

# ex: filetype=sh
)--"_s;
}
