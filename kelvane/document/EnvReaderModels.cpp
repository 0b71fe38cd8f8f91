/*
 * Works out how several dotenv libraries, shells and service managers would read the same env
 * file, giving for each a FileReading: assignments in file order, each with its key, first and
 * last line, and a Reading whose outcome marks a plain value, one that depends on the environment,
 * one that runs a command, or a key left unset. A Source decodes the bytes once and keeps the BOM
 * flag, line starts and the longest line's byte length. Most readers scan Source::text, or a
 * Filtered copy with line ends rewritten whose positions map back through origin, and append
 * through a Builder that turns character offsets into lines. Later values see earlier ones through
 * Known, and a reader refuses a whole file with Builder::reject, dropping every assignment
 * gathered so far.
 */
#include "EnvReaderModels.h"

#include "DotenvReading.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;
using EnvReaders::Assignment;
using EnvReaders::FileReading;
using EnvReaders::Outcome;
using EnvReaders::Reading;

namespace {

// Put back at the front of Source::text when the bytes began with a UTF-8 BOM, so the text keeps
// one character for it; readers that ignore a BOM start at index 1.
constexpr char16_t bomChar = 0xFEFF;

// A copy of the text with some characters taken out or changed, and where each of its
// characters stood in the original (none kept when nothing changed).
struct Filtered {
    // The text after filtering, which every reader using a Filtered scans instead of Source::text.
    QString text;
    // For each character of text, its index in the original; left empty when the filter changed
    // nothing, so no list as long as the file is built.
    QList<qsizetype> origin;
    // Maps a position in the filtered text back to the original; a position past the end maps to
    // one past the last kept character, so an exclusive end still lands right. Example: "a\r\nb"
    // without CRs is "a\nb" with origin [0,2,3], and originOf(3) gives 4.
    qsizetype originOf(qsizetype i) const
    {
        if (origin.isEmpty())
            return i;
        if (origin.isEmpty())
            return 0;
        return i < origin.size() ? origin[i] : origin.back() + 1;
    }
};

// Without any CR (Node drops them all before it reads).
Filtered withoutCarriageReturns(const QString &text)
{
    Filtered out;
    // With no CR at all the text is returned as is and origin stays empty, so originOf is the
    // identity.
    if (!text.contains(u'\r')) {
        out.text = text;
        return out;
    }
    out.text.reserve(text.size());
    out.origin.reserve(text.size());
    // Each kept character records where it stood; CRs vanish, so "A=1\r\n" becomes "A=1\n" with
    // origin [0,1,2,4].
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r')
            continue;
        out.text.append(text[i]);
        out.origin.append(i);
    }
    return out;
}

// CR LF and a lone CR as LF (Python's universal newlines).
Filtered withUniversalNewlines(const QString &text)
{
    Filtered out;
    if (!text.contains(u'\r')) {
        out.text = text;
        return out;
    }
    out.text.reserve(text.size());
    out.origin.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR becomes an LF at the CR's own index, and the ++i swallows an LF right after it, so
        // CR LF yields a single LF. Example: "a\r\nb\rc" becomes "a\nb\nc" with origin
        // [0,1,3,4,5].
        if (text[i] == u'\r') {
            out.text.append(u'\n');
            out.origin.append(i);
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            continue;
        }
        out.text.append(text[i]);
        out.origin.append(i);
    }
    return out;
}

// A plain value with no environment or command in it; readers that do no expansion use it
// directly.
Reading valueReading(QString value)
{
    return {Outcome::value, std::move(value), {}};
}

// How a value came to be: what it took from the environment or from a command.
struct Taint {
    bool environment = false;
    bool command = false;
    void take(const Reading &from)
    {
        // An earlier key's own outcome carries over, so a value built from a key that depended on
        // the environment depends on it too.
        environment = environment || from.outcome == Outcome::dependsOnEnvironment;
        command = command || from.outcome == Outcome::runsCommand;
    }
    Reading reading(QString value) const
    {
        // A command outranks the environment: a value drawing on both comes out as runsCommand.
        const Outcome outcome = command ? Outcome::runsCommand : environment ? Outcome::dependsOnEnvironment : Outcome::value;
        return {outcome, std::move(value), {}};
    }
};

// The readings so far, by key: what a later reference gets. Indexed only once a value refers to
// another key, so that files without references cost no hashing.
class Known
{
public:
    // Holds a pointer to the list being built; that list must outlive this object and grow only by
    // appending, since positions into it are stored.
    explicit Known(const QList<Assignment> *assignments) : m_assignments(assignments) {}
    const Reading *find(const QString &key)
    {
        // Catches up with every assignment appended since the last lookup; a later insert of the
        // same key overwrites, so a lookup finds the key's last assignment so far.
        for (; m_indexed < m_assignments->size(); ++m_indexed)
            m_last.insert(m_assignments->at(m_indexed).key, m_indexed);
        const auto it = m_last.constFind(key);
        // The pointer points into the list, so it is only good until the list is appended to
        // again.
        return it == m_last.cend() ? nullptr : &m_assignments->at(*it).reading;
    }

private:
    const QList<Assignment> *m_assignments;
    qsizetype m_indexed = 0;
    QHash<QString, qsizetype> m_last;
};

// Shared by the hand-written readers: keeps the source for line lookups, the reading being built,
// and a Known bound to that reading's own list.
struct Builder {
    // Known is bound to this object's reading.assignments, which is declared before it and so
    // already exists; the reserve guesses one assignment per line.
    explicit Builder(const EnvReaderModels::Source &from) : source(from), known(&reading.assignments)
    {
        reading.assignments.reserve(from.lineStarts.size());
    }
    const EnvReaderModels::Source &source;
    FileReading reading;
    Known known;

    void add(const QString &key, qsizetype from, qsizetype to, const Reading &value)
    {
        const qsizetype line = source.lineAt(from);
        const qsizetype last = to > from ? source.lineAt(to - 1) : line;
        // The std::max keeps lastLine from ever falling before line.
        reading.assignments.append({key, line, std::max(line, last), value});
    }
    // A fresh FileReading, so any assignments read before the refusal are dropped and only the
    // flag and the reason remain.
    FileReading reject(const QString &why)
    {
        FileReading rejected;
        rejected.rejected = true;
        rejected.rejection = why;
        return rejected;
    }
};

// ASCII only: a letter outside A-Z and a-z never counts here, whatever Unicode says of it.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNameStart(QChar c)
{
    return isAsciiLetter(c) || c == u'_';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || isAsciiDigit(c);
}

// A name of ASCII letters, digits and "_", not starting with a digit and not empty: "_1A" passes,
// "1A" and "" fail.
bool isPlainName(QStringView key)
{
    if (key.isEmpty() || !isNameStart(key[0]))
        return false;
    return std::all_of(key.begin(), key.end(), isNameChar);
}

// Out of range gives a null QChar, which equals none of the characters the scanners test for, so a
// lookahead can never read past either end.
QChar at(QStringView s, qsizetype i)
{
    return i >= 0 && i < s.size() ? s[i] : QChar();
}

// --- dotenvx: its `$(...)` scan and its expansion loop ------------------------------------------

// Whether the text holds a complete `$(...)`, as dotenvx finds the commands it runs.
bool holdsDotenvxCommand(QStringView e)
{
    // For each "$(" in turn, scans on with a stack holding one quote state per open parenthesis, a
    // null entry meaning unquoted; a "$(" whose parentheses balance before the end makes the
    // answer true.
    for (qsizetype t = e.indexOf(u"$("); t >= 0;) {
        // The stack starts with one entry for the "$(" itself.
        QList<QChar> quotes{QChar()};
        qsizetype s = t + 2;
        bool closed = false;
        while (s < e.size()) {
            QChar &quote = quotes.back();
            const QChar c = e[s];
            // Inside single quotes nothing is an escape; only the next single quote ends them.
            if (quote == u'\'') {
                if (c == u'\'')
                    quote = QChar();
                s += 1;
                continue;
            }
            // Inside double quotes or backticks a backslash skips the next character, and a nested
            // "$(" opens a level of its own with no quote.
            if (!quote.isNull()) {
                if (c == u'\\')
                    s += 2;
                else if (c == quote)
                    quote = QChar(), s += 1;
                else if (c == u'$' && at(e, s + 1) == u'(')
                    quotes.append(QChar()), s += 2;
                else
                    s += 1;
                continue;
            }
            if (c == u'\\') {
                s += 2;
            } else if (c == u'\'' || c == u'"' || c == u'`') {
                quote = c;
                s += 1;
            } else if (c == u'(') {
                quotes.append(QChar());
                s += 1;
            } else if (c == u')') {
                // Popping the last level means the outer "$(" has closed. Example: in "$(echo
                // ')')" the ")" inside the single quotes is stepped over and the final ")" closes.
                quotes.removeLast();
                s += 1;
                if (quotes.isEmpty()) {
                    closed = true;
                    break;
                }
            } else {
                s += 1;
            }
        }
        if (closed)
            return true;
        // An unclosed "$(" does not end the search; the next one after it is tried.
        t = e.indexOf(u"$(", t + 2);
    }
    return false;
}

// JavaScript's String.prototype.replace with a string pattern: the first occurrence, and "$$",
// "$&", "$`" and "$'" in the replacement.
QString jsReplaceFirst(const QString &text, const QString &pattern, const QString &replacement)
{
    // Only the first occurrence is replaced; with no occurrence the text comes back unchanged.
    const qsizetype at = text.indexOf(pattern);
    if (at < 0)
        return text;
    QString with;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        const QChar next = i + 1 < replacement.size() ? replacement[i + 1] : QChar();
        // Replacement patterns: "$$" gives "$", "$&" the matched text, "$`" the text before the
        // match and "$'" the text after it; any other "$" stays. Example: replacing "${X}" in
        // "a${X}b" with "$'" gives "abb".
        if (c == u'$' && next == u'$')
            with += u'$', ++i;
        else if (c == u'$' && next == u'&')
            with += pattern, ++i;
        else if (c == u'$' && next == u'`')
            with += text.left(at), ++i;
        else if (c == u'$' && next == u'\'')
            with += text.mid(at + pattern.size()), ++i;
        else
            with += c;
    }
    return text.left(at) + with + text.mid(at + pattern.size());
}

