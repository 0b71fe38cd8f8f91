#include "ValueFreeCopy.h"

#include "DotenvReading.h"
#include "EnvSyntax.h"
#include "SecretRules.h"

#include <QString>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// dotenv's name characters: \w (ASCII), "." and "-".
bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

qsizetype skipBlanks(QByteArrayView text, qsizetype from)
{
    while (from < text.size() && isBlank(text[from]))
        ++from;
    return from;
}

// An assignment as dotenv reads one at the start of `text` (blanks first are fine): where its
// name begins and ends, and where its "=" or ":" stands.
struct Assignment {
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype separator = 0;
    bool colon = false;
};

std::optional<Assignment> assignmentAt(QByteArrayView text)
{
    const qsizetype start = skipBlanks(text, 0);
    // "export NAME=", and a name that is "export" itself.
    for (const bool exported : {true, false}) {
        qsizetype at = start;
        if (exported) {
            const QByteArrayView rest = text.sliced(start);
            if (!rest.startsWith("export") || rest.size() < 7 || !isBlank(rest[6]))
                continue;
            at = skipBlanks(text, start + 6);
        }
        Assignment found;
        found.nameStart = at;
        while (at < text.size() && isNameCharacter(text[at]))
            ++at;
        if (at == found.nameStart)
            continue;
        found.nameEnd = at;
        const qsizetype next = skipBlanks(text, at);
        if (next < text.size() && text[next] == '=') {
            found.separator = next;
            return found;
        }
        // "NAME: value" needs white space after the colon, a line end included: "CERT:" alone
        // takes the next line as its value.
        if (at < text.size() && text[at] == ':' && (at + 1 == text.size() || isBlank(text[at + 1]))) {
            found.separator = at;
            found.colon = true;
            return found;
        }
    }
    return std::nullopt;
}

QString decoded(QByteArrayView bytes)
{
    return EnvSyntax::decoded(bytes);
}

} // namespace

QSet<qsizetype> ValueFreeCopy::continuationLineStarts(QByteArrayView text)
{
    QSet<qsizetype> lines;
    for (const DotenvReading::Assignment &assignment : DotenvReading::assignments(decoded(text))) {
        for (qsizetype line = assignment.keyLine + 1; line <= assignment.lastLine; ++line)
            lines.insert(line);
    }
    QSet<qsizetype> starts;
    qsizetype position = 0;
    // A value commented out line by line ("# CERT=\"-----BEGIN", "# MIIB...", "# -----END\""):
    // its comment lines up to the closing quote are the value's.
    char parkedQuote = 0;
    for (qsizetype number = 0;; ++number) {
        const EnvSyntax::Line line = EnvSyntax::lineAt(text, position);
        const QByteArrayView trimmed = EnvSyntax::trimmedBlank(text.sliced(line.start, line.end - line.start));
        const bool comment = trimmed.startsWith('#');
        if (parkedQuote && comment) {
            lines.insert(number);
            if (trimmed.contains(parkedQuote))
                parkedQuote = 0;
        } else {
            parkedQuote = 0;
            if (comment && !lines.contains(number) && !trimmed.startsWith("#/")) {
                qsizetype body = 0;
                while (body < trimmed.size() && (trimmed[body] == '#' || isBlank(trimmed[body])))
                    ++body;
                if (const std::optional<Assignment> found = assignmentAt(trimmed.sliced(body))) {
                    const QByteArrayView value = EnvSyntax::trimmedBlank(trimmed.sliced(body + found->separator + 1));
                    if (!value.isEmpty() && EnvSyntax::isQuote(value[0]) && !value.sliced(1).contains(value[0]))
                        parkedQuote = value[0];
                }
            }
        }
        if (lines.contains(number))
            starts.insert(position);
        if (!line.hasEnding() || line.next >= text.size())
            break;
        position = line.next;
    }
    return starts;
}

bool ValueFreeCopy::holdsCredentialShape(QStringView text)
{
    qsizetype start = 0;
    const auto isSeparator = [](QChar c) { return c.isSpace() || QStringView(u"\"'`()[]{}<>,;=").contains(c); };
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i]))
            continue;
        // Short words ("xox", "ASIA") are prose, not tokens. A token may follow a colon
        // ("token:ghp_..."), and a URL holds colons of its own.
        const QStringView word = text.sliced(start, i - start);
        for (qsizetype from = 0; from >= 0 && word.size() - from >= 8; from = word.indexOf(u':', from) + 1) {
            if (SecretRules::valueHasCredentialShape(word.sliced(from)))
                return true;
            if (word.indexOf(u':', from) < 0)
                break;
        }
        start = i + 1;
    }
    return false;
}

std::optional<QByteArray> ValueFreeCopy::lineWithoutValue(QByteArrayView line)
{
    const QByteArrayView trimmed = EnvSyntax::trimmedBlank(line);
    if (trimmed.isEmpty())
        return line.toByteArray();
    if (trimmed.startsWith('#')) {
        if (trimmed.startsWith("#/")) // a banner, such as dotenvx's header
            return holdsCredentialShape(decoded(line)) ? std::nullopt : std::optional(line.toByteArray());
        qsizetype body = line.indexOf('#');
        while (body < line.size() && (line[body] == '#' || isBlank(line[body])))
            ++body;
        if (const std::optional<Assignment> found = assignmentAt(line.sliced(body))) {
            const qsizetype separator = body + found->separator;
            if (!found->colon)
                return line.first(separator + 1).toByteArray();
            // "# Note: run make first" is prose; "# API_TOKEN: abc" and "# CERT: \"..." are parked
            // values.
            const QString name = decoded(line.sliced(body + found->nameStart, found->nameEnd - found->nameStart));
            const QByteArrayView value = EnvSyntax::trimmedBlank(line.sliced(separator + 1));
            if (SecretRules::keyNamesSecret(name) || (!value.isEmpty() && EnvSyntax::isQuote(value[0])))
                return line.first(separator + 1).toByteArray();
        }
        return holdsCredentialShape(decoded(line)) ? std::nullopt : std::optional(line.toByteArray());
    }
    const std::optional<Assignment> found = assignmentAt(line);
    if (!found)
        return std::nullopt; // possibly a piece of a secret (a line of a value the parser did not take)
    if (found->colon) {
        // Written with "=": "CERT:" with nothing after it would take the next line as its value.
        qsizetype end = found->separator;
        while (end > 0 && isBlank(line[end - 1]))
            --end;
        return line.first(end).toByteArray() + '=';
    }
    // "abc==" is the end of a base64 body, not an assignment.
    const QByteArrayView rest = EnvSyntax::trimmedBlank(line.sliced(found->separator));
    if (rest.count('=') == rest.size())
        return std::nullopt;
    return line.first(found->separator + 1).toByteArray();
}
