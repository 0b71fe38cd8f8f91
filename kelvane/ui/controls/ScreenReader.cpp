#include "ScreenReader.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <limits>

namespace {

// A control with no parts of its own, described from its properties.
class ControlAccessible : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    explicit ControlAccessible(QQuickItem *item) : QAccessibleObject(item) {}

    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }

    // The nearest item above that screen readers are told of (the list holding a tab, say):
    // the items between (a list's content item, a layout) are not in the tree.
    QAccessibleInterface *parent() const override
    {
        const QQuickWindow *window = item()->window();
        for (QQuickItem *above = item()->parentItem(); above; above = above->parentItem()) {
            if (window && above == window->contentItem())
                return QAccessible::queryAccessibleInterface(item()->window());
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(above))
                return iface;
        }
        return nullptr;
    }
    // A row (of a list or a tree) holds what it shows; a button, tab or menu item is one whole.
    bool holdsChildren() const
    {
        const QAccessible::Role role = this->role();
        return role == QAccessible::ListItem || role == QAccessible::TreeItem;
    }
    QList<QQuickItem *> childItems() const
    {
        QList<QQuickItem *> children;
        if (holdsChildren())
            collectChildren(item(), children);
        return children;
    }
    static void collectChildren(QQuickItem *item, QList<QQuickItem *> &children)
    {
        for (QQuickItem *child : item->childItems()) {
            if (QAccessible::queryAccessibleInterface(child)) {
                if (!isIgnored(child)) // an icon QML leaves out (with what it holds) stays out
                    children.append(child);
            } else {
                collectChildren(child, children);
            }
        }
    }
    static bool isIgnored(QQuickItem *item)
    {
        const QObject *attached = attachedOf(item);
        return attached && attached->property("ignored").toBool();
    }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QQuickItem *> children = childItems();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index)) : nullptr;
    }
    int childCount() const override { return int(childItems().size()); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(childItems().indexOf(qobject_cast<QQuickItem *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (QQuickItem *child : childItems()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(child);
            if (iface && iface->rect().contains(x, y))
                return iface;
        }
        return nullptr;
    }

    // The item's `Accessible` attached object, when QML set one of its properties.
    QObject *attached() const { return attachedOf(item()); }
    static QObject *attachedOf(QQuickItem *item)
    {
        for (QObject *child : item->children()) {
            if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
                return child;
        }
        return nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        // A name QML gives (a row's, an alert's) and a description (a project's path) are QML's.
        // A control's own text also reaches its `Accessible.name`, with the mnemonic's "&" in it.
        QObject *attached = this->attached();
        if (kind == QAccessible::Description)
            return attached ? attached->property("description").toString() : QString();
        if (kind != QAccessible::Name)
            return {};
        QString text = item()->property("text").toString();
        if (const QString named = attached ? attached->property("name").toString() : QString(); !named.isEmpty() && named != text)
            return named;
        // "&&" is a literal "&"; a single "&" marks the mnemonic.
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(u'&');
        text.replace(u'\x01', u'&');
        return text;
    }
    // Read each time: the description may be asked for before the item's properties are set.
    QAccessible::Role role() const override
    {
        const QVariant role = item()->property("screenReaderRole");
        return role.isValid() ? QAccessible::Role(role.toInt()) : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QQuickWindow *window = item()->window();
        state.invisible = !window || !window->isVisible() || !item()->isVisible() || qFuzzyIsNull(item()->opacity());
        state.disabled = !item()->isEnabled();
        state.focusable = item()->isEnabled() && role() != QAccessible::AlertMessage;
        state.focused = item()->hasActiveFocus();
        const bool checked = item()->property("checked").toBool();
        const QAccessible::Role role = this->role();
        if (role == QAccessible::PageTab) {
            state.selectable = true;
            state.selected = checked;
        } else if (role == QAccessible::ListItem || role == QAccessible::TreeItem) {
            // A row: selected while highlighted; one that holds others is expanded or collapsed.
            state.selectable = true;
            state.selected = item()->property("highlighted").toBool();
            if (const QVariant focused = item()->property("screenReaderFocused"); focused.isValid())
                state.focused = focused.toBool();
            if (item()->property("expandable").toBool()) {
                state.expandable = true;
                state.expanded = item()->property("expanded").toBool();
                state.collapsed = !state.expanded;
            }
        } else {
            state.checkable = role == QAccessible::RadioButton || item()->property("checkable").toBool();
            state.checked = checked;
        }
        return state;
    }
    QRect rect() const override
    {
        const QQuickWindow *window = item()->window();
        if (!window || !item()->isVisible())
            return {};
        const QPointF topLeft = item()->mapToScene(QPointF(0, 0));
        return QRect(window->mapToGlobal(topLeft.toPoint()), QSize(int(item()->width()), int(item()->height())));
    }
    QWindow *window() const override { return item()->window(); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Pressed as a click in its middle would press it (a menu item then also closes its menu).
    void doAction(const QString &name) override
    {
        if (name != pressAction() || !item()->isEnabled())
            return;
        QMetaObject::invokeMethod(
                item(),
                [item = QPointer<QQuickItem>(item())] {
                    QQuickWindow *window = item ? item->window() : nullptr;
                    if (!window)
                        return;
                    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
                    const QPointF global = window->mapToGlobal(at);
                    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                        QMouseEvent event(type, at, at, global, Qt::LeftButton,
                                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                        QCoreApplication::sendEvent(window, &event);
                    }
                },
                Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *controlFactory(const QString &, QObject *object)
{
    if (!object || !object->isQuickItemType())
        return nullptr;
    auto *item = static_cast<QQuickItem *>(object);
    if (object->property("screenReaderRole").isValid() || object->inherits("QQuickMenuItem"))
        return new ControlAccessible(item);
    return nullptr;
}

} // namespace

void ScreenReader::install()
{
    // The last factory installed is asked first: after Qt Quick's own.
    QAccessible::removeFactory(controlFactory);
    QAccessible::installFactory(controlFactory);
}

void ReadingOrder::place(QQuickItem *item)
{
    QQuickItem *parent = item ? item->parentItem() : nullptr;
    const QVariant own = item ? item->property("index") : QVariant();
    if (!parent || !own.isValid())
        return;
    const int index = own.toInt();
    QQuickItem *next = nullptr;
    QQuickItem *last = nullptr;
    int nextIndex = std::numeric_limits<int>::max();
    int lastIndex = std::numeric_limits<int>::min();
    for (QQuickItem *other : parent->childItems()) {
        if (other == item || other->metaObject() != item->metaObject())
            continue;
        const int at = other->property("index").toInt();
        if (at > index && at < nextIndex) {
            next = other;
            nextIndex = at;
        }
        if (at < index && at > lastIndex) {
            last = other;
            lastIndex = at;
        }
    }
    if (next)
        item->stackBefore(next);
    else if (last)
        item->stackAfter(last);
}

void ScreenReaderFocus::movedTo(QQuickItem *item)
{
    if (!item || !QAccessible::isActive())
        return;
    QAccessibleEvent event(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}
