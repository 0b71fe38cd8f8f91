import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The raw text of the open file. The text edit sits in a plain Flickable sized to its content:
// a ScrollView would lay the whole document out again on every key once a line is wider than
// the view. Outside changes keep the caret where it was (clamped); typing never moves it.
//
// Typing stays off the model until a pause (a 10 MB text is not re-parsed per key); `commit()`
// hands over what is pending at once (before the editor goes away or a save is needed).
Item {
    id: root
    property string text
    // The monospaced font, or the body text font (the "text_editor_uses_monospace" flag).
    property bool monospace: false
    // The file takes no edits (the window says why).
    property bool readOnly: false
    // The edits, as the whole text, after a pause in typing.
    signal edited(string text)
    property alias editor: edit
    property alias findBar: findBar
    // A large text is being put in place (the window stays responsive to show that).
    readonly property bool busy: placing.running
    // The file's text in the edit and back, every character and line ending as it was.
    property alias rawDocument: rawDocument
    RawTextDocument { id: rawDocument }
    // What the editor holds, as far as the model knows it.
    property string shown
    property bool settingText: false

    function commit() {
        if (!pending.running)
            return
        pending.stop()
        handOver()
    }
    function handOver() {
        root.shown = rawDocument.fileText(edit.textDocument)
        root.edited(root.shown)
    }

    function place() {
        const caret = edit.cursorPosition
        root.settingText = true
        edit.text = rawDocument.display(root.text)
        rawDocument.mark(edit.textDocument)
        root.settingText = false
        root.shown = root.text
        edit.cursorPosition = Math.min(caret, edit.length)
    }

    Timer {
        id: pending
        interval: 150
        onTriggered: root.handOver()
    }
    // Over two megabytes the busy indicator is drawn first, then the text laid out (Qt's layout
    // takes about a quarter second per megabyte here).
    Timer {
        id: placing
        interval: 30
        onTriggered: root.place()
    }

    function openFind() {
        findBar.visible = true
        findBar.focusInput()
    }

    onTextChanged: {
        if (root.text === root.shown)
            return // the model handing back what was typed
        pending.stop() // an outside change wins, as in the model
        if (root.text.length > 2000000)
            placing.restart()
        else
            root.place()
    }
    Component.onCompleted: root.place()
    onVisibleChanged: if (!visible) root.commit()

    Rectangle {
        anchors.fill: parent
        color: root.palette.base
    }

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

        FindBar {
            id: findBar
            Layout.fillWidth: true
            visible: false
            editor: edit
            onClosed: edit.forceActiveFocus()
        }

        CaretFlickable {
            id: flick
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Theme.spacingWide
            clip: true
            contentWidth: Math.max(width, edit.contentWidth + 8)
            contentHeight: Math.max(height, edit.contentHeight + 8)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

            TextEdit {
                id: edit
                objectName: "rawTextEditor"
                width: flick.width
                topPadding: Theme.spacingTiny
                bottomPadding: Theme.spacingTiny
                font.family: root.monospace ? "monospace" : Qt.application.font.family // qmllint disable type
                font.pixelSize: Theme.fontBody
                // Latin text needs no shaping (complex scripts still get it); it halves the layout.
                font.preferShaping: false
                textFormat: TextEdit.PlainText
                readOnly: !rawDocument.editable || root.readOnly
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
                onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)
                onTextChanged: if (!root.settingText) pending.restart()
                Keys.onPressed: event => {
                    if (event.matches(StandardKey.Find)) { // qmllint disable unqualified
                        root.openFind()
                        event.accepted = true
                    } else if (Shortcuts.isRedo(event.key, event.modifiers)) {
                        edit.redo()
                        event.accepted = true
                    }
                }
            }
        }
    }
}
