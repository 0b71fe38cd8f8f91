import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The inline new-file field: a name, or a path inside the project starting with "/", with the
// project's folders offered as the user types.
Rectangle {
    id: tab
    required property ContentViewState viewState
    property alias field: field

    implicitWidth: layout.implicitWidth + 24
    color: palette.button

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: tab.palette.mid
    }

    RowLayout {
        id: layout
        anchors.centerIn: parent
        spacing: Theme.spacing

        SymbolIcon { symbol: "list-add"; size: Theme.iconTiny; color: tab.palette.placeholderText }

        NoSelectAllInputField {
            id: field
            objectName: "newFileField"
            Layout.preferredWidth: 172
            placeholderText: ".env"
            focusRequestID: tab.viewState.newFile.focusRequestID
            Accessible.name: qsTr("New file name")
            onTextEdited: {
                tab.viewState.newFile.name = text
                tab.viewState.newFile.recomputeSuggestions(cursorPosition)
            }
            onCursorPositionChanged: if (activeFocus) tab.viewState.newFile.recomputeSuggestions(cursorPosition)
            onSubmitted: tab.viewState.newFile.submit(cursorPosition)
            onArrowUp: event => event.accepted = tab.viewState.newFile.arrowUp()
            onArrowDown: event => event.accepted = tab.viewState.newFile.arrowDown()
            onEscapePressed: event => event.accepted = tab.viewState.newFile.escape()
        }

        ToolButton {
            objectName: "cancelNewFileButton"
            implicitWidth: 22
            implicitHeight: 22
            padding: 3
            contentItem: SymbolIcon { symbol: "window-close"; size: Theme.iconSmall; color: tab.palette.placeholderText }
            onClicked: tab.viewState.newFile.cancel()
            Accessible.name: qsTr("Cancel new file")
            Accessible.onPressAction: clicked()
        }
    }

    Connections {
        target: tab.viewState.newFile
        // The state's name (a reset, an accepted folder) replaces the field's; typing is not echoed.
        function onNameChanged() {
            if (field.text !== tab.viewState.newFile.name)
                field.text = tab.viewState.newFile.name
        }
        function onCaretRequested(position) {
            Qt.callLater(function() { // qmllint disable type
                field.cursorPosition = Math.min(position, field.text.length)
                tab.viewState.newFile.recomputeSuggestions(field.cursorPosition)
            })
        }
    }

    // Focus as soon as the field exists.
    Component.onCompleted: Qt.callLater(tab.viewState.newFile.requestFocus) // qmllint disable type
}
