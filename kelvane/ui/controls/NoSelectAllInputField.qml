import QtQuick
import QtQuick.Controls
import Kelvane.Ui

// A one-line field that puts the caret at the end when it gets focus (instead of selecting all),
// takes focus when `focusRequestID` changes, and reports Up, Down and Escape to its owner, who
// accepts the event when it handled it.
TextField {
    id: field
    property int focusRequestID: 0
    property int lastFocusRequestID: 0
    signal arrowUp(var event)
    signal arrowDown(var event)
    signal escapePressed(var event)
    signal submitted()

    font.family: "monospace"
    font.pixelSize: Theme.fontField
    font.weight: Font.Medium
    selectByMouse: true
    background: null

    Component.onCompleted: lastFocusRequestID = focusRequestID
    onFocusRequestIDChanged: {
        if (focusRequestID === lastFocusRequestID)
            return
        lastFocusRequestID = focusRequestID
        Qt.callLater(function() { field.forceActiveFocus() }) // qmllint disable type
    }
    onActiveFocusChanged: if (activeFocus) { deselect(); cursorPosition = text.length }

    Keys.onUpPressed: event => { event.accepted = false; arrowUp(event) }
    Keys.onDownPressed: event => { event.accepted = false; arrowDown(event) }
    Keys.onEscapePressed: event => { event.accepted = false; escapePressed(event) }
    Keys.onReturnPressed: submitted()
    Keys.onEnterPressed: submitted()
}