// The first reference dotenvx's pattern finds: (?<!\\)\${([^{}]+)} or (?<!\\)\$([A-Za-z_]\w*).
bool findDotenvxReference(QStringView f, QString *whole, QString *inner)
{
    // A "$" right after a backslash is passed over, as the lookbehind requires.
    for (qsizetype i = f.indexOf(u'$'); i >= 0; i = f.indexOf(u'$', i + 1)) {
        if (i > 0 && f[i - 1] == u'\\')
            continue;
        // The braced form needs at least one character and no "{" before its "}"; when that fails,
        // this "$" matches nothing at all and the bare-name form is not tried. Example: "${A:-x}"
        // gives whole "${A:-x}" and inner "A:-x", while "${}" is skipped.
        if (at(f, i + 1) == u'{') {
            qsizetype j = i + 2;
            while (j < f.size() && f[j] != u'{' && f[j] != u'}')
                ++j;
            if (j < f.size() && f[j] == u'}' && j > i + 2) {
                *whole = f.sliced(i, j + 1 - i).toString();
                *inner = f.sliced(i + 2, j - i - 2).toString();
                return true;
            }
            continue;
        }
        // A bare name is an ASCII letter or "_" followed by letters, digits and "_".
        if (isNameStart(at(f, i + 1))) {
            qsizetype j = i + 2;
            while (j < f.size() && isNameChar(f[j]))
                ++j;
            *whole = f.sliced(i, j - i).toString();
            *inner = f.sliced(i + 1, j - i - 1).toString();
            return true;
        }
    }
    return false;
}

// Looser than findDotenvxReference: a backslash before "$" is not looked at, and a "{" between
// "${" and the next "}" does not stop a match.
bool holdsDotenvxPattern(QStringView value)
{
    QString whole, inner;
    for (qsizetype i = value.indexOf(u'$'); i >= 0; i = value.indexOf(u'$', i + 1)) {
        if (at(value, i + 1) == u'{') {
            const qsizetype close = value.indexOf(u'}', i + 2);
            if (close > i + 2)
                return true;
        } else if (isNameStart(at(value, i + 1))) {
            return true;
        }
    }
    return false;
}

// Each round replaces the first reference found in the current text, including text inserted by
// earlier rounds; the 100 rounds and the limit of 1 << 22 characters bound values that keep
// producing references.
Reading dotenvxExpanded(const QString &value, Known &known, const QHash<QString, QString> &literals)
{
    Taint taint;
    QString f = value;
    QString whole, inner;
    for (int round = 0; round < 100 && f.size() < (1 << 22) && findDotenvxReference(f, &whole, &inner); ++round) {
        // At each position of inner the operators are tried in this order, and the first position
        // holding any of them wins. Example: "A-b:-c" finds "-" at position 1, so the name is "A"
        // and, after splitting on "-" and joining the rest, the fallback is "b:-c".
        static const QString operators[] = {u":+"_s, u"+"_s, u":-"_s, u"-"_s};
        qsizetype opAt = -1;
        QString op;
        for (qsizetype i = 0; i < inner.size() && opAt < 0; ++i) {
            for (const QString &candidate : operators) {
                if (QStringView(inner).sliced(i).startsWith(candidate)) {
                    opAt = i;
                    op = candidate;
                    break;
                }
            }
        }
        QString name = inner;
        QString fallback;
        if (opAt >= 0) {
            const QStringList parts = inner.split(op);
            name = parts.first();
            fallback = parts.mid(1).join(op);
        }
        // A name not set earlier in the file is taken from the environment: the value counts as
        // unset and empty.
        const Reading *found = known.find(name);
        if (found)
            taint.take(*found);
        else
            taint.environment = true;
        const bool has = found != nullptr;
        const QString current = found ? found->value : QString();
        QString replacement;
        // ":-" uses the fallback when the value is empty or unset, "-" only when unset, ":+" gives
        // the fallback only when the value is not empty, "+" only when the key is set; with no
        // operator the value or nothing is used.
        if (op == u":-")
            replacement = !current.isEmpty() ? current : fallback;
        else if (op == u"-")
            replacement = has ? current : fallback;
        else if (op == u":+")
            replacement = !current.isEmpty() ? fallback : QString();
        else if (op == u"+")
            replacement = has ? fallback : QString();
        else
            replacement = current;
        f = jsReplaceFirst(f, whole, replacement);
        // Stops once a set key's value has become the whole text, so its value is not expanded a
        // second time. Example: with B='$Y' single-quoted and A=${B}, A reads "$Y".
        if (has && f == current)
            break;
        // Also stops every further round after substituting a key whose single-quoted raw text
        // looks like a reference.
        if (const auto literal = literals.constFind(name); literal != literals.cend() && holdsDotenvxPattern(*literal))
            break;
    }
    // Escaped dollars, skipped by the reference search, lose their backslash only at the very end.
    f.replace(u"\\$"_s, u"$"_s);
    return taint.reading(f);
}

// --- python-dotenv and compose: ${NAME} and ${NAME:-default} ------------------------------------

Reading pythonInterpolated(const QString &value, Known &known)
{
    // Without "${" there is nothing to interpolate, and the value carries no taint.
    if (!value.contains(u"${"))
        return valueReading(value);
    Taint taint;
    QString out;
    qsizetype cursor = 0;
    for (qsizetype i = value.indexOf(u"${"); i >= 0;) {
        // \$\{(?P<name>[^\}:]*)(?::-(?P<default>[^\}]*))?\}
        qsizetype j = i + 2;
        while (j < value.size() && value[j] != u'}' && value[j] != u':')
            ++j;
        const QString name = value.sliced(i + 2, j - i - 2);
        std::optional<QString> fallback;
        bool matched = false;
        if (j < value.size() && value[j] == u'}') {
            matched = true;
        } else if (QStringView(value).sliced(j).startsWith(u":-")) {
            const qsizetype close = value.indexOf(u'}', j + 2);
            if (close >= 0) {
                fallback = value.sliced(j + 2, close - j - 2);
                j = close;
                matched = true;
            }
        }
        // Any other shape is no match: the text stays and the search resumes one character further
        // on. Example: "${A:x}" is kept as written.
        if (!matched) {
            i = value.indexOf(u"${", i + 1);
            continue;
        }
        out += QStringView(value).sliced(cursor, i - cursor);
        // A key read earlier without a value (notSet) counts as found: it adds nothing, and its
        // default is not used.
        if (const Reading *found = known.find(name)) {
            taint.take(*found);
            out += found->outcome == Outcome::notSet ? QString() : found->value;
        } else {
            taint.environment = true;
            out += fallback.value_or(QString());
        }
        // Text between matches is copied from cursor, which then moves past the closing "}".
        cursor = j + 1;
        i = value.indexOf(u"${", cursor);
    }
    out += QStringView(value).sliced(cursor);
    return taint.reading(out);
}

// --- Ruby's dotenv and godotenv: $NAME, ${NAME} (and Ruby's $(...)) -----------------------------

// Ruby dotenv 2.4's variable pattern, case-insensitive: (\\)?(\$)(?!\()\{?([A-Z0-9_]+)?\}?
Reading rubyExpanded(const QString &value, Known &known)
{
    // Two passes: variables first, then command substitution on their result, so a value holding
    // "$(" from a variable can still mark a command.
    if (!value.contains(u'$'))
        return valueReading(value);
    Taint taint;
    QString out;
    qsizetype i = 0;
    while (i < value.size()) {
        // A backslash escapes "$" unless "(" follows; an escaped reference keeps "$" and the name
        // but drops the backslash, so "\$HOME" gives "$HOME" without a lookup.
        const bool escaped = value[i] == u'\\' && at(value, i + 1) == u'$' && at(value, i + 2) != u'(';
        const qsizetype dollar = escaped ? i + 1 : i;
        if (value[dollar] != u'$' || at(value, dollar + 1) == u'(') {
            out += value[i++];
            continue;
        }
        // Opening and closing braces are each optional on their own, so "${A", "$A}" and "$A" are
        // all consumed.
        qsizetype j = dollar + 1;
        if (at(value, j) == u'{')
            ++j;
        const qsizetype nameStart = j;
        // The name may start with a digit, and letters of either case count.
        while (j < value.size() && isNameChar(value[j]))
            ++j;
        const QString name = value.sliced(nameStart, j - nameStart);
        if (at(value, j) == u'}')
            ++j;
        if (escaped) {
            out += QStringView(value).sliced(dollar, j - dollar);
        } else if (!name.isEmpty()) {
            // An unknown name adds nothing and marks the value as depending on the environment.
            if (const Reading *found = known.find(name)) {
                taint.take(*found);
                out += found->value;
            } else {
                taint.environment = true;
            }
        } else {
            // A "$" with no name after it keeps the text it consumed as written, "$" or "${" or
            // "$}".
            out += QStringView(value).sliced(i, j - i);
        }
        i = j;
    }
    // (?<backslash>\\)?\$(?<cmd>\(([^()]|\g<cmd>)+\)): balanced, not empty.
    QString result;
    // Second pass: "$(" with balanced parentheses; any "()" inside rejects the match, since each
    // group must hold something.
    for (qsizetype k = 0; k < out.size();) {
        const bool escaped = out[k] == u'\\' && at(out, k + 1) == u'$';
        const qsizetype dollar = escaped ? k + 1 : k;
        if (out[dollar] == u'$' && at(out, dollar + 1) == u'(') {
            int depth = 0;
            // The depth count starts at the "(" after "$"; if the parentheses never balance, the
            // characters are copied one by one.
            qsizetype m = dollar + 1;
            bool empty = false;
            for (; m < out.size(); ++m) {
                if (out[m] == u'(') {
                    if (at(out, m + 1) == u')')
                        empty = true;
                    ++depth;
                } else if (out[m] == u')' && --depth == 0) {
                    break;
                }
            }
            if (m < out.size() && !empty) {
                // An escaped match is kept without its backslash and runs nothing; an unescaped
                // one stays in the text and marks the value as running a command.
                if (escaped) {
                    result += QStringView(out).sliced(dollar, m + 1 - dollar);
                } else {
                    taint.command = true;
                    result += QStringView(out).sliced(k, m + 1 - k);
                }
                k = m + 1;
                continue;
            }
        }
        result += out[k++];
    }
    return taint.reading(result);
}

