#include "EnvSyntax.h"

#include "CharacterClasses.h"

#include <QString>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <cstring>

using CharacterClasses::isLineTerminator;
using CharacterClasses::isWhiteSpace;

namespace {

struct CodePoint {
    char32_t value;
    qsizetype length;
};

// The code point at i. Texts reach the parser as valid UTF-8; a stray byte still counts as one
// character of its own, so nothing here reads past the end.
CodePoint codePointAt(QByteArrayView s, qsizetype i)
{
    const auto byte = [&](qsizetype k) { return uchar(s[k]); };
    const uchar b = byte(i);
    if (b < 0x80)
        return {b, 1};
    const qsizetype n = s.size();
    const auto continuation = [&](qsizetype k) { return k < n && (byte(k) & 0xC0) == 0x80; };
    if (b >= 0xC2 && b < 0xE0 && continuation(i + 1))
        return {char32_t(b & 0x1F) << 6 | (byte(i + 1) & 0x3F), 2};
    if (b >= 0xE0 && b < 0xF0 && continuation(i + 1) && continuation(i + 2))
        return {char32_t(b & 0x0F) << 12 | char32_t(byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F), 3};
    if (b >= 0xF0 && b < 0xF5 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3))
        return {char32_t(b & 0x07) << 18 | char32_t(byte(i + 1) & 0x3F) << 12 | char32_t(byte(i + 2) & 0x3F) << 6
                        | (byte(i + 3) & 0x3F),
                4};
    return {0xFFFD, 1};
}

bool isLetter(char32_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const QChar::Category category = QChar::category(c);
    return category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
}

bool isNumber(char32_t c)
{
    if (c < 0x80)
        return c >= u'0' && c <= u'9';
    const QChar::Category category = QChar::category(c);
    return category >= QChar::Number_DecimalDigit && category <= QChar::Number_Other;
}

// \s*
qsizetype skipWhiteSpace(QByteArrayView s, qsizetype i)
{
    while (i < s.size()) {
        const uchar b = uchar(s[i]);
        if (b < 0x80) {
            if (!isWhiteSpace(b))
                break;
            ++i;
            continue;
        }
        const CodePoint cp = codePointAt(s, i);
        if (!isWhiteSpace(cp.value))
            break;
        i += cp.length;
    }
    return i;
}

// "$" without the multi-line option: the end of the line, or just before a line terminator (a
// CR LF pair counting as one) that ends it.
bool isAtEnd(QByteArrayView s, qsizetype i)
{
    const qsizetype n = s.size();
    if (i == n)
        return true;
    if (i == n - 2 && s[i] == '\r' && s[i + 1] == '\n')
        return true;
    const CodePoint cp = codePointAt(s, i);
    return i + cp.length == n && isLineTerminator(cp.value) && !(cp.value == u'\n' && i > 0 && s[i - 1] == '\r');
}

// ([\p{L}_][\p{L}\p{N}_\.]*)\s*=\s*(.*)$ from k. No backtracking is needed: a key part is neither
// white space nor "=", and "." stops at the first line terminator, which only "$" can accept.
std::optional<EnvSyntax::Match> matchFromKey(QByteArrayView line, qsizetype k)
{
    const qsizetype n = line.size();
    if (k >= n)
        return std::nullopt;
    CodePoint cp = codePointAt(line, k);
    if (!EnvSyntax::isKeyStart(cp.value))
        return std::nullopt;
    qsizetype p = k + cp.length;
    while (p < n) {
        const uchar b = uchar(line[p]);
        if (b < 0x80) {
            if (!EnvSyntax::isKeyPart(b))
                break;
            ++p;
            continue;
        }
        cp = codePointAt(line, p);
        if (!EnvSyntax::isKeyPart(cp.value))
            break;
        p += cp.length;
    }
    const qsizetype keyEnd = p;
    const qsizetype equals = skipWhiteSpace(line, keyEnd);
    if (equals >= n || line[equals] != '=')
        return std::nullopt;
    const qsizetype restStart = skipWhiteSpace(line, equals + 1);
    qsizetype restEnd = restStart;
    while (restEnd < n) {
        const uchar b = uchar(line[restEnd]);
        if (b < 0x80) {
            if (isLineTerminator(b))
                break;
            ++restEnd;
            continue;
        }
        cp = codePointAt(line, restEnd);
        if (isLineTerminator(cp.value))
            break;
        restEnd += cp.length;
    }
    if (!isAtEnd(line, restEnd))
        return std::nullopt;
    return EnvSyntax::Match{false, k, keyEnd - k, restStart, restEnd - restStart};
}

