#include "ScreenReader.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// A control with no parts of its own, described from its properties.
class ControlAccessible : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    explicit ControlAccessible(QQuickItem *item) : QAccessibleObject(item) {}

    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }

    QAccessibleInterface *parent() const override
    {
        QQuickItem *parentItem = item()->parentItem();
        if (!parentItem)
            return nullptr;
        if (item()->window() && parentItem == item()->window()->contentItem())
            return QAccessible::queryAccessibleInterface(item()->window());
        return QAccessible::queryAccessibleInterface(parentItem);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return {};
        QString text = item()->property("text").toString();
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
        state.focusable = item()->isEnabled();
        state.focused = item()->hasActiveFocus();
        const bool checked = item()->property("checked").toBool();
        const QAccessible::Role role = this->role();
        if (role == QAccessible::PageTab) {
            state.selectable = true;
            state.selected = checked;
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