// godotenv 1.5's pattern (\\)?(\$)(\()?\{?([A-Z0-9_]+)?\}?, with the file's own keys only.
Reading goExpanded(const QString &value, Known &known)
{
    // Unlike the Ruby reader, "(" after "$" is consumed too, names take only uppercase ASCII
    // letters, digits and "_", and an unknown name adds nothing and leaves no taint.
    if (!value.contains(u'$'))
        return valueReading(value);
    Taint taint;
    QString out;
    qsizetype i = 0;
    // A lowercase letter ends a name: "$abc" gives an empty name, so "$" and then "abc" are kept
    // as written.
    const auto upperName = [](QChar c) { return (c >= u'A' && c <= u'Z') || isAsciiDigit(c) || c == u'_'; };
    while (i < value.size()) {
        // A backslash before "$" keeps the reference's text as written without the backslash.
        const bool escaped = value[i] == u'\\' && at(value, i + 1) == u'$';
        const qsizetype dollar = escaped ? i + 1 : i;
        if (value[dollar] != u'$') {
            out += value[i++];
            continue;
        }
        qsizetype j = dollar + 1;
        // Example: "$(A)" consumes "(" and the name A but not ")", so it gives A's value followed
        // by ")".
        if (at(value, j) == u'(')
            ++j;
        if (at(value, j) == u'{')
            ++j;
        const qsizetype nameStart = j;
        while (j < value.size() && upperName(value[j]))
            ++j;
        const QString name = value.sliced(nameStart, j - nameStart);
        if (at(value, j) == u'}')
            ++j;
        if (escaped) {
            out += QStringView(value).sliced(dollar, j - dollar);
        } else if (!name.isEmpty()) {
            if (const Reading *found = known.find(name)) {
                taint.take(*found);
                out += found->value;
            }
        } else {
            out += QStringView(value).sliced(i, j - i);
        }
        i = j;
    }
    return taint.reading(out);
}

// The characters taken as white space by the python-dotenv reader; isPythonBlank leaves out LF and
// CR, as the pattern's [^\S\r\n] does.
bool isPythonSpace(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || (u >= 0x1C && u <= 0x20) || u == 0x85 || u == 0xA0 || u == 0x1680
           || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000;
}

bool isPythonLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool isPythonBlank(QChar c)
{
    return isPythonSpace(c) && !isPythonLineBreak(c);
}

// The end of a quoted value as (?:\\Q|[^Q])*Q reads it from just after the opening quote: the
// first quote not after a backslash, else (backtracking) the last quote after one; -1 if none.
qsizetype pythonQuoteEnd(QStringView s, qsizetype from, QChar quote)
{
    qsizetype lastEscaped = -1;
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] == u'\\' && at(s, i + 1) == quote) {
            lastEscaped = i + 1;
            ++i;
            continue;
        }
        if (s[i] == quote)
            return i;
    }
    return lastEscaped;
}

// Backslash-backslash and backslash-apostrophe decode in both quote kinds; double quotes also
// decode \" and the control escapes; any other backslash stays, and the character after it is
// copied on the next round.
QString pythonDecoded(QStringView inner, bool doubleQuoted)
{
    if (!inner.contains(u'\\'))
        return inner.toString();
    QString out;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        const QChar next = at(inner, i + 1);
        if (c != u'\\' || next.isNull()) {
            out += c;
            continue;
        }
        const char16_t n = next.unicode();
        // No escape here decodes to NUL, so 0 serves as "not decoded".
        char16_t decoded = 0;
        if (n == u'\\' || n == u'\'')
            decoded = n;
        else if (doubleQuoted) {
            switch (n) {
            case u'"':
                decoded = u'"';
                break;
            case u'a':
                decoded = 0x07;
                break;
            case u'b':
                decoded = 0x08;
                break;
            case u'f':
                decoded = 0x0C;
                break;
            case u'n':
                decoded = u'\n';
                break;
            case u'r':
                decoded = u'\r';
                break;
            case u't':
                decoded = u'\t';
                break;
            case u'v':
                decoded = 0x0B;
                break;
            default:
                break;
            }
        }
        if (decoded) {
            out += QChar(decoded);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// isGoSpace leaves out LF and so never crosses a line; isGoUnicodeSpace includes LF and the
// Unicode spaces, and so also skips blank lines.
bool isGoSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\t' || u == 0x0B || u == 0x0C || u == u'\r' || u == u' ' || u == 0x85 || u == 0xA0;
}

bool isGoUnicodeSpace(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A)
           || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000;
}

// Whether godotenv takes the character in a key: it checks the key byte by byte, each byte as a
// Latin-1 character.
bool goKeyByteOk(QChar c, bool *space)
{
    *space = false;
    if (c.unicode() < 0x80) {
        if (isGoSpace(c)) {
            *space = true;
            return true;
        }
        return c == u'_' || c == u'.' || isAsciiLetter(c) || isAsciiDigit(c);
    }
    const QByteArray bytes = QString(c).toUtf8();
    for (const char b : bytes) {
        const QChar latin1 = QChar(char16_t(uchar(b)));
        if (latin1.unicode() == 0x85 || latin1.unicode() == 0xA0)
            continue;
        if (!latin1.isLetterOrNumber())
            return false;
    }
    return true;
}

// Space and the characters from tab to CR, LF, vertical tab and form feed included.
bool isRubySpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= 0x09 && u <= 0x0D);
}

// Strips these spaces and NUL characters from both ends.
QStringView rubyStripped(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (isRubySpace(s[b]) || s[b].isNull()))
        ++b;
    while (e > b && (isRubySpace(s[e - 1]) || s[e - 1].isNull()))
        --e;
    return s.sliced(b, e - b);
}

} // namespace

// --- the source ---------------------------------------------------------------------------------

EnvReaderModels::Source::Source(QByteArrayView utf8, bool keepBytes) : bytes(utf8)
{
    // The BOM is looked for in the bytes; decoding skips its three bytes and the BOM character is
    // prepended afterwards, so index 0 of text stands for it.
    bom = utf8.startsWith("\xEF\xBB\xBF");
    // A stateless decoder reports invalid sequences through hasError after one decode call,
    // replacing each with the replacement character in the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bom ? utf8.sliced(3) : utf8);
    invalidUtf8 = decoder.hasError();
    // With keepBytes, invalid UTF-8 is decoded again with Paths::decode and keptBytes records that
    // this happened.
    if (invalidUtf8 && keepBytes) {
        text = Paths::decode(bom ? utf8.sliced(3) : utf8);
        keptBytes = true;
    }
    if (bom)
        text.prepend(QChar(bomChar));
    lineStarts.append(0);
    // Counts bytes between LFs over the raw input, BOM and CRs included; the docker reader
    // compares this against its 64 KiB limit.
    qsizetype lineBytes = 0;
    const char *data = utf8.data();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (data[i] == '\n') {
            longestLineBytes = std::max(longestLineBytes, lineBytes);
            lineBytes = 0;
        } else {
            ++lineBytes;
        }
    }
    longestLineBytes = std::max(longestLineBytes, lineBytes);
    // A line starts after each LF and after a CR not followed by LF, so CR LF, a lone CR and a
    // lone LF each end one line. Example: "A\r\nB\rC" gives line starts [0,3,5].
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || (c == u'\r' && at(text, i + 1) != u'\n'))
            lineStarts.append(i + 1);
    }
}

qsizetype EnvReaderModels::Source::lineAt(qsizetype position) const
{
    const auto it = std::upper_bound(lineStarts.cbegin(), lineStarts.cend(), position);
    return std::max<qsizetype>(0, (it - lineStarts.cbegin()) - 1);
}

// --- dotenv and dotenvx ---------------------------------------------------------------------------

QList<DotenvReading::Read> EnvReaderModels::dotenvReads(const Source &source)
{
    // The BOM character is cut off before the text is handed over.
    return DotenvReading::reads(source.bom ? source.text.sliced(1) : source.text);
}

FileReading EnvReaderModels::dotenv(const Source &source)
{
    return dotenv(dotenvReads(source));
}

FileReading EnvReaderModels::dotenvx(const Source &source)
{
    return dotenvx(dotenvReads(source));
}

// Each read value is taken as it stands: no expansion, so every outcome is a plain value.
FileReading EnvReaderModels::dotenv(const QList<DotenvReading::Read> &reads)
{
    FileReading reading;
    reading.assignments.reserve(reads.size());
    for (const DotenvReading::Read &read : reads)
        reading.assignments.append({read.where.key, read.where.keyLine, read.where.lastLine, valueReading(read.value)});
    return reading;
}

// Per read: a literal value or one starting with "encrypted:" stays as written; one holding a
// complete "$(...)" is marked as running a command without any expansion; anything else is
// expanded against the keys read before it.
FileReading EnvReaderModels::dotenvx(const QList<DotenvReading::Read> &reads)
{
    FileReading reading;
    reading.assignments.reserve(reads.size());
    Known known(&reading.assignments);
    QHash<QString, QString> literals;
    for (const DotenvReading::Read &read : reads) {
        Reading value;
        const QString &raw = read.dotenvx.value;
        if (read.dotenvx.isLiteral || raw.startsWith(u"encrypted:"))
            value = valueReading(raw);
        else if (holdsDotenvxCommand(raw))
            value = {Outcome::runsCommand, raw, {}};
        else
            value = dotenvxExpanded(raw, known, literals);
        // The raw text is recorded after expanding, so a key's own single-quoted text only matters
        // to later values.
        if (read.singleQuoted)
            literals.insert(read.where.key, raw);
        reading.assignments.append({read.where.key, read.where.keyLine, read.where.lastLine, value});
    }
    return reading;
}

// --- node --env-file (Node 22 and later) --------------------------------------------------------

