/*
 * Turns a file's text into what a text edit shows and back. Each ending becomes LF or, within
 * grouped paragraphs, U+2028; endings other than the prevailing one are listed and stored in block
 * user states by mark; a line longer than longLine is cut to a head, an italic placeholder and a
 * tail kept aside. A text over partThreshold is held as UTF-8 in m_whole, shown a part of lines at
 * a time, and its edited part spliced back in, now or on a one-thread pool where m_assembly drops
 * stale results. A text holding U+2029, U+FDD0 or U+FDD1 is shown unconverted, with a refusal.
 */
#include "RawTextDocument.h"

#include "document/EnvSyntax.h"
#include "workspace/Editing.h"

#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t lineSeparator = 0x2028;
constexpr char16_t paragraphSeparator = 0x2029;
constexpr char16_t placeholder = 0x2026; // …
// The format property that marks a placeholder: the index of the rest it stands for.
constexpr int restProperty = QTextFormat::UserProperty + 1;

} // namespace

RawTextDocument::RawTextDocument(QObject *parent) : QObject(parent)
{
    // One thread, so the splices started by fileTextLater run one after another, in the order they
    // were started.
    m_pool.setMaxThreadCount(1);
}

RawTextDocument::~RawTextDocument()
{
    // Waits for a splice still running, as its task captures this.
    m_pool.waitForDone();
}

QString RawTextDocument::endingText(int ending)
{
    // Any value other than CRLF and CR gives LF.
    switch (ending) {
    case CRLF:
        return u"\r\n"_s;
    case CR:
        return u"\r"_s;
    default:
        return u"\n"_s;
    }
}

namespace {

// The line endings of a text, and the first character the edit cannot keep (0: none).
struct Endings {
    qsizetype counts[3] = {0, 0, 0}; // LF, CR LF, CR
    bool lineSeparator = false;
    char16_t problem = 0;
    // One more than the endings: a text with no ending is one line, and an ending at the very end
    // adds an empty last line, so "a\nb\n" is three.
    qsizetype lines() const { return 1 + counts[0] + counts[1] + counts[2]; }
    // The most common ending (LF where none is more common), as an index of `counts`.
    int prevailing() const
    {
        // Only a strictly greater count wins, so ties go to the earlier index: counts {2, 2, 1}
        // give LF.
        int most = 0;
        for (const int ending : {1, 2})
            if (counts[ending] > counts[most])
                most = ending;
        return most;
    }
};

// Why the edit cannot keep a text holding `problem` (empty for 0).
QString refusal(char16_t problem)
{
    if (!problem)
        return {};
    // The code is written as upper-case hex of at least four digits: 0x2029 gives U+2029.
    return RawTextDocument::tr("This file holds a character the text editor cannot keep as it is (U+%1), so the text is "
                               "read-only here. Edit the file in the form.")
            .arg(QString::number(problem, 16).toUpper().rightJustified(4, u'0'));
}

Endings endingsOf(QStringView view)
{
    Endings endings;
    const char16_t *text = view.utf16();
    const qsizetype size = view.size();
    // Only the first problem character is kept. A CR followed by LF counts once, as CR LF, and the
    // LF is skipped: "a\r\n\rb" counts one CR LF and one CR.
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i];
        // Every character above CR and below U+2028 is none of those looked for; the rest go
        // through the comparisons below.
        if (c > u'\r' && c < lineSeparator)
            continue;
        if (c == u'\n') {
            ++endings.counts[0];
        } else if (c == u'\r') {
            const bool pair = i + 1 < size && text[i + 1] == u'\n';
            ++endings.counts[pair ? 1 : 2];
            i += pair;
        } else if (c == lineSeparator) {
            endings.lineSeparator = true;
        } else if ((c == paragraphSeparator || c == 0xFDD0 || c == 0xFDD1) && !endings.problem) {
            endings.problem = c;
        }
    }
    return endings;
}

