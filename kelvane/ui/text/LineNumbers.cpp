/*
 * Lists the line numbers visible beside a text edit's document, one row per visible file line,
 * holding its number, its baseline measured from the view's top, and whether the caret is on it.
 * When separatorsEndLines is set, a paragraph counts one line plus one for each U+2028, and
 * m_firstLines caches the first file line of each paragraph counted so far. Edits cut that cache
 * back to the edited paragraph, and a new document or mode clears it. Edits, relayouts, offset and
 * caret moves queue one update for the next turn of the event loop, while scrolling and resizing
 * update at once. update compares the new rows with the old and reports only the rows that differ.
 */
#include "LineNumbers.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

constexpr char16_t lineSeparator = 0x2028;

} // namespace

LineNumbers::LineNumbers(QObject *parent) : QAbstractListModel(parent) {}

QTextDocument *LineNumbers::text() const
{
    // Null when no document is set or the QPointer has been cleared.
    return m_quickDocument ? m_quickDocument->textDocument() : nullptr;
}

void LineNumbers::setTextDocument(QObject *object)
{
    auto *quickDocument = qobject_cast<QQuickTextDocument *>(object);
    if (quickDocument == m_quickDocument)
        return;
    // The old document's signals are cut first, so its edits no longer reach this model.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_quickDocument = quickDocument;
    // The cached counts belong to the previous document.
    m_firstLines.clear();
    if (QTextDocument *document = text()) {
        m_connections << connect(document, &QTextDocument::contentsChange, this, [this](int from) { edited(from); });
        // Laid out again (after an edit, or with another font): the lines may have moved.
        QAbstractTextDocumentLayout *layout = document->documentLayout();
        m_connections << connect(layout, &QAbstractTextDocumentLayout::update, this, &LineNumbers::updateLater);
        m_connections << connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, &LineNumbers::updateLater);
    }
    updateLater();
    emit textDocumentChanged();
}

void LineNumbers::edited(int from)
{
    // The paragraphs before the edited one keep their numbers.
    if (QTextDocument *document = text()) {
        const int block = document->findBlock(from).blockNumber();
        // findBlock found no paragraph (blockNumber -1): nothing cached can be trusted.
        if (block < 0)
            m_firstLines.clear();
        else if (m_firstLines.size() > block + 1)
            m_firstLines.resize(block + 1);
    }
    updateLater();
}

void LineNumbers::setLineOffset(int offset)
{
    if (offset == m_lineOffset)
        return;
    m_lineOffset = offset;
    updateLater();
    emit lineOffsetChanged();
}

void LineNumbers::setDocumentY(qreal y)
{
    if (qFuzzyCompare(y, m_documentY))
        return;
    m_documentY = y;
    // At once, not later: the numbers move in the same frame as the text.
    update();
    emit documentYChanged();
}

void LineNumbers::setViewHeight(qreal height)
{
    if (qFuzzyCompare(height, m_viewHeight))
        return;
    m_viewHeight = height;
    update();
    emit viewHeightChanged();
}

void LineNumbers::setSeparatorsEndLines(bool separatorsEndLines)
{
    if (separatorsEndLines == m_separatorsEndLines)
        return;
    m_separatorsEndLines = separatorsEndLines;
    m_firstLines.clear();
    updateLater();
    emit separatorsEndLinesChanged();
}

void LineNumbers::setCursorPosition(int position)
{
    if (position == m_cursorPosition)
        return;
    m_cursorPosition = position;
    updateLater();
    emit cursorPositionChanged();
}

void LineNumbers::updateLater()
{
    // Several edits or relayouts in one turn lead to a single update.
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_updateQueued = false;
                update();
            },
            Qt::QueuedConnection);
}

int LineNumbers::linesIn(const QTextBlock &block) const
{
    // "A=1", U+2028, "B=2" in one paragraph counts 2 lines.
    return m_separatorsEndLines ? 1 + int(block.text().count(QChar(lineSeparator))) : 1;
}

int LineNumbers::firstLineOf(const QTextBlock &block)
{
    // Without separators a paragraph is one line, so its zero-based number is its first line.
    if (!m_separatorsEndLines)
        return block.blockNumber();
    const int target = block.blockNumber();
    if (m_firstLines.isEmpty())
        m_firstLines.append(0);
    if (target < m_firstLines.size())
        return m_firstLines[target];
    // Counted on from the last paragraph known: after an edit, from the edited one.
    QTextBlock known = text()->findBlockByNumber(int(m_firstLines.size()) - 1);
    int line = m_firstLines.last();
    m_firstLines.reserve(target + 1);
    // Each new entry is the previous first line plus the lines of the paragraph before it. With
    // [0] cached and paragraphs of 1 and 3 lines, the cache grows to [0, 1, 4]. If the paragraphs
    // run out first, the last count reached is returned.
    while (m_firstLines.size() <= target && known.isValid()) {
        line += linesIn(known);
        m_firstLines.append(line);
        known = known.next();
    }
    return m_firstLines.value(target, line);
}

