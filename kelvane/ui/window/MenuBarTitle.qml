import QtQuick
import QtQuick.Controls

// A title of the window's menu bar: a menu to screen readers (Qt Quick calls each title a menu
// bar of its own), its mnemonic "&" not read out (see ScreenReader).
//
// A menu closed by Escape under the pointer leaves the bar believing it is still open, so the
// next click on its title would only "close" it; that click opens it.
MenuBarItem {
    id: barItem
    readonly property int screenReaderRole: Accessible.PopupMenu

    property bool barThinksOpen: false
    property bool closingByTitle: false
    onTriggered: {
        if (barThinksOpen) {
            barThinksOpen = false
            Qt.callLater(barItem.triggered) // qmllint disable type
            return
        }
        closingByTitle = barItem.menu.visible
    }
    onHighlightedChanged: if (!highlighted) barThinksOpen = false
    Connections {
        target: barItem.menu
        function onAboutToHide() {
            barItem.barThinksOpen = barItem.hovered && barItem.highlighted && !barItem.closingByTitle
            barItem.closingByTitle = false
        }
    }
}
