pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The project list: project rows and, under the expanded project, its folders in pre-order;
// then the "Add Project" button.
Pane {
    id: sidebar
    required property AppModel appModel
    required property ContentViewState viewState
    // "Add Project": the window asks for the folder.
    signal addProjectRequested()
    padding: 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            text: qsTr("Projects")
            font.bold: true
            color: sidebar.palette.placeholderText
            Layout.margins: 10
        }

        ListView {
            id: list
            objectName: "projectList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: sidebar.viewState.sidebar
            keyNavigationEnabled: true
            // No reuse: a row kept for reuse is still reported to screen readers as shown.
            reuseItems: false
            cacheBuffer: 400
            activeFocusOnTab: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Projects")

            // The arrow keys' row: the selected one when the selection changes, else where the
            // keys left it (rows shown or hidden by expanding move it along, not back).
            currentIndex: -1
            Component.onCompleted: currentIndex = sidebar.viewState.sidebar.selectedRow
            onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = Math.max(0, sidebar.viewState.sidebar.selectedRow)
            function followSelection() {
                if (sidebar.viewState.sidebar.selectedRow >= 0)
                    currentIndex = sidebar.viewState.sidebar.selectedRow
            }
            Connections {
                target: sidebar.appModel
                function onSelectedProjectIDChanged() {
                    Qt.callLater(list.followSelection) // qmllint disable type
                }
                function onSelectedDirectoryRelativePathChanged() {
                    Qt.callLater(list.followSelection) // qmllint disable type
                }
            }

            Keys.onReturnPressed: if (currentItem) (currentItem as SidebarRow).activate()
            Keys.onSpacePressed: if (currentItem) (currentItem as SidebarRow).activate()
            Keys.onRightPressed: if (currentItem) (currentItem as SidebarRow).setExpanded(true)
            Keys.onLeftPressed: if (currentItem) (currentItem as SidebarRow).setExpanded(false)
            Keys.onPressed: event => {
                if (Shortcuts.opensContextMenu(event.key, event.modifiers) && currentItem) {
                    (currentItem as SidebarRow).openMenu()
                    event.accepted = true
                }
            }

            delegate: SidebarRow {
                width: list.width
                viewState: sidebar.viewState
                appModel: sidebar.appModel
                onMenuRequested: row => {
                    sidebar.menuRow = row
                    if (!sidebar.rowMenu)
                        sidebar.rowMenu = rowMenuComponent.createObject(sidebar) as NamedMenu
                    sidebar.rowMenu.popup(row, 20, row.height / 2)
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: sidebar.palette.mid
        }

        Button {
            id: addProjectButton
            objectName: "addProjectButton"
            Layout.fillWidth: true
            Layout.margins: Theme.spacingSmall
            flat: true
            text: qsTr("Add Project")
            contentItem: RowLayout {
                spacing: Theme.spacingSmall
                SymbolIcon { symbol: "list-add"; color: sidebar.palette.buttonText }
                Label { text: qsTr("Add Project"); Layout.fillWidth: true }
            }
            onClicked: {
                sidebar.viewState.newFile.cancel()
                sidebar.addProjectRequested()
            }
            Accessible.onPressAction: clicked()
        }
    }

    // One menu for every row (a menu per row would make scrolling a long tree slow), made when
    // it first opens; the row it was opened on.
    property NamedMenu rowMenu: null
    property SidebarRow menuRow: null
    Component {
        id: rowMenuComponent
        NamedMenu {
            objectName: "projectRowMenu"
            title: sidebar.menuRow ? sidebar.menuRow.name : ""
            MenuItem {
                text: qsTr("Show in File Manager")
                onTriggered: {
                    const row = sidebar.menuRow
                    FileManager.showFolder(row.isProject ? row.projectID : row.projectID + "/" + row.relativePath)
                }
            }
            MenuItem {
                visible: sidebar.menuRow !== null && sidebar.menuRow.isProject
                height: visible ? implicitHeight : 0
                text: qsTr("Remove Project")
                onTriggered: {
                    sidebar.viewState.newFile.cancel()
                    sidebar.appModel.removeProject(sidebar.menuRow.projectID)
                }
            }
        }
    }

    // The keyboard comes to the sidebar (F6): the list, or "Add Project" when it is empty.
    function takeFocus() {
        if (list.count > 0)
            list.forceActiveFocus(Qt.TabFocusReason)
        else
            addProjectButton.forceActiveFocus(Qt.TabFocusReason)
        return true
    }
}