// The same for UTF-8: U+2028 is E2 80 A8, U+2029 E2 80 A9, U+FDD0 and U+FDD1 EF B7 90 and 91.
Endings endingsOfUtf8(QByteArrayView view)
{
    Endings endings;
    const auto *text = reinterpret_cast<const uchar *>(view.data());
    const qsizetype size = view.size();
    for (qsizetype i = 0; i < size; ++i) {
        const uchar c = text[i];
        // Only bytes up to CR and the lead bytes E2 and EF can begin what is counted; a lead byte
        // with fewer than two bytes after it counts as nothing.
        if (c > '\r' && c != 0xE2 && c != 0xEF)
            continue;
        if (c == '\n') {
            ++endings.counts[0];
        } else if (c == '\r') {
            const bool pair = i + 1 < size && text[i + 1] == '\n';
            ++endings.counts[pair ? 1 : 2];
            i += pair;
        } else if (c == 0xE2 && i + 2 < size && text[i + 1] == 0x80 && (text[i + 2] == 0xA8 || text[i + 2] == 0xA9)) {
            if (text[i + 2] == 0xA8)
                endings.lineSeparator = true;
            else if (!endings.problem)
                endings.problem = paragraphSeparator;
        } else if (c == 0xEF && i + 2 < size && text[i + 1] == 0xB7 && (text[i + 2] == 0x90 || text[i + 2] == 0x91)) {
            if (!endings.problem)
                endings.problem = text[i + 2] == 0x90 ? 0xFDD0 : 0xFDD1;
        }
    }
    return endings;
}

using EnvSyntax::decoded;

bool isBreak(char c)
{
    // Both bytes of CR LF are breaks; callers that count lines step over the LF after a CR
    // themselves.
    return c == '\n' || c == '\r';
}

} // namespace

Editing *RawTextDocument::editing() const
{
    return m_editing;
}

void RawTextDocument::setEditing(Editing *editing)
{
    if (editing == m_editing)
        return;
    if (m_editing)
        disconnect(m_editing, nullptr, this, nullptr);
    m_editing = editing;
    if (m_editing) {
        connect(m_editing, &Editing::rawTextChanged, this, &RawTextDocument::editingTextChanged);
        connect(m_editing, &Editing::textSettled, this, &RawTextDocument::textSettled);
    }
    emit editingChanged();
}

void RawTextDocument::textSettled()
{
    // Picks up a fileTextLater put off while the editing model was busy. A document destroyed
    // meanwhile is null through QPointer, and m_assembly 0 means a display or fileText since then
    // has made the wait pointless.
    const QPointer<const QTextDocument> waiting = std::exchange(m_waiting, nullptr);
    if (!waiting || m_assembly == 0)
        return;
    // Another text came first (an outside change, or another file): it wins, as in the model.
    if (!holdsEditingText()) {
        m_assembly = 0;
        return;
    }
    // Starts the splice again, with a new generation.
    fileTextLater(waiting.get());
}

QString RawTextDocument::displayUtf8(const QByteArray &fileText, int startAt)
{
    // A UTF-8 text over partThreshold bytes stays as bytes and is shown in parts; a shorter one is
    // decoded and shown whole.
    return fileText.size() > partThreshold ? displayLong(fileText, startAt) : display(decoded(fileText), startAt);
}

QString RawTextDocument::displayEditingText(int startAt)
{
    return m_editing ? displayUtf8(m_editing->rawTextUtf8(), startAt) : display(QString(), startAt);
}

bool RawTextDocument::holdsEditingText()
{
    // True while the editing model still holds the text split into parts here.
    if (!m_editing || !m_partial)
        return false;
    const QByteArray text = m_editing->rawTextUtf8();
    // Same data pointer and size are taken as the same text without comparing bytes.
    if (text.constData() == m_whole.constData() && text.size() == m_whole.size())
        return true;
    if (text != m_whole)
        return false;
    // On a match m_whole takes the model's array, so the two share one buffer and the next check
    // is the cheap one.
    m_whole = text; // the same text: held once
    return true;
}

