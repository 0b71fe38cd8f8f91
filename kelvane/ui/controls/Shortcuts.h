#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

// Key sequences as the desktop writes them in menus.
class Shortcuts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A menu item's shortcut ("Ctrl+Shift+O"), given as a standard key or as a text.
    Q_INVOKABLE static QString text(const QVariant &shortcut);
    // A key press that redoes: the desktop's Redo keys, and Ctrl+Shift+Z everywhere.
    Q_INVOKABLE static bool isRedo(int key, int modifiers);
    // Ctrl+Shift+H, Hide Values: text fields take it before the window's shortcuts.
    Q_INVOKABLE static bool isHideValues(int key, int modifiers);
    // Ctrl+Shift+C in a value field: Copy Value.
    Q_INVOKABLE static bool isCopyValue(int key, int modifiers);
    // A key press that opens the focused item's context menu: the Menu key or Shift+F10.
    Q_INVOKABLE static bool opensContextMenu(int key, int modifiers);
    // Qt's text edit keeps every key for itself while it is read-only, the window's shortcuts'
    // too (Ctrl+1, F6): from now on, while `edit` is read-only, the shortcuts get them.
    Q_INVOKABLE static void passShortcutsWhileReadOnly(QQuickItem *edit);
};
