/*
 * Reads a dotenv text the way the JavaScript dotenv and dotenvx packages do. Line endings are
 * first normalized to LF, and one compiled line pattern is matched across the whole text, with
 * group 1 holding the key and group 2 the raw value. Raw values are trimmed by JavaScript's rules
 * and stripped of one pair of outer quotes, and certain escapes are then undone, differently for
 * dotenv and dotenvx. Every public reader goes through the same match loop. The placed readers
 * also count lines incrementally, so each match gets its key line and last line in a single pass.
 */
#include "DotenvReading.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// JavaScript's \s: white space, line terminators and U+FEFF.
#define JS_SPACE "[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]"
// With the m flag, ^ and $ stop at these; "." never matches one.
#define JS_TERMINATOR "[\\n\\r\\x{2028}\\x{2029}]"
// Line start and end are written as lookarounds over JavaScript's four terminators, so matching
// does not depend on PCRE2's own newline convention.
#define JS_LINE_START "(?:\\A|(?<=" JS_TERMINATOR "))"
#define JS_LINE_END "(?=" JS_TERMINATOR "|\\z)"

// The inside of a quoted value as dotenv's (?:\\Q|[^Q])* reads it, for quote Q: the same matches
// tried in the same order, but a run of characters that are neither Q nor a backslash is taken
// whole, so that a value of megabytes (a certificate) costs PCRE2 no stack per character.
#define QUOTED_INSIDE(Q) "(?:[^" Q "\\\\]++|\\\\" Q "|\\\\)*"

// dotenv's LINE pattern, written for PCRE2 (\w is ASCII there as in JavaScript without the u flag).
const QRegularExpression &linePattern()
{
    // After an optional "export", the key is [\w.-]+, followed by either "=" or ":" and at least
    // one space. The spaces after "=" are matched lazily so the quoted alternatives can take them.
    // An unquoted value stops at "#", so "A=b#c" gives "b". The pattern is compiled once.
    static const QRegularExpression pattern(QStringLiteral(
            JS_LINE_START JS_SPACE "*(?:export" JS_SPACE "+)?([\\w.-]+)(?:" JS_SPACE "*=" JS_SPACE "*?|:" JS_SPACE "+?)(" JS_SPACE
                                   "*'" QUOTED_INSIDE("'") "'|" JS_SPACE "*\"" QUOTED_INSIDE("\"") "\"|" JS_SPACE "*`" QUOTED_INSIDE(
                                           "`") "`|[^#\\r\\n]+)?" JS_SPACE "*(?:#[^\\n\\r\\x{2028}\\x{2029}]*)?" JS_LINE_END));
    return pattern;
}

// The greedy middle keeps inner quotes: "'a'b'" becomes "a'b". A value that opens and closes with
// different quotes is left as it is.
const QRegularExpression &outerQuotes()
{
    static const QRegularExpression pattern(QStringLiteral(JS_LINE_START "(['\"`])([\\s\\S]*)\\1" JS_LINE_END));
    return pattern;
}

// This is JavaScript's \s. Unlike CharacterClasses::isWhiteSpace, it includes U+FEFF and leaves
// out U+0085.
bool isJsSpace(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028
           || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

QStringView trimmedJs(QStringView raw)
{
    // String.prototype.trim
    qsizetype begin = 0;
    qsizetype end = raw.size();
    while (begin < end && isJsSpace(raw[begin]))
        ++begin;
    while (end > begin && isJsSpace(raw[end - 1]))
        --end;
    return raw.sliced(begin, end - begin);
}

QString interpreted(QStringView raw)
{
    // The first character is taken before the quotes are stripped, so escapes are replaced
    // whenever the value begins with a double quote, even an unclosed one. Inside single quotes
    // "\n" stays as two characters.
    QString value = trimmedJs(raw).toString();
    const QChar maybeQuote = value.isEmpty() ? QChar() : value.front();
    value.replace(outerQuotes(), u"\\2"_s);
    if (maybeQuote == u'"')
        value.replace(u"\\n"_s, u"\n"_s).replace(u"\\r"_s, u"\r"_s);
    return value;
}

// dotenvx's reading of the raw value: the quote is the trimmed value's first character, closed
// or not.
DotenvReading::DotenvxValue dotenvxInterpreted(QStringView raw)
{
    const QStringView trimmed = trimmedJs(raw);
    const QChar quote = trimmed.isEmpty() ? QChar() : trimmed.front();
    QString value = trimmed.toString();
    value.replace(outerQuotes(), u"\\2"_s);
    // Only dotenvx unescapes \' in single quotes and \t in double quotes. "'$HOME'" is literal,
    // while "\"$HOME\"" is not.
    if (quote == u'\'')
        value.replace(u"\\'"_s, u"'"_s);
    else if (quote == u'"')
        value.replace(u"\\n"_s, u"\n"_s).replace(u"\\r"_s, u"\r"_s).replace(u"\\t"_s, u"\t"_s);
    const bool literal = quote == u'\'' || !DotenvReading::dotenvxReplacesIn(value);
    return {std::move(value), literal};
}

QString normalized(const QString &text)
{
    QString lines = text;
    // "\r\n" must be replaced before a lone "\r". In the other order, "a\r\nb" would become
    // "a\n\nb" and every later line number would shift.
    lines.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    return lines;
}

template <typename Visit>
void forEachMatch(const QString &lines, Visit visit)
{
    QRegularExpressionMatchIterator it = linePattern().globalMatch(lines);
    while (it.hasNext())
        visit(it.next());
}

// Each match of the normalized text with where it stands: the line of its key and the line its
// value ends on.
template <typename Visit>
void forEachPlacedMatch(const QString &lines, Visit visit)
{
    // Only the newlines since the last counted position are added, so positions must never go
    // back. Matches arrive in order, and a value's end follows its key, so the text is scanned
    // once.
    qsizetype counted = 0; // where the line count stands
    qsizetype line = 0;
    const auto lineOf = [&](qsizetype position) {
        line += QStringView(lines).sliced(counted, position - counted).count(u'\n');
        counted = position;
        return line;
    };
    forEachMatch(lines, [&](const QRegularExpressionMatch &match) {
        DotenvReading::Assignment where;
        where.key = match.captured(1);
        where.keyLine = lineOf(match.capturedStart(1));
        where.lastLine = match.capturedLength(2) > 0 ? lineOf(match.capturedEnd(2)) : where.keyLine;
        visit(match, std::move(where));
    });
}

template <typename Visit>
void forEachAssignment(const QString &text, Visit visit)
{
    // The views point into the normalized temporary, which lives only until this call returns.
    // Callers copy what they keep.
    forEachMatch(normalized(text), [&](const QRegularExpressionMatch &match) { visit(match.capturedView(1), match.capturedView(2)); });
}

} // namespace

