#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <optional>

// The grammar of .env text, on the file's own UTF-8 bytes: how a text is cut into lines and which
// lines are entries. Shared by the parser, the document (which keeps only where each entry is and
// reads its fields again on demand) and the renderer (which tells untouched entries from edited
// ones). Positions are byte offsets into the whole text.
namespace EnvSyntax {

// One line: its text [start, end) and where the next begins. The ending is CR LF, a lone CR or
// LF; `next == end` means the line has none (the text ends there).
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    bool hasEnding() const { return next > end; }
};
Line lineAt(QByteArrayView text, qsizetype start);

// Length of the line ending at `position` (0 when there is none).
qsizetype endingLengthAt(QByteArrayView text, qsizetype position);

// The line without blank characters at either end.
QByteArrayView trimmedBlank(QByteArrayView s);

// An entry found at a line. A value whose opening quote closes on a later line makes the entry
// span that line too; `end` is where its last line's text ends.
struct Entry {
    bool isCommentedOut = false;
    bool isExported = false;
    qsizetype keyStart = 0;
    qsizetype keyLength = 0;
    qsizetype valueStart = 0;
    qsizetype valueLength = 0;
    qsizetype commentStart = 0;
    qsizetype commentLength = -1; // -1: no inline comment
    qsizetype end = 0;
    // The value opens a quote and nothing closes it (it then keeps the rest of its line).
    bool isUnterminatedQuote = false;
};
// The entry at `line` of `text`, if the line is one (commented out or active).
std::optional<Entry> entryAt(QByteArrayView text, const Line &line);

// The pattern's building block: "\s*(export\s+)?([\p{L}_][\p{L}\p{N}_\.]*)\s*=\s*(.*)$" applied at
// `from` inside [0, line.size()), with ICU's meaning of \s, "." and "$".
struct Match {
    bool isExported = false;
    qsizetype keyStart = 0;
    qsizetype keyLength = 0;
    qsizetype restStart = 0;
    qsizetype restLength = 0;
};
std::optional<Match> matchActive(QByteArrayView line);
std::optional<Match> matchCommentedOut(QByteArrayView line);

// The value scan on the right-hand side: the value, and the inline comment (a "#" after white
// space, outside a quoted value; -1 length when absent or empty). Quotes are ", ' and `.
struct Split {
    qsizetype valueLength = 0;
    qsizetype commentStart = 0;
    qsizetype commentLength = -1;
    bool hasOpeningQuote = false;
    bool isClosed = false; // an opening quote found its closing quote
};
Split splitValue(QByteArrayView rest);

// A key as the patterns accept it: a letter or "_", then letters, digits, "_" and ".".
bool isValidKey(QStringView key);
bool isKeyStart(char32_t c);
bool isKeyPart(char32_t c);
bool isDigit(char32_t c); // \p{N}

bool isQuote(char c);

// What a value means to compare it or tell its shape: without the blanks around it and one pair
// of outer quotes.
QByteArrayView valueMeaning(QByteArrayView value);

// UTF-8 to a string, keeping a byte-order mark at the start (QString::fromUtf8 drops it, and
// a value or a line may begin with U+FEFF).
QString decoded(QByteArrayView utf8);

// Walks the lines of a parsed text: `visit(line, entryIndex)` for each, with the index of the
// entry that starts on it (whose lines then count as one) or -1. `Spans` lists each entry's
// start and length, in order. The empty text is one empty line; a final line ending does not
// start another.
template <typename Spans, typename Visit>
void forEachLine(QByteArrayView text, qsizetype bodyStart, const Spans &spans, Visit visit)
{
    const qsizetype n = text.size();
    qsizetype entry = 0;
    qsizetype pos = bodyStart;
    for (;;) {
        Line line = lineAt(text, pos);
        qsizetype index = -1;
        if (entry < spans.size() && qsizetype(spans[entry].start) == pos) {
            index = entry++;
            line.end = pos + spans[index].length;
            line.next = line.end + endingLengthAt(text, line.end);
        }
        visit(line, index);
        if (line.next >= n)
            break;
        pos = line.next;
    }
}

} // namespace EnvSyntax
