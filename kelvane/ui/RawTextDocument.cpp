/*
 * Prepares a file's text for a Qt Quick text edit and turns the edited text back into file text
 * with the original line endings. display() counts the LF, CRLF and CR endings and picks the most
 * common as the prevailing one. It records every line whose ending differs, then rewrites the text
 * with LF or U+2028 breaks. markEndings must run after the edit holds that text; it stores each
 * differing ending in its block's user state, and fileText reads those states back.
 */
#include "RawTextDocument.h"

#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// In a QTextDocument, U+2028 breaks a line inside a block, while LF and U+2029 separate blocks.
constexpr char16_t lineSeparator = 0x2028;
constexpr char16_t paragraphSeparator = 0x2029;

} // namespace

RawTextDocument::RawTextDocument(QObject *parent) : QObject(parent) {}

QString RawTextDocument::endingText(int ending)
{
    // Any other value, including an unknown one, gives LF.
    switch (ending) {
    case CRLF: return u"\r\n"_s;
    case CR: return u"\r"_s;
    default: return u"\n"_s;
    }
}

QString RawTextDocument::display(const QString &fileText)
{
    // All state is reset first, so an early return on a problem character leaves nothing from the
    // previous file.
    m_otherEndings.clear();
    m_problem.clear();
    m_grouped = false;
    m_prevailing = LF;

    // The endings, and the characters the edit treats specially.
    qsizetype counts[3] = {0, 0, 0};
    bool hasLineSeparator = false;
    const auto *text = reinterpret_cast<const char16_t *>(fileText.utf16());
    const qsizetype size = fileText.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i];
        // Only code units up to CR and from U+2028 upward need a look; everything between them is
        // ordinary text.
        if (c > u'\r' && c < lineSeparator)
            continue;
        if (c == u'\n') {
            ++counts[LF];
        } else if (c == u'\r') {
            const bool pair = i + 1 < size && text[i + 1] == u'\n';
            ++counts[pair ? CRLF : CR];
            // A CRLF pair counts once and its LF is skipped, so the LF is not counted a second
            // time.
            i += pair;
        } else if (c == lineSeparator) {
            hasLineSeparator = true;
        } else if (c == paragraphSeparator || c == 0xFDD0 || c == 0xFDD1) {
            m_problem = tr("This file holds a character the text editor cannot keep as it is (U+%1), so the text is read-only "
                           "here. Edit the file in the form.")
                                .arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
            emit placed();
            // Returned unchanged, with the problem message set, instead of being split into lines.
            return fileText;
        }
    }
    // Only a strictly larger count replaces the current choice, so ties go to LF, then CRLF, then
    // CR. Example: 3 LF, 3 CRLF and 1 CR keep LF.
    for (const int ending : {CRLF, CR})
        if (counts[ending] > counts[m_prevailing])
            m_prevailing = ending;
    const bool mixed = (counts[LF] > 0) + (counts[CRLF] > 0) + (counts[CR] > 0) > 1;
    // Lines are grouped with U+2028 only when fileText can turn every U+2028 back into one ending:
    // there is a single ending kind and the file holds no U+2028 of its own.
    m_grouped = !mixed && !hasLineSeparator;

    // One break per line: LF between paragraphs, U+2028 within one. A long line (a certificate
    // or a JSON value in one line) is a paragraph of its own: Qt's edit draws a paragraph whole,
    // so typing in a line beside it would draw it again on every key.
    QString out;
    out.reserve(size);
    qsizetype line = 0;
    qsizetype inParagraph = 0;
    qsizetype runStart = 0;
    // Copies the run since runStart. A line longer than longLine turns the break just written into
    // LF and sets the counter so that the next break is LF as well, which gives the long line a
    // block of its own.
    const auto appendLine = [&](qsizetype end) {
        const bool isLong = end - runStart > longLine;
        if (m_grouped && isLong && inParagraph > 0)
            out.back() = u'\n';
        out.append(QStringView(text + runStart, end - runStart));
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
        // Differing endings occur only in mixed text, which is never grouped, so each line number
        // equals the block number that markEndings looks up.
        if (ending != m_prevailing)
            m_otherEndings.append({line, ending});
        ++line;
        inParagraph = (inParagraph + 1) % linesPerParagraph;
        // When grouped, every linesPerParagraph-th break is LF and the rest are U+2028; ungrouped
        // text uses LF everywhere.
        out.append(m_grouped && inParagraph != 0 ? QChar(lineSeparator) : QChar(u'\n'));
    }
    // The text after the last break is appended even when it is empty, so a final ending survives
    // the round trip.
    appendLine(size);
    emit placed();
    return out;
}

void RawTextDocument::markEndings(QQuickTextDocument *document) const
{
    // With no differing endings there is nothing to mark, and fileText takes its wholesale path.
    if (!document || m_otherEndings.isEmpty())
        return;
    QTextDocument *text = document->textDocument();
    for (const auto &[line, ending] : m_otherEndings)
        text->findBlockByNumber(int(line)).setUserState(ending);
}

QString RawTextDocument::fileText(QQuickTextDocument *document) const
{
    if (!document)
        return {};
    const QTextDocument *text = document->textDocument();
    // toRawText gives U+2029 between blocks and keeps U+2028, and both are replaced with the
    // prevailing ending.
    if (m_otherEndings.isEmpty()) {
        QString raw = text->toRawText();
        const QString ending = endingText(m_prevailing);
        if (m_grouped)
            raw.replace(QChar(lineSeparator), ending);
        raw.replace(QChar(paragraphSeparator), ending);
        return raw;
    }
    // Line by line: each block's own ending (unmarked: a line the user made).
    QString out;
    out.reserve(text->characterCount() + text->blockCount());
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        out += block.text();
        if (block.next().isValid())
            out += endingText(block.userState() < 0 ? m_prevailing : block.userState());
    }
    return out;
}