std::optional<EnvSyntax::Match> matchEntry(QByteArrayView line, qsizetype i)
{
    // (export\s+)? is tried first; when the rest does not match after it, "export" may still be
    // the key itself (export=1).
    if (line.sliced(i).startsWith("export") && i + 6 < line.size()) {
        const qsizetype afterExport = skipWhiteSpace(line, i + 6);
        if (afterExport > i + 6) {
            if (auto match = matchFromKey(line, afterExport)) {
                match->isExported = true;
                return match;
            }
        }
    }
    return matchFromKey(line, i);
}

// The value scan over any sequence of characters: ASCII bytes one by one, anything else by
// extended grapheme cluster (a "#" with a combining mark is not a "#").
// `chars` reports byte positions into `rest`.
template <typename Characters>
EnvSyntax::Split scan(const Characters &chars, QByteArrayView rest)
{
    EnvSyntax::Split split;
    const qsizetype count = chars.count();
    split.valueLength = chars.end(count - 1);
    qsizetype searchFrom = 0;
    const char16_t first = chars.single(0);
    if (first == u'"' || first == u'\'' || first == u'`') {
        split.hasOpeningQuote = true;
        qsizetype closing = -1;
        for (qsizetype i = 1; i < count; ++i) {
            const char16_t c = chars.single(i);
            if (c == u'\\' && i < count - 1) {
                ++i; // the escaped character
                continue;
            }
            if (c == first) {
                closing = i;
                break;
            }
        }
        split.isClosed = closing >= 0;
        // Unterminated, or nothing after the closing quote: everything is value.
        if (closing < 0 || closing == count - 1)
            return split;
        searchFrom = closing + 1;
    }
    for (qsizetype j = std::max<qsizetype>(searchFrom, 1); j < count; ++j) {
        if (chars.single(j) != u'#' || !chars.isWhiteSpace(j - 1))
            continue;
        qsizetype valueEnd = j;
        while (valueEnd > 0 && chars.isWhiteSpace(valueEnd - 1))
            --valueEnd;
        split.valueLength = chars.start(valueEnd);
        const QByteArrayView comment = EnvSyntax::trimmedBlank(rest.sliced(chars.end(j)));
        if (!comment.isEmpty()) {
            split.commentStart = comment.data() - rest.data();
            split.commentLength = comment.size();
        }
        return split;
    }
    return split;
}

// ASCII text without CR: one character per byte.
class AsciiCharacters
{
public:
    explicit AsciiCharacters(QByteArrayView s) : m_text(s) {}
    qsizetype count() const { return m_text.size(); }
    qsizetype start(qsizetype i) const { return i; }
    qsizetype end(qsizetype i) const { return i + 1; }
    char16_t single(qsizetype i) const { return char16_t(m_text[i]); }
    bool isWhiteSpace(qsizetype i) const { return CharacterClasses::isWhiteSpace(uchar(m_text[i])); }
private:
    QByteArrayView m_text;
};

// Anything else: grapheme clusters of the UTF-16 text, positions mapped back to bytes.
class Clusters
{
public:
    explicit Clusters(QByteArrayView s) : m_text(EnvSyntax::decoded(s))
    {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text.data(), m_text.size());
        m_bounds.append(0);
        for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary())
            m_bounds.append(p);
        // Byte offset of every UTF-16 position that starts a code point.
        m_byteOffset.resize(m_text.size() + 1);
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            m_byteOffset[i] = bytes;
            const char16_t c = m_text[i].unicode();
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : QChar::isHighSurrogate(c) ? 4 : QChar::isLowSurrogate(c) ? 0 : 3;
        }
        m_byteOffset[m_text.size()] = bytes;
    }
    qsizetype count() const { return m_bounds.size() - 1; }
    qsizetype start(qsizetype i) const { return m_byteOffset[m_bounds[i]]; }
    qsizetype end(qsizetype i) const { return m_byteOffset[m_bounds[i + 1]]; }
    // The cluster's character when it is exactly one UTF-16 unit, else 0.
    char16_t single(qsizetype i) const { return m_bounds[i + 1] - m_bounds[i] == 1 ? m_text[m_bounds[i]].unicode() : char16_t(0); }
    bool isWhiteSpace(qsizetype i) const { return CharacterClasses::isWhiteSpace(m_text[m_bounds[i]].unicode()); }
