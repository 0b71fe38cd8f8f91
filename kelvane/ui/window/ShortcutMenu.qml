pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// A menu of the window's menu bar whose items show their shortcuts.
Menu {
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
