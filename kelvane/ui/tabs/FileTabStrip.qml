import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// One tab per file of the selected location, the new-file tab while it is open, and "+".
Rectangle {
    id: strip
    required property AppModel appModel
    required property ContentViewState viewState
    // The new-file tab, for placing the folder dropdown under it (null while it is closed), and
    // its left edge in the strip.
    property NewFileTab newFileTab: null
    readonly property real newFileTabX: newFileTabLoader.x

    implicitHeight: Theme.tabHeight
    color: palette.button

    FileTabsModel {
        id: tabs
        appModel: strip.appModel
    }

    Component {
        id: newFileTabComponent
        NewFileTab {
            height: Theme.tabHeight
            viewState: strip.viewState // qmllint disable unqualified
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: strip.palette.mid
    }

    // The tabs, then (outside the scrolling list, so Tab reaches them after the tabs) the
    // new-file tab and "+".
    RowLayout {
        anchors.fill: parent
        spacing: 0

        // Only the tabs in view exist: a folder may hold thousands of files, and every tab that
        // exists costs each frame of the whole window. The arrow keys move along all of them.
        ListView {
            id: list
            objectName: "fileTabList"
            Layout.fillHeight: true
            // As wide as its tabs, up to the room the new-file tab and "+" leave.
            Layout.fillWidth: true
            Layout.preferredWidth: contentWidth
            Layout.maximumWidth: contentWidth
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // No reuse: a tab kept for reuse is still reported to screen readers as shown.
            reuseItems: false
            // To screen readers, the page tab list holding the tabs.
            Accessible.role: Accessible.PageTabList
            Accessible.name: qsTr("Files")
            model: strip.appModel.selectedProjectID !== "" ? tabs : null
            // The selected file's tab is scrolled into view.
            currentIndex: tabs.selectedRow
            highlightFollowsCurrentItem: true
            highlightMoveDuration: 0
            keyNavigationEnabled: false
            delegate: FileTab {
                id: fileTab
                height: list.height // qmllint disable unqualified
                viewState: strip.viewState // qmllint disable unqualified
                onMoveFocus: step => strip.focusTab(fileTab.index + step)
            }

            // A mouse wheel turns vertically: either direction scrolls the row of tabs.
            WheelHandler {
                objectName: "tabWheel"
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: event => {
                    const delta = Math.abs(event.angleDelta.x) > Math.abs(event.angleDelta.y)
                        ? event.angleDelta.x : event.angleDelta.y
                    const lastX = list.originX + Math.max(0, list.contentWidth - list.width)
                    list.contentX = Math.max(list.originX, Math.min(lastX, list.contentX - delta))
                }
            }
        }

        // The sign that tabs are cut, and the way to all of them: a menu of every file.
        ToolButton {
            id: moreButton
            objectName: "moreTabsButton"
            visible: list.count > 0 && list.contentWidth > list.width + 1
            Layout.fillHeight: true
            Layout.preferredWidth: Theme.tabHeight
            contentItem: SymbolIcon { symbol: "go-down"; color: strip.palette.buttonText }
            onClicked: {
                allFiles.active = true
                const menu = allFiles.item as NamedMenu
                menu.popup(moreButton, 0, moreButton.height)
            }
            Accessible.name: qsTr("All files")
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            ToolTip.visible: hovered
            ToolTip.text: qsTr("All files")

            // Made when it first opens.
            Loader {
                id: allFiles
                active: false
                sourceComponent: NamedMenu {
                    id: allFilesMenu
                    objectName: "allFilesMenu"
                    title: qsTr("All files")
                    onOpened: contentItem.forceActiveFocus()
                    // Made only while the menu is open: a folder may hold thousands of files.
                    Instantiator {
                        active: allFilesMenu.visible
                        model: list.model // qmllint disable unqualified
                        delegate: MenuItem {
                            required property string fileID
                            required property string label
                            required property bool isSelected
                            required property int index
                            text: label
                            checkable: true
                            checked: isSelected
                            onTriggered: {
                                strip.viewState.openFileTab(fileID) // qmllint disable unqualified
                                strip.focusTab(index) // qmllint disable unqualified
                            }
                        }
                        onObjectAdded: (index, object) => allFilesMenu.insertItem(index, object as MenuItem)
                        onObjectRemoved: (index, object) => allFilesMenu.removeItem(object as MenuItem)
                    }
                }
            }
        }

        Label {
            visible: strip.appModel.selectedProjectID !== "" && tabs.count === 0
            Layout.fillHeight: true
            leftPadding: Theme.spacingLarge
            rightPadding: Theme.spacingLarge
            verticalAlignment: Text.AlignVCenter
            text: qsTr("No .env files are available to edit in this project.")
            color: strip.palette.placeholderText
        }

        Loader {
            id: newFileTabLoader
            active: strip.viewState.newFile.isOpen
            // An unloaded Loader keeps its item's size: hidden, the row gives it no room.
            visible: active
            Layout.fillHeight: true
            sourceComponent: newFileTabComponent
            onItemChanged: strip.newFileTab = item
        }

        ToolButton {
            id: newFileButton
            objectName: "newFileButton"
            visible: strip.appModel.selectedProjectID !== ""
            Layout.fillHeight: true
            Layout.preferredWidth: Theme.tabHeight
            contentItem: SymbolIcon { symbol: "list-add"; color: strip.palette.buttonText }
            onClicked: strip.viewState.newFile.open()
            Accessible.name: qsTr("New .env file")
            Accessible.onPressAction: clicked()
            ToolTip.visible: hovered
            ToolTip.text: qsTr("New .env file")
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
        }
    }

    // The keyboard comes to the strip (F6, Shift+Tab from the form): the selected tab, else the
    // first, else "+".
    function takeFocus() {
        if (list.count > 0) {
            focusTab(Math.max(0, tabs.selectedRow))
            return true
        }
        if (!newFileButton.visible)
            return false
        newFileButton.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    // The next or the previous file (around the ends) opened, with the keyboard on its tab.
    function openNeighbour(step) {
        if (tabs.count === 0)
            return
        const from = tabs.selectedRow >= 0 ? tabs.selectedRow : step > 0 ? -1 : 0
        const row = (from + step + tabs.count) % tabs.count
        strip.viewState.openFileTab(tabs.data(tabs.index(row, 0), FileTabsModel.FileIDRole))
        strip.focusTab(row)
    }

    // The tab at this row gets the keyboard focus (made and scrolled into view first).
    function focusTab(row) {
        if (row < 0 || row >= list.count)
            return
        list.positionViewAtIndex(row, ListView.Contain)
        const tab = list.itemAtIndex(row)
        if (tab)
            tab.forceActiveFocus(Qt.TabFocusReason)
    }
}