FileReading EnvReaderModels::node(const Source &source)
{
    // Reads a copy without CRs and maps every stored position back through origin.
    Builder out(source);
    const Filtered filtered = withoutCarriageReturns(source.text);
    const QString &c = filtered.text;
    // Only space, tab and LF are trimmed; other white space stays in keys and values.
    const auto isTrim = [](QChar ch) { return ch == u' ' || ch == u'\t' || ch == u'\n'; };
    qsizetype p = 0;
    const qsizetype n = c.size();
    const auto trim = [&] {
        while (p < n && isTrim(c[p]))
            ++p;
    };
    const auto trimmedView = [&](qsizetype from, qsizetype to) {
        while (from < to && isTrim(c[from]))
            ++from;
        while (to > from && isTrim(c[to - 1]))
            --to;
        return QStringView(c).sliced(from, to - from);
    };
    const auto store = [&](QStringView key, qsizetype keyAt, qsizetype valueEnd, const QString &value) {
        // The end is at least one past the key's start, so an empty value still spans the key's
        // character.
        out.add(key.toString(), filtered.originOf(keyAt), filtered.originOf(std::max(keyAt + 1, valueEnd)), valueReading(value));
    };
    trim();
    while (p < n) {
        // A blank line or one starting with "#" is skipped whole.
        if (c[p] == u'\n' || c[p] == u'#') {
            const qsizetype nl = c.indexOf(u'\n', p);
            p = nl < 0 ? n : nl + 1;
            continue;
        }
        // An "=" must come before the line ends; without one the line is dropped, and on the last
        // line reading ends.
        qsizetype eq = p;
        while (eq < n && c[eq] != u'=' && c[eq] != u'\n')
            ++eq;
        if (eq == n || c[eq] == u'\n') {
            const qsizetype nl = c.indexOf(u'\n', p);
            if (nl < 0)
                break;
            p = nl + 1;
            trim();
            continue;
        }
        const qsizetype keyStart = p;
        QStringView key = trimmedView(p, eq);
        // keyAt points at the key's first non-blank character in c, which store maps back to the
        // source.
        const qsizetype keyAt = key.isEmpty() ? keyStart : key.data() - c.data();
        p = eq + 1;
        // p stays on the LF, so the next round's blank-line check steps over it.
        if (p == n || c[p] == u'\n') {
            if (!key.isEmpty())
                store(key, keyAt, p, QString()); // Node takes "export " off a key only after this
            continue;
        }
        trim();
        // An empty key, as in a line "=x", drops the line.
        if (key.isEmpty()) {
            const qsizetype nl = c.indexOf(u'\n', p);
            if (nl < 0)
                break;
            p = nl + 1;
            trim();
            continue;
        }
        // After trimming, "export " is cut off from the front of the key and the rest trimmed
        // again.
        if (key.startsWith(u"export "))
            key = trimmedView(keyAt + 7, keyAt + key.size());
        if (p == n) {
            store(key, keyAt, p, QString());
            continue;
        }
        const QChar front = c[p];
        // A double quote is looked for first: its closing quote may be on a later line, "\n"
        // sequences become line feeds, and the rest of the line after the closing quote is
        // dropped.
        if (front == u'"') {
            const qsizetype closing = c.indexOf(u'"', p + 1);
            if (closing >= 0) {
                QString value = c.sliced(p + 1, closing - p - 1);
                value.replace(u"\\n"_s, u"\n"_s);
                store(key, keyAt, closing + 1, value);
                const qsizetype nl = c.indexOf(u'\n', closing + 1);
                p = nl < 0 ? n : nl + 1;
                continue;
            }
        }
        // Any quote with no closing one, a double quote included, gives the rest of the line with
        // the opening quote kept. Example: A="x with no closing quote reads "x with its quote.
        if (front == u'\'' || front == u'"' || front == u'`') {
            const qsizetype closing = c.indexOf(front, p + 1);
            if (closing < 0) {
                const qsizetype nl = c.indexOf(u'\n', p);
                if (nl >= 0) {
                    store(key, keyAt, nl, c.sliced(p, nl - p));
                    p = nl;
                } else {
                    store(key, keyAt, n, c.sliced(p));
                    break;
                }
            } else {
                // Single quotes and backticks may also span lines; their content is taken without
                // any escapes.
                store(key, keyAt, closing + 1, c.sliced(p + 1, closing - p - 1));
                const qsizetype nl = c.indexOf(u'\n', closing + 1);
                p = nl < 0 ? n : nl;
            }
        } else {
            // An unquoted value runs to the line end, is cut at its first "#" and trimmed.
            // Example: "A= b #c" gives "b".
            qsizetype nl = c.indexOf(u'\n', p);
            const qsizetype end = nl < 0 ? n : nl;
            qsizetype valueEnd = end;
            if (const qsizetype hash = QStringView(c).sliced(p, end - p).indexOf(u'#'); hash >= 0)
                valueEnd = p + hash;
            store(key, keyAt, end, trimmedView(p, valueEnd).toString());
            p = end;
        }
        // Skips the LF and the next line's leading blanks before the next round.
        trim();
    }
    return out.reading;
}

// --- python-dotenv 0.21 (and compose v1, which reads env files with it) -------------------------

FileReading EnvReaderModels::pythonDotenv(const Source &source, bool asCompose)
{
    Builder out(source);
    // python-dotenv cannot read a file that is not UTF-8, so such a file is refused outright.
    if (source.invalidUtf8)
        return out.reject(QCoreApplication::translate("EnvReaders", "it cannot decode the file as UTF-8"));
    // For compose the BOM character is dropped and shift adds it back to every position; otherwise
    // it stays and is read as the first character of the first key.
    const Filtered filtered = withUniversalNewlines(asCompose && source.bom ? source.text.sliced(1) : source.text);
    const qsizetype shift = asCompose && source.bom ? 1 : 0;
    const QString &s = filtered.text;
    const qsizetype n = s.size();
    qsizetype p = 0;
    const auto skipBlanks = [&] {
        while (p < n && isPythonBlank(s[p]))
            ++p;
    };
    const auto origin = [&](qsizetype i) { return filtered.originOf(i) + shift; };
    // One binding per round; the do-while(false) lets any failure break out to the skipping below.
    while (p < n) {
        // _multiline_whitespace
        while (p < n && isPythonSpace(s[p]))
            ++p;
        if (p >= n)
            break;
        const qsizetype errorFrom = p;
        bool error = false;
        std::optional<QString> key;
        qsizetype keyAt = p;
        std::optional<Reading> value;
        qsizetype valueEnd = p;
        do {
            // _export: (?:export[^\S\r\n]+)?
            if (QStringView(s).sliced(p).startsWith(u"export") && p + 6 < n && isPythonBlank(s[p + 6])) {
                p += 6;
                skipBlanks();
            }
            keyAt = p;
            if (p < n && s[p] == u'#') {
                // no key
            } else if (p < n && s[p] == u'\'') {
                const qsizetype close = s.indexOf(u'\'', p + 1);
                if (close <= p + 1) {
                    error = true;
                    break;
                }
                key = s.sliced(p + 1, close - p - 1);
                p = close + 1;
            } else {
                // An unquoted key runs to "=", "#" or white space; an empty one, as in a line
                // "=x", is an error.
                const qsizetype start = p;
                while (p < n && s[p] != u'=' && s[p] != u'#' && !isPythonSpace(s[p]))
                    ++p;
                if (p == start) {
                    error = true;
                    break;
                }
                key = s.sliced(start, p - start);
            }
            skipBlanks();
            if (p < n && s[p] == u'=') {
                ++p;
                skipBlanks();
                const QChar q = p < n ? s[p] : QChar();
                // A quoted value ends where pythonQuoteEnd says and so may span lines; with no end
                // the binding is an error.
                if (q == u'\'' || q == u'"') {
                    const qsizetype close = pythonQuoteEnd(s, p + 1, q);
                    if (close < 0) {
                        error = true;
                        break;
                    }
                    value = valueReading(pythonDecoded(QStringView(s).sliced(p + 1, close - p - 1), q == u'"'));
                    p = close + 1;
                } else if (p >= n || isPythonLineBreak(s[p])) {
                    value = valueReading(QString());
                } else {
                    const qsizetype start = p;
                    while (p < n && !isPythonLineBreak(s[p]))
                        ++p;
                    // An unquoted value runs to the line end; a "#" after white space starts a
                    // comment, and trailing white space goes. Example: "a b #c" gives "a b", while
                    // "a#b" keeps its "#".
                    QStringView part = QStringView(s).sliced(start, p - start);
                    // re.sub(r"\s+#.*", "", part).rstrip()
                    for (qsizetype i = 1; i < part.size(); ++i) {
                        if (part[i] == u'#' && isPythonSpace(part[i - 1])) {
                            qsizetype b = i - 1;
                            while (b > 0 && isPythonSpace(part[b - 1]))
                                --b;
                            part = part.first(b);
                            break;
                        }
                    }
                    while (!part.isEmpty() && isPythonSpace(part.back()))
                        part.chop(1);
                    value = valueReading(part.toString());
                }
                valueEnd = p;
            }
            // _comment: (?:[^\S\r\n]*#[^\r\n]*)?
            {
                // A comment may follow a key or a value on the same line.
                qsizetype q = p;
                while (q < n && isPythonBlank(s[q]))
                    ++q;
                if (q < n && s[q] == u'#') {
                    while (q < n && !isPythonLineBreak(s[q]))
                        ++q;
                    p = q;
                }
            }
            // _end_of_line
            skipBlanks();
            // Anything else left on the line, such as text after a closing quote, makes the whole
            // binding an error.
            if (p < n && !isPythonLineBreak(s[p])) {
                error = true;
                break;
            }
            if (p < n)
                ++p;
        } while (false);
        // The error path skips the rest of the line from where reading stopped and records
        // nothing.
        if (error) {
            // _rest_of_line, from where the reading stopped
            Q_UNUSED(errorFrom);
            while (p < n && !isPythonLineBreak(s[p]))
                ++p;
            if (p < n)
                ++p;
            continue;
        }
        // A comment-only line yields no key.
        if (!key)
            continue;
        Reading reading;
        if (!value) {
            // A key alone: python-dotenv gives it no value (nothing is set); compose takes it from
            // its own environment.
            reading = asCompose ? Reading{Outcome::dependsOnEnvironment, {}, {}} : Reading{Outcome::notSet, {}, {}};
        } else {
            // Interpolation runs on every value, single-quoted ones included. Example: A='${B}'
            // takes B's value.
            reading = pythonInterpolated(value->value, out.known);
        }
        // Positions are mapped back through origin and shifted past a dropped BOM.
        out.add(*key, origin(keyAt), origin(std::max(keyAt + 1, valueEnd)), reading);
    }
    return out.reading;
}