// Binary search on the paragraphs' bottoms, which assumes they grow with the paragraph number.
// With bottoms 20, 40, 60 and y 40, it gives paragraph 2, since a bottom equal to y is not below
// it. When every paragraph ends above y, the last one is returned.
QTextBlock LineNumbers::firstBlockBelow(QTextDocument *document, qreal y)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    int low = 0;
    int high = document->blockCount() - 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (layout->blockBoundingRect(document->findBlockByNumber(middle)).bottom() <= y)
            low = middle + 1;
        else
            high = middle;
    }
    return document->findBlockByNumber(low);
}

QList<LineNumbers::Shown> LineNumbers::linesInView()
{
    QList<Shown> shown;
    QTextDocument *document = text();
    // A view without height shows no numbers.
    if (!document || m_viewHeight <= 0)
        return shown;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const qreal top = m_documentY;
    const qreal bottom = top + m_viewHeight;
    const QTextBlock caretBlock = document->findBlock(m_cursorPosition);
    int caretLine = -1;
    // caretLine is the caret paragraph's layout line holding the caret, or -1 while that paragraph
    // is not laid out.
    if (caretBlock.isValid() && caretBlock.layout() && caretBlock.layout()->lineCount() > 0)
        caretLine = caretBlock.layout()->lineForTextPosition(m_cursorPosition - caretBlock.position()).lineNumber();

    for (QTextBlock block = firstBlockBelow(document, top); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        if (rect.top() >= bottom)
            break;
        const QTextLayout *lines = block.layout();
        if (!lines)
            continue;
        // The text is read only when a paragraph wraps onto several layout lines, to tell wraps
        // from separators.
        const QString blockText = m_separatorsEndLines && lines->lineCount() > 1 ? block.text() : QString();
        int fileLine = firstLineOf(block);
        for (int index = 0; index < lines->lineCount(); ++index) {
            const QTextLine line = lines->lineAt(index);
            // A layout line starts a file line at the paragraph's start or after a U+2028 that
            // ends one; else it goes on with the line before it.
            const int start = line.textStart();
            const bool starts = index == 0
                                || (m_separatorsEndLines && start > 0 && start <= blockText.size()
                                    && blockText.at(start - 1) == QChar(lineSeparator));
            // Wrapped continuation lines neither get a number nor advance the count.
            if (index > 0 && starts)
                ++fileLine;
            const qreal y = rect.top() + line.y();
            if (y >= bottom)
                break;
            // A line cut off at the top still gets its number. Numbers are one-based plus the
            // offset, and the baseline is measured from the view's top.
            if (starts && y + line.height() > top)
                shown.append({m_lineOffset + fileLine + 1, y - top + line.ascent(), block == caretBlock && index == caretLine});
        }
    }
    return shown;
}

void LineNumbers::update()
{
    const QList<Shown> shown = linesInView();
    if (shown == m_shown)
        return;
    // The first and last numbers as they were, compared once the rows have changed.
    const int first = firstNumber();
    const int last = lastNumber();
    const qsizetype common = std::min(shown.size(), m_shown.size());
    // Rows are reused: scrolling changes what they hold, not how many there are.
    if (shown.size() < m_shown.size()) {
        beginRemoveRows({}, int(common), int(m_shown.size()) - 1);
        m_shown.resize(common);
        endRemoveRows();
    }
    qsizetype firstChanged = 0;
    // Equal rows are trimmed from both ends, so one dataChanged covers only the rows between them.
    while (firstChanged < common && shown[firstChanged] == m_shown[firstChanged])
        ++firstChanged;
    qsizetype lastChanged = common - 1;
    while (lastChanged >= firstChanged && shown[lastChanged] == m_shown[lastChanged])
        --lastChanged;
    for (qsizetype row = firstChanged; row <= lastChanged; ++row)
        m_shown[row] = shown[row];
    if (firstChanged <= lastChanged)
        emit dataChanged(index(int(firstChanged)), index(int(lastChanged)));
    if (shown.size() > m_shown.size()) {
        beginInsertRows({}, int(common), int(shown.size()) - 1);
        m_shown.append(shown.sliced(common));
        endInsertRows();
    }
    if (first != firstNumber() || last != lastNumber())
        emit shownChanged();
}

int LineNumbers::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant LineNumbers::data(const QModelIndex &index, int role) const
{
    // Guards against an index from before rows were removed.
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const Shown &line = m_shown[index.row()];
    switch (role) {
    case NumberRole:
        return line.number;
    case BaselineRole:
        return line.baseline;
    case CurrentRole:
        return line.current;
    default:
        return {};
    }
}

QHash<int, QByteArray> LineNumbers::roleNames() const
{
    // Names the roles for QML delegates; BaselineRole is seen there as "baselineY".
    return {{NumberRole, "number"}, {BaselineRole, "baselineY"}, {CurrentRole, "current"}};
}
