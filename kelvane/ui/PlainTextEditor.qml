import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The raw text of the open file. The text edit sits in a plain Flickable sized to its content:
// a ScrollView would lay the whole document out again on every key once a line is wider than
// the view. Outside changes keep the caret where it was (clamped); typing never moves it.
Item {
    id: root
    property string text
    // Every edit, as the whole text.
    signal edited(string text)
    property alias editor: edit
    property alias findBar: findBar

    function openFind() {
        findBar.visible = true
        findBar.focusInput()
    }

    onTextChanged: {
        if (edit.text === root.text)
            return // the model handing back what was typed
        const caret = edit.cursorPosition
        edit.text = root.text
        edit.cursorPosition = Math.min(caret, edit.length)
    }

    Rectangle {
        anchors.fill: parent
        color: root.palette.base
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        FindBar {
            id: findBar
            Layout.fillWidth: true
            visible: false
            editor: edit
            onClosed: edit.forceActiveFocus()
        }

        Flickable {
            id: flick
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            clip: true
            contentWidth: Math.max(width, edit.contentWidth + 8)
            contentHeight: Math.max(height, edit.contentHeight + 8)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

            function ensureVisible(rect) {
                if (contentX >= rect.x)
                    contentX = rect.x
                else if (contentX + width <= rect.x + rect.width)
                    contentX = rect.x + rect.width - width
                if (contentY >= rect.y)
                    contentY = rect.y
                else if (contentY + height <= rect.y + rect.height)
                    contentY = rect.y + rect.height - height
            }

            TextEdit {
                id: edit
                objectName: "rawTextEditor"
                width: flick.width
                topPadding: 4
                bottomPadding: 4
                font.family: "monospace"
                font.pixelSize: 13
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.NoWrap
                selectByMouse: true
                persistentSelection: true
                color: root.palette.text
                selectionColor: root.palette.highlight
                selectedTextColor: root.palette.highlightedText
                text: root.text
                activeFocusOnPress: true
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTr("Raw text")
                onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)
                onTextChanged: if (text !== root.text) root.edited(text)
                Keys.onPressed: event => {
                    if (event.matches(StandardKey.Find)) {
                        root.openFind()
                        event.accepted = true
                    } else if (event.matches(StandardKey.Redo)
                               || (event.key === Qt.Key_Z && event.modifiers === (Qt.ControlModifier | Qt.ShiftModifier))) {
                        edit.redo()
                        event.accepted = true
                    }
                }
            }
        }
    }
}
