pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// One row of the sidebar: a project (two lines and a file count) or one of its folders.
ItemDelegate {
    id: row
    required property AppModel appModel
    required property ContentViewState viewState
    required property int index
    required property string kind
    required property string projectID
    required property var relativePath
    required property string name
    required property string path
    required property int depth
    required property bool hasChildren
    required property bool isExpanded
    required property int fileCount
    required property string leak
    required property bool isSelected
    required property bool showsSelectionBar

    readonly property bool isProject: kind === "project"

    function activate() {
        row.viewState.selectRow(row.projectID, row.isProject ? undefined : row.relativePath)
    }
    function toggle() {
        if (row.isProject)
            row.viewState.toggleProject(row.projectID)
        else
            row.viewState.toggleDirectory(row.projectID, row.relativePath)
    }
    function setExpanded(expanded) {
        if (row.hasChildren && row.isExpanded !== expanded)
            toggle()
    }
    // The one context menu of the list, shown for this row.
    signal menuRequested(Item row)
    function openMenu() {
        row.menuRequested(row)
    }

    highlighted: isSelected
    // The list keeps the keyboard focus: a row may go when its project collapses.
    focusPolicy: Qt.NoFocus
    padding: Theme.spacingSmall
    leftPadding: 8 + 14 * depth
    onClicked: {
        ListView.view.currentIndex = index
        ListView.view.forceActiveFocus(Qt.MouseFocusReason)
        activate()
    }
    Accessible.name: (isProject ? qsTr("Project %1").arg(name) : name) + (leak === "" ? "" : qsTr(" (%1)").arg(leak))
    // Two projects of one name differ by their folders.
    Accessible.description: isProject ? path : ""
    Accessible.onPressAction: activate()
    // A row to screen readers: selected while its folder is, expanded or collapsed while it
    // holds folders, focused while the arrow keys are on it (the list keeps the keyboard focus).
    readonly property int screenReaderRole: Accessible.ListItem
    readonly property bool expandable: hasChildren
    readonly property bool expanded: isExpanded
    readonly property bool screenReaderFocused: ListView.isCurrentItem && ListView.view.activeFocus
    onScreenReaderFocusedChanged: if (screenReaderFocused) ScreenReaderFocus.movedTo(row)

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.openMenu()
    }

    // Where the arrow keys are, while the list has the keyboard focus.
    Rectangle {
        visible: row.ListView.isCurrentItem && row.ListView.view.activeFocus
        anchors.fill: parent
        anchors.margins: 2
        radius: Theme.radiusSmall
        color: "transparent"
        border.color: row.highlighted ? row.palette.highlightedText : row.palette.highlight
    }

    Rectangle {
        visible: row.showsSelectionBar
        width: 2.5
        radius: 1.25
        x: 2
        y: 6
        height: row.height - 12
        color: row.palette.highlight
        opacity: 0.55
    }

    contentItem: RowLayout { // qmllint disable deferred-property-id
        spacing: Theme.spacingSmall

        ToolButton {
            objectName: "chevron"
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            padding: 1
            flat: true
            visible: true
            enabled: row.hasChildren
            opacity: row.hasChildren ? 1 : 0
            focusPolicy: Qt.NoFocus
            contentItem: SymbolIcon {
                symbol: row.isExpanded ? "go-down" : "go-next"
                size: Theme.iconMedium
                color: row.highlighted ? row.palette.highlightedText : row.palette.placeholderText
            }
            onClicked: row.toggle()
            Accessible.name: row.isExpanded ? qsTr("Collapse %1").arg(row.name) : qsTr("Expand %1").arg(row.name)
            Accessible.onPressAction: row.toggle()
        }

        SymbolIcon {
            visible: !row.isProject
            symbol: "folder"
            color: row.highlighted ? row.palette.highlightedText : row.palette.placeholderText
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: row.name
                font.bold: row.isProject
                elide: Text.ElideRight
                color: row.highlighted ? row.palette.highlightedText : row.palette.windowText
            }
            Label {
                Layout.fillWidth: true
                visible: row.isProject
                text: row.path
                font.pixelSize: Theme.fontSmall
                elide: Text.ElideMiddle
                color: row.highlighted ? row.palette.highlightedText : row.palette.placeholderText
            }
        }

        // A file here would leak (git would publish it, others can read it).
        SymbolIcon {
            objectName: "sidebarLeakMark"
            visible: row.leak !== ""
            symbol: "dialog-warning"
            size: Theme.iconSmall
            color: row.highlighted ? row.palette.highlightedText : Theme.orange
            ToolTip.visible: sidebarLeakHover.hovered
            ToolTip.text: row.leak
            HoverHandler { id: sidebarLeakHover }
        }
        Rectangle {
            visible: row.fileCount > 0
            radius: height / 2
            implicitHeight: badge.implicitHeight + 2
            implicitWidth: Math.max(implicitHeight, badge.implicitWidth + 10)
            color: Theme.hoverFill
            Label {
                id: badge
                anchors.centerIn: parent
                text: row.fileCount
                font.pixelSize: Theme.fontSmall
                font.weight: Font.Medium
                color: row.highlighted ? row.palette.highlightedText : row.palette.placeholderText
            }
            Accessible.name: qsTr("%n file(s)", "", row.fileCount)
        }
    }
}
