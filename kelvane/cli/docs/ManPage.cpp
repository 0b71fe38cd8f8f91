/*
 * Renders the roff man page for kelvane-cli from the commands' declarations: a fixed header and
 * description, one subsection per command, fixed sections for options, exit status, environment
 * and files, then the examples of every command. Declared text passes through escaped so that
 * backslashes, option dashes and dots or quotes at the start of a line are not read as roff.
 * styled and tagged build the bold, italic and .TP pieces that commandSection puts together.
 */
#include "ManPage.h"

#include "Command.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

// A backslash becomes \e. A dash becomes \- only at the start or after a space, dash, parenthesis,
// bracket, bar, slash, equals sign or quote, so "--json" gives "\-\-json" while "per-project"
// keeps a plain hyphen. Afterwards each dot or quote that starts a line gets \& before it, so
// ".env files" becomes "\&.env files".
QString ManPage::escaped(const QString &text)
{
    QString result;
    // The test reads text[i - 1], the unescaped input, so a dash after a dash is still recognised
    // as an option dash.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            result += u"\\e"_s;
        else if (c == u'-' && (i == 0 || QStringView(u" -([|/='\"").contains(text[i - 1])))
            result += u"\\-"_s; // an option's dash, not a hyphen
        else
            result += c;
    }
    // A line that starts with a dot or a quote would be read as a request.
    result.replace(QRegularExpression(u"(^|\n)([.'])"_s), u"\\1\\\\&\\2"_s);
    return result;
}

namespace {

// A synopsis with its options in bold and the words to replace in italics.
QString styled(const QString &synopsis)
{
    // The pattern matches either a long option (group 1) or an all-capital word (group 2), and is
    // static so it is compiled only once.
    static const QRegularExpression word(u"(--[a-z-]+)|\\b([A-Z][A-Z_]*)\\b"_s);
    QString result;
    qsizetype at = 0;
    // Text between matches is escaped as it is. In "set FILE KEY [--stdin]", \-\-stdin becomes
    // bold and FILE and KEY italic, while "set" matches neither pattern.
    for (const QRegularExpressionMatch &match : word.globalMatch(synopsis)) {
        result += ManPage::escaped(synopsis.mid(at, match.capturedStart() - at));
        result += (match.hasCaptured(1) ? u"\\fB"_s : u"\\fI"_s) + ManPage::escaped(match.captured()) + u"\\fR"_s;
        at = match.capturedEnd();
    }
    return result + ManPage::escaped(synopsis.mid(at));
}

// Makes one .TP item: the tag on its own line, then the escaped paragraph. The tag is inserted as
// raw roff, so callers escape what goes into it.
QString tagged(const QString &tag, const char *text)
{
    return u".TP\n"_s + tag + u'\n' + ManPage::escaped(QString::fromUtf8(text)) + u'\n';
}

QString commandSection(const Command &command)
{
    const Command::Declaration &d = command.declaration();
    // The styled synopsis sits inside a quoted .SS argument, so each double quote in it is
    // doubled, as roff requires inside a quoted argument.
    QString page = u".SS \""_s + styled(command.synopsis()).replace(u'"', u"\"\""_s) + u"\"\n"_s
                   + ManPage::escaped(QString::fromUtf8(d.description)) + u'\n';
    if (!d.arguments.isEmpty() || !d.options.isEmpty()) {
        page += u".RS\n"_s;
        for (const Command::Argument &argument : d.arguments)
            page += tagged(u"\\fI"_s + QString::fromLatin1(argument.name) + u"\\fR"_s, argument.help);
        // Options are set in bold, with the value name in italic after an option that takes one.
        for (const Command::Option &option : d.options) {
            QString tag = u"\\fB"_s + ManPage::escaped(QString::fromLatin1(option.name)) + u"\\fR"_s;
            if (option.valueName)
                tag += u" \\fI"_s + ManPage::escaped(QString::fromLatin1(option.valueName)) + u"\\fR"_s;
            page += tagged(tag, option.help);
        }
        page += u".RE\n"_s;
    }
    page += u".PP\nExit status:\n.RS\n"_s;
    // If no outcome has status badUsage, an item for status 2 with Command::usageOutcome() is
    // added, so every command's section lists it.
    bool usageDeclared = false;
    for (const Command::Outcome &outcome : d.outcomes) {
        page += tagged(u".B "_s + QString::number(outcome.status), outcome.meaning);
        usageDeclared |= outcome.status == badUsage;
    }
    if (!usageDeclared)
        page += tagged(u".B 2"_s, Command::usageOutcome());
    return page + u".RE\n"_s;
}

} // namespace