QString RawTextDocument::displayLong(const QByteArray &fileText, int startAt)
{
    m_assembly = 0;
    // The whole text's lines are counted once, on the UTF-8 bytes, without decoding.
    const Endings endings = endingsOfUtf8(fileText);
    m_problem = refusal(endings.problem);
    m_prevailing = endings.prevailing();
    m_lineCount = endings.lines();
    m_partial = true;
    // Where it was: an outside change keeps the lines in view (the last part if the text
    // became shorter).
    const qsizetype first = startAt >= 0 ? startAt : std::min(m_firstLine, std::max<qsizetype>(0, m_lineCount - partLines));
    m_whole = fileText;
    // Zeroed so that offsetOfLine in displayPart counts from the new text's start, not from a part
    // of the old one.
    m_firstLine = 0;
    m_partStart = 0;
    return displayPart(int(first));
}

QString RawTextDocument::display(const QString &fileText, int startAt)
{
    // A string over partThreshold characters is encoded and shown in parts as well.
    if (fileText.size() > partThreshold)
        return displayLong(fileText.toUtf8(), startAt);
    m_assembly = 0;
    const Endings endings = endingsOf(fileText);
    m_problem = refusal(endings.problem);
    m_prevailing = endings.prevailing();
    m_lineCount = endings.lines();
    m_partial = false;
    m_whole.clear();
    m_firstLine = 0;
    m_partStart = 0;
    // The part is the whole text, from its first line to its last.
    m_partEnd = fileText.size();
    m_partLines = m_lineCount;
    const QString out = convert(fileText);
    emit placed();
    emit linesChanged();
    return out;
}

QString RawTextDocument::displayPart(int firstLine)
{
    if (!m_partial)
        return {};
    m_assembly = 0;
    const qsizetype first = std::clamp<qsizetype>(firstLine, 0, m_lineCount - 1);
    m_partStart = offsetOfLine(first); // from the part shown before
    m_firstLine = first;
    const auto [end, lines] = partFrom(m_partStart);
    m_partEnd = end;
    m_partLines = lines;
    const QString part = decoded(QByteArrayView(m_whole).sliced(m_partStart, m_partEnd - m_partStart));
    // With a problem, the part is shown as decoded, unconverted.
    const QString out = m_problem.isEmpty() ? convert(part) : part;
    emit placed();
    emit linesChanged();
    return out;
}

qsizetype RawTextDocument::offsetOfLine(qsizetype line) const
{
    // From the nearest place whose line is known: the text's start or end, or the start of the
    // part shown (the text may be scanned whole otherwise, twice for Ctrl+End).
    const char *text = m_whole.constData();
    const qsizetype size = m_whole.size();
    // A part start beyond the text is not used: fromPart is then made at least as large as both
    // other distances.
    const bool partKnown = m_partStart <= size;
    const qsizetype fromStart = line;
    const qsizetype fromEnd = m_lineCount - 1 - line;
    const qsizetype fromPart = partKnown ? std::abs(line - m_firstLine) : fromStart + fromEnd;
    // The start of the line `back` lines before the one that holds `offset`.
    const auto backFrom = [&](qsizetype offset, qsizetype back) {
        for (; offset > 0; --offset) {
            const char c = text[offset - 1];
            // A CR just before an LF is not an ending of its own, so CR LF counts once. Each
            // ending passed counts back down, and at 0 the offset just after that ending starts
            // the wanted line.
            const bool ends = c == '\n' || (c == '\r' && !(offset < size && text[offset] == '\n'));
            if (ends && back-- == 0)
                return offset;
        }
        return qsizetype(0);
    };
    if (fromEnd < fromStart && fromEnd < fromPart)
        return backFrom(size, fromEnd);
    // A line above the part is found by walking back from the part's start, which is the start of
    // line m_firstLine.
    if (fromPart < fromStart && line < m_firstLine)
        return backFrom(m_partStart, m_firstLine - line);
    const bool onFromPart = fromPart < fromStart;
    qsizetype offset = onFromPart ? m_partStart : 0;
    for (qsizetype toGo = onFromPart ? fromPart : fromStart; toGo > 0 && offset < size; ++offset) {
        const char c = text[offset];
        if (c == '\r' && offset + 1 < size && text[offset + 1] == '\n')
            ++offset;
        if (isBreak(c))
            --toGo;
    }
    return offset;
}