private:
    QString m_text;
    QVarLengthArray<qsizetype, 64> m_bounds;
    QVarLengthArray<qsizetype, 64> m_byteOffset;
};

bool isAscii(QByteArrayView s)
{
    for (const char c : s) {
        if (uchar(c) >= 0x80 || c == '\r')
            return false;
    }
    return true;
}

// Whether the character at i joins the one before it (a combining mark, a joiner, a variation
// selector), so that a quote before it is not a quote of its own.
bool joinsPrevious(QByteArrayView s, qsizetype i)
{
    if (i >= s.size() || uchar(s[i]) < 0x80)
        return false;
    const char32_t c = codePointAt(s, i).value;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing
           || c == 0x200D;
}

// The first quote character equal to `quote` from `from` on that no backslash escapes, across
// line ends; -1 when there is none.
qsizetype findClosingQuote(QByteArrayView text, char quote, qsizetype from)
{
    const qsizetype n = text.size();
    for (qsizetype i = from; i < n;) {
        const char *p = text.data() + i;
        // Skip to the next quote or backslash.
        const char *q = static_cast<const char *>(std::memchr(p, quote, size_t(n - i)));
        const char *b = static_cast<const char *>(std::memchr(p, '\\', size_t((q ? q : text.data() + n) - p)));
        if (b) {
            i = (b - text.data()) + 1;
            if (i < n)
                i += codePointAt(text, i).length;
            continue;
        }
        if (!q)
            return -1;
        i = q - text.data();
        if (!joinsPrevious(text, i + 1))
            return i;
        ++i;
    }
    return -1;
}

} // namespace

bool EnvSyntax::isKeyStart(char32_t c)
{
    return c == u'_' || isLetter(c);
}

bool EnvSyntax::isKeyPart(char32_t c)
{
    return c == u'_' || c == u'.' || isLetter(c) || isNumber(c);
}

bool EnvSyntax::isDigit(char32_t c)
{
    return isNumber(c);
}

EnvSyntax::Line EnvSyntax::lineAt(QByteArrayView text, qsizetype start)
{
    const qsizetype n = text.size();
    const char *begin = text.data() + start;
    const char *lineFeed = static_cast<const char *>(std::memchr(begin, '\n', size_t(n - start)));
    const qsizetype limit = lineFeed ? lineFeed - text.data() : n;
    const char *carriageReturn = static_cast<const char *>(std::memchr(begin, '\r', size_t(limit - start)));
    if (carriageReturn) {
        const qsizetype end = carriageReturn - text.data();
        return {start, end, end + (end + 1 < n && text[end + 1] == '\n' ? 2 : 1)};
    }
    return {start, limit, lineFeed ? limit + 1 : n};
}

qsizetype EnvSyntax::endingLengthAt(QByteArrayView text, qsizetype position)
{
    if (position >= text.size())
        return 0;
    if (text[position] == '\r')
        return position + 1 < text.size() && text[position + 1] == '\n' ? 2 : 1;
    return text[position] == '\n' ? 1 : 0;
}

QByteArrayView EnvSyntax::trimmedBlank(QByteArrayView s)
{
    // Blank characters: tab, space and the space separators (all in the BMP).
    const auto blankAt = [&](qsizetype i) -> qsizetype {
        const uchar b = uchar(s[i]);
        if (b < 0x80)
            return b == ' ' || b == '\t' ? 1 : 0;
        const CodePoint cp = codePointAt(s, i);
        return CharacterClasses::isBlank(cp.value) ? cp.length : 0;
    };
    qsizetype begin = 0;
    while (begin < s.size()) {
        const qsizetype length = blankAt(begin);
        if (!length)
            break;
        begin += length;
    }
    qsizetype end = s.size();
    while (end > begin) {
        // Step back to the start of the last code point.
        qsizetype k = end - 1;
        while (k > begin && (uchar(s[k]) & 0xC0) == 0x80)
            --k;
        const qsizetype length = blankAt(k);
        if (!length || k + length != end)
            break;
        end = k;
    }
    return s.sliced(begin, end - begin);
}

