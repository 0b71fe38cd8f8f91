pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// A file's tab: its label, the selected look, and the menu to reveal, duplicate or delete it.
AbstractButton {
    id: tab
    required property ContentViewState viewState
    required property string fileID
    required property string label
    required property bool isSelected
    required property int index
    // Left and Right: the previous or next tab (the strip makes it if it is out of view).
    signal moveFocus(int step)

    implicitWidth: Math.max(110, content.implicitWidth + 24)
    focusPolicy: Qt.StrongFocus
    checkable: false
    checked: isSelected
    onClicked: viewState.openFileTab(fileID)
    // What would leak the file ("not ignored by git"), or "".
    readonly property string leak: {
        void tab.viewState.appModel.leaks.selected // read again when the marks change
        return tab.viewState.appModel.leaks.warning(tab.fileID)
    }
    // A page tab to screen readers, named by its label (and what would leak it), selected while
    // its file is open.
    readonly property int screenReaderRole: Accessible.PageTab
    text: leak === "" ? label : qsTr("%1 (%2)").arg(label).arg(leak)
    Accessible.onPressAction: clicked()
    // Screen readers and Tab go through the tabs in the order of the list's children, which a
    // tab made later (scrolled back to, say) would break: each keeps its file's place.
    onParentChanged: ReadingOrder.place(tab)
    onIndexChanged: ReadingOrder.place(tab)
    Keys.onReturnPressed: clicked()
    Keys.onLeftPressed: moveFocus(-1)
    Keys.onRightPressed: moveFocus(1)
    Keys.onPressed: event => {
        if (Shortcuts.opensContextMenu(event.key, event.modifiers)) {
            menu.popup(tab, 12, tab.height)
            event.accepted = true
        }
    }

    background: Rectangle {
        color: tab.isSelected ? tab.palette.window : tab.palette.button
        Rectangle {
            visible: tab.isSelected
            width: parent.width
            height: 2
            color: tab.palette.highlight
        }
        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: tab.palette.mid
            opacity: 0.7
        }
        Rectangle {
            visible: tab.activeFocus
            anchors.fill: parent
            anchors.margins: 3
            color: "transparent"
            border.color: tab.palette.highlight
            radius: Theme.radiusSmall
        }
    }

    contentItem: Item { // qmllint disable deferred-property-id
        RowLayout {
            id: content
            anchors.centerIn: parent
            spacing: Theme.spacing
            SymbolIcon {
                symbol: "text-x-generic"
                color: tab.isSelected ? tab.palette.windowText : tab.palette.placeholderText
            }
            Label {
                text: tab.label
                color: tab.isSelected ? tab.palette.windowText : tab.palette.placeholderText
            }
            SymbolIcon {
                objectName: "leakMark"
                visible: tab.leak !== ""
                symbol: "dialog-warning"
                size: Theme.iconSmall
                color: Theme.orange
                ToolTip.visible: leakHover.hovered
                ToolTip.text: tab.leak
                HoverHandler { id: leakHover }
            }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }

    NamedMenu {
        id: menu
        title: tab.label
        MenuItem {
            text: qsTr("Show in File Manager")
            onTriggered: FileManager.showFile(tab.fileID)
        }
        MenuSeparator {}
        MenuItem {
            text: qsTr("Duplicate")
            onTriggered: tab.viewState.fileActions.beginDuplicate(tab.fileID)
        }
        MenuItem {
            text: qsTr("Delete")
            onTriggered: tab.viewState.fileActions.beginDelete(tab.fileID)
        }
    }
}
