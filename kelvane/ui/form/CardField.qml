import QtQuick
import QtQuick.Controls
import Kelvane.Ui

// A key or value field of a card: plain text on the text background in a rounded frame, 13 px
// monospace, no substitutions. The key is one line that scrolls sideways; the value wraps and
// grows from one to four lines, then scrolls. Clicking anywhere in the frame focuses the text.
// Return moves on to the next field (Shift+Return breaks a value's line); Ctrl+Z and
// Ctrl+Shift+Z undo and redo the form's edits, not only this field's.
Rectangle {
    id: field
    required property CardActions form
    property bool multiLine: false
    property string placeholderText
    property alias font: edit.font
    property alias text: edit.text
    property alias cursorPosition: edit.cursorPosition
    readonly property int length: edit.length
    property bool syncing: false
    property color borderColor: Theme.separator
    property real borderWidth: 1
    readonly property alias input: edit
    readonly property bool hasFocus: edit.activeFocus
    property string accessibleName
    // A hidden value shows as a fixed row of bullets (not even its length shows) unless the
    // field has the keyboard or `peek` is on; screen readers are not told it either.
    property bool masked: false
    property bool peek: false
    readonly property bool concealed: masked && !peek && !edit.activeFocus && edit.length > 0
    // The user changed the text (not the card handing it a new draft).
    signal edited(string text)
    signal tabbed(bool forward)
    // Ctrl+Shift+C (copy the value without showing it) and the context menu keys.
    signal copyValueRequested()
    signal contextMenuRequested()

    readonly property real lineHeight: metrics.height
    implicitHeight: (concealed ? lineHeight : Math.min(Math.max(edit.contentHeight, lineHeight), 4 * lineHeight)) + 18
    radius: Theme.radiusLarge
    color: enabled ? palette.base : Theme.tint(palette.base, 0.5)
    // The field with the keyboard is drawn in the highlight colour.
    border.color: edit.activeFocus ? palette.highlight : borderColor
    border.width: edit.activeFocus ? 2 : borderWidth
    activeFocusOnTab: false

    function forceActiveFocus(reason) {
        edit.forceActiveFocus(reason === undefined ? Qt.OtherFocusReason : reason)
    }

    FontMetrics {
        id: metrics
        font: edit.font
    }

    // A key longer than its field shows whole under the pointer.
    readonly property bool clipped: !multiLine && edit.contentWidth > flick.width
    HoverHandler { id: hover }
    ToolTip.visible: clipped && hover.hovered
    ToolTip.delay: 500
    ToolTip.text: edit.text

    MouseArea {
        anchors.fill: parent
        enabled: field.enabled
        cursorShape: Qt.IBeamCursor
        onPressed: mouse => {
            edit.forceActiveFocus(Qt.MouseFocusReason)
            mouse.accepted = false
        }
    }

    Text {
        objectName: "mask"
        visible: field.concealed
        x: 10
        y: 9
        text: "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"
        font: edit.font
        color: field.palette.placeholderText
        Accessible.role: Accessible.EditableText
        Accessible.name: field.accessibleName
        Accessible.description: qsTr("Hidden")
        Accessible.ignored: !visible
    }

    CaretFlickable {
        id: flick
        x: 10
        y: 9
        width: parent.width - 20
        height: parent.height - 18
        clip: true
        interactive: field.multiLine && contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: field.multiLine ? width : Math.max(width, edit.contentWidth + 2)
        contentHeight: edit.contentHeight
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AlwaysOn
            visible: flick.contentHeight > flick.height
            Accessible.ignored: !visible
        }

        TextEdit {
            id: edit
            width: field.multiLine ? flick.width : Math.max(flick.width, contentWidth)
            font.family: "monospace"
            font.pixelSize: Theme.fontBody
            font.preferShaping: false
            textFormat: TextEdit.PlainText
            wrapMode: field.multiLine ? TextEdit.WrapAtWordBoundaryOrAnywhere : TextEdit.NoWrap
            selectByMouse: true
            opacity: field.concealed ? 0 : 1
            color: field.enabled ? field.palette.text : field.palette.placeholderText
            selectionColor: field.palette.highlight
            selectedTextColor: field.palette.highlightedText
            activeFocusOnTab: field.enabled
            enabled: field.enabled
            Accessible.role: Accessible.EditableText
            Accessible.ignored: field.concealed
            Accessible.name: field.accessibleName
            Accessible.description: field.placeholderText
            onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)
            onTextChanged: if (!field.syncing) field.edited(text)
            Keys.onPressed: event => {
                if (event.matches(StandardKey.Undo)) { // qmllint disable unqualified
                    field.form.undo()
                } else if (Shortcuts.isRedo(event.key, event.modifiers)) {
                    field.form.redo()
                } else if (Shortcuts.isCopyValue(event.key, event.modifiers)) {
                    field.copyValueRequested()
                } else if (Shortcuts.opensContextMenu(event.key, event.modifiers)) {
                    field.contextMenuRequested()
                } else if (Shortcuts.isHideValues(event.key, event.modifiers)) {
                    field.form.toggleHideValues() // the field takes Ctrl+Shift+H before the menu could
                } else if (event.key === Qt.Key_Tab && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
                    field.tabbed(true)
                } else if (event.key === Qt.Key_Backtab) {
                    field.tabbed(false)
                } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                           && !(field.multiLine && (event.modifiers & Qt.ShiftModifier))) {
                    field.tabbed(true)
                } else {
                    return
                }
                event.accepted = true
            }

            Text {
                visible: edit.length === 0
                text: field.placeholderText
                font: edit.font
                color: field.palette.placeholderText
                Accessible.ignored: true
            }
        }
    }
}