QString ManPage::render(const QList<const Command *> &commands, const QString &version)
{
    // The date field of .TH is left empty, so the page carries no date, and the version fills the
    // fourth field.
    QString page = u".TH KELVANE\\-CLI 1 \"\" \"Kelvane %1\" \"User Commands\"\n"_s.arg(version);
    page += uR"--(.SH NAME
kelvane\-cli \- read, check and change .env files from the command line
.SH SYNOPSIS
.B kelvane\-cli
.I COMMAND
.RI [ ARGUMENTS ]
.br
.B kelvane\-cli
.I COMMAND
.B \-\-help
.br
.B kelvane\-cli \-\-version
.SH DESCRIPTION
.B kelvane\-cli
reads, checks and changes .env files as the Kelvane editor does, for scripts, hooks and terminals.
It reads a file the way dotenv does, writes back byte for byte what it does not change, and saves a
change the way the editor saves it: a backup first, then the new text atomically, and only over the
text the change was made from. It prints no value unless asked for one
.RB ( get ),
and a value encrypted by dotenvx is decrypted and encrypted again by the dotenvx program, never by
.B kelvane\-cli
itself.
.PP
Options may come before or after the arguments;
.B \-\-
ends the options, so that an argument may start with a dash.
A value option takes its value as the next argument or after an equals sign
.RB ( \-\-from=.env.example ).
.SH COMMANDS
)--"_s;
    // Commands appear in the order given, each as a subsection of COMMANDS.
    for (const Command *command : commands)
        page += commandSection(*command);
    page += uR"--(.SH OPTIONS
.TP
.BR \-h ", " \-\-help
Show the usage of the command given, or the list of commands, and exit.
.TP
.B \-\-version
Show the version of
.BR kelvane\-cli ,
and the dotenvx program it would run with that program's version, and exit.
.SH EXIT STATUS
.TP
.B 0
Success; for a command that checks, nothing was found.
.TP
.B 1
A file could not be read or written, or a check found something (each command above says which).
.TP
.B 2
The command line is wrong: an unknown command or option, a missing or extra argument, a value not
allowed. One line on standard error names the problem; nothing was written.
.TP
.B 3
.BR get " " \-\-as :
the program named refuses the file, or the value it would read comes from the environment or a
command. One line on standard error says which.
.SH ENVIRONMENT
.TP
.BR LANGUAGE ", " LC_ALL ", " LC_MESSAGES ", " LANG
The language of the messages and the help, as for any gettext program. JSON output (its members,
codes and structure) is the same in every language.
.TP
.B HOME
Where dotenvx is looked for
.RI ( ~/.local/bin ", " ~/.bun/bin ),
and the home folder
.B install\-skills
installs into.
.TP
.B PATH
dotenvx is looked for through the login shell
.RB ( "sh \-lc 'command \-v dotenvx'" )
when it is not in one of the folders below; git is run from the path.
.TP
.B XDG_RUNTIME_DIR
Where the private copies that dotenvx reads a single value from are made (in memory, readable by
the user only).
.TP
.B XDG_STATE_HOME
Where the backups of a save are kept while it runs (default
.IR ~/.local/state ).
.SH FILES
.TP
.IR .env ", " .env.*
The env files the commands read and change.
.TP
.I .env.example
The example
.B example
keeps in step with its source, beside it.
.TP
.I .gitignore
The file
.B doctor \-\-fix
adds env files to.
.TP
.I .env.keys
dotenvx's private keys, read by dotenvx only.
.TP
.I $XDG_STATE_HOME/kelvane/backups/
The backup of a file while it is saved, readable by its owner only.
.TP
.IR /opt/homebrew/bin/dotenvx ", " /usr/local/bin/dotenvx ", " ~/.local/bin/dotenvx ", " ~/.bun/bin/dotenvx
Where dotenvx is looked for, in this order.
.SH EXAMPLES
)--"_s;
    // The examples of all commands are gathered into one EXAMPLES section, ordered by command and
    // then by declaration. Each escaped command line gets a bold kelvane-cli prefix.
    for (const Command *command : commands) {
        for (const Command::Example &example : command->declaration().examples)
            page += tagged(u".B kelvane\\-cli "_s + escaped(QString::fromUtf8(example.commandLine)), example.meaning);
    }
    page += uR"--(.SH SEE ALSO
.BR kelvane (1),
.BR git (1),
.BR gitignore (5)
)--"_s;
    return page;
}
