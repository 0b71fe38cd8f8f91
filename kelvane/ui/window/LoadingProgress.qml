import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// A large file being read in the background: its name, how far the read has come, and Cancel,
// which goes back to the file shown before. It covers the editors: they have nothing to edit yet.
Rectangle {
    id: root
    required property FileLoader loader
    // The keyboard comes to Cancel (F6, or the load starting while the editor had it).
    function takeFocus() {
        cancelButton.forceActiveFocus(Qt.TabFocusReason)
        return true
    }
    color: palette.window

    // Clicks and wheel turns stop here rather than reach the editors below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => { wheel.accepted = true }
    }
    Keys.onEscapePressed: root.loader.cancel()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(420, root.width - 2 * Theme.spacingWide)
        spacing: Theme.spacingLarge

        Label {
            id: title
            objectName: "loadingTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Opening %1…").arg(root.loader.fileName)
            font.pixelSize: Theme.fontHeading
            font.bold: true
            elide: Text.ElideMiddle
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        ProgressBar {
            objectName: "loadingBar"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: root.loader.progress
            Accessible.name: title.text
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("This file is large. Cancel goes back to the file shown before.")
            color: root.palette.placeholderText
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Button {
            id: cancelButton
            objectName: "cancelLoading"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Cancel")
            Accessible.name: qsTr("Cancel opening %1").arg(root.loader.fileName)
            onClicked: root.loader.cancel()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Accessible.onPressAction: clicked()
        }
    }
}
