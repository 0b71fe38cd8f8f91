/*
 * Exposes the view item named compareList to screen readers as a table. A factory gives Qt's
 * accessibility layer a TableAccessible for that item, which reads rows, columns and labels from
 * the item's CompareModel each time it is asked and stores none of them. Table rows count only key
 * rows, so every lookup maps a table row to a model row through keyRows(). Cells are
 * CellAccessible objects made on first request, registered with QAccessible and kept by id in the
 * table's hash until a table model change or the table's destruction deletes them all. A cell
 * keeps only its table, row and column, and asks the table for its text, rectangle and focus.
 */
#include "CompareAccessible.h"

#include "CompareModel.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

class TableAccessible;

// One cell, or a column header (row -1): made when first asked for, dropped when the rows change.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // The table is not owned; a cell lives only while the table keeps its registered id, since
    // forgetCells deletes every cell the table made.
    CellAccessible(TableAccessible *table, int row, int column) : m_table(table), m_row(row), m_column(column) {}

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        // Row -1 is the header row, and column 0 of a key row holds the key, so it acts as that
        // row's header: (-1, 2) is a column header, (4, 0) a row header, (4, 2) a cell.
        return m_row < 0 ? QAccessible::ColumnHeader : m_column == 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Header cells offer no table cell interface, so row and column indexes are given only for
        // cells of key rows.
        return type == QAccessible::TableCellInterface && m_row >= 0 ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;

private:
    TableAccessible *m_table;
    int m_row;
    int m_column;
};

class TableAccessible : public QAccessibleObject, public QAccessibleTableInterface
{
public:
    explicit TableAccessible(QQuickItem *list) : QAccessibleObject(list) {}
    ~TableAccessible() override { forgetCells(); }

    QQuickItem *list() const { return static_cast<QQuickItem *>(object()); }
    // Read from the item's model property on every call; null when it holds no CompareModel, and
    // the callers then answer as for an empty table.
    CompareModel *model() const { return qobject_cast<CompareModel *>(list()->property("model").value<QObject *>()); }