std::pair<qsizetype, qsizetype> RawTextDocument::partFrom(qsizetype start) const
{
    // Up to `partLines` lines, fewer once they pass `partCharacters` (at least one).
    const char *text = m_whole.constData();
    const qsizetype size = m_whole.size();
    qsizetype end = start;
    // The line begun at start counts, so a part always holds at least one line.
    qsizetype lines = 1;
    for (; end < size; ++end) {
        const char c = text[end];
        if (!isBreak(c))
            continue;
        // Checked only at a break, so one line is never cut however long; the part ends at its
        // last ending's offset, leaving that ending outside it.
        if (lines == partLines || end - start >= partCharacters)
            break;
        end += c == '\r' && end + 1 < size && text[end + 1] == '\n';
        ++lines;
    }
    return {end, lines};
}

int RawTextDocument::lastPart() const
{
    // The part that reaches the end: from `partLines` lines before it, on by whole parts while
    // they are cut short by their characters.
    qsizetype line = std::max<qsizetype>(0, m_lineCount - partLines);
    qsizetype offset = offsetOfLine(line);
    const qsizetype size = m_whole.size();
    for (;;) {
        const auto [end, lines] = partFrom(offset);
        if (end >= size)
            return int(line);
        line += lines;
        // Steps over the ending that closed the part, two bytes for CR LF, to the next part's
        // start.
        offset = end + (m_whole.at(end) == '\r' && end + 1 < size && m_whole.at(end + 1) == '\n' ? 2 : 1);
    }
}

int RawTextDocument::lineWithText(const QString &needle, int direction) const
{
    // The match is looked for outside the part, going round the text; -1 when the text is not in
    // parts, the needle is empty or nothing outside the part matches.
    if (!m_partial || needle.isEmpty())
        return -1;
    // After the part, then from the start up to it (or before it, then from the end down to it).
    const qsizetype size = m_whole.size();
    qsizetype at = -1;
    if (direction > 0) {
        at = find(needle, m_partEnd, size, true);
        if (at < 0)
            at = find(needle, 0, m_partStart, true);
    } else {
        at = find(needle, 0, m_partStart, false);
        if (at < 0)
            at = find(needle, m_partEnd, size, false);
    }
    if (at < 0)
        return -1;
    // Its line: the endings before it, counted from the part's start or from the text's.
    const bool afterPart = at >= m_partStart;
    const qsizetype from = afterPart ? m_partStart : 0;
    return int((afterPart ? m_firstLine : 0) + endingsOfUtf8(QByteArrayView(m_whole).sliced(from, at - from)).lines() - 1);
}

