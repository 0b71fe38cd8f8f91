/*
 * Checks a parsed command line against a command's declaration and writes that command's synopsis
 * and help. Invocation keeps the given options as name/value pairs in command-line order, so
 * repeats survive. Command reads one Declaration of arguments, options and outcomes for everything
 * it does. synopsis and help render the declaration, problem returns the first rule an invocation
 * breaks, or nothing, and usageError prints a reason and returns badUsage.
 */
#include "Command.h"

#include "Common.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

bool Invocation::has(QStringView option) const
{
    // True when the option appears at least once, whatever its value.
    return std::any_of(options.cbegin(), options.cend(), [&](const auto &given) { return given.first == option; });
}

std::optional<QString> Invocation::value(QStringView option) const
{
    // Walks from the end, so for an option given twice, first as a and then as b, this returns b.
    // values below keeps both, in order.
    for (auto it = options.crbegin(); it != options.crend(); ++it) {
        if (it->first == option)
            return it->second;
    }
    return std::nullopt;
}

QStringList Invocation::values(QStringView option) const
{
    QStringList found;
    for (const auto &[name, value] : options) {
        if (name == option)
            found << value;
    }
    return found;
}

// Exact-name linear search. A null result means the option is undeclared, which problem reports as
// not belonging to the command.
const Command::Option *Command::option(QStringView name) const
{
    for (const Option &option : m_declaration.options) {
        if (QLatin1StringView(option.name) == name)
            return &option;
    }
    return nullptr;
}

namespace {

QString optionText(const Command::Option &option)
{
    // An option with a valueName reads as its name, a space, then the value name. Without one it
    // reads as the name alone.
    return option.valueName ? QString::fromLatin1(option.name) + u' ' + QString::fromLatin1(option.valueName)
                            : QString::fromLatin1(option.name);
}

} // namespace

QString Command::synopsis() const
{
    const Declaration &d = m_declaration;
    QStringList words{name()};
    QStringList replacing;
    for (const Argument &argument : d.arguments) {
        // A repeated argument named path that --all replaces becomes "(path... | --all)", and
        // "[(path... | --all)]" when it is also optional. The replacing option is recorded so the
        // option loop does not show it twice.
        QString word = QString::fromLatin1(argument.name) + (argument.repeated ? u"..."_s : QString());
        if (argument.replacedBy) {
            word = u"(%1 | %2)"_s.arg(word, QString::fromLatin1(argument.replacedBy));
            replacing << QString::fromLatin1(argument.replacedBy);
        }
        words << (argument.optional ? u'[' + word + u']' : word);
    }
    // An option another goes with holds it in its brackets; options that exclude each other
    // share one pair, at the place of the first.
    const auto withFollowers = [&](const Option &option) {
        QString text = optionText(option);
        for (const Option &other : d.options) {
            if (other.goesWith && qstrcmp(other.goesWith, option.name) == 0)
                text += u" ["_s + optionText(other) + u']';
        }
        return text;
    };
    QList<int> groupsShown;
    for (const Option &option : d.options) {
        // Followers are printed inside the bracket of the option they go with, by withFollowers,
        // so they are skipped here.
        if (option.goesWith || replacing.contains(QLatin1StringView(option.name)))
            continue;
        // Group 0 means no group. The first member met prints the whole group in one bracket, such
        // as "[a | b]", and the later members are skipped.
        if (option.exclusiveGroup != 0) {
            if (groupsShown.contains(option.exclusiveGroup))
                continue;
            groupsShown << option.exclusiveGroup;
            QStringList members;
            for (const Option &other : d.options) {
                if (other.exclusiveGroup == option.exclusiveGroup)
                    members << withFollowers(other);
            }
            words << u'[' + members.join(u" | "_s) + u']';
            continue;
        }
        const QString text = withFollowers(option);
        // Required options stay unbracketed. The ellipsis is added only in the bracketed form.
        words << (option.required ? text : u'[' + text + u']' + (option.repeatable ? u"..."_s : QString()));
    }
    return words.join(u' ');
}

namespace {

// Columns a terminal gives the text: Hangul and the CJK ideographs take two.
qsizetype displayWidth(QStringView text)
{
    qsizetype width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Counts per UTF-16 unit, so a character outside the basic plane adds 2 through its
        // surrogate pair.
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
                          || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFF60);
        width += wide ? 2 : 1;
    }
    return width;
}

} // namespace

QString Command::wrapped(const QString &text, int indent, int width)
{
    QString result;
    const QString margin(indent, u' ');
    // Every line feed starts a new paragraph, so an empty one still yields a margin-only line.
    // Runs of spaces collapse because empty words are skipped.
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            // Greedy wrapping. With indent 2 and width 10, a line "abc" plus the word "defgh"
            // needs 2+3+1+5=11 > 10 columns, so the line is emitted and "defgh" starts the next
            // one. A word wider than the width still sits alone on its line, because the break
            // needs a non-empty line.
            if (!line.isEmpty() && indent + displayWidth(line) + 1 + displayWidth(word) > width) {
                result += margin + line + u'\n';
                line.clear();
            }
            line += (line.isEmpty() ? QString() : u" "_s) + word;
        }
        result += margin + line + u'\n';
    }
    return result;
}

