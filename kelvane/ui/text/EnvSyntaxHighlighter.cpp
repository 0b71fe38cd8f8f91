#include "EnvSyntaxHighlighter.h"

#include "LineNumbers.h"
#include "RawTextDocument.h"
#include "document/CharacterClasses.h"
#include "document/EnvSyntax.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

using Kind = EnvSyntaxHighlighter::Kind;
using Span = EnvSyntaxHighlighter::Span;

namespace {

constexpr char16_t lineSeparator = 0x2028;
constexpr char16_t byteOrderMark = 0xFEFF;
constexpr QStringView encryptedPrefix = u"encrypted:";
// Beside what a line leaves open, the state says whether the paragraph is coloured.
constexpr int coloredFlag = 8;

// The state a quoted value leaves open: which quote (1-3), and 4 when it is a ciphertext.
constexpr char16_t quotes[] = {u'"', u'\'', u'`'};
int openState(char16_t quote, bool encrypted)
{
    const int index = quote == u'"' ? 1 : quote == u'\'' ? 2 : 3;
    return index | (encrypted ? 4 : 0);
}
char16_t quoteOf(int state)
{
    return quotes[(state & 3) - 1];
}
bool isQuote(char16_t c)
{
    return c == u'"' || c == u'\'' || c == u'`';
}

// White space as the parser's patterns take it (\s: line terminators included). Every such
// character is in the BMP, so one UTF-16 unit is one character here.
bool isSpace(char16_t c)
{
    return CharacterClasses::isWhiteSpace(c);
}

qsizetype skipSpace(QStringView s, qsizetype i)
{
    while (i < s.size() && isSpace(s[i].unicode()))
        ++i;
    return i;
}

char32_t codePointAt(QStringView s, qsizetype i, qsizetype &length)
{
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
        length = 2;
        return QChar::surrogateToUcs4(c, s[i + 1].unicode());
    }
    length = 1;
    return c;
}

// Where a key starting at i ends (i: none starts there).
qsizetype keyEnd(QStringView s, qsizetype i)
{
    qsizetype length = 0;
    if (i >= s.size() || !EnvSyntax::isKeyStart(codePointAt(s, i, length)))
        return i;
    qsizetype end = i + length;
    while (end < s.size() && EnvSyntax::isKeyPart(codePointAt(s, end, length)))
        end += length;
    return end;
}

// Whether the character at i joins the one before it (a combining mark or a joiner): a quote or a
// "#" so joined is not one of its own.
bool joinsPrevious(QStringView s, qsizetype i)
{
    if (i >= s.size() || s[i].unicode() < 0x80)
        return false;
    qsizetype length = 0;
    const char32_t c = codePointAt(s, i, length);
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing
           || c == 0x200D;
}

// The quote closing a value, from `from` on: a backslash escapes the character after it. -1 when
// the line holds none.
qsizetype closingQuote(QStringView s, char16_t quote, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'\\')
            ++i;
        else if (c == quote && !joinsPrevious(s, i + 1))
            return i;
    }
    return -1;
}

// An inline comment from `from` on (never the line's first character): a "#" after white space.
qsizetype commentStart(QStringView s, qsizetype from)
{
    for (qsizetype j = std::max<qsizetype>(from, 1); j < s.size(); ++j) {
        if (s[j] == u'#' && isSpace(s[j - 1].unicode()) && !joinsPrevious(s, j + 1))
            return j;
    }
    return -1;
}

qsizetype trimmedEnd(QStringView s, qsizetype begin, qsizetype end)
{
    while (end > begin && isSpace(s[end - 1].unicode()))
        --end;
    return end;
}

// The value "$" of the parser's pattern: no line terminator before the line's last character.
bool endsAtLineEnd(QStringView s, qsizetype from)
{
    for (qsizetype i = from; i + 1 < s.size(); ++i) {
        if (CharacterClasses::isLineTerminator(s[i].unicode()))
            return false;
    }
    return true;
}

// "KEY =" at k: where the "=" is (-1: not an entry), and where the key ends.
qsizetype equalsAfterKey(QStringView s, qsizetype k, qsizetype &end)
{
    end = keyEnd(s, k);
    if (end == k)
        return -1;
    const qsizetype equals = skipSpace(s, end);
    return equals < s.size() && s[equals] == u'=' ? equals : -1;
}

} // namespace

EnvSyntaxHighlighter::EnvSyntaxHighlighter(QObject *parent) : QSyntaxHighlighter(parent) {}

EnvSyntaxHighlighter::~EnvSyntaxHighlighter()
{
    // While this object is whole: the base class lets go of the document after it is gone, and
    // the document's layout tells of that.
    setTextDocument(nullptr);
}

