#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// F6 and Shift+F6 move the keyboard between the window's regions (the sidebar, the tab strip,
// the editor), as in other desktop programs. A region is an item with a `takeFocus()` function
// that gives the keyboard to its first control and says whether it could: one with nothing to
// focus is passed over.
class FocusRegions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ContentViewState.focusRegions is the window's.")
    Q_PROPERTY(QQuickItem *sidebar READ sidebar WRITE setSidebar NOTIFY sidebarChanged)
    Q_PROPERTY(QQuickItem *tabStrip READ tabStrip WRITE setTabStrip NOTIFY tabStripChanged)
    Q_PROPERTY(QQuickItem *editor READ editor WRITE setEditor NOTIFY editorChanged)
    // The region that holds the keyboard, as last told by focusMovedTo().
    Q_PROPERTY(Region current READ current NOTIFY currentChanged)

public:
    enum class Region { None = -1, Sidebar, TabStrip, Editor };
    Q_ENUM(Region)

    using QObject::QObject;

    QQuickItem *sidebar() const { return m_items[0]; }
    void setSidebar(QQuickItem *item) { setItem(Region::Sidebar, item); }
    QQuickItem *tabStrip() const { return m_items[1]; }
    void setTabStrip(QQuickItem *item) { setItem(Region::TabStrip, item); }
    QQuickItem *editor() const { return m_items[2]; }
    void setEditor(QQuickItem *item) { setItem(Region::Editor, item); }
    Region current() const { return m_current; }

    // The regions to try in turn, one step (1: F6, -1: Shift+F6) after another from `from`, each
    // once, `from` itself last; from none, the first (F6) or the last (Shift+F6) comes first.
    static QList<Region> order(Region from, int step);
    // The region holding this item (the item or one of its parents), or none.
    Region regionOf(const QQuickItem *item) const;

    // The window's focus item changed.
    Q_INVOKABLE void focusMovedTo(QQuickItem *item);
    // F6 (1) and Shift+F6 (-1): the next region that takes the keyboard gets it.
    Q_INVOKABLE void cycle(int step);
    // The keyboard to `region`, else to the next one before it that takes it (the editor, else
    // the tab strip).
    Q_INVOKABLE void enter(FocusRegions::Region region);

signals:
    void sidebarChanged();
    void tabStripChanged();
    void editorChanged();
    void currentChanged();
    // The keyboard went somewhere inside a region (told each time, also within the same one).
    void focusedIn(FocusRegions::Region region);

private:
    void setItem(Region region, QQuickItem *item);
    static constexpr int count = 3;
    QPointer<QQuickItem> m_items[count];
    QPointer<QQuickItem> m_focusItem;
    Region m_current = Region::None;
};
