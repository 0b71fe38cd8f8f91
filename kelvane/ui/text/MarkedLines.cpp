/*
 * Keeps one row for each layout line of a marked file line near the view, read from the document's
 * layout. The setters store the document, the LineNumbers, the view and the sorted marked lines,
 * then either rebuild at once (documentY) or queue one rebuild for the event loop. The rebuild
 * asks linesNearView for the rows and resets the model only when they differ. LineNumbers gives
 * the first paragraph below a y and the file line each paragraph starts, and its
 * separatorsEndLines and lineOffset decide how the lines after a paragraph's first are numbered.
 * The layout is listened to only while some line is marked.
 */
#include "MarkedLines.h"

#include "LineNumbers.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr char16_t lineSeparator = 0x2028;

} // namespace

MarkedLines::MarkedLines(QObject *parent) : QAbstractListModel(parent) {}

QTextDocument *MarkedLines::text() const
{
    return m_quickDocument ? m_quickDocument->textDocument() : nullptr;
}

// qobject_cast gives null for an object that is not a QQuickTextDocument, so such an object clears
// the document as null does. The connections follow the new document, and the rows are found again
// on the next turn of the event loop.
void MarkedLines::setTextDocument(QObject *object)
{
    auto *quickDocument = qobject_cast<QQuickTextDocument *>(object);
    if (quickDocument == m_quickDocument)
        return;
    m_quickDocument = quickDocument;
    connectDocument();
    updateLater();
    emit textDocumentChanged();
}

// Without a LineNumbers, linesNearView gives no rows; the lineOffset connection is made to the new
// one.
void MarkedLines::setNumbers(LineNumbers *numbers)
{
    if (numbers == m_numbers)
        return;
    m_numbers = numbers;
    connectDocument();
    updateLater();
    emit numbersChanged();
}

// Every earlier connection is dropped first, so an old layout or LineNumbers never calls in after
// a switch. With no document or no marked line nothing is connected, and a relayout then costs
// this model nothing.
void MarkedLines::connectDocument()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    QTextDocument *document = text();
    if (!document || m_lines.isEmpty())
        return;
    // Laid out again (after an edit, or with another font): the lines may have moved.
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    m_connections << connect(layout, &QAbstractTextDocumentLayout::update, this, &MarkedLines::updateLater);
    m_connections << connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, &MarkedLines::updateLater);
    // Another part of a long text shown: its lines are other lines of the file.
    if (m_numbers)
        m_connections << connect(m_numbers, &LineNumbers::lineOffsetChanged, this, &MarkedLines::updateLater);
}

// Scrolling rebuilds at once instead of queueing, so the underlines move with the text.
void MarkedLines::setDocumentY(qreal y)
{
    if (qFuzzyCompare(y, m_documentY))
        return;
    m_documentY = y;
    if (!m_lines.isEmpty())
        update(); // in the same frame as the text
    emit viewChanged();
}

void MarkedLines::setViewHeight(qreal height)
{
    if (qFuzzyCompare(height, m_viewHeight))
        return;
    m_viewHeight = height;
    // Queued: a height change, a relayout and new lines in one turn of the event loop share one
    // rebuild.
    if (!m_lines.isEmpty())
        updateLater();
    emit viewChanged();
}

void MarkedLines::setLines(const QList<int> &lines)
{
    // Sorted so that the same lines in another order change nothing, and so isMarked can search by
    // halving; duplicates stay, so [3, 3] differs from [3].
    QList<int> sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    if (sorted == m_lines)
        return;
    // Connections change only when the list turns empty or stops being so: [] to [7, 3] connects,
    // [3, 7] to [3] does not.
    const bool connectionsChange = sorted.isEmpty() != m_lines.isEmpty();
    m_lines = std::move(sorted);
    if (connectionsChange)
        connectDocument();
    updateLater();
    emit linesChanged();
}

