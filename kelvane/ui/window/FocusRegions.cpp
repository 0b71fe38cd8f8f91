/*
 * Tracks which registered item region holds the keyboard and moves it between regions.
 * focusMovedTo maps the focus item to a region by walking up its parents; cycle and enter call
 * each candidate's QML takeFocus in the sequence order gives, stopping at the first that accepts.
 */
#include "FocusRegions.h"

QList<FocusRegions::Region> FocusRegions::order(Region from, int step)
{
    // Only the sign of step counts. e.g. with count 3, from 1 forward gives 2, 0, 1; a negative
    // from starts forward at 0 and backward at count - 1.
    step = step < 0 ? -1 : 1;
    int at = int(from);
    if (at < 0)
        at = step > 0 ? count - 1 : 0;
    QList<Region> regions;
    for (int i = 1; i <= count; ++i)
        regions << Region(((at + step * i) % count + count) % count);
    return regions;
}

FocusRegions::Region FocusRegions::regionOf(const QQuickItem *item) const
{
    // The nearest registered ancestor wins.
    for (; item; item = item->parentItem()) {
        for (int i = 0; i < count; ++i) {
            if (m_items[i] && m_items[i] == item)
                return Region(i);
        }
    }
    return Region::None;
}

void FocusRegions::focusMovedTo(QQuickItem *item)
{
    m_focusItem = item;
    const Region region = regionOf(item);
    if (region != m_current) {
        m_current = region;
        emit currentChanged();
    }
    // Emitted on every move into a region, also within the one already current.
    if (region != Region::None)
        emit focusedIn(region);
}

void FocusRegions::cycle(int step)
{
    // The region holding focus is tried last.
    for (Region region : order(regionOf(m_focusItem), step)) {
        QQuickItem *item = m_items[int(region)];
        QVariant taken;
        // A QML function returns a variant; a region without the function takes nothing.
        if (item && QMetaObject::invokeMethod(item, "takeFocus", Q_RETURN_ARG(QVariant, taken)) && taken.toBool())
            return;
    }
}

void FocusRegions::enter(Region region)
{
    // The given region first, then the others backward: with count 3, entering 1 tries 1, 0, 2.
    QList<Region> regions = order(region, -1);
    regions.removeAll(region);
    regions.prepend(region);
    for (Region each : std::as_const(regions)) {
        QQuickItem *item = each == Region::None ? nullptr : m_items[int(each)].data();
        QVariant taken;
        // The QML function says whether it took the keyboard; one that says nothing did.
        if (item && QMetaObject::invokeMethod(item, "takeFocus", Q_RETURN_ARG(QVariant, taken))
            && (!taken.isValid() || taken.toBool()))
            return;
    }
}

void FocusRegions::setItem(Region region, QQuickItem *item)
{
    QPointer<QQuickItem> &slot = m_items[int(region)];
    if (slot == item)
        return;
    slot = item;
    switch (region) {
    case Region::Sidebar:
        emit sidebarChanged();
        break;
    case Region::TabStrip:
        emit tabStripChanged();
        break;
    case Region::Editor:
        emit editorChanged();
        break;
    case Region::None:
        break;
    }
}
