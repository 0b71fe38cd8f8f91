import QtQuick
import QtQuick.Controls

// A title of the window's menu bar. Its mnemonic "&" is not read out.
//
// A menu closed by Escape under the pointer leaves the bar believing it is still open, so the
// next click on its title would only "close" it; that click opens it.
MenuBarItem {
    id: barItem
    Accessible.name: barItem.text.replace("&", "")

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