// --- Ruby dotenv 2.4 --------------------------------------------------------------------------

FileReading EnvReaderModels::rubyDotenv(const Source &source)
{
    Builder out(source);
    // This reader cannot read a file that is not UTF-8, so such a file is refused outright.
    if (source.invalidUtf8)
        return out.reject(QCoreApplication::translate("EnvReaders", "it cannot decode the file as UTF-8"));
    const QString &t = source.text;
    const qsizetype n = t.size();
    // Starting at 1 skips the BOM character.
    qsizetype lineStart = source.bom ? 1 : 0;
    QList<bool> suffixOk;
    while (lineStart < n) {
        // split(/[\n\r]+/)
        while (lineStart < n && (t[lineStart] == u'\n' || t[lineStart] == u'\r'))
            ++lineStart;
        if (lineStart >= n)
            break;
        qsizetype lineEnd = lineStart;
        while (lineEnd < n && t[lineEnd] != u'\n' && t[lineEnd] != u'\r')
            ++lineEnd;
        const QStringView line = QStringView(t).sliced(lineStart, lineEnd - lineStart);
        // base is the line's offset in the text, used to turn line offsets back into text offsets.
        const qsizetype base = lineStart;
        lineStart = lineEnd;

        qsizetype p = 0;
        const qsizetype m = line.size();
        while (p < m && isRubySpace(line[p]))
            ++p;
        // "export" and its blanks are consumed only if a key follows them; otherwise "export"
        // itself is tried as the key.
        if (line.sliced(p).startsWith(u"export") && p + 6 < m && isRubySpace(line[p + 6])) {
            qsizetype q = p + 6;
            while (q < m && isRubySpace(line[q]))
                ++q;
            // (?:export\s+)? is tried first; without a key after it the line is tried without it
            qsizetype k = q;
            while (k < m && (isNameChar(line[k]) || line[k] == u'.'))
                ++k;
            if (k > q)
                p = q;
        }
        const qsizetype keyStart = p;
        // Key characters are ASCII letters, digits, "_" and "."; a key may start with a digit.
        while (p < m && (isNameChar(line[p]) || line[p] == u'.'))
            ++p;
        const qsizetype keyEnd = p;
        bool matched = keyEnd > keyStart;
        if (matched) {
            qsizetype q = p;
            while (q < m && isRubySpace(line[q]))
                ++q;
            // The separator is "=" with optional blanks around it, or ":" directly followed by a
            // blank; "A:1" does not match.
            if (q < m && line[q] == u'=') {
                p = q + 1;
                while (p < m && isRubySpace(line[p]))
                    ++p;
            } else if (p < m && line[p] == u':' && p + 1 < m && isRubySpace(line[p + 1])) {
                p += 2;
            } else {
                matched = false;
            }
        }
        // A line that does not match is ignored, except "export A B", where each name must have
        // been set earlier in the file or the whole file is refused.
        if (!matched) {
            // A line "export A B": every name must already be set, else the file is refused.
            const QStringList words = line.toString().split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
            if (!words.isEmpty() && words.first() == u"export") {
                for (qsizetype w = 1; w < words.size(); ++w)
                    if (!out.known.find(words[w]))
                        return out.reject(QCoreApplication::translate("EnvReaders",
                                                                      "a line \"export NAME\" names a variable the file has not set"));
            }
            continue;
        }
        // The value: '...' or "..." (the last closing quote that only blanks and a comment follow),
        // else up to the first "#".
        suffixOk.resize(m + 1);
        suffixOk[m] = true;
        for (qsizetype i = m - 1; i >= p; --i)
            suffixOk[i] = line[i] == u'#' || (isRubySpace(line[i]) && suffixOk[i + 1]);
        QStringView raw;
        const QChar open = p < m ? line[p] : QChar();
        if (open == u'\'' || open == u'"') {
            // Searching from the end, the last matching quote followed only by blanks or a comment
            // closes the value, so quotes inside stay. Example: A="a"b" #c gives a"b.
            for (qsizetype i = m - 1; i > p; --i) {
                if (line[i] == open && suffixOk[i + 1]) {
                    raw = line.sliced(p, i + 1 - p);
                    break;
                }
            }
        }
        // Without such a quote the value runs to the first "#". Example: A="x #y gives "x with its
        // opening quote.
        if (raw.isNull()) {
            qsizetype e = p;
            while (e < m && line[e] != u'#')
                ++e;
            raw = line.sliced(p, e - p);
        }
        QStringView stripped = rubyStripped(raw);
        QChar quote;
        // Outer quotes are removed only when both ends hold the same quote and there are at least
        // two characters.
        if (stripped.size() >= 2 && (stripped.front() == u'\'' || stripped.front() == u'"') && stripped.back() == stripped.front()) {
            quote = stripped.front();
            stripped = stripped.sliced(1, stripped.size() - 2);
        }
        QString value = stripped.toString();
        if (quote == u'"') {
            // In double quotes \n and \r become control characters, then a backslash before
            // anything but "$" is dropped; "\$" is kept for rubyExpanded to treat as an escape.
            value.replace(u"\\n"_s, u"\n"_s).replace(u"\\r"_s, u"\r"_s);
            // gsub(/\\([^$])/, '\1')
            QString unescaped;
            for (qsizetype i = 0; i < value.size(); ++i) {
                if (value[i] == u'\\' && i + 1 < value.size() && value[i + 1] != u'$') {
                    unescaped += value[++i];
                    continue;
                }
                unescaped += value[i];
            }
            value = unescaped;
        }
        // Single-quoted values are literal; everything else is expanded.
        const Reading reading = quote == u'\'' ? valueReading(value) : rubyExpanded(value, out.known);
        // The span runs from the key through the raw value, at least one character.
        out.add(line.sliced(keyStart, keyEnd - keyStart).toString(), base + keyStart,
                base + std::max(keyStart + 1, keyEnd + raw.size()), reading);
    }
    return out.reading;
}

// --- godotenv 1.5 -----------------------------------------------------------------------------

FileReading EnvReaderModels::godotenv(const Source &source)
{
    Builder out(source);
    // godotenv replaces CR LF by LF first.
    Filtered filtered;
    if (source.text.contains(u"\r\n")) {
        filtered.text.reserve(source.text.size());
        for (qsizetype i = 0; i < source.text.size(); ++i) {
            if (source.text[i] == u'\r' && at(source.text, i + 1) == u'\n')
                continue;
            filtered.text.append(source.text[i]);
            filtered.origin.append(i);
        }
    } else {
        filtered.text = source.text;
    }
    const QString &s = filtered.text;
    const qsizetype n = s.size();
    qsizetype p = 0;
    // Refuses the whole file, naming the character, with an LF shown as "\n".
    const auto unexpected = [&](QChar c) {
        return out.reject(QCoreApplication::translate("EnvReaders", "it refuses the character \"%1\" in a variable name")
                                  .arg(c == u'\n' ? u"\\n"_s : QString(c)));
    };
    while (true) {
        // getStatementStart
        while (true) {
            while (p < n && isGoUnicodeSpace(s[p]))
                ++p;
            if (p >= n || s[p] != u'#')
                break;
            const qsizetype nl = s.indexOf(u'\n', p);
            if (nl < 0) {
                p = n;
                break;
            }
            p = nl;
        }
        if (p >= n)
            break;
        // locateKeyName
        while (p < n && isGoSpace(s[p]))
            ++p;
        if (QStringView(s).sliced(p).startsWith(u"export") && p + 6 < n && isGoSpace(s[p + 6])) {
            p += 6;
            while (p < n && isGoSpace(s[p]))
                ++p;
        }
        const qsizetype keyStart = p;
        qsizetype i = p;
        bool found = false;
        // The key runs to "=" or ":" with each character checked; blanks pass, so "A B=1" gives
        // the key "A B", while an LF fails, so a line with no "=" before the end refuses the file.
        for (; i < n; ++i) {
            const QChar c = s[i];
            if (c == u'=' || c == u':') {
                found = true;
                break;
            }
            bool space = false;
            if (!goKeyByteOk(c, &space))
                return unexpected(c);
        }
        // Reached when nothing follows, such as text ending in "export ".
        if (keyStart >= n)
            return out.reject(QCoreApplication::translate("EnvReaders", "it found an empty statement"));
        QString key;
        qsizetype valueFrom = n;
        if (found) {
            key = s.sliced(keyStart, i - keyStart);
            // Only trailing white space is trimmed from the key.
            while (!key.isEmpty() && isGoUnicodeSpace(key.back()))
                key.chop(1);
            valueFrom = i + 1;
        } else {
            valueFrom = keyStart; // a last line without "=": Go reads it as the value of an empty key
        }
        p = valueFrom;
        while (p < n && isGoSpace(s[p]))
            ++p;
        // extractVarValue
        const QChar quote = p < n ? s[p] : QChar();
        Reading reading;
        qsizetype valueEnd = p;
        // An unquoted value runs to LF or CR; scanning from the end, the last "#" after a blank
        // starts a comment. Example: "a #b #c" gives "a #b", and a "#" at the very start is kept.
        if (quote != u'"' && quote != u'\'') {
            qsizetype eol = p;
            while (eol < n && s[eol] != u'\n' && s[eol] != u'\r')
                ++eol;
            QStringView line = QStringView(s).sliced(p, eol - p);
            qsizetype endOfVar = line.size();
            for (qsizetype k = line.size() - 1; k > 0; --k) {
                if (line[k] == u'#' && isGoSpace(line[k - 1])) {
                    endOfVar = k;
                    break;
                }
            }
            line = line.first(endOfVar);
            while (!line.isEmpty() && isGoSpace(line.front()))
                line = line.sliced(1);
            while (!line.isEmpty() && isGoSpace(line.back()))
                line.chop(1);
            reading = goExpanded(line.toString(), out.known);
            valueEnd = eol;
            p = eol;
        } else {
            qsizetype close = -1;
            // The closing quote is the first matching quote not right after a backslash; it may be
            // on a later line, and without one the file is refused.
            for (qsizetype k = p + 1; k < n; ++k) {
                if (s[k] == quote && s[k - 1] != u'\\') {
                    close = k;
                    break;
                }
            }
            if (close < 0)
                return out.reject(QCoreApplication::translate("EnvReaders", "it refuses an unclosed quote"));
            QStringView inner = QStringView(s).sliced(p, close - p);
            while (!inner.isEmpty() && inner.front() == quote)
                inner = inner.sliced(1);
            while (!inner.isEmpty() && inner.back() == quote)
                inner.chop(1);
            QString value = inner.toString();
            // In double quotes, \n and \r become control characters and other escapes stay as two
            // characters; a second pass then drops a backslash before anything but "$".
            if (quote == u'"') {
                QString escaped;
                for (qsizetype k = 0; k < value.size(); ++k) {
                    if (value[k] == u'\\' && k + 1 < value.size() && value[k + 1] != u'\n') {
                        const QChar e = value[k + 1];
                        escaped += e == u'n' ? u"\n"_s : e == u'r' ? u"\r"_s : QString(value.sliced(k, 2));
                        ++k;
                        continue;
                    }
                    escaped += value[k];
                }
                QString unescaped;
                for (qsizetype k = 0; k < escaped.size(); ++k) {
                    if (escaped[k] == u'\\' && k + 1 < escaped.size() && escaped[k + 1] != u'$') {
                        unescaped += escaped[++k];
                        continue;
                    }
                    unescaped += escaped[k];
                }
                reading = goExpanded(unescaped, out.known);
            } else {
                // Single-quoted values are literal and are not expanded.
                reading = valueReading(value);
            }
            valueEnd = close + 1;
            p = close + 1;
        }
        // Even an empty key: godotenv hands it on as it is.
        out.add(key, filtered.originOf(keyStart), filtered.originOf(std::max(keyStart + 1, valueEnd)), reading);
    }
    return out.reading;
}