void EnvSyntaxHighlighter::classify(QStringView line, int &state, QList<Span> &spans)
{
    spans.clear();
    const qsizetype n = line.size();
    if (state != closed) {
        // A quoted value from a line above goes on to its closing quote, with nothing after that
        // but white space or a comment; else the parser takes that value as its first line alone,
        // and this line as a line of its own.
        const Kind kind = state & 4 ? Kind::Encrypted : Kind::Value;
        const qsizetype closing = closingQuote(line, quoteOf(state), 0);
        if (closing < 0) {
            if (n > 0)
                spans.append({0, n, kind});
            return;
        }
        state = closed;
        const qsizetype after = skipSpace(line, closing + 1);
        if (after == n || line[after] == u'#') {
            spans.append({0, closing + 1, kind});
            if (after < n && after > closing + 1)
                spans.append({after, n - after, Kind::Comment});
            return;
        }
    }

    const qsizetype first = skipSpace(line, 0);
    if (first == n)
        return;
    if (line[first] == u'#') {
        spans.append({first, n - first, Kind::Comment});
        return;
    }
    // "export KEY=" first; "export" may be the key itself ("export=1").
    qsizetype key = first;
    qsizetype keyEnd = first;
    qsizetype equals = -1;
    bool exported = false;
    if (line.sliced(first).startsWith(u"export") && first + 6 < n) {
        const qsizetype afterExport = skipSpace(line, first + 6);
        if (afterExport > first + 6) {
            equals = equalsAfterKey(line, afterExport, keyEnd);
            exported = equals >= 0;
            key = exported ? afterExport : first;
        }
    }
    if (equals < 0)
        equals = equalsAfterKey(line, first, keyEnd);
    const qsizetype value = equals < 0 ? n : skipSpace(line, equals + 1);
    if (equals < 0 || !endsAtLineEnd(line, value)) {
        spans.append({first, trimmedEnd(line, first, n) - first, Kind::Problem});
        return;
    }
    if (exported)
        spans.append({first, 6, Kind::Export});
    spans.append({key, keyEnd - key, Kind::Key});
    if (value == n)
        return;

    const char16_t quote = line[value].unicode();
    if (isQuote(quote)) {
        const bool encrypted = line.sliced(value + 1).startsWith(encryptedPrefix);
        const Kind kind = encrypted ? Kind::Encrypted : Kind::Value;
        const qsizetype closing = closingQuote(line, quote, value + 1);
        if (closing < 0) {
            spans.append({value, n - value, kind});
            state = openState(quote, encrypted);
            return;
        }
        spans.append({value, closing + 1 - value, kind});
        if (const qsizetype comment = commentStart(line, closing + 1); comment >= 0)
            spans.append({comment, n - comment, Kind::Comment});
        return;
    }
    const qsizetype comment = commentStart(line, value + 1);
    const qsizetype valueEnd = trimmedEnd(line, value, comment < 0 ? n : comment);
    if (line.sliced(value, valueEnd - value).startsWith(encryptedPrefix))
        spans.append({value, valueEnd - value, Kind::Encrypted});
    if (comment >= 0)
        spans.append({comment, n - comment, Kind::Comment});
}

QList<Span> EnvSyntaxHighlighter::classify(QStringView line, int &state)
{
    QList<Span> spans;
    classify(line, state, spans);
    return spans;
}

void EnvSyntaxHighlighter::setQuickDocument(QObject *object)
{
    auto *quickDocument = qobject_cast<QQuickTextDocument *>(object);
    if (quickDocument == m_quickDocument)
        return;
    m_quickDocument = quickDocument;
    setTextDocument(quickDocument ? quickDocument->textDocument() : nullptr);
    emit textDocumentChanged();
}

void EnvSyntaxHighlighter::setTextDocument(QTextDocument *text)
{
    if (text == document())
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    // Around the highlighter's own handling of each edit (connected in between): the edit's range.
    if (text) {
        m_connections << connect(text, &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
            m_inEdit = true;
            m_editEnd = from + std::max(removed, added);
        });
    }
    setDocument(text);
    if (text) {
        m_connections << connect(text, &QTextDocument::contentsChange, this, [this] { m_inEdit = false; });
        // Laid out again: other paragraphs may have come near the view.
        QAbstractTextDocumentLayout *layout = text->documentLayout();
        m_connections << connect(layout, &QAbstractTextDocumentLayout::update, this, &EnvSyntaxHighlighter::colorViewLater);
        m_connections << connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
                                 &EnvSyntaxHighlighter::colorViewLater);
    }
}

void EnvSyntaxHighlighter::setDocumentY(qreal y)
{
    m_viewGiven = true;
    if (qFuzzyCompare(y, m_documentY))
        return;
    m_documentY = y;
    // Not at once: colouring lays paragraphs out again, which may move the view.
    colorViewLater();
    emit viewChanged();
}

