pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The files of the selected location side by side: which files to compare, which rows to show,
// a header per file with its actions, and a row per key with a cell per file. The arrow keys
// move between the cells, and a screen reader hears each as "KEY in FILE: state".
FocusScope {
    id: view
    required property AppModel appModel
    property alias model: compareModel
    property alias list: list
    property alias fillSheet: fillSheet
    readonly property int keyWidth: 240
    // The files share the width the key column leaves; past a few, the cells scroll sideways
    // under the key column, which stays put.
    readonly property int cellWidth: Math.max(180, Math.floor((list.width - keyWidth - list.barWidth)
                                                               / Math.max(1, compareModel.columns.length)))
    property int currentColumn: 0
    // The colours every cell takes, read once (a palette asked in each cell is made for each).
    readonly property color textColor: palette.windowText
    readonly property color quietColor: palette.placeholderText
    readonly property color focusColor: palette.highlight
    readonly property color keyBackground: palette.window

    // The keyboard comes here (F6): the current cell, or the first.
    function takeFocus() {
        if (list.count === 0)
            return false
        focusCell()
        return true
    }
    // The keyboard onto the current cell (the list holding it is no place to leave it).
    function focusCell() {
        if (list.currentIndex < 0)
            list.currentIndex = compareModel.keyRowFrom(-1, 1)
        list.forceActiveFocus(Qt.TabFocusReason)
        list.forceLayout()
        const row = list.currentItem
        if (row)
            row.forceActiveFocus(Qt.TabFocusReason)
    }
    function moveTo(row, column) {
        if (row >= 0)
            list.currentIndex = row
        currentColumn = Math.max(0, Math.min(column, compareModel.columns.length - 1))
        list.positionViewAtIndex(list.currentIndex, ListView.Contain)
        // The cells show right of the key column.
        const left = view.keyWidth + view.currentColumn * view.cellWidth
        if (left < list.contentX + view.keyWidth)
            list.contentX = left - view.keyWidth
        else if (left + view.cellWidth > list.contentX + list.width - list.barWidth)
            list.contentX = Math.min(left + view.cellWidth - list.width + list.barWidth, list.contentWidth - list.width)
    }

    // The actions of a file's column (its header's menu), from the keyboard.
    function columnMenu(column) {
        const header = headers.itemAt(column)
        return header ? header.menu : null // qmllint disable type
    }
    function openColumnMenu(column) {
        const menu = columnMenu(column)
        if (!menu)
            return
        menu.popup(headers.itemAt(column), 0, headers.itemAt(column).height)
        menu.currentIndex = 0
        Qt.callLater(() => menu.forceActiveFocus(Qt.PopupFocusReason)) // qmllint disable type
    }

    // The key of the current row: the rows are made anew by each comparison and filter.
    property string currentKey: ""
    CompareModel {
        id: compareModel
        appModel: view.appModel
        active: view.visible
        onCompared: {
            if (view.currentColumn >= columns.length)
                view.currentColumn = Math.max(0, columns.length - 1)
        }
        onModelReset: {
            const row = rowOfKey(view.currentKey)
            list.currentIndex = row >= 0 ? row : keyRowFrom(-1, 1)
            // The rows are made anew: the keyboard goes on to the current cell, not the table.
            if (list.activeFocus)
                view.focusCell()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Which files, which rows.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacing
            spacing: Theme.spacing
            Label {
                text: qsTr("Files:")
                Layout.alignment: Qt.AlignTop | Qt.AlignLeft
                topPadding: Theme.spacingSmall
            }
            Flow {
                Layout.fillWidth: true
                spacing: Theme.spacingTiny
                Repeater {
                    id: fileBoxes
                    // The box toggled from the keyboard: the boxes are made anew by the comparison
                    // it starts, and the keyboard stays on the new one.
                    property string keyboardOn: ""
                    model: compareModel.files
                    onItemAdded: (index, item) => {
                        if ((item as CheckBox).objectName === "compareFile:" + keyboardOn) {
                            keyboardOn = ""
                            item.forceActiveFocus(Qt.TabFocusReason)
                        }
                    }
                    delegate: CheckBox {
                        required property var modelData
                        objectName: "compareFile:" + modelData.label
                        text: modelData.label
                        checked: modelData.checked
                        onToggled: {
                            fileBoxes.keyboardOn = activeFocus ? modelData.label : ""
                            compareModel.setFileChecked(modelData.fileID, checked)
                        }
                        Accessible.name: qsTr("Compare %1").arg(modelData.label)
                        Accessible.onPressAction: { toggle(); toggled() } // toggle() alone does not signal the change
                    }
                }
            }
            ComboBox {
                id: filterBox
                objectName: "compareFilter"
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 190
                model: compareModel.filterNames()
                currentIndex: compareModel.filter
                onActivated: index => compareModel.filter = index
                Accessible.name: qsTr("Rows shown")
            }
        }
        Label {
            objectName: "compareSummary"
            Layout.leftMargin: Theme.spacing
            Layout.bottomMargin: Theme.spacingSmall
            text: qsTr("%1 keys in %2 files: %3 missing somewhere, %4 differing")
                    .arg(compareModel.keyCount).arg(compareModel.columns.length)
                    .arg(compareModel.lackingCount).arg(compareModel.differingCount)
            color: palette.placeholderText
            font.pixelSize: Theme.fontSmall
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }

        // A header per file, moving with the rows.
        Item {
            Layout.fillWidth: true
            implicitHeight: 36
            clip: true
            Row {
                x: view.keyWidth - list.contentX
                height: parent.height
                Repeater {
                    id: headers
                    model: compareModel.columns
                    delegate: RowLayout {
                        id: header
                        required property var modelData
                        required property int index
                        property alias menu: columnMenu
                        width: view.cellWidth
                        height: parent.height
                        spacing: 0
                        Label {
                            Layout.fillWidth: true
                            leftPadding: Theme.spacing
                            text: header.modelData.label
                            font.bold: true
                            elide: Text.ElideMiddle
                            ToolTip.visible: headerHover.hovered && truncated
                            ToolTip.text: header.modelData.label + (header.modelData.error ? "\n" + header.modelData.error : "")
                            HoverHandler { id: headerHover }
                        }
                        ToolButton {
                            objectName: "columnActions:" + header.modelData.label
                            icon.source: Theme.icon("go-down")
                            icon.color: palette.buttonText
                            icon.width: Theme.iconSmall
                            icon.height: Theme.iconSmall
                            Accessible.name: qsTr("Actions for %1").arg(header.modelData.label)
                            Accessible.onPressAction: clicked()
                            onClicked: columnMenu.popup(this, 0, height)
                            NamedMenu {
                                id: columnMenu
                                title: header.modelData.label
                                focus: true // the keys go to it, also when opened from a cell
                                MenuItem {
                                    text: qsTr("Add Missing Keys…")
                                    enabled: compareModel.columns.length > 1
                                    onTriggered: fillSheet.openForKeys(header.index)
                                }
                                MenuItem {
                                    text: qsTr("Update .env.example")
                                    enabled: !header.modelData.isExample
                                    onTriggered: fillSheet.openForExample(header.index)
                                }
                            }
                        }
                    }
                }
            }
            // The key column's header stays put over the headers scrolled under it.
            Label {
                objectName: "keyHeader"
                width: view.keyWidth
                height: parent.height
                leftPadding: Theme.spacingWide
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Key")
                font.bold: true
                background: Rectangle { color: view.keyBackground }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }

        ListView {
            id: list
            objectName: "compareList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: true
            activeFocusOnTab: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.AutoFlickDirection
            contentWidth: view.keyWidth + view.cellWidth * compareModel.columns.length + barWidth
            currentIndex: -1
            highlightFollowsCurrentItem: false
            reuseItems: true
            model: compareModel
            // Room kept for the vertical bar, so it covers no cell.
            readonly property int barWidth: contentHeight > height ? verticalBar.width : 0
            // Shown whenever there is more to the side: a bar that only shows while scrolling
            // tells no one the other files are there.
            ScrollBar.vertical: ScrollBar {
                id: verticalBar
                objectName: "compareVerticalBar"
                policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            ScrollBar.horizontal: ScrollBar {
                objectName: "compareHorizontalBar"
                leftPadding: view.keyWidth
                policy: list.contentWidth > list.width ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            Accessible.role: Accessible.Table
            Accessible.name: qsTr("Keys of the compared files")
            // What the table says when it has no rows (its description).
            readonly property string emptyText: emptyState.visible ? emptyState.title + ". " + emptyState.message : ""
            onActiveFocusChanged: if (activeFocus && currentIndex < 0) currentIndex = compareModel.keyRowFrom(-1, 1)
            onCurrentIndexChanged: {
                const key = compareModel.keyAt(currentIndex)
                if (key)
                    view.currentKey = key
            }

            Keys.onPressed: event => {
                const page = Math.max(1, Math.floor(list.height / 34) - 1)
                const steps = { [Qt.Key_Up]: -1, [Qt.Key_Down]: 1, [Qt.Key_PageUp]: -page, [Qt.Key_PageDown]: page }
                if (event.key in steps) {
                    view.moveTo(compareModel.keyRowFrom(list.currentIndex, steps[event.key]), view.currentColumn)
                } else if (event.key === Qt.Key_Left) {
                    view.moveTo(-1, view.currentColumn - 1)
                } else if (event.key === Qt.Key_Right) {
                    view.moveTo(-1, view.currentColumn + 1)
                } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && event.modifiers & Qt.ShiftModifier)) {
                    view.openColumnMenu(view.currentColumn)
                } else if (event.key === Qt.Key_Home) {
                    view.moveTo(event.modifiers & Qt.ControlModifier ? compareModel.keyRowFrom(-1, 1) : -1, 0)
                } else if (event.key === Qt.Key_End) {
                    view.moveTo(event.modifiers & Qt.ControlModifier ? compareModel.keyRowFrom(list.count, -1) : -1,
                                compareModel.columns.length - 1)
                } else {
                    return
                }
                event.accepted = true
            }

            delegate: FocusScope {
                id: row
                required property int index
                required property string kind
                required property string key
                required property string title
                required property list<string> cellStates
                required property list<string> cellTexts
                required property list<string> cellDetails
                required property list<string> cellNames
                required property bool differs
                required property bool lacking
                readonly property bool isCurrent: ListView.isCurrentItem
                width: list.contentWidth
                height: kind === "section" ? 30 : 34

                Label {
                    visible: row.kind === "section"
                    x: list.contentX + Theme.spacingWide
                    anchors { bottom: parent.bottom; bottomMargin: Theme.spacingTiny }
                    text: row.title
                    font.bold: true
                    font.pixelSize: Theme.fontSmall
                    color: palette.placeholderText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                // The key stays in view whichever cells are scrolled to: drawn over them, at the
                // list's left edge.
                Rectangle {
                    visible: row.kind === "key"
                    x: list.contentX
                    z: 1
                    width: view.keyWidth
                    height: parent.height
                    color: view.keyBackground
                    Text {
                        objectName: "key:" + row.key
                        width: view.keyWidth
                        height: parent.height
                        leftPadding: Theme.spacingWide
                        rightPadding: Theme.spacing
                        verticalAlignment: Text.AlignVCenter
                        text: row.key
                        textFormat: Text.PlainText
                        color: view.textColor
                        font.family: "monospace"
                        elide: Text.ElideRight
                        ToolTip.visible: keyHover.hovered && truncated
                        ToolTip.text: row.key
                        HoverHandler { id: keyHover }
                    }
                    // The mark of a row where the files disagree stays beside its key.
                    Rectangle {
                        visible: row.differs
                        width: 3
                        height: parent.height - 6
                        anchors.verticalCenter: parent.verticalCenter
                        x: Theme.spacingTiny
                        radius: 1
                        color: row.lacking ? Theme.red : Theme.orange
                    }
                }
                Row {
                    visible: row.kind === "key"
                    x: view.keyWidth
                    height: parent.height
                    // As many cells as columns, each reading its part of the row: a reused row
                    // keeps its cells.
                    Repeater {
                        model: compareModel.columns.length
                        delegate: Rectangle {
                            id: cell
                            required property int index
                            readonly property string cellState: row.cellStates[index] ?? ""
                            objectName: "cell:" + row.key + ":" + index
                            width: view.cellWidth
                            height: row.height
                            focus: row.isCurrent && index === view.currentColumn
                            color: cellState === "missing" ? Theme.missingFill
                                 : cellState === "commented" ? Theme.subtleFill
                                 : "transparent"
                            border.width: activeFocus ? 2 : 0
                            border.color: view.focusColor
                            Accessible.role: Accessible.Cell
                            Accessible.name: row.cellNames[index] ?? ""
                            Accessible.focusable: true
                            Accessible.focused: activeFocus
                            // The state, and below it how long a set value is and which files
                            // share it: one text item, two lines.
                            Text {
                                x: Theme.spacing
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 2 * Theme.spacing
                                readonly property string detail: row.cellDetails[cell.index] ?? ""
                                text: (row.cellTexts[cell.index] ?? "") + (detail === "" ? "" : "\n" + detail)
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 2
                                lineHeight: 0.95
                                font.pixelSize: Theme.fontSmall
                                font.bold: cell.cellState === "missing"
                                color: cell.cellState === "missing" ? Theme.red
                                     : cell.cellState === "commented" || cell.cellState === "empty" ? view.quietColor
                                     : view.textColor
                            }
                        }
                    }
                }
                // A click chooses the cell under it (one handler for the row's cells).
                TapHandler {
                    onTapped: eventPoint => {
                        // Left of the cells stands the key column, wherever they are scrolled to.
                        const column = eventPoint.position.x < list.contentX + view.keyWidth ? -1
                                     : Math.floor((eventPoint.position.x - view.keyWidth) / view.cellWidth)
                        if (row.kind !== "key" || column < 0)
                            return
                        view.moveTo(row.index, column)
                        list.forceActiveFocus(Qt.MouseFocusReason)
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.separator
                    opacity: 0.5
                    visible: row.kind === "key"
                }
            }

            EmptyState {
                id: emptyState
                anchors.fill: parent
                visible: list.count === 0
                title: compareModel.columns.length === 0 ? qsTr("No file is chosen") : qsTr("Nothing to show")
                message: compareModel.columns.length === 0 ? qsTr("Choose the files to compare above.")
                       : compareModel.filter === CompareModel.Lacking ? qsTr("No key is missing from any of these files.")
                       : compareModel.filter === CompareModel.Differing ? qsTr("These files agree on every key.")
                       : qsTr("These files have no keys.")
            }
        }
    }

    FillSheet {
        id: fillSheet
        objectName: "fillSheet"
        compareModel: compareModel
        appModel: view.appModel
        // Back to a cell, also when the sheet's change made the rows anew.
        onClosed: Qt.callLater(view.focusCell) // qmllint disable type
    }
}
