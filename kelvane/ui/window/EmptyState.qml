import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// A centred message for an editor area with nothing to edit.
Item {
    id: root
    property string title
    property string message

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(420, root.width - 32)
        spacing: 10

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            symbol: "system-search"
            size: Theme.iconLarge
            color: root.palette.placeholderText
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            font.pixelSize: Theme.fontTitle
            font.bold: true
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "emptyStateMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.message
            // `.env` in a message is a file name, set as code rather than shown with its backticks.
            textFormat: Text.MarkdownText
            color: root.palette.placeholderText
            wrapMode: Text.Wrap
        }
    }
}
