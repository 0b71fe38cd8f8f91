/*
 * Builds the zsh completion script for kelvane-cli from the commands' declarations.
 * Completions::zsh gathers a "name:summary" entry for each command and appends one case branch per
 * command, made by commandCase, to a fixed script template. commandCase turns each option and
 * positional argument into an _arguments spec, using described and quoted to escape text and
 * zshAction to pick what completes a value.
 */
#include "Command.h"
#include "Completions.h"

using namespace Qt::StringLiterals;

namespace {

// In single quotes, for the shell.
QString quoted(const QString &text)
{
    // Each embedded single quote closes the quoting, adds an escaped quote and reopens it: "it's"
    // becomes 'it'\''s'.
    return u'\'' + QString(text).replace(u'\'', u"'\\''"_s) + u'\'';
}

// A description inside an _arguments spec's brackets.
QString described(const char *text)
{
    // Backslashes are doubled first, so the backslashes added before brackets and colons are not
    // doubled again; an unescaped "]" would end the description and a ":" would split the spec's
    // fields.
    return QString::fromUtf8(text).replace(u'\\', u"\\\\"_s).replace(u'[', u"\\["_s).replace(u']', u"\\]"_s).replace(u':', u"\\:"_s);
}

QString zshAction(ValueKind kind, const QStringList &choices)
{
    // Kinds with nothing to offer fall through to a single space, an action that shows the message
    // but completes nothing.
    switch (kind) {
    case ValueKind::envFile:
        return u"_kelvane-cli_env_files"_s;
    case ValueKind::file:
    case ValueKind::path:
        return u"_files"_s;
    case ValueKind::folder:
        return u"_files -/"_s;
    case ValueKind::choice:
        // The choices become a zsh list action: choices "a" and "b" give "(a b)".
        return u'(' + choices.join(u' ') + u')';
    case ValueKind::none:
    case ValueKind::number:
    case ValueKind::text:
        break;
    }
    return u" "_s;
}

QString commandCase(const Command &command)
{
    const Command::Declaration &d = command.declaration();
    // The help spec comes first; "(- *)" drops every other option and argument once -h or --help
    // is on the line.
    QStringList specs{u"'(- *)'{-h,--help}'[show this help and exit]'"_s};
    for (const Command::Option &option : d.options) {
        QStringList excluded;
        for (const Command::Option &other : d.options) {
            // Group 0 means no group, and an option never excludes itself. For example, --a and
            // --b both in group 1 give "(--b)--a[...]" and "(--a)--b[...]".
            if (option.exclusiveGroup != 0 && other.exclusiveGroup == option.exclusiveGroup && &other != &option)
                excluded << QString::fromLatin1(other.name);
        }
        // Spec layout: exclusions, "*" when repeatable, the name, "=" when it takes a value, then
        // the bracketed help. A repeatable --x with a value gives "*--x=[help]:NAME:action".
        QString spec = (excluded.isEmpty() ? QString() : u'(' + excluded.join(u' ') + u')') + (option.repeatable ? u"*"_s : QString())
                       + QString::fromLatin1(option.name) + (option.valueName ? u"="_s : QString()) + u'[' + described(option.help)
                       + u']';
        if (option.valueName)
            spec += u':' + QString::fromLatin1(option.valueName).replace(u':', u"\\:"_s) + u':'
                    + zshAction(option.kind, option.choices);
        specs << quoted(spec);
    }
    for (qsizetype i = 0; i < d.arguments.size(); ++i) {
        const Command::Argument &argument = d.arguments[i];
        // Only a repeated last argument becomes the "*" rest spec; a repeated one earlier is still
        // numbered by its position.
        const bool rest = argument.repeated && i == d.arguments.size() - 1;
        // An optional positional uses "::", while the rest spec always takes one ":". A second
        // optional text argument "name" gives '2::name: '.
        specs << quoted((rest ? u"*"_s : QString::number(i + 1)) + (argument.optional && !rest ? u"::"_s : u":"_s)
                        + QString::fromLatin1(argument.name) + u':' + zshAction(argument.kind, {}));
    }
    // Each branch matches the command's name and aliases joined with "|" and runs _arguments -s
    // over the specs, one per continued line.
    return u"      (%1)\n        _arguments -s \\\n          %2 && ret=0\n        ;;\n"_s.arg(
            (QStringList{command.name()} + d.aliases).join(u'|'), specs.join(u" \\\n          "_s));
}

} // namespace

QString Completions::zsh(const QList<const Command *> &commands)
{
    QStringList described;
    QString cases;
    for (const Command *command : commands) {
        described << quoted(command->name() + u':' + QString::fromUtf8(command->declaration().summary));
        cases += commandCase(*command);
    }
    // The "*::" spec narrows $words to the command and what follows it, so $words[1] names the
    // command the cases match. The cases are appended after arg(), so a "%" in them is never taken
    // for a placeholder.
    return uR"--(#compdef kelvane-cli
# zsh completion for kelvane-cli, made from the declarations of its commands when kelvane-cli is
# built.

# Files for an env-file argument: the .env ones first, hidden as they are, then the others.
(( $+functions[_kelvane-cli_env_files] )) ||
_kelvane-cli_env_files() {
  _alternative 'env-files:env file:_files -g ".env*(-.D)"' 'files:file:_files'
}

_kelvane-cli() {
  local curcontext=$curcontext state state_descr line ret=1
  typeset -A opt_args
  _arguments -C \
    '(- *)'{-h,--help}'[show this help and exit]' \
    '(- *)--version[show the version and the dotenvx found, and exit]' \
    '1:command:->command' \
    '*::argument:->argument' && ret=0
  case $state in
    (command)
      local -a commands=(
        %1
      )
      _describe -t commands 'kelvane-cli command' commands && ret=0
      ;;
    (argument)
      curcontext=${curcontext%:*:*}:kelvane-cli-$words[1]:
      case $words[1] in
)--"_s.arg(described.join(u"\n        "_s))
           + cases + uR"--(      esac
      ;;
  esac
  return ret
}

_kelvane-cli "$@"
)--"_s;
}
