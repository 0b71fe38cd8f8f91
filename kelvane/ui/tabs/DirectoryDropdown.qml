pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The folders offered under the new-file field.
Rectangle {
    id: dropdown
    required property ContentViewState viewState
    property NoSelectAllInputField field: null

    width: Math.max(200, Math.min(320, column.implicitWidth + 8))
    height: column.implicitHeight + 8
    radius: 6
    color: palette.button
    border.color: palette.mid
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Folders")

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Theme.spacingTiny
        spacing: 0

        Repeater {
            model: dropdown.viewState.newFile.suggestions
            delegate: Rectangle {
                id: suggestion
                required property string modelData
                required property int index
                Layout.fillWidth: true
                implicitWidth: suggestionRow.implicitWidth + 20
                implicitHeight: suggestionRow.implicitHeight + 10
                radius: Theme.radius
                color: index === dropdown.viewState.newFile.selectedIndex
                       ? Theme.tint(dropdown.palette.highlight, 0.22)
                       : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData
                RowLayout {
                    id: suggestionRow
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: Theme.spacingSmall
                    SymbolIcon { symbol: "folder"; color: dropdown.palette.placeholderText }
                    Label { text: suggestion.modelData; Layout.fillWidth: true }
                }
                TapHandler {
                    onTapped: {
                        dropdown.viewState.newFile.selectedIndex = suggestion.index
                        dropdown.viewState.newFile.acceptSuggestion(dropdown.field ? dropdown.field.cursorPosition : -1)
                    }
                }
            }
        }
    }
}
