import QtQuick
import QtQuick.Controls
import Kelvane.Ui

// A plain text button in the accent colour ("more", "less"), reachable by Tab and Space.
AbstractButton {
    id: button
    focusPolicy: Qt.StrongFocus
    padding: 0
    font.pixelSize: Theme.fontSmall
    font.weight: Font.Medium
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    contentItem: Label {
        text: button.text
        font.pixelSize: button.font.pixelSize
        font.weight: button.font.weight
        font.underline: button.visualFocus || button.hovered
        color: Theme.accentText
    }
}