    // The shown rows that hold keys (section headers are no table rows), read when asked: the
    // rows change with each comparison and filter.
    QList<int> keyRows() const
    {
        QList<int> rows;
        if (const CompareModel *model = this->model()) {
            for (int row = 0; row < model->rowCount(); ++row) {
                // Section header rows have an empty key, so they are skipped: model rows [section,
                // A, B, section, C] give [1, 2, 4]. Each call walks every model row.
                if (!model->keyAt(row).isEmpty())
                    rows.append(row);
            }
        }
        return rows;
    }
    QString header(int column) const
    {
        if (column == 0)
            return QCoreApplication::translate("CompareView", "Key");
        const CompareModel *model = this->model();
        const QVariantList columns = model ? model->columns() : QVariantList();
        // Column n (n ≥ 1) takes the label of the model's column n - 1; a column past the model's
        // columns gets an empty name.
        return column - 1 < columns.size() ? columns[column - 1].toMap().value(u"label"_s).toString() : QString();
    }
    QString cellText(int row, int column) const
    {
        const CompareModel *model = this->model();
        const QList<int> rows = keyRows();
        // The row is a table row, an index into keyRows, not a model row; without a model or out
        // of range the text is empty.
        if (!model || row < 0 || row >= rows.size())
            return {};
        const QModelIndex index = model->index(rows[row]);
        // The other columns take entry column - 1 of the row's per-file names, and value() gives
        // an empty string past the list's end.
        if (column == 0)
            return model->data(index, CompareModel::KeyRole).toString();
        // As the cell with the keyboard says it: "KEY in FILE: state".
        return model->data(index, CompareModel::CellNamesRole).toStringList().value(column - 1);
    }
    // Where a cell is drawn: its row when the view has made it (else nowhere), the key column
    // at the left edge, the others where they are scrolled to.
    QRect cellRect(int row, int column) const
    {
        const QQuickWindow *window = list()->window();
        const QList<int> rows = keyRows();
        if (!window || row >= rows.size())
            return {};
        QQuickItem *rowItem = nullptr;
        // Asks the QML view for the delegate of the model row. A row the view has not made leaves
        // rowItem null, so the cell gets no rectangle; header cells skip the call.
        if (row >= 0 && !QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, rowItem), Q_ARG(int, rows[row])))
            return {};
        const qreal keyWidth = viewProperty("keyWidth");
        const qreal cellWidth = viewProperty("cellWidth");
        const qreal contentX = list()->property("contentX").toReal();
        // The key column stays at x 0; file column n starts after the key column and n - 1 cell
        // widths, moved by the horizontal scroll. With keyWidth 200, cellWidth 120 and contentX
        // 50, column 3 starts at 200 + 240 - 50 = 390.
        const qreal x = column == 0 ? 0 : keyWidth + (column - 1) * cellWidth - contentX;
        const qreal width = column == 0 ? keyWidth : cellWidth;
        QPointF top;
        qreal height = 0;
        if (row < 0) {
            top = list()->mapToScene(QPointF(x, -36)); // the header row above the list
            height = 36;
        } else if (rowItem) {
            // The row's y comes from the delegate's origin mapped into the list, so it follows
            // vertical scrolling; the point then goes to scene and to screen coordinates.
            top = list()->mapToScene(QPointF(x, rowItem->mapToItem(list(), QPointF()).y()));
            height = rowItem->height();
        } else {
            return {};
        }
        return QRect(window->mapToGlobal(top.toPoint()), QSize(int(width), int(height)));
    }

    QAccessibleInterface *cell(int row, int column) const
    {
        // Row -1 is allowed for the headers. rowCount and columnCount read the model again, so a
        // cell past the current rows is refused.
        if (column < 0 || column >= columnCount() || row < -1 || row >= rowCount())
            return nullptr;
        // Row + 1 goes in the high 32 bits and the column in the low 32, so the header row maps to
        // 0: (-1, 3) gives 3 and (0, 3) gives 2^32 + 3.
        const quint64 key = (quint64(quint32(row + 1)) << 32) | quint32(column);
        auto found = m_cells.constFind(key);
        if (found == m_cells.cend()) {
            auto *made = new CellAccessible(const_cast<TableAccessible *>(this), row, column);
            // QAccessible keeps the registered cell; the hash holds only its id, which
            // accessibleInterface turns back into the pointer.
            found = m_cells.insert(key, QAccessible::registerAccessibleInterface(made));
        }
        return QAccessible::accessibleInterface(*found);
    }

    // QAccessibleInterface
    QAccessibleInterface *parent() const override
    {
        QQuickItem *parentItem = list()->parentItem();
        for (; parentItem; parentItem = parentItem->parentItem()) {
            // The parent is the nearest ancestor with an accessible interface that is not
            // invisible; with none, it is the window's interface, and without a window there is
            // none.
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(parentItem); iface && !iface->state().invisible)
                return iface;
        }
        return list()->window() ? QAccessible::queryAccessibleInterface(list()->window()) : nullptr;
    }
    // The column headers, then the cells row by row.
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || columns == 0)
            return nullptr;
        // The header row counts first: with 4 columns, indexes 0 to 3 are headers, and index 5 is
        // 5 / 4 - 1 = row 0, column 5 % 4 = 1.
        return cell(index / columns - 1, index % columns);
    }
    // One row more than rowCount, for the headers.
    int childCount() const override { return columnCount() * (rowCount() + 1); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Only cells already made can be found, by comparing pointers with the hash's ids. The
        // index is rebuilt from row and column in the same layout child() uses.
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
            if (QAccessible::accessibleInterface(*it) == child) {
                const auto *cell = static_cast<const CellAccessible *>(child);
                const int row = cell->role() == QAccessible::ColumnHeader ? -1 : cell->rowIndex();
                return (row + 1) * columnCount() + cell->columnIndex();
            }
        }
        return -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    // The cell with the keyboard: the view's current row and column (the key column never has it).
    std::optional<std::pair<int, int>> focusedCell() const
    {
        if (!list()->hasActiveFocus())
            return std::nullopt;
        // The model row in currentIndex becomes a table row by its place in keyRows. currentColumn
        // counts file columns from 0, so + 1 skips the key column: currentIndex 4 with key rows
        // [1, 2, 4] and currentColumn 0 gives (2, 1).
        const int row = int(keyRows().indexOf(list()->property("currentIndex").toInt()));
        if (row < 0)
            return std::nullopt;
        return std::pair(row, int(viewProperty("currentColumn")) + 1);
    }
    QAccessibleInterface *focusChild() const override
    {
        const std::optional<std::pair<int, int>> focused = focusedCell();
        return focused ? cell(focused->first, focused->second) : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return QCoreApplication::translate("CompareView", "Keys of the compared files");
        // The description carries the view's emptyText only while there are no key rows.
        if (kind == QAccessible::Description && rowCount() == 0)
            return list()->property("emptyText").toString();
        return {};
    }
    QRect rect() const override
    {
        const QQuickWindow *window = list()->window();
        // A hidden list, or one in no window, reports an empty rectangle.
        if (!window || !list()->isVisible())
            return {};
        return QRect(window->mapToGlobal(list()->mapToScene(QPointF()).toPoint()), list()->size().toSize());
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QQuickWindow *window = list()->window();
        // Invisible when there is no window, the window is hidden or the list is hidden; each cell
        // starts from this state.
        state.invisible = !window || !window->isVisible() || !list()->isVisible();
        state.focusable = true;
        state.focused = list()->hasActiveFocus();
        return state;
    }
    QWindow *window() const override { return list()->window(); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // Header cells are reached through child() and columnHeaderCells, not here, so a negative row
    // gives nothing.
    QAccessibleInterface *cellAt(int row, int column) const override { return row < 0 ? nullptr : cell(row, column); }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return header(column); }
    QString rowDescription(int row) const override { return cellText(row, 0); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override
    {
        const CompareModel *model = this->model();
        // One column per compared file, plus the key column; without a model there are no columns,
        // so childCount is 0.
        return model ? int(model->columns().size()) + 1 : 0;
    }
    int rowCount() const override { return int(keyRows().size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // When a table model change is reported, every cell made so far is deleted, and cells are made
    // again when next asked for.
    void modelChange(QAccessibleTableModelChangeEvent *) override { forgetCells(); }

private:
    qreal viewProperty(const char *name) const
    {
        // The list's ancestors are searched, nearest first, so the value comes from an enclosing
        // item. A name no ancestor has reads as 0, which gives every column x 0 and width 0.
        for (QQuickItem *item = list()->parentItem(); item; item = item->parentItem()) {
            if (const QVariant value = item->property(name); value.isValid())
                return value.toReal();
        }
        return 0;
    }
    void forgetCells() const
    {
        // Each cell is deleted through QAccessible by its id; the hash is then emptied so that
        // cell() makes new ones.
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // Made when first asked for: by row (-1 for the headers) and column. A cell reads its row
    // when asked, so one made before the rows changed stays right.
    mutable QHash<quint64, QAccessible::Id> m_cells;
};

bool CellAccessible::isValid() const
{
    // A cell is valid as long as its table is.
    return m_table->isValid();
}
QWindow *CellAccessible::window() const
{
    return m_table->window();
}
QAccessibleInterface *CellAccessible::parent() const
{
    return m_table;
}
QAccessibleInterface *CellAccessible::table() const
{
    return m_table;
}
QString CellAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Name)
        return {};
    // Only the name is given: a header names its column, a cell gives its key or the text said for
    // its file.
    return m_row < 0 ? m_table->header(m_column) : m_table->cellText(m_row, m_column);
}
QRect CellAccessible::rect() const
{
    return m_table->cellRect(m_row, m_column);
}
QAccessible::State CellAccessible::state() const
{
    // Starts from the table's state so that a hidden table hides its cells. Only the cell at
    // focusedCell is focused, header cells cannot take focus, and a cell without a rectangle is
    // reported invisible.
    QAccessible::State state = m_table->state();
    state.focused = m_row >= 0 && m_table->focusedCell() == std::pair(m_row, m_column);
    state.focusable = m_row >= 0;
    state.invisible = state.invisible || rect().isEmpty();
    return state;
}
QList<QAccessibleInterface *> CellAccessible::columnHeaderCells() const
{
    QAccessibleInterface *header = m_table->cell(-1, m_column);
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}
QList<QAccessibleInterface *> CellAccessible::rowHeaderCells() const
{
    // Cells of the key column have no row header; the others point at column 0 of their row.
    QAccessibleInterface *header = m_column == 0 ? nullptr : m_table->cell(m_row, 0);
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

QAccessibleInterface *tableFactory(const QString &, QObject *object)
{
    // Any other object gets null from this factory, so this table is made only for a Quick item
    // named compareList.
    if (!object || !object->isQuickItemType() || object->objectName() != u"compareList")
        return nullptr;
    return new TableAccessible(static_cast<QQuickItem *>(object));
}

} // namespace

void CompareAccessible::install()
{
    // The factory is taken out before it is put in, so install can be called more than once.
    QAccessible::removeFactory(tableFactory);
    QAccessible::installFactory(tableFactory);
}