std::optional<EnvSyntax::Match> EnvSyntax::matchActive(QByteArrayView line)
{
    return matchEntry(line, skipWhiteSpace(line, 0));
}

std::optional<EnvSyntax::Match> EnvSyntax::matchCommentedOut(QByteArrayView line)
{
    const qsizetype hash = skipWhiteSpace(line, 0);
    if (hash >= line.size() || line[hash] != '#')
        return std::nullopt;
    return matchEntry(line, skipWhiteSpace(line, hash + 1));
}

EnvSyntax::Split EnvSyntax::splitValue(QByteArrayView rest)
{
    Split split;
    split.valueLength = rest.size();
    if (rest.isEmpty())
        return split;
    split.hasOpeningQuote = isQuote(rest[0]);
    // Without a "#" and without a quote to close there is nothing to find.
    if (!split.hasOpeningQuote && !rest.contains('#'))
        return split;
    if (isAscii(rest))
        return scan(AsciiCharacters(rest), rest);
    return scan(Clusters(rest), rest);
}

QString EnvSyntax::decoded(QByteArrayView utf8)
{
    if (!utf8.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(utf8);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decoder.decode(utf8);
}

bool EnvSyntax::isQuote(char c)
{
    return c == '"' || c == '\'' || c == '`';
}

std::optional<EnvSyntax::Entry> EnvSyntax::entryAt(QByteArrayView text, const Line &line)
{
    const QByteArrayView content = text.sliced(line.start, line.end - line.start);
    const QByteArrayView t = trimmedBlank(content);
    if (t.isEmpty() || t.startsWith("#/"))
        return std::nullopt;
    const bool commentedOut = t[0] == '#';
    const std::optional<Match> match = commentedOut ? matchCommentedOut(content) : matchActive(content);
    if (!match)
        return std::nullopt;

    Entry entry;
    entry.isCommentedOut = commentedOut;
    entry.isExported = match->isExported;
    entry.keyStart = line.start + match->keyStart;
    entry.keyLength = match->keyLength;
    entry.valueStart = line.start + match->restStart;
    entry.end = line.end;
    QByteArrayView rest = content.sliced(match->restStart, match->restLength);
    Split split = splitValue(rest);

    // An active value whose quote does not close on its own line may close on a later one, as
    // dotenv reads it: the first unescaped quote of the same kind, with nothing but white space
    // or a comment after it on its line. Otherwise the value is the rest of this line.
    if (split.hasOpeningQuote && !split.isClosed) {
        entry.isUnterminatedQuote = true;
        const bool restEndsLine = match->restStart + match->restLength == content.size();
        const qsizetype closing = !commentedOut && restEndsLine && line.hasEnding() ? findClosingQuote(text, rest[0], line.next) : -1;
        if (closing >= 0) {
            const qsizetype lastEnd = lineAt(text, closing).end; // the end of the closing quote's line
            const QByteArrayView after = text.sliced(closing + 1, lastEnd - closing - 1);
            const qsizetype k = skipWhiteSpace(after, 0);
            if (k == after.size() || after[k] == '#') {
                rest = text.sliced(entry.valueStart, lastEnd - entry.valueStart);
                split = splitValue(rest);
                entry.end = lastEnd;
                entry.isUnterminatedQuote = false;
            }
        }
    }
    entry.valueLength = split.valueLength;
    if (split.commentLength >= 0) {
        entry.commentStart = entry.valueStart + split.commentStart;
        entry.commentLength = split.commentLength;
    }
    return entry;
}

bool EnvSyntax::isValidKey(QStringView key)
{
    const QByteArray bytes = key.toUtf8();
    // The key must be all there is: in "KEY=" nothing stands before or after the key itself.
    const std::optional<Match> match = matchFromKey(QByteArray(bytes + '='), 0);
    return match && match->keyLength == bytes.size();
}

QByteArrayView EnvSyntax::valueMeaning(QByteArrayView value)
{
    value = trimmedBlank(value);
    if (value.size() >= 2 && value.front() == value.back() && isQuote(value.front()))
        return value.sliced(1, value.size() - 2);
    return value;
}