// --- docker run --env-file ----------------------------------------------------------------------

FileReading EnvReaderModels::docker(const Source &source)
{
    Builder out(source);
    // A file that is not valid UTF-8 is refused outright.
    if (source.invalidUtf8)
        return out.reject(QCoreApplication::translate("EnvReaders", "it refuses bytes that are not UTF-8"));
    // The limit is on bytes per line, measured over the raw input.
    if (source.longestLineBytes > 64 * 1024)
        return out.reject(QCoreApplication::translate("EnvReaders", "it refuses a line longer than 64 KiB"));
    const QString &t = source.text;
    const qsizetype n = t.size();
    // Starting at 1 skips the BOM character.
    qsizetype lineStart = source.bom ? 1 : 0;
    while (lineStart < n) {
        qsizetype lineEnd = t.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = n;
        qsizetype end = lineEnd;
        // One CR before the LF is dropped; any other CR stays in the value.
        if (end > lineStart && t[end - 1] == u'\r')
            --end;
        qsizetype p = lineStart;
        // Leading white space, Unicode spaces included, is skipped; blank lines and lines starting
        // with "#" are ignored.
        while (p < end && isGoUnicodeSpace(t[p]))
            ++p;
        const qsizetype next = lineEnd + 1;
        if (p < end && t[p] != u'#') {
            const QStringView line = QStringView(t).sliced(p, end - p);
            const qsizetype eq = line.indexOf(u'=');
            // The name is everything before the first "="; a space or tab left in it refuses the
            // file, so "A =1" is refused.
            QStringView variable = eq < 0 ? line : line.first(eq);
            while (!variable.isEmpty() && (variable.front() == u' ' || variable.front() == u'\t'))
                variable = variable.sliced(1);
            if (variable.contains(u' ') || variable.contains(u'\t'))
                return out.reject(QCoreApplication::translate("EnvReaders", "it refuses a variable name with blanks in it"));
            if (variable.isEmpty())
                return out.reject(QCoreApplication::translate("EnvReaders", "it refuses a line without a variable name"));
            // The value is everything after "=" exactly as written, with no trimming or quote
            // removal: A="x" reads "x" with its quotes.
            if (eq >= 0)
                out.add(variable.toString(), p, end, valueReading(line.sliced(eq + 1).toString()));
            else {
                // A name alone passes the variable on from docker's own environment, when it has
                // it; otherwise an earlier line's value stands.
                const Reading *before = out.known.find(variable.toString());
                // The outcome is always dependsOnEnvironment; an earlier non-notSet value of the
                // same name is carried as its value.
                out.add(variable.toString(), p, end,
                        {Outcome::dependsOnEnvironment, before && before->outcome != Outcome::notSet ? before->value : QString(), {}});
            }
        }
        lineStart = next;
    }
    return out.reading;
}

// --- systemd's EnvironmentFile= (systemd 252) ---------------------------------------------------

FileReading EnvReaderModels::systemd(const Source &source)
{
    Builder out(source);
    // One character at a time through a state machine; quoted pieces and unquoted text after "="
    // join into one value until a line ends outside quotes.
    enum State { preKey, inKey, preValue, inValue, valueEscape, singleQuote, doubleQuote, doubleQuoteEscape, comment, commentEscape };
    State state = preKey;
    const QString &t = source.text;
    QString key, value;
    bool hasValue = false;
    qsizetype keyAt = 0;
    // Where the current trailing run of white space began in key or value, or -1 when they end in
    // something else; push cuts there.
    qsizetype lastKeyBlank = -1, lastValueBlank = -1;
    const auto isWhite = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    const auto isNewline = [](QChar c) { return c == u'\n' || c == u'\r'; };
    bool refused = false;
    // chomp is true only when the value ended in unquoted text, so blanks inside a closing quote
    // survive.
    const auto push = [&](qsizetype end, bool chomp) {
        if (chomp && lastValueBlank >= 0)
            value.truncate(lastValueBlank);
        if (lastKeyBlank >= 0)
            key.truncate(lastKeyBlank);
        // In a file that failed to decode, a replacement character in a key or value refuses the
        // file; bad bytes in a comment do not.
        if (source.invalidUtf8
            && (key.contains(QChar(QChar::ReplacementCharacter)) || value.contains(QChar(QChar::ReplacementCharacter))))
            refused = true;
        // What the service manager keeps: names of letters, digits and "_", not starting with a digit.
        if (isPlainName(key))
            out.add(key, keyAt, std::max(keyAt + 1, end), valueReading(hasValue ? value : QString()));
        // Cleared after every push so the next line starts empty.
        key.clear();
        value.clear();
        hasValue = false;
    };
    qsizetype i = 0;
    for (; i < t.size() && !refused; ++i) {
        const QChar c = t[i];
        // A NUL character ends the reading there.
        if (c.isNull())
            break;
        switch (state) {
        case preKey:
            // "#" or ";" where a key would start opens a comment.
            if (c == u'#' || c == u';') {
                state = comment;
            } else if (!isWhite(c)) {
                state = inKey;
                lastKeyBlank = -1;
                key = c;
                keyAt = i;
            }
            break;
        case inKey:
            // A key whose line ends before "=" is dropped.
            if (isNewline(c)) {
                state = preKey;
                key.clear();
            } else if (c == u'=') {
                state = preValue;
                lastValueBlank = -1;
                value.clear();
                hasValue = false;
            } else {
                // White space inside a key is kept and only its trailing run is cut; "A B =1"
                // gives the key "A B", which isPlainName then drops.
                if (!isWhite(c))
                    lastKeyBlank = -1;
                else if (lastKeyBlank < 0)
                    lastKeyBlank = key.size();
                key += c;
            }
            break;
        case preValue:
            // Blanks before the value are skipped; a line ending here gives an empty value.
            if (isNewline(c)) {
                state = preKey;
                push(i, false);
            } else if (c == u'\'') {
                state = singleQuote;
                hasValue = true;
            } else if (c == u'"') {
                state = doubleQuote;
                hasValue = true;
            } else if (c == u'\\') {
                state = valueEscape;
                hasValue = true;
            } else if (!isWhite(c)) {
                state = inValue;
                value += c;
                hasValue = true;
            }
            break;
        case inValue:
            if (isNewline(c)) {
                state = preKey;
                push(i, true);
            } else if (c == u'\\') {
                state = valueEscape;
                lastValueBlank = -1;
            } else {
                if (!isWhite(c))
                    lastValueBlank = -1;
                else if (lastValueBlank < 0)
                    lastValueBlank = value.size();
                value += c;
            }
            break;
        case valueEscape:
            state = inValue;
            if (!isNewline(c))
                value += c;
            break;
        case singleQuote:
            if (c == u'\'')
                state = preValue;
            else
                value += c;
            break;
        case doubleQuote:
            if (c == u'"')
                state = preValue;
            else if (c == u'\\')
                state = doubleQuoteEscape;
            else
                value += c;
            break;
        case doubleQuoteEscape:
            state = doubleQuote;
            // Only \", \\, \` and \$ drop their backslash; a backslash before LF removes both; any
            // other escape keeps its backslash.
            if (c == u'"' || c == u'\\' || c == u'`' || c == u'$')
                value += c;
            else if (c != u'\n')
                value += u'\\', value += c;
            break;
        case comment:
            // A backslash in a comment hides the next character, so a backslash at a line end
            // continues the comment.
            if (c == u'\\')
                state = commentEscape;
            else if (isNewline(c))
                state = preKey;
            break;
        case commentEscape:
            state = comment;
            break;
        }
    }
    // At the end of the text a value in progress is still stored; a key without "=" or a comment
    // yields nothing.
    if (!refused
        && (state == preValue || state == inValue || state == valueEscape || state == singleQuote || state == doubleQuote
            || state == doubleQuoteEscape))
        push(i, state == inValue);
    if (refused)
        return out.reject(QCoreApplication::translate("EnvReaders", "it refuses a value that is not valid UTF-8"));
    return out.reading;
}