namespace {

// "  LABEL                      text" with the text wrapped beside the label.
QString labelled(const QString &label, const QString &text)
{
    constexpr int column = 29;
    const QString body = Command::wrapped(text, column);
    // The label shares the first line when label length + 2 < 28, that is up to 25 characters. It
    // is padded to column 29, and mid(column) drops that first line's 29-space margin. Longer
    // labels stand on their own line, with the text below at column 29.
    if (label.size() + 2 < column - 1)
        return u"  "_s + label.leftJustified(column - 2) + body.mid(column);
    return u"  "_s + label + u'\n' + body;
}

} // namespace

QString Command::help() const
{
    const Declaration &d = m_declaration;
    QString text = tr("Usage: kelvane-cli %1\n").arg(synopsis()) + u'\n' + wrapped(translated(d.description), 0);
    if (!d.arguments.isEmpty()) {
        text += u'\n' + tr("Arguments:\n");
        for (const Argument &argument : d.arguments)
            text += labelled(QString::fromLatin1(argument.name), translated(argument.help));
    }
    text += u'\n' + tr("Options:\n");
    for (const Option &option : d.options)
        text += labelled(optionText(option), translated(option.help));
    text += labelled(u"-h, --help"_s, tr("show this help and exit"));
    text += u'\n' + tr("Exit status:\n");
    bool usageDeclared = false;
    for (const Outcome &outcome : d.outcomes) {
        text += labelled(QString::number(outcome.status), translated(outcome.meaning));
        // If the declaration lists no badUsage outcome, its line is added after the loop, so the
        // status appears in every help.
        usageDeclared |= outcome.status == badUsage;
    }
    if (!usageDeclared)
        text += labelled(QString::number(badUsage), translated(usageOutcome()));
    return text;
}

std::optional<QString> Command::problem(const Invocation &invocation) const
{
    const Declaration &d = m_declaration;
    // least counts the required arguments. most grows by one per argument and stays at the maximum
    // once a repeated one is seen. For example, a required a and an optional b give 1 to 2. An
    // argument whose replacing option is given counts toward neither.
    qsizetype least = 0;
    qsizetype most = 0;
    for (const Argument &argument : d.arguments) {
        if (argument.replacedBy && invocation.has(QString::fromLatin1(argument.replacedBy)))
            continue;
        least += argument.optional ? 0 : 1;
        most = argument.repeated || most == std::numeric_limits<qsizetype>::max() ? std::numeric_limits<qsizetype>::max() : most + 1;
    }
    if (invocation.arguments.size() < least || invocation.arguments.size() > most)
        return tr("wrong number of arguments for '%1'").arg(name());
    // Checked in command-line order, before the declaration-wide rules below. Only options of the
    // choice kind have their value checked.
    for (const auto &[given, value] : invocation.options) {
        const Option *declared = option(given);
        if (!declared)
            return tr("'%1' does not belong to '%2'").arg(given, name());
        if (declared->kind == ValueKind::choice && !declared->choices.contains(value))
            return tr("'%1' takes one of %2, not '%3'").arg(given, declared->choices.join(u", "_s), value);
    }
    // Members of each exclusive group that were given are collected in declaration order. Any
    // group with two or more is reported once the loop ends.
    QHash<int, QStringList> chosen;
    for (const Option &option : d.options) {
        const QString name = QString::fromLatin1(option.name);
        if (option.required && !invocation.has(name))
            return tr("'%1' needs %2").arg(this->name(), optionText(option));
        if (option.goesWith && invocation.has(name) && !invocation.has(QString::fromLatin1(option.goesWith)))
            return tr("'%1' goes with '%2'").arg(name, QString::fromLatin1(option.goesWith));
        if (option.exclusiveGroup != 0 && invocation.has(name))
            chosen[option.exclusiveGroup] << name;
    }
    for (const QStringList &names : std::as_const(chosen)) {
        if (names.size() > 1)
            return tr("choose one of %1").arg(u'\'' + names.join(u"', '"_s) + u'\'');
    }
    return std::nullopt;
}

const char *Command::usageOutcome()
{
    // The macro only marks the text for translation under the "CommandLine" context and returns it
    // untranslated. help passes it through translated when it prints it.
    return QT_TRANSLATE_NOOP("CommandLine", "the command line is wrong: an unknown option, a missing or extra argument, "
                                            "a value not allowed; nothing was written");
}

int Command::usageError(const Invocation &invocation, const QString &reason) const
{
    // Names the command so the hint points at its own help.
    Common::print(invocation.err, tr("kelvane-cli: %1 (see 'kelvane-cli %2 --help')\n").arg(reason, name()));
    return badUsage;
}

int Command::usageError(std::FILE *err, const QString &reason)
{
    // The static form has no command, so it points at the general help.
    Common::print(err, tr("kelvane-cli: %1 (see 'kelvane-cli --help')\n").arg(reason));
    return badUsage;
}