void EnvSyntaxHighlighter::setViewHeight(qreal height)
{
    m_viewGiven = true;
    if (qFuzzyCompare(height, m_viewHeight))
        return;
    m_viewHeight = height;
    colorViewLater();
    emit viewChanged();
}

void EnvSyntaxHighlighter::colorViewLater()
{
    if (m_colorViewQueued)
        return;
    m_colorViewQueued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_colorViewQueued = false;
                colorView();
            },
            Qt::QueuedConnection);
}

template <typename Recolor>
void EnvSyntaxHighlighter::asColoring(Recolor recolor)
{
    m_coloring = true;
    emit coloringChanged();
    recolor();
    m_coloring = false;
    emit coloringChanged();
}

void EnvSyntaxHighlighter::colorView()
{
    QTextDocument *text = document();
    if (!text || !m_viewGiven || m_coloring || m_inEdit)
        return;
    // The view and as much again above and below it, so a short scroll finds the text coloured.
    const qreal top = m_documentY - m_viewHeight;
    const qreal bottom = m_documentY + 2 * m_viewHeight;
    QAbstractTextDocumentLayout *layout = text->documentLayout();
    const QTextBlock first = LineNumbers::firstBlockBelow(text, top);
    QTextBlock last = first;
    for (QTextBlock block = first.next(); block.isValid() && layout->blockBoundingRect(block).top() < bottom; block = block.next())
        last = block;
    m_nearStart = first.position();
    m_nearEnd = last.position() + last.length();
    // Each one colours those after it that are near and not coloured yet (their state changes).
    for (QTextBlock block = first; block.isValid() && block.position() < m_nearEnd; block = block.next()) {
        if (!(RawTextDocument::highlightOf(block.userState()) & coloredFlag))
            asColoring([&] { rehighlightBlock(block); });
    }
}

void EnvSyntaxHighlighter::setSeparatorsEndLines(bool separatorsEndLines)
{
    if (separatorsEndLines == m_separatorsEndLines)
        return;
    m_separatorsEndLines = separatorsEndLines;
    emit separatorsEndLinesChanged();
}

void EnvSyntaxHighlighter::setColor(Kind kind, const QColor &color)
{
    if (m_colors[int(kind)] == color)
        return;
    m_colors[int(kind)] = color;
    for (int index = 0; index < kindCount; ++index) {
        QTextCharFormat format;
        const Kind each = Kind(index);
        const QColor &shown = m_colors[int(each == Kind::Export ? Kind::Key : each)];
        if (shown.isValid())
            format.setForeground(shown);
        if (each == Kind::Problem) {
            // Underlined too: the mark does not rest on the colour alone.
            format.setFontUnderline(true);
        }
        m_formats[index] = format;
    }
    emit colorsChanged();
    // Several colours change together (a theme switch): the text is coloured again once.
    if (!m_recolorQueued && document() && !document()->isEmpty()) {
        m_recolorQueued = true;
        QMetaObject::invokeMethod(
                this,
                [this] {
                    m_recolorQueued = false;
                    asColoring([this] { rehighlight(); });
                },
                Qt::QueuedConnection);
    }
}

void EnvSyntaxHighlighter::highlightBlock(const QString &text)
{
    const QTextBlock block = currentBlock();
    const int before = currentBlockState();
    const bool color = !m_viewGiven || (RawTextDocument::highlightOf(before) & coloredFlag)
                       || (block.position() < m_nearEnd && block.position() + block.length() > m_nearStart);
    int state = RawTextDocument::highlightOf(previousBlockState()) & ~coloredFlag;
    const QStringView all(text);
    // The file's byte-order mark is no part of its first line.
    qsizetype start = block.position() == 0 && all.startsWith(QChar(byteOrderMark)) ? 1 : 0;
    // A paragraph left uncoloured passes on only what its lines leave open: nothing, when
    // nothing is open before it and it holds no quote.
    if (!color && state == closed && std::none_of(all.begin(), all.end(), [](QChar c) { return isQuote(c.unicode()); }))
        start = all.size() + 1;
    while (start <= all.size()) {
        qsizetype end = m_separatorsEndLines ? all.indexOf(QChar(lineSeparator), start) : -1;
        if (end < 0)
            end = all.size();
        classify(all.sliced(start, end - start), state, m_spans);
        if (color) {
            for (const Span &span : std::as_const(m_spans))
                setFormat(int(start + span.start), int(span.length), m_formats[int(span.kind)]);
        }
        start = end + 1;
    }
    setCurrentBlockState(RawTextDocument::withHighlight(before, state | (color ? coloredFlag : 0)));
    // The text edit redraws the paragraphs an edit touched; one coloured again for another reason
    // (a quote opened above it, new colours, the view come near) it is told about.
    if (color && (!m_inEdit || block.position() > m_editEnd)) {
        if (QAbstractTextDocumentLayout *layout = document()->documentLayout())
            emit layout->updateBlock(block);
    }
}