// --- dash: set -a; . ./.env -------------------------------------------------------------------

namespace {

// A small reader of the shell language, enough for what env files hold: simple commands of
// assignments and words, quotes, escapes, expansions and the operators that end a command. It
// runs nothing: a command or a command substitution is recorded, not run.
class ShellReader
{
public:
    // m_t is a reference to the source's text and m_out keeps the source too, so the source must
    // outlive the reader.
    ShellReader(const EnvReaderModels::Source &source) : m_out(source), m_t(source.text), m_n(source.text.size()) {}

    // Reads simple commands until the end; the first one that fails refuses the whole file with
    // its message.
    FileReading read()
    {
        while (m_p < m_n) {
            if (!command())
                return m_out.reject(m_error);
        }
        // An assignment on a line that also runs a command is not a plain reading.
        for (Assignment &assignment : m_out.reading.assignments) {
            // A plain-value assignment on any line that also ran something becomes runsCommand.
            // Example: in "A=1; ls" the second command marks the line, so A runs a command.
            for (qsizetype line = assignment.line; line <= assignment.lastLine; ++line) {
                if (m_runLines.contains(line) && assignment.reading.outcome == Outcome::value) {
                    assignment.reading.outcome = Outcome::runsCommand;
                    break;
                }
            }
        }
        return m_out.reading;
    }

private:
    struct Word {
        // For an assignment this starts with "NAME=" and holds the rest as written.
        QString raw;   // as written
        QString value; // expanded
        Taint taint;
        qsizetype start = 0;
        qsizetype end = 0;
        bool assignment = false;  // NAME=... with the NAME unquoted
        qsizetype valueStart = 0; // in `raw`, after "=" (for tilde expansion)
    };

    Builder m_out;
    const QString &m_t;
    qsizetype m_n;
    qsizetype m_p = 0;
    QString m_error;
    QSet<qsizetype> m_runLines;

    // A null character past the end, so lookaheads need no bounds checks.
    QChar cur(qsizetype off = 0) const { return m_p + off < m_n ? m_t[m_p + off] : QChar(); }

    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    static bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
    static bool isMeta(QChar c)
    {
        // Characters that end an unquoted word.
        return c == u'\n' || c == u';' || c == u'&' || c == u'|' || c == u'<' || c == u'>' || c == u'(' || c == u')' || isBlank(c);
    }

    void markRun(qsizetype from, qsizetype to)
    {
        // end is exclusive; an empty range still marks the line of from.
        markRunLines(m_out.source.lineAt(from), m_out.source.lineAt(std::max(from, to - 1)));
    }
    void markRunLines(qsizetype first, qsizetype last)
    {
        for (qsizetype line = first; line <= last; ++line)
            m_runLines.insert(line);
    }

    // Skips blanks, escaped line ends and a comment; stops at a line end or anything else.
    void skipBlanks()
    {
        // A backslash before a line end is a continuation and is skipped with it.
        while (m_p < m_n) {
            if (isBlank(cur()))
                ++m_p;
            else if (cur() == u'\\' && cur(1) == u'\n')
                m_p += 2;
            else
                break;
        }
        // A comment runs to the line end but leaves the LF for the caller.
        if (cur() == u'#')
            while (m_p < m_n && cur() != u'\n')
                ++m_p;
    }

    // One simple command up to its end (a line end, ";", "&", "|", "&&" or "||").
    bool command()
    {
        skipBlanks();
        if (m_p >= m_n)
            return true;
        if (cur() == u'\n') {
            ++m_p;
            return true;
        }
        const qsizetype start = m_p;
        // An operator, "(" or ")" where a command should start is a syntax error; subshells and
        // grouping are not read.
        if (cur() == u';' || cur() == u'&' || cur() == u'|' || cur() == u')')
            return fail(QCoreApplication::translate("EnvReaders", "it stops at a syntax error: \"%1\" where a command should start")
                                .arg(cur()));
        if (cur() == u'(')
            return fail(QCoreApplication::translate("EnvReaders", "it stops at a syntax error: \"%1\" where a command should start")
                                .arg(cur()));
        QList<Word> words;
        bool sideEffect = false;
        while (true) {
            skipBlanks();
            if (m_p >= m_n || cur() == u'\n' || cur() == u';' || cur() == u'&' || cur() == u'|')
                break;
            if (cur() == u'(' || cur() == u')')
                return fail(
                        QCoreApplication::translate("EnvReaders", "it stops at a syntax error: \"%1\" where a command should start")
                                .arg(cur()));
            // Only the operators are skipped; the file name after them is read as an ordinary word
            // next round, so it counts as a command word.
            if (cur() == u'<' || cur() == u'>') {
                sideEffect = true; // a redirection opens or creates a file
                while (cur() == u'<' || cur() == u'>' || cur() == u'&')
                    ++m_p;
                continue;
            }
            Word word;
            // Words that may assign: those before the command, and the arguments of "export".
            const bool mayAssign = std::all_of(words.cbegin(), words.cend(), [](const Word &w) { return w.assignment; })
                                   || (std::any_of(words.cbegin(), words.cend(), [](const Word &w) { return !w.assignment; })
                                       && std::find_if(words.cbegin(), words.cend(), [](const Word &w) { return !w.assignment; })->raw
                                                  == u"export");
            if (!readWord(word, mayAssign))
                return false;
            words.append(std::move(word));
        }
        // The operator that ends the command.
        bool background = false;
        if (cur() == u';') {
            ++m_p;
            if (cur() == u';')
                return fail(
                        QCoreApplication::translate("EnvReaders", "it stops at a syntax error: \"%1\" where a command should start")
                                .arg(u";;"_s));
        } else if (cur() == u'&') {
            ++m_p;
            if (cur() == u'&')
                ++m_p;
            else
                background = true;
        } else if (cur() == u'|') {
            ++m_p;
            if (cur() == u'|')
                ++m_p;
            else
                background = true; // a pipeline runs each command in a subshell
        }
        if (words.isEmpty())
            return true;
        static const QStringList reserved = {u"if"_s,   u"then"_s,  u"else"_s,  u"elif"_s, u"fi"_s, u"do"_s, u"done"_s, u"case"_s,
                                             u"esac"_s, u"while"_s, u"until"_s, u"for"_s,  u"{"_s,  u"}"_s,  u"!"_s,    u"in"_s};
        // An unquoted reserved word first means a control structure, which is not read.
        if (!words.first().assignment && words.first().raw == words.first().value && reserved.contains(words.first().raw))
            return fail(QCoreApplication::translate("EnvReaders", "it stops at the shell keyword \"%1\"").arg(words.first().raw));
        // A word of nothing but unquoted expansions that come to nothing is no word at all; had the
        // environment set them, it would be a command.
        bool vanished = false;
        for (qsizetype w = words.size() - 1; w >= 0; --w) {
            const Word &word = words[w];
            const bool quoted = word.raw.contains(u'\'') || word.raw.contains(u'"') || word.raw.contains(u'\\');
            // Example: in "A=1 $X" with X set nowhere in the file, "$X" comes to nothing and is
            // removed, so there is no command, and A depends on the environment.
            if (!word.assignment && word.value.isEmpty() && !quoted && !word.taint.command && word.raw.contains(u'$')) {
                vanished = vanished || word.taint.environment;
                words.removeAt(w);
            }
        }
        if (words.isEmpty())
            return true;
        qsizetype firstCommand = 0;
        while (firstCommand < words.size() && words[firstCommand].assignment)
            ++firstCommand;
        // Something other than an assignment remains, so a command runs.
        const bool runs = firstCommand < words.size();
        const bool exporting = runs && words[firstCommand].raw == u"export";
        // ":" does nothing, and as a special built-in keeps the assignments before it.
        // ":" and "." alone do nothing, and as special built-ins keep the assignments before them.
        const bool special = exporting
                             || (runs && (words[firstCommand].raw == u":" || words[firstCommand].raw == u".")
                                 && firstCommand + 1 == words.size());
        if (exporting) {
            // export takes NAME=value after expansion; anything else must be a name.
            for (qsizetype w = firstCommand + 1; w < words.size(); ++w) {
                Word &word = words[w];
                if (word.assignment)
                    continue;
                const qsizetype eq = word.value.indexOf(u'=');
                if (eq >= 0 && isPlainName(QStringView(word.value).first(eq))) {
                    word.assignment = true;
                    word.raw = word.value.left(eq + 1);
                    word.value = word.value.mid(eq + 1);
                } else if (!isPlainName(word.value)) {
                    return fail(QCoreApplication::translate("EnvReaders", "it stops at a bad variable name after \"export\""));
                }
            }
        }
        for (qsizetype w = 0; w < words.size(); ++w) {
            // A word holding a command substitution marks its own lines as running something.
            Word &word = words[w];
            if (word.taint.command)
                markRun(word.start, word.end);
        }
        // A redirection or a command other than the special ones marks every line of the whole
        // command.
        if (sideEffect || (runs && !special))
            markRun(start, m_p);
        for (qsizetype w = 0; w < words.size(); ++w) {
            const Word &word = words[w];
            const bool argument = w > firstCommand;
            // Only assignments before the command word and export's assignment arguments are
            // recorded.
            if (!(w < firstCommand || (exporting && argument && word.assignment)))
                continue;
            const qsizetype eq = word.raw.indexOf(u'=');
            const QString key = word.raw.left(eq);
            Reading reading = word.taint.reading(word.value);
            // A command that runs gets the assignments only for itself, so they count as
            // runsCommand; otherwise a vanished word makes a plain value depend on the
            // environment, and a background or pipeline command leaves the key unset.
            if (runs && !special)
                reading.outcome = Outcome::runsCommand;
            else if (vanished && reading.outcome == Outcome::value)
                reading.outcome = Outcome::dependsOnEnvironment;
            else if (background)
                reading = {Outcome::notSet, {}, {}}; // set in a subshell only
            m_out.add(key, word.start, word.end, reading);
        }
        return true;
    }