qsizetype RawTextDocument::find(const QString &needle, qsizetype from, qsizetype to, bool forward) const
{
    // A piece of about a megabyte at a time, read as a string, cut after a line's end: what the
    // find bar looks for is on one line.
    constexpr qsizetype piece = 1024 * 1024;
    const char *text = m_whole.constData();
    const auto matchIn = [&](qsizetype start, qsizetype end) -> qsizetype {
        const QString read = decoded(QByteArrayView(m_whole).sliced(start, end - start));
        const qsizetype index = forward ? read.indexOf(needle, 0, Qt::CaseInsensitive)
                                        : read.lastIndexOf(needle, -1, Qt::CaseInsensitive);
        // The match's index in the decoded piece becomes a byte offset by encoding the piece's
        // text before it; case is ignored.
        return index < 0 ? -1 : start + QStringView(read).first(index).toUtf8().size();
    };
    if (forward) {
        for (qsizetype start = from; start < to;) {
            qsizetype end = std::min(to, start + piece);
            // Each piece is widened to end just after a break, or at `to`, so a match on one line
            // never falls across two pieces; backward pieces are widened at their start the same
            // way.
            while (end < to && !isBreak(text[end - 1]))
                ++end;
            if (const qsizetype at = matchIn(start, end); at >= 0)
                return at;
            start = end;
        }
    } else {
        for (qsizetype end = to; end > from;) {
            qsizetype start = std::max(from, end - piece);
            while (start > from && !isBreak(text[start - 1]))
                --start;
            if (const qsizetype at = matchIn(start, end); at >= 0)
                return at;
            end = start;
        }
    }
    return -1;
}

int RawTextDocument::previousPart() const
{
    return int(std::max<qsizetype>(0, m_firstLine - partLines));
}

int RawTextDocument::nextPart() const
{
    // The line after the part, but never past the last line.
    return int(std::min(m_firstLine + m_partLines, m_lineCount - 1));
}

QString RawTextDocument::convert(QStringView fileText)
{
    // Cleared first, so a text shown raw for its problem carries no ending marks, tails or
    // placeholders.
    m_otherEndings.clear();
    m_tails.clear();
    m_placeholders.clear();
    m_grouped = false;
    if (!m_problem.isEmpty())
        return fileText.toString();

    // Lines are grouped in paragraphs where every ending is the prevailing one and no U+2028
    // has to stand for itself.
    const Endings endings = endingsOf(fileText);
    qsizetype others = 0;
    for (const int ending : {LF, CRLF, CR})
        others += ending == m_prevailing ? 0 : endings.counts[ending];
    // A file with only LF endings and no U+2028 is grouped; a single CR among LFs, or any U+2028,
    // makes every line a paragraph.
    m_grouped = others == 0 && !endings.lineSeparator;

    // One break per line: LF between paragraphs, U+2028 within one. A long line is shortened
    // (its rest kept aside), and is a paragraph of its own all the same.
    const char16_t *text = fileText.utf16();
    const qsizetype size = fileText.size();
    QString out;
    out.reserve(size);
    qsizetype line = 0;
    qsizetype inParagraph = 0;
    qsizetype runStart = 0;
    // Appends the line from runStart to end; one longer than longLine becomes its first
    // shownOfLongLine characters, the placeholder, whose position is recorded, and its rest in
    // m_tails, in the same order.
    const auto appendLine = [&](qsizetype end) {
        const bool isLong = end - runStart > longLine;
        // In a paragraph already holding lines, the U+2028 just written before this line becomes
        // LF, so the long line starts a paragraph.
        if (m_grouped && isLong && inParagraph > 0)
            out.back() = u'\n';
        if (isLong) {
            qsizetype shown = shownOfLongLine;
            if (QChar::isHighSurrogate(text[runStart + shown - 1]))
                ++shown; // never half a character
            out.append(QStringView(text + runStart, shown));
            m_placeholders.append(out.size());
            out.append(QChar(placeholder));
            m_tails.append(QString(reinterpret_cast<const QChar *>(text + runStart + shown), end - runStart - shown));
        } else {
            out.append(QStringView(text + runStart, end - runStart));
        }
        // Set to one short of linesPerParagraph, so the next ending brings it to 0 and writes LF:
        // the long line ends its paragraph too.
        inParagraph = isLong ? linesPerParagraph - 1 : inParagraph;
    };
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        appendLine(i);
        const bool pair = c == u'\r' && i + 1 < size && text[i + 1] == u'\n';
        const int ending = pair ? CRLF : c == u'\r' ? CR : LF;
        i += pair;
        runStart = i + 1;
        // Filled only when the text is not grouped, since any such ending counts among `others`;
        // each line is then its own block, and `line` is its block number in mark.
        if (ending != m_prevailing)
            m_otherEndings.append({line, ending});
        ++line;
        inParagraph = (inParagraph + 1) % linesPerParagraph;
        // Grouped, every linesPerParagraph-th ending writes LF and the others U+2028; not grouped,
        // each ending writes LF.
        out.append(m_grouped && inParagraph != 0 ? QChar(lineSeparator) : QChar(u'\n'));
    }
    appendLine(size);
    return out;
}

