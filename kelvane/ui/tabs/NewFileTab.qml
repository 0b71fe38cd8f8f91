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

        SymbolIcon { symbol: "plus"; size: 11; color: tab.palette.placeholderText }

        NoSelectAllInputField {
            id: field
            objectName: "newFileField"
            Layout.preferredWidth: 172
            placeholderText: ".env"
            focusRequestID: tab.viewState.newFileFieldFocusRequestID
            Accessible.name: qsTr("New file name")
            onTextEdited: {
                tab.viewState.newFileName = text
                tab.viewState.recomputeSuggestions(cursorPosition)
            }
            onCursorPositionChanged: if (activeFocus) tab.viewState.recomputeSuggestions(cursorPosition)
            onSubmitted: tab.viewState.submitNewFile(cursorPosition)
            onArrowUp: event => event.accepted = tab.viewState.arrowUp()
            onArrowDown: event => event.accepted = tab.viewState.arrowDown()
            onEscapePressed: event => event.accepted = tab.viewState.escape()
        }

        ToolButton {
            objectName: "cancelNewFileButton"
            implicitWidth: 22
            implicitHeight: 22
            padding: 3
            contentItem: SymbolIcon { symbol: "xmark"; size: 12; color: tab.palette.placeholderText }
            onClicked: tab.viewState.cancelNewFileTab()
            Accessible.name: qsTr("Cancel new file")
            Accessible.onPressAction: clicked()
        }
    }

    Connections {
        target: tab.viewState
        // The state's text (a reset, an accepted folder) replaces the field's; typing is not echoed.
        function onNewFileTabChanged() {
            if (field.text !== tab.viewState.newFileName)
                field.text = tab.viewState.newFileName
        }
        function onNewFileCaretRequested(position) {
            Qt.callLater(function() { // qmllint disable type
                field.cursorPosition = Math.min(position, field.text.length)
                tab.viewState.recomputeSuggestions(field.cursorPosition)
            })
        }
    }

    // Focus as soon as the field exists.
    Component.onCompleted: Qt.callLater(tab.viewState.requestNewFileFieldFocus) // qmllint disable type
}