    // A word up to an unquoted blank or operator, with its expansions.
    bool readWord(Word &word, bool mayAssign)
    {
        word.start = m_p;
        // NAME= at the start (unquoted) makes it an assignment.
        if (mayAssign && isNameStart(cur())) {
            qsizetype q = m_p;
            while (q < m_n && isNameChar(m_t[q]))
                ++q;
            if (q < m_n && m_t[q] == u'=') {
                word.assignment = true;
                word.raw = m_t.sliced(m_p, q + 1 - m_p);
                m_p = q + 1;
                word.valueStart = word.raw.size();
            }
        }
        bool atValueStart = word.assignment;
        while (m_p < m_n && !isMeta(cur())) {
            const QChar c = cur();
            // A "~" at the start of an assignment's value or after ":" in it taints the word; the
            // "~" is still copied literally below.
            if (atValueStart && c == u'~') {
                // Tilde expansion: the home directory, from the environment.
                word.taint.environment = true;
            }
            atValueStart = word.assignment && c == u':';
            if (c == u'\\') {
                // A backslash before a line end vanishes with it; otherwise it makes the next
                // character literal, and one at the very end of the text is kept.
                if (cur(1) == u'\n') {
                    m_p += 2;
                    continue;
                }
                if (m_p + 1 < m_n) {
                    word.raw += m_t.sliced(m_p, 2);
                    word.value += cur(1);
                    m_p += 2;
                } else {
                    word.raw += c;
                    word.value += c;
                    ++m_p;
                }
            } else if (c == u'\'') {
                // Single quotes take everything literally up to the next single quote, across
                // lines; with none the file is refused.
                const qsizetype close = m_t.indexOf(u'\'', m_p + 1);
                if (close < 0)
                    return fail(QCoreApplication::translate("EnvReaders", "it stops at a syntax error: an unclosed quote"));
                word.raw += m_t.sliced(m_p, close + 1 - m_p);
                word.value += m_t.sliced(m_p + 1, close - m_p - 1);
                m_p = close + 1;
            } else if (c == u'"') {
                const qsizetype from = m_p;
                ++m_p;
                while (true) {
                    if (m_p >= m_n)
                        return fail(QCoreApplication::translate("EnvReaders", "it stops at a syntax error: an unclosed quote"));
                    const QChar d = cur();
                    if (d == u'"') {
                        ++m_p;
                        break;
                    }
                    // In double quotes a backslash escapes only $, `, " and \; before a line end
                    // both vanish; otherwise the backslash is kept and the next character is read
                    // normally.
                    if (d == u'\\') {
                        const QChar e = cur(1);
                        if (e == u'\n') {
                            m_p += 2;
                        } else if (e == u'$' || e == u'`' || e == u'"' || e == u'\\') {
                            word.value += e;
                            m_p += 2;
                        } else {
                            word.value += d;
                            ++m_p;
                        }
                    } else if (d == u'$') {
                        if (!expansion(word))
                            return false;
                    } else if (d == u'`') {
                        if (!backticks(word))
                            return false;
                    } else {
                        word.value += d;
                        ++m_p;
                    }
                }
                // raw gets the quoted text exactly as written, quotes included.
                word.raw += m_t.sliced(from, m_p - from);
            } else if (c == u'$') {
                const qsizetype from = m_p;
                if (!expansion(word))
                    return false;
                word.raw += m_t.sliced(from, m_p - from);
            } else if (c == u'`') {
                const qsizetype from = m_p;
                if (!backticks(word))
                    return false;
                word.raw += m_t.sliced(from, m_p - from);
            } else {
                word.raw += c;
                word.value += c;
                ++m_p;
            }
        }
        word.end = m_p; // for an assignment, `value` holds only what follows "="
        return true;
    }

    bool backticks(Word &word)
    {
        // The closing backtick is the first one not after a backslash.
        qsizetype q = m_p + 1;
        while (q < m_n && m_t[q] != u'`') {
            if (m_t[q] == u'\\')
                ++q;
            ++q;
        }
        if (q >= m_n)
            return fail(QCoreApplication::translate("EnvReaders", "it stops at a syntax error: an unclosed quote"));
        // The command inside is read as a script of its own: its quotes must close.
        QChar open;
        // Quotes inside must close before the closing backtick, or the file is refused.
        for (qsizetype i = m_p + 1; i < q; ++i) {
            const QChar c = m_t[i];
            if (open.isNull() && c == u'\\')
                ++i;
            else if (open.isNull() && (c == u'\'' || c == u'"'))
                open = c;
            else if (c == open)
                open = QChar();
        }
        if (!open.isNull())
            return fail(QCoreApplication::translate("EnvReaders", "it stops at a syntax error: an unclosed quote"));
        // The substitution adds nothing to the value; it only marks the word as running a command.
        word.taint.command = true;
        m_p = q + 1;
        return true;
    }

    bool expansion(Word &word)
    {
        // at "$"
        const QChar next = cur(1);
        // Counts parentheses, skipping a character after a backslash and whole single-quoted
        // spans; an unclosed single quote stops the scan and so refuses the file. Double quotes
        // are not tracked.
        if (next == u'(') {
            int depth = 0;
            qsizetype q = m_p + 1;
            for (; q < m_n; ++q) {
                const QChar c = m_t[q];
                if (c == u'\\') {
                    ++q;
                } else if (c == u'\'') {
                    const qsizetype close = m_t.indexOf(u'\'', q + 1);
                    if (close < 0)
                        break;
                    q = close;
                } else if (c == u'(') {
                    ++depth;
                } else if (c == u')' && --depth == 0) {
                    break;
                }
            }
            if (q >= m_n)
                return fail(QCoreApplication::translate("EnvReaders", "it stops at a syntax error: an unclosed \"$(\""));
            word.taint.command = true;
            m_p = q + 1;
            return true;
        }
        if (next == u'{') {
            // The first "}" closes; the name is the leading run of name characters and rest holds
            // whatever follows it.
            const qsizetype close = m_t.indexOf(u'}', m_p + 2);
            if (close < 0)
                return fail(QCoreApplication::translate("EnvReaders", "it stops at a syntax error: an unclosed \"${\""));
            const QString inner = m_t.sliced(m_p + 2, close - m_p - 2);
            m_p = close + 1;
            qsizetype k = 0;
            while (k < inner.size() && isNameChar(inner[k]))
                ++k;
            const QString name = inner.left(k);
            const QString rest = inner.mid(k);
            static const QStringList operators = {u":-"_s, u"-"_s, u":="_s, u"="_s, u":+"_s, u"+"_s, u":?"_s, u"?"_s, u"#"_s, u"%"_s};
            const bool known = std::any_of(operators.cbegin(), operators.cend(),
                                           [&](const QString &op) { return rest.startsWith(op); });
            // Refused when empty, when there is no name and it does not start with "#", or when
            // rest starts with no known operator. Example: "${A.B}" leaves rest ".B", a bad
            // substitution.
            if (inner.isEmpty() || (name.isEmpty() && !inner.startsWith(u'#')) || (!rest.isEmpty() && !known))
                return fail(QCoreApplication::translate("EnvReaders", "it stops at a bad substitution \"%1\"")
                                    .arg(u"${"_s + inner + u'}'));
            // Only plain names are looked up; "${1}" or "${#A}" count as coming from the
            // environment.
            const Reading *found = isPlainName(name) ? m_out.known.find(name) : nullptr;
            if (found)
                word.taint.take(*found);
            else
                word.taint.environment = true;
            const bool set = found != nullptr;
            const QString current = set ? found->value : QString();
            if (rest.isEmpty()) {
                word.value += current;
            } else if (rest.startsWith(u":-") || rest.startsWith(u":=")) {
                // ":=" reads like ":-" here; the assignment it would also make is not recorded.
                word.value += !current.isEmpty() ? current : plainExpanded(rest.mid(2), word);
            } else if (rest.startsWith(u'-') || rest.startsWith(u'=')) {
                word.value += set ? current : plainExpanded(rest.mid(1), word);
            } else if (rest.startsWith(u":+")) {
                word.value += !current.isEmpty() ? plainExpanded(rest.mid(2), word) : QString();
            } else if (rest.startsWith(u'+')) {
                word.value += set ? plainExpanded(rest.mid(1), word) : QString();
            } else {
                word.taint.environment = true; // patterns, "?" and the like: not modelled
                word.value += current;
            }
            return true;
        }
        // A bare $NAME adds the last value read for the name, or nothing and an environment taint.
        if (isNameStart(next)) {
            qsizetype q = m_p + 1;
            while (q < m_n && isNameChar(m_t[q]))
                ++q;
            const QString name = m_t.sliced(m_p + 1, q - m_p - 1);
            if (const Reading *found = m_out.known.find(name)) {
                word.taint.take(*found);
                word.value += found->value;
            } else {
                word.taint.environment = true;
            }
            m_p = q;
            return true;
        }
        // Positional and special parameters add nothing and taint the word; a "$" followed by
        // anything else stays a literal "$".
        if (isAsciiDigit(next) || QStringView(u"@*#?$!-").contains(next)) {
            word.taint.environment = true;
            m_p += 2;
            return true;
        }
        word.value += u'$';
        ++m_p;
        return true;
    }

    // A default in "${NAME:-word}": references in it, nothing else.
    QString plainExpanded(const QString &text, Word &word)
    {
        // Only $NAME references are expanded, and quote characters are dropped. Example: in
        // "${A:-"$B"x}" with A unset, the default gives B's value followed by "x".
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'$' && isNameStart(at(text, i + 1))) {
                qsizetype j = i + 1;
                while (j < text.size() && isNameChar(text[j]))
                    ++j;
                if (const Reading *found = m_out.known.find(text.sliced(i + 1, j - i - 1))) {
                    word.taint.take(*found);
                    out += found->value;
                } else {
                    word.taint.environment = true;
                }
                i = j - 1;
            } else if (text[i] == u'"' || text[i] == u'\'') {
                continue;
            } else {
                out += text[i];
            }
        }
        return out;
    }
};

} // namespace

FileReading EnvReaderModels::sh(const Source &source)
{
    // A fresh reader per call, since it keeps its position and error between commands.
    return ShellReader(source).read();
}
