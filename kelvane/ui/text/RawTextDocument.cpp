#include "RawTextDocument.h"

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

RawTextDocument::RawTextDocument(QObject *parent) : QObject(parent) {}

QString RawTextDocument::endingText(int ending)
{
    switch (ending) {
    case CRLF:
        return u"\r\n"_s;
    case CR:
        return u"\r"_s;
    default:
        return u"\n"_s;
    }
}

QString RawTextDocument::display(const QString &fileText)
{
    m_otherEndings.clear();
    m_problem.clear();
    m_tails.clear();
    m_placeholders.clear();
    m_grouped = false;
    m_prevailing = LF;

    // The endings, and the characters the edit treats specially.
    qsizetype counts[3] = {0, 0, 0};
    bool hasLineSeparator = false;
    const auto *text = reinterpret_cast<const char16_t *>(fileText.utf16());
    const qsizetype size = fileText.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c > u'\r' && c < lineSeparator)
            continue;
        if (c == u'\n') {
            ++counts[LF];
        } else if (c == u'\r') {
            const bool pair = i + 1 < size && text[i + 1] == u'\n';
            ++counts[pair ? CRLF : CR];
            i += pair;
        } else if (c == lineSeparator) {
            hasLineSeparator = true;
        } else if (c == paragraphSeparator || c == 0xFDD0 || c == 0xFDD1) {
            m_problem = tr("This file holds a character the text editor cannot keep as it is (U+%1), so the text is read-only "
                           "here. Edit the file in the form.")
                                .arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
            emit placed();
            return fileText;
        }
    }
    for (const int ending : {CRLF, CR})
        if (counts[ending] > counts[m_prevailing])
            m_prevailing = ending;
    const bool mixed = (counts[LF] > 0) + (counts[CRLF] > 0) + (counts[CR] > 0) > 1;
    m_grouped = !mixed && !hasLineSeparator;

    // One break per line: LF between paragraphs, U+2028 within one. A long line is shortened
    // (its rest kept aside), and is a paragraph of its own all the same.
    QString out;
    out.reserve(size);
    qsizetype line = 0;
    qsizetype inParagraph = 0;
    qsizetype runStart = 0;
    const auto appendLine = [&](qsizetype end) {
        const bool isLong = end - runStart > longLine;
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
        if (ending != m_prevailing)
            m_otherEndings.append({line, ending});
        ++line;
        inParagraph = (inParagraph + 1) % linesPerParagraph;
        out.append(m_grouped && inParagraph != 0 ? QChar(lineSeparator) : QChar(u'\n'));
    }
    appendLine(size);
    emit placed();
    return out;
}

void RawTextDocument::mark(QQuickTextDocument *document) const
{
    if (!document)
        return;
    QTextDocument *text = document->textDocument();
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

QString RawTextDocument::fileText(QQuickTextDocument *document) const
{
    if (!document)
        return {};
    const QTextDocument *text = document->textDocument();
    if (m_otherEndings.isEmpty() && m_tails.isEmpty()) {
        QString raw = text->toRawText();
        const QString ending = endingText(m_prevailing);
        if (ending.size() == 1) {
            // One pass in place, every character written back so the loop is vectorised: two
            // passes of QString::replace took a seventh of a second on 64 MiB, at each pause.
            const char16_t to = ending.front().unicode();
            const char16_t within = m_grouped ? lineSeparator : paragraphSeparator;
            char16_t *c = reinterpret_cast<char16_t *>(raw.data());
            for (char16_t *const end = c + raw.size(); c != end; ++c)
                *c = *c == within || *c == paragraphSeparator ? to : *c;
            return raw;
        }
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