void RawTextDocument::mark(QQuickTextDocument *document) const
{
    if (document)
        mark(document->textDocument());
}

void RawTextDocument::mark(QTextDocument *text) const
{
    // Needs the lists convert filled and a document holding the text convert returned, as block
    // numbers and placeholder positions refer to it.
    for (const auto &[line, ending] : m_otherEndings) {
        QTextBlock block = text->findBlockByNumber(int(line));
        block.setUserState(withEnding(block.userState(), ending));
    }
    if (m_placeholders.isEmpty())
        return;
    // Not an undo step: undoing it would turn a placeholder into a plain "…".
    const bool undo = text->isUndoRedoEnabled();
    text->setUndoRedoEnabled(false);
    // The edit gives new text the format at its caret, which may be an old placeholder's.
    QTextCursor all(text);
    all.select(QTextCursor::Document);
    all.setCharFormat(QTextCharFormat());
    for (qsizetype index = 0; index < m_placeholders.size(); ++index) {
        QTextCursor cursor(text);
        cursor.setPosition(int(m_placeholders[index]));
        cursor.setPosition(int(m_placeholders[index]) + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        // The index into m_tails, which shownFileText reads back; the italic only sets the
        // placeholder apart from a typed "…".
        format.setProperty(restProperty, int(index));
        format.setFontItalic(true);
        cursor.mergeCharFormat(format);
    }
    text->setUndoRedoEnabled(undo);
}

QString RawTextDocument::shortenedNote() const
{
    if (m_tails.isEmpty())
        return {};
    return tr("Lines longer than %1 characters are shortened here to their first %2 and an italic “…” that stands for "
              "the rest, which is kept as it is. Edit such values in the form; deleting the “…” deletes the rest of its "
              "line.")
            .arg(QLocale().toString(longLine), QLocale().toString(shownOfLongLine));
}

QString RawTextDocument::partNote() const
{
    if (!m_partial)
        return {};
    const QLocale locale;
    return tr("Lines %1–%2 of %3. A text this long is shown up to %4 lines at a time; the arrow keys, Ctrl+Home and "
              "Ctrl+End go on into the other lines.")
            .arg(locale.toString(m_firstLine + 1), locale.toString(m_firstLine + m_partLines), locale.toString(m_lineCount),
                 locale.toString(partLines));
}

namespace {

QByteArray spliced(QByteArrayView whole, qsizetype start, qsizetype end, QByteArrayView part)
{
    // The whole with bytes [start, end) replaced by part: "abcdef" with 2, 4 and "XYZ" gives
    // "abXYZef".
    QByteArray out;
    out.reserve(whole.size() - (end - start) + part.size());
    out.append(whole.first(start));
    out.append(part);
    out.append(whole.sliced(end));
    return out;
}

} // namespace

QString RawTextDocument::fileText(QQuickTextDocument *document)
{
    return document ? fileText(document->textDocument()) : QString();
}

QString RawTextDocument::fileText(const QTextDocument *text)
{
    // Drops any splice still pending from fileTextLater, as this one puts the text together now
    // from the same m_whole and part bounds.
    m_assembly = 0;
    const QString shown = shownFileText(text);
    if (!m_partial)
        return shown;
    // The shown part replaces the part's bytes in m_whole, and the part's end and the line count
    // follow it.
    spliceShown(shown.toUtf8(), endingsOf(shown).lines());
    return decoded(m_whole);
}

void RawTextDocument::spliceShown(const QByteArray &shown, qsizetype lines)
{
    m_whole = spliced(m_whole, m_partStart, m_partEnd, shown);
    partChanged(shown.size(), lines);
}

void RawTextDocument::handOver(QQuickTextDocument *document)
{
    if (document)
        handOver(document->textDocument());
}

void RawTextDocument::handOver(const QTextDocument *text)
{
    // With parts and an editing model, the spliced UTF-8 goes to the model directly, without
    // decoding the whole text; otherwise the text goes out through fileTextReady.
    if (!m_partial || !m_editing) {
        emit fileTextReady(fileText(text));
        return;
    }
    m_assembly = 0;
    const QString shown = shownFileText(text);
    spliceShown(shown.toUtf8(), endingsOf(shown).lines());
    m_editing->updateRawTextUtf8(m_whole);
    emit textHandedOver();
}

void RawTextDocument::fileTextLater(QQuickTextDocument *document)
{
    if (document)
        fileTextLater(document->textDocument());
}

void RawTextDocument::fileTextLater(const QTextDocument *text)
{
    if (!m_partial) {
        emit fileTextReady(fileText(text));
        return;
    }
    // The whole text and the part's place in it stay as they are until the new text is back: a
    // `fileText` meanwhile puts it together from them again.
    const quint64 assembly = m_assembly = ++m_assemblies;
    m_waiting = nullptr;
    // While the model is busy with text, the document waits in m_waiting for textSettled.
    if (m_editing && m_editing->isBusyWithText()) {
        m_waiting = text;
        return;
    }
    const QString shownText = shownFileText(text);
    const qsizetype lines = endingsOf(shownText).lines();
    // The shown text is read on this thread; only the splice runs on the pool, on copies of
    // m_whole and the part's bounds taken now.
    m_pool.start([this, assembly, lines, shown = shownText.toUtf8(), whole = m_whole, start = m_partStart, end = m_partEnd] {
        QByteArray together = spliced(whole, start, end, shown);
        QMetaObject::invokeMethod(
                this,
                [this, assembly, together = std::move(together), length = shown.size(), lines] {
                    if (assembly != m_assembly)
                        return;
                    m_assembly = 0;
                    m_whole = together;
                    partChanged(length, lines);
                    if (m_editing) {
                        m_editing->updateRawTextUtf8(m_whole);
                        emit textHandedOver();
                    } else {
                        emit fileTextReady(decoded(m_whole));
                    }
                },
                Qt::QueuedConnection);
    });
}

void RawTextDocument::partChanged(qsizetype length, qsizetype lines)
{
    // The part's end moves to its new byte length, and the line count by as many lines as the part
    // gained or lost: a part of 300 lines edited to 302 in a text of 1,000 makes it 1,002.
    m_partEnd = m_partStart + length;
    if (lines == m_partLines)
        return;
    m_lineCount += lines - m_partLines;
    m_partLines = lines;
    emit linesChanged();
}

QString RawTextDocument::shownFileText(const QTextDocument *text) const
{
    // Fast path when no block needs its own ending or rest: each paragraph break (U+2029 in the
    // raw text) and, when grouped, each U+2028 becomes the prevailing ending.
    if (m_otherEndings.isEmpty() && m_tails.isEmpty()) {
        QString raw = text->toRawText();
        const QString ending = endingText(m_prevailing);
        if (ending.size() == 1) {
            // One pass in place, every character written back so the loop is vectorised: two
            // passes of QString::replace took a seventh of a second on 64 MiB, at each pause.
            const char16_t to = ending.front().unicode();
            // Not grouped, `within` is U+2029 again, so the file's own U+2028s stay as they are.
            const char16_t within = m_grouped ? lineSeparator : paragraphSeparator;
            char16_t *c = reinterpret_cast<char16_t *>(raw.data());
            for (char16_t *const end = c + raw.size(); c != end; ++c)
                *c = *c == within || *c == paragraphSeparator ? to : *c;
            return raw;
        }
        // A CR LF ending is two characters, so it goes through QString::replace.
        if (m_grouped)
            raw.replace(QChar(lineSeparator), ending);
        raw.replace(QChar(paragraphSeparator), ending);
        return raw;
    }
    // Line by line: each block's own ending (unmarked: a line the user made), and each marked
    // placeholder its rest, once. Text typed after a placeholder takes its format: only the first
    // character of a marked piece can be the placeholder.
    QString out;
    out.reserve(text->characterCount() + text->blockCount());
    const QString ending = endingText(m_prevailing);
    QList<bool> used(m_tails.size(), false);
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        QString line;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString piece = fragment.text();
            const QVariant rest = fragment.charFormat().property(restProperty);
            const qsizetype index = rest.isValid() ? qsizetype(rest.toInt()) : -1;
            // The rest comes back only for a fragment starting with the placeholder whose index
            // has not been used yet, so a copied placeholder stays a plain "…" and a deleted one's
            // rest is dropped.
            if (index >= 0 && index < m_tails.size() && !used[index] && piece.startsWith(QChar(placeholder))) {
                used[index] = true;
                line += m_tails[index];
                line += QStringView(piece).sliced(1);
            } else {
                line += piece;
            }
        }
        if (m_grouped)
            line.replace(QChar(lineSeparator), ending);
        out += line;
        if (block.next().isValid())
            out += endingOf(block.userState()) < 0 ? ending : endingText(endingOf(block.userState()));
    }
    return out;
}

