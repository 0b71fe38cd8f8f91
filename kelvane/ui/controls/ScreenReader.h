#pragma once

// What screen readers are told about controls Qt Quick 6.4 describes wrongly: menu items are
// reported enabled when they are not, a control's own role wins over the one a view gives it
// (a file tab is announced as a button), and menu texts keep their mnemonic "&".
//
// Once installed, a menu item, and any item with a `screenReaderRole` property (a value of
// `Accessible.Role`), is described from its properties: the role, `text` without the mnemonic
// (or its `Accessible.name` and `Accessible.description`), disabled when not `enabled`, checked
// or (for a page tab) selected when `checked`, and a press action that clicks it. Its parent is
// the nearest item above it that screen readers are told of. A row (`Accessible.ListItem` or
// `TreeItem`) holds the items it shows, is selected while `highlighted`, focused while
// `screenReaderFocused` (where it has that property), and expanded or collapsed as its
// `expanded` says when `expandable`: states QML cannot give.
#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace ScreenReader {
// Before the window is made: descriptions are made once per item, when first asked for.
void install();
} // namespace ScreenReader

// The order screen readers (and Tab) go through a view's delegates: the order of the items'
// children, which a view makes in no particular order (a row scrolled back to comes last).
class ReadingOrder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Puts the item among its siblings of its own type by their `index` properties.
    Q_INVOKABLE static void place(QQuickItem *item);
};

// For a list that keeps the keyboard focus itself while the arrow keys move along its rows:
// screen readers are told the row the keys are on, as if it had the focus.
class ScreenReaderFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    Q_INVOKABLE static void movedTo(QQuickItem *item);
};
