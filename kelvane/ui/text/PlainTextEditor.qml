pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The raw text of the open file, monospaced, coloured as the parser reads it, with the numbers
// of the lines in view beside it and scroll bars whenever it does not fit. The text edit sits in
// a plain Flickable sized to its content: a ScrollView would lay the whole document out again on
// every key once a line is wider than the view. Outside changes keep the caret where it was
// (clamped); typing never moves it.
//
// Typing stays off the model until a pause (a 10 MB text is not re-parsed per key); `commit()`
// hands over what is pending at once (before the editor goes away or a save is needed), and
// `committed` asks the model to have it in place.
//
// A long text of the open file comes as bytes from `editing` rather than as `text` (`inBytes`),
// and goes back there as bytes: as a string it would cost twice its size once more.
Item {
    id: root
    // Ctrl+Shift+H in the text (which takes the keys before the window's shortcuts).
    signal hideValuesPressed()
    property string text
    // The monospaced font, or the body text font (the "text_editor_uses_monospace" flag off).
    property bool monospace: true
    // The file takes no edits (the window says why).
    property bool readOnly: false
    // The text shown has values masked: it is never handed back as an edit.
    property bool masked: false
    // The edits, as the whole text, after a pause in typing.
    signal edited(string text)
    // Where a long text is read from and handed back to, and whether the text is read from
    // there (`text` is then empty).
    property alias editing: rawDocument.editing
    property bool inBytes: false
    // The edits of a long text were handed to `editing`, after a pause in typing.
    signal editedInBytes()
    // `commit()` was called: the model is to have what was handed over in place now (a long
    // text is read in the background).
    signal committed()
    property alias editor: edit
    property alias findBar: findBar
    // A large text is being put in place (the window stays responsive to show that).
    readonly property bool busy: placing.running
    // The file's text in the edit and back, every character and line ending as it was.
    property alias rawDocument: rawDocument
    RawTextDocument { id: rawDocument }
    // Colours from the palette, readable on a light and a dark one, near the view. Set up while
    // the edit is still empty, so a text is coloured as it is placed.
    EnvSyntaxHighlighter {
        id: highlighter
        objectName: "syntaxHighlighter"
        textDocument: edit.textDocument
        separatorsEndLines: rawDocument.grouped
        documentY: flick.contentY - edit.topPadding
        viewHeight: flick.height
        commentColor: root.palette.placeholderText
        keyColor: Theme.dark ? Qt.tint(Theme.blue, "#8cffffff") : Theme.blue
        valueColor: Theme.dark ? Qt.tint(Theme.green, "#59ffffff") : Theme.green
        encryptedColor: Theme.yellowText
        problemColor: Theme.red
    }
    // The lines the project's readers read differently: underlined, their detail shown while the
    // pointer rests on one, F8 and Shift+F8 going to the next and the previous.
    property ReadingMarks readingMarks: null
    // Which file the text is (a long text of another file is shown from its first lines).
    property string file
    property string placedFile
    // What the editor holds, as far as the model knows it.
    property string shown
    property bool settingText: false

    function commit() {
        handOverNow()
        root.committed()
    }
    // What was typed, handed over now rather than after the pause or from the background.
    function handOverNow() {
        if (pending.running || rawDocument.puttingTogether()) {
            pending.stop()
            handOver(false)
        }
    }
    function handOver(later) {
        // The masked text changed anyway (by an undo): what the model holds is put back, and
        // nothing reaches the file.
        if (root.masked) {
            root.place()
            return
        }
        if (later)
            rawDocument.fileTextLater(edit.textDocument)
        else
            rawDocument.handOver(edit.textDocument)
    }
    function handedOver(text) {
        root.shown = text
        root.edited(text)
    }
    Connections {
        target: rawDocument
        function onFileTextReady(text) { root.handedOver(text) }
        function onTextHandedOver() {
            root.shown = ""
            root.editedInBytes()
        }
        function onPlaced() { root.applyReadOnly() }
        // Another text than the one typed here (an outside change wins, as in the model).
        function onEditingTextChanged() {
            if (root.inBytes && root.visible && !rawDocument.holdsEditingText()) {
                pending.stop()
                placing.restart()
            }
        }
    }

    function place() {
        const caret = edit.cursorPosition
        const another = root.file !== root.placedFile
        // What was typed here, handed over as bytes: the edit holds it already.
        if (root.inBytes && !another && !root.maskingChanged && rawDocument.holdsEditingText()) {
            root.shown = root.text
            return
        }
        root.placedFile = root.file
        // Values hidden or shown: the caret stays on its line and column (the values before it
        // changed length); an outside change keeps its offset.
        const byLine = root.maskingChanged && !another
        root.maskingChanged = false
        const line = byLine ? rawDocument.lineAt(edit.textDocument, caret) : 0
        const column = byLine ? caret - rawDocument.positionOfLine(edit.textDocument, line) : 0
        setEditText(root.inBytes ? rawDocument.displayEditingText(another ? 0 : -1)
                                 : rawDocument.display(root.text, another ? 0 : -1))
        root.shown = root.text
        if (byLine) {
            const start = rawDocument.positionOfLine(edit.textDocument, line)
            const end = rawDocument.lineAt(edit.textDocument, edit.length) > line
                      ? rawDocument.positionOfLine(edit.textDocument, line + 1) - 1 : edit.length
            edit.cursorPosition = Math.min(start + column, end)
        } else {
            edit.cursorPosition = Math.min(caret, edit.length)
        }
    }
    property bool maskingChanged: false
    onMaskedChanged: maskingChanged = true
    // Qt's edit puts the caret at the end whenever it becomes read-only or editable (as hiding
    // the values makes it): set here, with the caret kept.
    function applyReadOnly() {
        const caret = edit.cursorPosition
        edit.readOnly = !rawDocument.editable || root.readOnly
        edit.cursorPosition = Math.min(caret, edit.length)
    }
    onReadOnlyChanged: applyReadOnly()
    function setEditText(text) {
        root.settingText = true
        // Emptied first: the edit ignores a text that reads the same as what it holds, though
        // its line breaks or non-breaking spaces may stand for other characters of the file.
        edit.clear()
        edit.text = text
        rawDocument.mark(edit.textDocument)
        root.settingText = false
    }

    // A long text: the part from `firstLine` on, what was typed in this one handed over first,
    // and the caret on `line` of the new part (-1: at its end).
    function showPart(firstLine, line) {
        handOverNow()
        setEditText(rawDocument.displayPart(firstLine))
        edit.cursorPosition = line < 0 ? edit.length : rawDocument.positionOfLine(edit.textDocument, line)
        flick.ensureVisible(edit.cursorRectangle)
    }
    // Keys that leave the part shown go on in the next one.
    function partKey(event) {
        const control = event.modifiers & Qt.ControlModifier
        if (!rawDocument.partial || (event.modifiers & ~(Qt.ControlModifier | Qt.KeypadModifier)) !== 0)
            return false
        const atStart = rawDocument.firstLine === 0
        const atEnd = rawDocument.firstLine + rawDocument.partLineCount >= rawDocument.lineCount
        if (control && event.key === Qt.Key_Home && !atStart)
            showPart(0, 0)
        else if (control && event.key === Qt.Key_End && !atEnd)
            showPart(rawDocument.lastPart(), -1)
        else if (!control && event.key === Qt.Key_Up && !atStart
                 && rawDocument.onFirstLine(edit.textDocument, edit.cursorPosition))
            showPart(rawDocument.previousPart(), rawDocument.firstLine - rawDocument.previousPart() - 1)
        else if (!control && event.key === Qt.Key_Down && !atEnd
                 && rawDocument.onLastLine(edit.textDocument, edit.cursorPosition))
            showPart(rawDocument.nextPart(), 0)
        else
            return false
        return true
    }

    Timer {
        id: pending
        interval: 150
        onTriggered: root.handOver(true)
    }
    // Over two megabytes the busy indicator is drawn first, then the text laid out (Qt's layout
    // takes about a quarter second per megabyte here).
    Timer {
        id: placing
        interval: 30
        onTriggered: root.place()
    }

    // Page Down and Page Up (the text edit has no keys for them): the caret as many whole lines
    // as the view holds, less one, down or up, and the view with it, so the caret stays where it
    // was on screen (and the other key brings it back).
    function turnPage(direction, select) {
        const caret = edit.cursorRectangle
        const step = direction * Math.max(1, Math.floor(flick.height / caret.height) - 1) * caret.height
        const position = edit.positionAt(caret.x, caret.y + caret.height / 2 + step)
        flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, flick.contentY + step))
        if (select)
            edit.moveCursorSelection(position, TextEdit.SelectCharacters)
        else
            edit.cursorPosition = position
    }

    // A reader's name or a value stands in quotes, not in Markdown's backticks.
    function quoted(text) {
        return text.replace(/`([^`]*)`/g, "“$1”")
    }
    // F8 (Shift+F8): the caret to the start of the next (previous) marked line, around the end,
    // and its detail shown beside it and told to screen readers.
    function goToMark(forward) {
        if (!root.readingMarks)
            return
        const here = rawDocument.firstLine + rawDocument.lineAt(edit.textDocument, edit.cursorPosition)
        const line = root.readingMarks.nextLine(here, forward)
        if (line < 0) {
            markTip.close()
            announcer.say(root.readingMarks.busy ? qsTr("The lines the project's readers read differently are still being found.")
                                                 : qsTr("The project's readers read every line alike."))
            return
        }
        root.jumpingToMark = true
        handOverNow() // what was typed reaches the model before its lines are counted again
        if (rawDocument.partial && (line < rawDocument.firstLine || line >= rawDocument.firstLine + rawDocument.partLineCount))
            showPart(line, 0)
        else
            edit.cursorPosition = rawDocument.positionOfLine(edit.textDocument, line - rawDocument.firstLine)
        root.jumpingToMark = false
        markTip.text = quoted(root.readingMarks.detailAtLine(line))
        markTip.open()
        announcer.say(markTip.text)
    }
    property bool jumpingToMark: false

    function openFind() {
        findBar.visible = true
        findBar.focusInput()
    }

    onTextChanged: {
        if (root.text === root.shown)
            return // the model handing back what was typed
        pending.stop() // an outside change wins, as in the model
        // A long text shown, or one to read as bytes: placed once `inBytes` has followed too.
        if (root.text.length > 2000000 || root.inBytes || rawDocument.partial)
            placing.restart()
        else
            root.place()
    }
    // Read from `editing` or from `text` now: placed once both are as they will be.
    onInBytesChanged: placing.restart()
    Component.onCompleted: root.place()
    onVisibleChanged: if (!visible) root.commit()

    // A scroll bar wide enough to take hold of, shown whenever the text does not fit.
    component EditorScrollBar: ScrollBar {
        id: bar
        required property bool needed
        policy: needed ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        padding: 3
        minimumSize: (orientation === Qt.Horizontal ? height / width : width / height) * 2
        contentItem: Rectangle {
            implicitWidth: 8
            implicitHeight: 8
            radius: 4
            // The text colour, faded: it stands out from the ground on a light and a dark palette.
            color: Theme.tint(bar.palette.text, bar.pressed ? 0.6 : bar.hovered ? 0.45 : 0.3)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.palette.base
    }

    // The detail of the marked line F8 went to, under the caret until the caret moves.
    ToolTip {
        id: markTip
        objectName: "readingMarkTip"
        parent: edit
        x: Math.min(edit.cursorRectangle.x, Math.max(0, flick.contentX + flick.width - width))
        y: edit.cursorRectangle.y + edit.cursorRectangle.height + Theme.spacingTiny
        width: Math.min(implicitWidth, flick.width - Theme.spacingWide)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        contentItem: Label {
            text: markTip.text
            wrapMode: Text.Wrap
            color: markTip.palette.toolTipText
        }
    }
    // What F8 found, read out.
    Announcer { id: announcer }

    BusyIndicator {
        anchors.centerIn: parent
        z: 2
        running: root.busy
        visible: running
        Accessible.name: qsTr("Loading the text")
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // A text the editor cannot keep as it is: read-only, and why.
        Label {
            objectName: "rawTextProblem"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingWide
            Layout.rightMargin: Theme.spacingWide
            Layout.topMargin: Theme.spacingLarge
            visible: !rawDocument.editable
            text: rawDocument.problem
            wrapMode: Text.Wrap
            color: root.palette.placeholderText
        }
        // Long lines are shown shortened, and why.
        Label {
            objectName: "rawTextShortened"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingWide
            Layout.rightMargin: Theme.spacingWide
            Layout.topMargin: Theme.spacingLarge
            visible: text !== ""
            text: rawDocument.shortenedNote
            wrapMode: Text.Wrap
            color: root.palette.placeholderText
        }

        // A long text, a part at a time: which lines, and the way to the others.
        RowLayout {
            objectName: "rawTextPart"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingWide
            Layout.rightMargin: Theme.spacingWide
            Layout.topMargin: Theme.spacing
            Layout.bottomMargin: Theme.spacing
            visible: rawDocument.partial
            spacing: Theme.spacing
            Label {
                objectName: "rawTextPartLines"
                Layout.fillWidth: true
                text: rawDocument.partNote
                wrapMode: Text.Wrap
                color: root.palette.placeholderText
            }
            Button {
                objectName: "rawTextEarlierLines"
                text: qsTr("Earlier Lines")
                enabled: rawDocument.firstLine > 0
                onClicked: root.showPart(rawDocument.previousPart(), 0)
            }
            Button {
                objectName: "rawTextLaterLines"
                text: qsTr("Later Lines")
                enabled: rawDocument.firstLine + rawDocument.partLineCount < rawDocument.lineCount
                onClicked: root.showPart(rawDocument.nextPart(), 0)
            }
        }

        FindBar {
            id: findBar
            partial: rawDocument.partial
            // The next match outside the part, its part shown from its line on.
            onWrapping: (direction, needle) => {
                const line = rawDocument.lineWithText(needle, direction)
                if (line < 0)
                    return
                root.showPart(line, 0)
                findBar.go(0, true)
                findBar.wentBeyond = true
            }
            Layout.fillWidth: true
            visible: false
            editor: edit
            onClosed: edit.forceActiveFocus()
        }

        Item {
            id: textArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Whether the text is larger than the room for it, by itself or once the other
            // direction's scroll bar takes its share.
            readonly property real textWidth: edit.contentWidth + 8
            readonly property real textHeight: edit.contentHeight + 8
            readonly property real roomWidth: width - gutter.width - Theme.spacing
            readonly property real roomHeight: height - Theme.spacing
            readonly property bool wide: textWidth > roomWidth
            readonly property bool tall: textHeight > roomHeight

            // The numbers of the file's lines in view, on their own ground down the left side:
            // they move up and down with the text, not sideways.
            Rectangle {
                id: gutter
                objectName: "lineNumberGutter"
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                width: digits.advanceWidth + 2 * Theme.spacing
                color: root.palette.alternateBase
                Rectangle {
                    anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                    width: 1
                    color: Theme.separator
                }
                TextMetrics {
                    id: digits
                    font: edit.font
                    text: "0".repeat(Math.max(2, String(rawDocument.partial ? rawDocument.lineCount : edit.lineCount).length))
                }
                Item {
                    width: parent.width
                    y: flick.y
                    height: flick.height
                    clip: true
                    Repeater {
                        model: LineNumbers {
                            id: lineNumbers
                            objectName: "lineNumbers"
                            textDocument: edit.textDocument
                            documentY: flick.contentY - edit.topPadding
                            viewHeight: flick.height
                            separatorsEndLines: rawDocument.grouped
                            lineOffset: rawDocument.firstLine
                            cursorPosition: edit.cursorPosition
                        }
                        delegate: Text {
                            required property int number
                            required property real baselineY
                            required property bool current
                            anchors.right: parent.right
                            anchors.rightMargin: Theme.spacing
                            y: baselineY - baselineOffset
                            text: number
                            font: edit.font
                            color: current ? root.palette.text : root.palette.placeholderText
                            Accessible.ignored: true
                        }
                    }
                }
                // The wheel over the numbers scrolls the text.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    onWheel: wheel => {
                        const step = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y
                                                              : wheel.angleDelta.y / 40 * edit.cursorRectangle.height
                        flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, flick.contentY - step))
                    }
                }
            }

            CaretFlickable {
                id: flick
                objectName: "rawTextView"
                anchors {
                    left: gutter.right; right: parent.right; top: parent.top; bottom: parent.bottom
                    leftMargin: Theme.spacing; topMargin: Theme.spacing
                    rightMargin: vertical.visible ? vertical.width : 0
                    bottomMargin: horizontal.visible ? horizontal.height : 0
                }
                clip: true
                contentWidth: Math.max(width, textArea.textWidth)
                contentHeight: Math.max(height, textArea.textHeight)
                boundsBehavior: Flickable.StopAtBounds
                // Beside the text rather than over it, and there whenever the text is larger than
                // the view (not only while scrolling).
                ScrollBar.vertical: EditorScrollBar {
                    id: vertical
                    objectName: "rawTextVerticalBar"
                    parent: textArea
                    anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                    anchors.bottomMargin: horizontal.visible ? horizontal.height : 0
                    needed: textArea.tall || (textArea.wide && textArea.textHeight > textArea.roomHeight - horizontal.implicitHeight)
                }
                ScrollBar.horizontal: EditorScrollBar {
                    id: horizontal
                    objectName: "rawTextHorizontalBar"
                    parent: textArea
                    anchors { left: flick.left; right: parent.right; bottom: parent.bottom }
                    anchors.rightMargin: vertical.visible ? vertical.width : 0
                    needed: textArea.wide || (textArea.tall && textArea.textWidth > textArea.roomWidth - vertical.implicitWidth)
                }

                // Where the edit takes the mouse: all of the text, though the edit is narrower.
                Item {
                    id: editArea
                    width: flick.contentWidth
                    height: flick.contentHeight
                }

                // The marked lines' underlines, their detail shown while the pointer rests on one
                // (over the edit, which still takes the clicks).
                Repeater {
                    model: MarkedLines {
                        id: markedLines
                        objectName: "markedLines"
                        textDocument: edit.textDocument
                        numbers: lineNumbers
                        documentY: flick.contentY - edit.topPadding
                        viewHeight: flick.height
                        lines: root.readingMarks ? root.readingMarks.lines : []
                    }
                    delegate: Item {
                        id: marked
                        required property int line
                        required property real lineX
                        required property real lineY
                        required property real lineWidth
                        required property real lineHeight
                        objectName: "markedLine"
                        x: edit.leftPadding + lineX
                        y: edit.topPadding + lineY
                        z: 1
                        width: lineWidth
                        height: lineHeight
                        // A wave under the text, in the colour of the form's mark.
                        Canvas {
                            id: wave
                            readonly property color color: Theme.yellowText
                            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                            height: 4
                            onColorChanged: requestPaint()
                            onWidthChanged: requestPaint()
                            onPaint: {
                                const context = getContext("2d")
                                context.clearRect(0, 0, width, height)
                                context.strokeStyle = wave.color
                                context.lineWidth = 1.4
                                context.beginPath()
                                for (let x = 0; x <= width; x += 2)
                                    context.lineTo(x, x % 4 === 0 ? 3.5 : 0.5)
                                context.stroke()
                            }
                        }
                        // Under the line, where the pointer came onto it (not over the lines around).
                        HoverHandler {
                            id: hover
                            onHoveredChanged: if (hovered) tip.x = Math.max(0, point.position.x - Theme.spacingWide)
                        }
                        ToolTip {
                            id: tip
                            y: marked.height + Theme.spacingTiny
                            delay: 500
                            visible: hover.hovered && root.readingMarks !== null
                            text: visible ? root.quoted(root.readingMarks.detailAtLine(marked.line)) : ""
                        }
                    }
                }

                TextEdit {
                    id: edit
                    objectName: "rawTextEditor"
                    // Qt lays the whole text out again whenever the edit's width changes, even
                    // without wrapping: not the view's width, which a scroll bar coming or going
                    // changes, nor the text's, which typing changes.
                    width: textArea.width
                    horizontalAlignment: TextEdit.AlignLeft
                    containmentMask: editArea
                    topPadding: Theme.spacingTiny
                    bottomPadding: Theme.spacingTiny
                    font.family: root.monospace ? "monospace" : Qt.application.font.family // qmllint disable type
                    font.pixelSize: Theme.fontBody
                    // Latin text needs no shaping (complex scripts still get it); it halves the layout.
                    font.preferShaping: false
                    textFormat: TextEdit.PlainText
                    readOnly: true // until the text is placed: see applyReadOnly()
                    wrapMode: TextEdit.NoWrap
                    selectByMouse: true
                    persistentSelection: true
                    color: root.palette.text
                    selectionColor: root.palette.highlight
                    selectedTextColor: root.palette.highlightedText
                    activeFocusOnPress: true
                    activeFocusOnTab: true
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTr("Raw text")
                    // The role alone says it takes edits, also while the values are hidden.
                    Accessible.editable: !edit.readOnly
                    Accessible.readOnly: edit.readOnly
                    Component.onCompleted: Shortcuts.passShortcutsWhileReadOnly(edit) // Ctrl+1, F6 while values are hidden
                    onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)
                    onCursorPositionChanged: if (!root.jumpingToMark) markTip.close()
                    onActiveFocusChanged: if (!activeFocus) markTip.close()
                    onTextChanged: if (!root.settingText && !highlighter.coloring) pending.restart()
                    Keys.onPressed: event => {
                        if (event.matches(StandardKey.Find)) { // qmllint disable unqualified
                            root.openFind()
                            event.accepted = true
                        } else if (Shortcuts.isHideValues(event.key, event.modifiers)) {
                            root.hideValuesPressed() // the text takes Ctrl+Shift+H before the menu could
                            event.accepted = true
                        } else if (Shortcuts.isRedo(event.key, event.modifiers)) {
                            if (!edit.readOnly)
                                edit.redo()
                            event.accepted = true
                        } else if (event.key === Qt.Key_F8 && (event.modifiers & ~Qt.ShiftModifier) === Qt.NoModifier) {
                            root.goToMark(!(event.modifiers & Qt.ShiftModifier))
                            event.accepted = true
                        } else if (event.key === Qt.Key_Escape && markTip.visible) {
                            markTip.close()
                            event.accepted = true
                        } else if (root.partKey(event)) {
                            event.accepted = true
                        } else if ((event.key === Qt.Key_PageDown || event.key === Qt.Key_PageUp)
                                   && (event.modifiers & ~Qt.ShiftModifier) === Qt.NoModifier) {
                            root.turnPage(event.key === Qt.Key_PageDown ? 1 : -1, event.modifiers & Qt.ShiftModifier)
                            event.accepted = true
                        }
                    }
                }
            }
        }
    }
}