int RawTextDocument::positionOfLine(QQuickTextDocument *document, int line) const
{
    if (!document)
        return 0;
    const QTextDocument *text = document->textDocument();
    int toGo = line;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        const QString lines = block.text();
        qsizetype from = 0;
        while (toGo > 0 && m_grouped) {
            const qsizetype separator = lines.indexOf(QChar(lineSeparator), from);
            if (separator < 0)
                break;
            from = separator + 1;
            --toGo;
        }
        if (toGo == 0)
            return block.position() + int(from);
        if (!block.next().isValid())
            return block.position() + block.length() - 1;
        --toGo;
    }
    return 0;
}

int RawTextDocument::lineAt(QQuickTextDocument *document, int position) const
{
    if (!document)
        return 0;
    const QTextDocument *text = document->textDocument();
    const QTextBlock holder = text->findBlock(position);
    int line = 0;
    // The lines of the blocks before the position's block, plus the U+2028s before the position in
    // its own block, with the offset clamped into that block.
    for (QTextBlock block = text->begin(); block.isValid() && block != holder; block = block.next())
        line += m_grouped ? 1 + int(block.text().count(QChar(lineSeparator))) : 1;
    if (m_grouped && holder.isValid())
        line += int(QStringView(holder.text())
                            .first(std::clamp(position - holder.position(), 0, holder.length() - 1))
                            .count(QChar(lineSeparator)));
    return line;
}

bool RawTextDocument::onFirstLine(QQuickTextDocument *document, int position) const
{
    if (!document)
        return false;
    const QTextBlock first = document->textDocument()->begin();
    // Grouped, the first line ends at the first block's first U+2028, otherwise with that block; a
    // position at that end counts as on it.
    const qsizetype separator = m_grouped ? first.text().indexOf(QChar(lineSeparator)) : -1;
    return position <= first.position() + (separator < 0 ? first.length() - 1 : separator);
}

bool RawTextDocument::onLastLine(QQuickTextDocument *document, int position) const
{
    if (!document)
        return false;
    const QTextBlock last = document->textDocument()->lastBlock();
    const qsizetype separator = m_grouped ? last.text().lastIndexOf(QChar(lineSeparator)) : -1;
    // With no U+2028 the separator is -1, so any position from the last block's start is on the
    // last line.
    return position >= last.position() + separator + 1;
}
