pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.qmlmodels
import Kelvane.Ui

// The form: one card per entry in sections, built lazily by a list view over the window's form
// layout, with a filter above it. It keeps the focus rules: a row that vanishes under the typing
// hands the focus to the blank last row, Tab from the last value wraps to the first key, and
// "Add New Key" focuses the blank row.
Item {
    id: form
    required property AppModel appModel
    required property ContentViewState viewState
    readonly property FormLayoutModel layout: viewState.form
    property alias list: list
    property alias filterField: filterField
    // Shift+Tab from the first field: the keyboard leaves the form for what stands before it.
    signal leftBackward()
    Binding {
        target: form.layout
        property: "active"
        value: form.visible
    }

    // ---- Focus ----
    // Focuses a stop of the entry's card ("key", "value", "accessory", "delete", or "button" for
    // its first button), scrolling it into view first.
    function focusEntryField(entryID, part) {
        const index = layout.indexOfEntry(entryID)
        if (index < 0)
            return false
        list.positionViewAtIndex(index, ListView.Contain)
        const card = list.itemAtIndex(index) as EntryCard
        return card !== null && card.focusField(part)
    }
    // The card's first stop the keyboard can reach: its key, else its value, else a button (a
    // commented-out or encrypted entry's fields take no edits).
    function focusEntry(entryID) {
        return focusEntryField(entryID, "key") || focusEntryField(entryID, "value") || focusEntryField(entryID, "button")
    }
    function focusFirstKey() {
        const first = layout.firstEntryID()
        if (first === "" || !focusEntry(first))
            focusList()
    }
    // "Add New Key": the blank last row's key field.
    function focusNewEntry() {
        const last = layout.lastEntryID()
        if (last !== "")
            focusEntryField(last, "key")
    }
    // The keyboard comes to the form (F6): the first card, or the list when there is none.
    function takeFocus() {
        focusFirstKey()
    }
    // The first card on screen (switching to the form, a card scrolled away): the keyboard
    // goes where the user looks, and the view stays where it is.
    function focusFirstShown() {
        let index = -1
        for (let y = list.contentY; index < 0 && y < list.contentY + list.height; y += 4)
            index = list.indexAt(list.width / 2, y)
        for (let i = Math.max(index, 0); i < list.count; ++i) {
            const card = list.itemAtIndex(i) as EntryCard
            if (card && card.y + card.height > list.contentY && focusEntry(card.entryID))
                return true
            if (card === null && i > index + 50)
                break
        }
        focusFirstKey()
        return false
    }
    // The keyboard on the list itself, off every card: a frame round the list shows it (not for
    // a click), and Tab, Down or Return go on to the first card shown. Not the list's own
    // focus: that would hand it back to the field a card scrolled away last held.
    property bool listFocusShown: false
    function focusList(reason) {
        const why = reason === undefined ? Qt.OtherFocusReason : reason
        listFocusShown = why !== Qt.MouseFocusReason
        listKeys.forceActiveFocus(why)
    }
    // Tab and Shift+Tab between the stops of the cards, in their order on screen; Shift+Tab
    // from the first leaves the form, Tab from the last goes round to the first. Return moves
    // on the same way between the fields alone.
    function moveFocus(index, part, forward, fieldsOnly) {
        const card = list.itemAtIndex(index) as EntryCard
        if (card && card.focusNext(part, forward, fieldsOnly === true))
            return
        for (let i = index + (forward ? 1 : -1); i >= 0 && i < list.count; i += forward ? 1 : -1) {
            list.positionViewAtIndex(i, ListView.Contain)
            const next = list.itemAtIndex(i) as EntryCard
            if (next && next.focusNext("", forward, fieldsOnly === true))
                return
        }
        if (forward)
            focusFirstKey()
        else
            leftBackward()
    }

    // A key or a "#" named in a message stands in quotes, not in Markdown's backticks.
    function quoted(message) {
        return message.replace(/`([^`]*)`/g, "“$1”")
    }

    // The top of the list, with the lines that are no entries above the first card.
    function showTop() {
        list.positionViewAtBeginning()
        list.contentY = list.originY - list.topMargin
    }

    // ---- What the cards ask for ----
    function keyEdited(entryID, text, hadFocus) {
        layout.updateKey(entryID, text)
        afterEdit(entryID, "key", hadFocus)
    }
    function valueEdited(entryID, text, hadFocus) {
        layout.updateValue(entryID, text)
        afterEdit(entryID, "value", hadFocus)
    }
    // The edited row emptied and was removed: the same field of the blank last row.
    function afterEdit(entryID, part, hadFocus) {
        if (hadFocus && layout.indexOfEntry(entryID) < 0 && layout.lastEntryID() !== "")
            Qt.callLater(() => { // qmllint disable type
                const last = layout.lastEntryID()
                if (last !== "")
                    focusEntryField(last, part)
            })
    }
    // Deleted from the keyboard (its button, its menu), the keyboard goes on to the card that
    // took its place.
    function deleteEntry(entryID) {
        const index = layout.indexOfEntry(entryID)
        const card = list.itemAtIndex(index) as EntryCard
        const byKeyboard = card !== null && (card.holdsFocus() || (card.menu !== null && card.menu.opened))
        layout.deleteEntry(entryID)
        if (byKeyboard)
            Qt.callLater(() => focusCardFrom(index)) // qmllint disable type
    }
    function focusCardAt(index, part) {
        if (index < 0 || index >= list.count)
            return focusFirstKey()
        list.positionViewAtIndex(index, ListView.Contain)
        const card = list.itemAtIndex(index) as EntryCard
        if (!card || !(card.focusField(part) || card.focusField("key") || card.focusField("button")))
            focusList()
    }
    function focusCardFrom(index) {
        for (let i = Math.min(index, list.count - 1); i >= 0 && i < list.count; ++i) {
            list.positionViewAtIndex(i, ListView.Contain)
            const next = list.itemAtIndex(i) as EntryCard
            if (next && focusEntry(next.entryID))
                return
        }
        focusFirstKey()
    }
    // Hiding or revealing a value takes the keyboard off the field first (it changes under it);
    // a revealed value gets the focus back when it arrives.
    function accessoryPressed(entryID) {
        const action = layout.accessoryOf(entryID)
        if ((action === "hide" || action === "reveal") && !focusEntryField(entryID, "accessory"))
            focusList()
        if (action === "reveal")
            revealing = entryID
        layout.pressAccessory(entryID)
    }
    property string revealing

    // The cards' requests.
    CardActions {
        id: cardActions
        hideValues: form.appModel.masking.hideValues
        privateFile: form.appModel.masking.selectedFileIsKeys
        readingMarks: form.appModel.readingMarks
        onFocusAt: (index, part) => Qt.callLater(form.focusCardAt, index, part) // qmllint disable type
        onKeyEdited: (entryID, text, hadFocus) => form.keyEdited(entryID, text, hadFocus)
        onValueEdited: (entryID, text, hadFocus) => form.valueEdited(entryID, text, hadFocus)
        onMoveFocus: (index, part, forward) => form.moveFocus(index, part, forward)
        onMoveOn: (index, part) => form.moveFocus(index, part, true, true)
        onFocusFirstKey: form.focusFirstKey()
        onReleaseFocus: form.focusList()
        onAccessoryPressed: entryID => form.accessoryPressed(entryID)
        onDeleteEntry: entryID => form.deleteEntry(entryID)
        onUndo: form.undo()
        onToggleHideValues: form.appModel.masking.hideValues = !form.appModel.masking.hideValues
        onValueCopied: form.appModel.alerts.showStatus(form.copiedMessage)
        onRedo: form.redo()
    }
    // The status line says when the clipboard will be cleared, and then that it has been (or
    // that the user copied something else over it).
    readonly property string copiedMessage: qsTr("Value copied. The clipboard is cleared in 30 seconds.")
    Connections {
        target: SecretClipboard
        function onCleared() {
            if (form.appModel.alerts.statusMessage === form.copiedMessage)
                form.appModel.alerts.showStatus(qsTr("The copied value is no longer on the clipboard."))
        }
    }
    Connections {
        target: form.layout
        // A new layout (another file, the grouping switch, the filter) starts at the top, once
        // the cards have their heights.
        function onModelReset() {
            Qt.callLater(form.showTop) // qmllint disable type
        }
        // After a decryption: the value field, the caret at the end, nothing selected (while
        // values are hidden the key's field: the value field would show the plain value).
        function onRevealFinished(entryID) {
            if (entryID !== form.revealing)
                return
            form.revealing = ""
            if (!form.focusEntryField(entryID, form.appModel.masking.hideValues ? "key" : "value"))
                return
            caretTimer.restart()
        }
    }
    Connections {
        target: form.appModel.masking
        // Hidden from inside a value field (which shows its value while it has the keyboard):
        // the keyboard moves to the card's key, so that this value is hidden too.
        function onHideValuesChanged() {
            if (!form.appModel.masking.hideValues)
                return
            for (let item = form.Window.activeFocusItem; item; item = item.parent) {
                const card = item as EntryCard
                if (card) {
                    if (card.valueField.hasFocus && !card.focusField("key") && !card.focusField("button"))
                        form.focusList()
                    return
                }
            }
        }
    }
    Timer {
        id: caretTimer
        interval: 20
        onTriggered: {
            const item = form.Window.activeFocusItem
            if (item && item.cursorPosition !== undefined && item.length !== undefined) {
                item.deselect()
                item.cursorPosition = item.length
            }
        }
    }

    function undo() {
        showStep(appModel.editing.undo())
    }
    function redo() {
        showStep(appModel.editing.redo())
    }
    // After an undo or redo the keyboard is on the field it changed, in view (what is typed next
    // lands where the user looks); an entry it took away hands it to the same field of the
    // blank last row. With nothing undone it stays where it is.
    function showStep(entryID) {
        if (entryID === "")
            return
        const part = appModel.editing.steppedPart()
        const target = layout.indexOfEntry(entryID) >= 0 ? entryID : layout.lastEntryID()
        if (target === "" || !focusEntryField(target, part) && !focusEntryField(target, part === "key" ? "value" : "key")
                && !focusEntryField(target, "button"))
            focusList()
    }

    // ---- Filter ----
    function openFilter() {
        filterBar.visible = true
        filterField.forceActiveFocus()
        filterField.selectAll()
    }
    // Closed, the keyboard goes to the first card (the filter left none hidden).
    function closeFilter() {
        filterField.text = ""
        filterBar.visible = false
        focusFirstKey()
    }

    Rectangle {
        anchors.fill: parent
        color: form.palette.window
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            id: filterBar
            objectName: "filterBar"
            Layout.fillWidth: true
            visible: false
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingLarge
                anchors.rightMargin: Theme.spacingLarge
                spacing: Theme.spacingSmall
                SymbolIcon { symbol: "edit-find"; color: form.palette.placeholderText }
                TextField {
                    id: filterField
                    objectName: "filterField"
                    Layout.preferredWidth: 260
                    placeholderText: qsTr("Filter keys and values")
                    Accessible.name: qsTr("Filter keys and values")
                    onTextChanged: form.layout.filterText = text
                    Keys.onEscapePressed: form.closeFilter()
                    Keys.onReturnPressed: form.focusFirstKey()
                    Keys.onEnterPressed: form.focusFirstKey()
                }
                Label {
                    objectName: "filterCount"
                    text: filterField.text.length === 0 ? ""
                        : form.layout.matchCount === 0 ? qsTr("No matches")
                        : form.layout.matchCount === 1 ? qsTr("1 match")
                        : qsTr("%1 matches").arg(form.layout.matchCount)
                    color: form.palette.placeholderText
                    onTextChanged: text => form.appModel.alerts.announce(text) // to screen readers
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    flat: true
                    contentItem: SymbolIcon { symbol: "window-close"; color: form.palette.placeholderText }
                    Accessible.name: qsTr("Close the filter")
                    Accessible.onPressAction: clicked()
                    onClicked: form.closeFilter()
                }
            }
        }

        ListView {
            id: list
            objectName: "formList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: form.visible ? form.layout : null // hidden, no cards are kept
            spacing: Theme.spacingLarge
            topMargin: Theme.spacingWide + notTaken.room
            bottomMargin: Theme.spacingWide
            cacheBuffer: 600
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: false
            keyNavigationEnabled: false
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Entries")
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            // Lines that are no entries (`MY-KEY=1`, `=novalue`) stand above the cards, read-only,
            // each with why: the form never hides part of the file. They scroll with the cards,
            // in the room the list's top margin leaves (a list's header cannot be made from a
            // bound component).
            Column {
                id: notTaken
                objectName: "linesNotTaken"
                readonly property int shown: form.appModel.openFileState.linesNotTaken.length
                readonly property real room: visible ? implicitHeight + Theme.spacingLarge : 0
                visible: form.layout.filterText === "" && form.appModel.openFileState.linesNotTakenCount > 0
                parent: list.contentItem
                y: list.originY - room
                // Come after the list was shown from its top: shown from the top again, with them.
                onRoomChanged: {
                    if (room > 0 && list.contentY <= list.originY - Theme.spacingWide + 1)
                        Qt.callLater(form.showTop) // qmllint disable type
                }
                width: list.width
                spacing: Theme.spacingSmall
                Repeater {
                    model: notTaken.visible ? form.appModel.openFileState.linesNotTaken : []
                    delegate: Rectangle {
                        id: lineCard
                        required property var modelData
                        objectName: "lineNotTaken"
                        x: Theme.cardInset
                        width: notTaken.width - 2 * Theme.cardInset
                        height: lineColumn.implicitHeight + 2 * Theme.spacing
                        radius: 10
                        color: Theme.mutedCard
                        border.color: Theme.tint(Theme.red, 0.6)
                        Accessible.role: Accessible.StaticText
                        // Masked as the text view masks it: while values are hidden, and a
                        // private key's at all times.
                        readonly property string maskedText: form.appModel.masking.maskedLine(modelData.text, !form.appModel.masking.hideValues && !cardActions.privateFile)
                        // Its start: three lines show, and a line of a megabyte would be laid out
                        // whole again on every change of the width (and read whole to a screen reader).
                        readonly property string shownText: maskedText.length > 2000 ? maskedText.substring(0, 2000) + "…" : maskedText
                        Accessible.name: qsTr("Line %1, not an entry: %2. %3").arg(modelData.line).arg(shownText).arg(modelData.reason)
                        ColumnLayout {
                            id: lineColumn
                            x: Theme.spacingLarge
                            y: Theme.spacing
                            width: parent.width - 2 * Theme.spacingLarge
                            spacing: 2
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacing
                                Label {
                                    text: qsTr("Line %1").arg(lineCard.modelData.line)
                                    font.pixelSize: Theme.fontSmall
                                    color: lineCard.palette.placeholderText
                                    Accessible.ignored: true
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: lineCard.shownText
                                    font.family: "monospace"
                                    font.pixelSize: Theme.fontBody
                                    wrapMode: Text.WrapAnywhere
                                    maximumLineCount: 3
                                    elide: Text.ElideRight
                                    color: lineCard.palette.text
                                    Accessible.ignored: true
                                }
                            }
                            Label {
                                Layout.fillWidth: true
                                text: lineCard.modelData.reason
                                wrapMode: Text.Wrap
                                font.pixelSize: Theme.fontSmall
                                font.weight: Font.Medium
                                color: Theme.red
                                Accessible.ignored: true
                            }
                        }
                    }
                }
                Label {
                    x: Theme.cardInset
                    visible: form.appModel.openFileState.linesNotTakenCount > notTaken.shown
                    text: qsTr("%n more line(s) that are not entries: the Text view shows every line.", "", form.appModel.openFileState.linesNotTakenCount - notTaken.shown)
                    font.pixelSize: Theme.fontSmall
                    color: notTaken.palette.placeholderText
                }
            }

            // A click between or below the cards takes the focus off whatever had it elsewhere
            // (the list takes the press itself, so the editor area never sees it).
            TapHandler {
                gesturePolicy: TapHandler.DragThreshold
                onTapped: {
                    // A click into a card's field gave the field the keyboard already.
                    for (let item = form.Window.activeFocusItem; item; item = item.parent) {
                        if (item === list)
                            return
                    }
                    form.focusList(Qt.MouseFocusReason)
                }
            }
            // Holds the keyboard for the list (see focusList).
            Item {
                id: listKeys
                objectName: "listKeys"
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Entries")
                Accessible.focusable: true
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Backtab) {
                        form.leftBackward()
                    } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Down || event.key === Qt.Key_Return
                               || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        form.focusFirstShown()
                    } else {
                        return
                    }
                    event.accepted = true
                }
            }
            Rectangle {
                objectName: "listFocusFrame"
                parent: list
                anchors.fill: parent
                z: 2
                visible: listKeys.activeFocus && form.listFocusShown
                color: "transparent"
                border.width: 2
                border.color: form.palette.highlight
                radius: Theme.radiusLarge
            }

            delegate: DelegateChooser {
                role: "kind"
                DelegateChoice {
                    roleValue: "card"
                    EntryCard { form: cardActions }
                }
                DelegateChoice {
                    roleValue: "header"
                    RowLayout {
                        id: header
                        required property string symbol
                        required property string title
                        x: Theme.cardInset
                        width: ListView.view.width - 2 * Theme.cardInset
                        height: implicitHeight + 4
                        spacing: Theme.spacingSmall
                        Accessible.role: Accessible.Heading
                        Accessible.name: title
                        SymbolIcon {
                            Layout.topMargin: Theme.spacingTiny
                            symbol: header.symbol
                            size: Theme.iconSmall
                            color: header.palette.placeholderText
                        }
                        Label {
                            objectName: "sectionTitle"
                            Layout.topMargin: Theme.spacingTiny
                            Layout.fillWidth: true
                            text: header.title
                            elide: Text.ElideRight
                            font.pixelSize: Theme.fontSmall
                            // Bold, not semi-bold: a font without a semi-bold face (many Korean
                            // ones) is then drawn bold, where semi-bold would fall back to regular.
                            font.bold: true
                            color: header.palette.placeholderText
                        }
                    }
                }
                DelegateChoice {
                    roleValue: "description"
                    // 4 under its header (the list puts 12 between items).
                    Item {
                        id: description
                        required property string sectionID
                        required property string description
                        required property string descriptionFirstLine
                        required property bool descriptionIsLong
                        required property bool descriptionExpanded
                        readonly property bool collapsed: descriptionIsLong && !descriptionExpanded
                        x: Theme.cardInset
                        width: ListView.view.width - 2 * Theme.cardInset
                        height: lines.implicitHeight - 8
                        ColumnLayout {
                            id: lines
                            y: -8
                            width: parent.width
                            spacing: 2
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingSmall
                                Label {
                                    Layout.fillWidth: !description.collapsed
                                    text: description.collapsed ? description.descriptionFirstLine + " ..." : description.description
                                    wrapMode: Text.Wrap
                                    font.pixelSize: Theme.fontSmall
                                    color: description.palette.placeholderText
                                }
                                LinkButton {
                                    visible: description.collapsed
                                    text: qsTr("more")
                                    onClicked: form.layout.state.setDescriptionExpanded(description.sectionID, true)
                                }
                                Item { visible: description.collapsed; Layout.fillWidth: true }
                            }
                            LinkButton {
                                visible: description.descriptionIsLong && description.descriptionExpanded
                                text: qsTr("less")
                                onClicked: form.layout.state.setDescriptionExpanded(description.sectionID, false)
                            }
                        }
                    }
                }
            }
        }
    }

    ConfirmDialog {
        objectName: "unlockDialog"
        title: qsTr("Edit this key?")
        message: form.quoted(form.layout.state.pendingUnlockMessage)
        confirmText: qsTr("Unlock")
        destructive: true
        shown: form.layout.state.pendingUnlockID !== ""
        onConfirmed: {
            form.focusAfterDialog = [form.layout.state.pendingUnlockID, "value"]
            form.layout.state.confirmUnlock()
        }
        onCanceled: form.layout.state.cancelPending()
        onClosed: form.afterDialog()
    }
    ConfirmDialog {
        objectName: "activateDialog"
        title: qsTr("Activate this key?")
        message: form.quoted(form.layout.state.pendingActivateMessage)
        confirmText: qsTr("Activate")
        shown: form.layout.state.pendingActivateID !== ""
        onConfirmed: {
            form.focusAfterDialog = [form.layout.state.pendingActivateID, "key"]
            form.layout.state.confirmActivate()
        }
        onCanceled: form.layout.state.cancelPending()
        onClosed: form.afterDialog()
    }
    // Unlocked or activated, the keyboard goes to the field that now takes edits (the button
    // it was on may be gone); canceled, it stays where it was.
    property var focusAfterDialog: []
    function afterDialog() {
        const [entryID, part] = focusAfterDialog
        focusAfterDialog = []
        if (entryID === undefined)
            return
        // Once the step is done: the dialog closes as the step begins.
        Qt.callLater(() => { // qmllint disable type
            if (!focusEntryField(entryID, part))
                focusEntry(entryID)
        })
    }
}