QHash<QString, QString> DotenvReading::parse(const QString &text)
{
    QHash<QString, QString> values;
    // insert replaces an existing key, so a later assignment wins.
    forEachAssignment(text, [&](QStringView key, QStringView raw) { values.insert(key.toString(), interpreted(raw)); });
    return values;
}

std::optional<QString> DotenvReading::valueOf(const QString &text, QStringView key)
{
    std::optional<QString> value;
    forEachAssignment(text, [&](QStringView found, QStringView raw) {
        // The scan runs to the end, so the last assignment of the key is the one returned, as in
        // parse().
        if (found == key)
            value = interpreted(raw);
    });
    return value;
}

QList<DotenvReading::Assignment> DotenvReading::assignments(const QString &text)
{
    QList<Assignment> found;
    forEachPlacedMatch(normalized(text), [&](const QRegularExpressionMatch &, Assignment where) { found.append(std::move(where)); });
    return found;
}

QHash<QString, DotenvReading::DotenvxValue> DotenvReading::dotenvxParse(const QString &text)
{
    QHash<QString, DotenvxValue> values;
    forEachAssignment(text, [&](QStringView key, QStringView raw) { values.insert(key.toString(), dotenvxInterpreted(raw)); });
    return values;
}

std::optional<DotenvReading::DotenvxValue> DotenvReading::dotenvxValueOf(const QString &text, QStringView key)
{
    std::optional<DotenvxValue> value;
    forEachAssignment(text, [&](QStringView found, QStringView raw) {
        if (found == key)
            value = dotenvxInterpreted(raw);
    });
    return value;
}

QList<DotenvReading::Read> DotenvReading::reads(const QString &text)
{
    QList<Read> found;
    forEachPlacedMatch(normalized(text), [&](const QRegularExpressionMatch &match, Assignment where) {
        Read read;
        read.where = std::move(where);
        const QStringView raw = match.capturedView(2);
        read.value = interpreted(raw);
        // Both readings come from the same raw value. singleQuoted trims the same way
        // dotenvxInterpreted does, so it agrees with that function's choice of quote.
        read.dotenvx = dotenvxInterpreted(raw);
        const QStringView trimmed = trimmedJs(raw);
        read.singleQuoted = !trimmed.isEmpty() && trimmed.front() == u'\'';
        found.append(std::move(read));
    });
    return found;
}

bool DotenvReading::dotenvxReplacesIn(QStringView value)
{
    // Each "$" is checked in turn. "a\$b" counts through the backslash, while "$1" and a trailing
    // "$" do not.
    for (qsizetype i = value.indexOf(u'$'); i >= 0; i = value.indexOf(u'$', i + 1)) {
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        const bool name = (next >= u'A' && next <= u'Z') || (next >= u'a' && next <= u'z') || next == u'_';
        if (name || next == u'(' || next == u'{' || (i > 0 && value[i - 1] == u'\\'))
            return true;
    }
    return false;
}

bool DotenvReading::isPortableKey(QStringView key)
{
    if (key.isEmpty())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = (c >= u'0' && c <= u'9') || c == u'.';
        // The first character must be a letter or "_"; digits and "." may follow. So "1A" is
        // rejected and "A.1" accepted, and "-", though the line pattern allows it, never is.
        if (!letter && !(i > 0 && digit))
            return false;
    }
    return true;
}