void MarkedLines::updateLater()
{
    // At most one call is pending: the flag stays set until the queued lambda runs, so ten changes
    // in one turn give one update.
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before update, so a change made during it queues another.
                m_updateQueued = false;
                update();
            },
            Qt::QueuedConnection);
}

QList<MarkedLines::Shown> MarkedLines::linesNearView() const
{
    QList<Shown> shown;
    QTextDocument *document = text();
    if (!document || !m_numbers || m_lines.isEmpty() || m_viewHeight <= 0)
        return shown;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    // One view height above and below the view: with documentY 500 and viewHeight 300, y runs from
    // 200 to 1100.
    const qreal top = m_documentY - m_viewHeight;
    const qreal bottom = m_documentY + 2 * m_viewHeight;
    const bool separatorsEndLines = m_numbers->separatorsEndLines();
    const int offset = m_numbers->lineOffset();
    const auto isMarked = [this](int line) { return std::binary_search(m_lines.cbegin(), m_lines.cend(), line); };

    // Blocks come in order from the first that reaches below the top, and the loop stops at the
    // first one whose top is at or past the bottom.
    for (QTextBlock block = LineNumbers::firstBlockBelow(document, top); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        if (rect.top() >= bottom)
            break;
        const QTextLayout *lines = block.layout();
        if (!lines)
            continue;
        // The block's text is needed only to look for a U+2028 before a line, so it is fetched
        // only for paragraphs of more than one line.
        const QString blockText = separatorsEndLines && lines->lineCount() > 1 ? block.text() : QString();
        int fileLine = offset + m_numbers->firstLineOf(block);
        for (int index = 0; index < lines->lineCount(); ++index) {
            const QTextLine line = lines->lineAt(index);
            // As LineNumbers counts them: a U+2028 that ends a file line starts the next.
            const int start = line.textStart();
            // For a paragraph "a", U+2028, "b", the second line starts at 2 and the character at 1
            // is U+2028, so it gets the next number; a line begun by wrapping keeps its number.
            if (index > 0 && separatorsEndLines && start > 0 && start <= blockText.size()
                && blockText.at(start - 1) == QChar(lineSeparator))
                ++fileLine;
            const qreal y = rect.top() + line.y();
            if (y >= bottom)
                break;
            // Skipped, not ended: later lines of the same block may still lie in range and be
            // marked.
            if (y + line.height() <= top || !isMarked(fileLine))
                continue;
            // Under the line's text, at least a few pixels wide (an empty value still shows).
            shown.append({fileLine, rect.left() + line.x(), y, std::max<qreal>(line.naturalTextWidth(), 8), line.height()});
        }
    }
    return shown;
}

void MarkedLines::update()
{
    QList<Shown> shown = linesNearView();
    // Compared with the rows shown, so a relayout or scroll that moves no marked line leaves the
    // model untouched.
    if (shown == m_shown)
        return;
    // Few rows: made again whole.
    const bool countChanges = shown.size() != m_shown.size();
    beginResetModel();
    m_shown = std::move(shown);
    endResetModel();
    // Rows that moved but stayed as many change no count.
    if (countChanges)
        emit countChanged();
}

int MarkedLines::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant MarkedLines::data(const QModelIndex &index, int role) const
{
    // A row past the end and an unknown role give an empty QVariant.
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const Shown &line = m_shown[index.row()];
    switch (role) {
    case LineRole:
        return line.line;
    case XRole:
        return line.x;
    case YRole:
        return line.y;
    case WidthRole:
        return line.width;
    case HeightRole:
        return line.height;
    default:
        return {};
    }
}

QHash<int, QByteArray> MarkedLines::roleNames() const
{
    // The geometry roles carry a "line" prefix, so in a delegate they are not confused with an
    // Item's own x, y, width and height.
    return {{LineRole, "line"}, {XRole, "lineX"}, {YRole, "lineY"}, {WidthRole, "lineWidth"}, {HeightRole, "lineHeight"}};
}
