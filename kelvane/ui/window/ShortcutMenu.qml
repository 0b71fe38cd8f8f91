pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// A menu of the window's menu bar whose items show their shortcuts.
//
// Its actions (and their shortcuts) are there from the start, but the items that show them are
// made only when the menu first opens or the window calls `make` once it has drawn its first
// frame, whichever comes first: that frame shows none of them.
NamedMenu {
    id: menu
    // The menu's actions and separators, in order.
    default property list<QtObject> entries
    property bool made: false
    function make() {
        if (made)
            return
        made = true
        for (let i = 0; i < entries.length; ++i) {
            const entry = entries[i]
            if (entry instanceof Action)
                addAction(entry)
            else
                addItem(entry as Item)
        }
    }
    onAboutToShow: make()

    delegate: Component {
        MenuItem {
            id: menuItem
            contentItem: RowLayout {
                spacing: Theme.spacingHuge
                Label {
                    Layout.fillWidth: true
                    // Clear of the check box a checkable item draws at its start.
                    Layout.leftMargin: menuItem.checkable && menuItem.indicator ? menuItem.indicator.width + menuItem.spacing : 0
                    text: menuItem.text
                    color: menuItem.highlighted ? menuItem.palette.highlightedText : menuItem.palette.windowText
                    opacity: menuItem.enabled ? 1 : 0.5
                }
                Label {
                    text: menuItem.action ? Shortcuts.text(menuItem.action.shortcut) : ""
                    color: menuItem.highlighted ? menuItem.palette.highlightedText : menuItem.palette.placeholderText
                }
            }
        }
    }
}
