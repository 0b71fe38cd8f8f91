import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The outcome of an update check, with the links of a newer release; shown when a check ends.
Dialog {
    id: dialog
    // None in tests.
    required property UpdateChecker updater
    objectName: "updateDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: Theme.dialogPadding
    width: Theme.dialogWidth
    title: qsTr("Check for Updates…")
    header: DialogTitle { dialog: dialog }
    standardButtons: Dialog.Close
    ColumnLayout {
        width: parent.width
        spacing: 10
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: dialog.updater ? dialog.updater.message : ""
        }
        LinkButton {
            visible: dialog.updater !== null && dialog.updater.updateAvailable && String(dialog.updater.releaseNotesUrl) !== ""
            text: qsTr("Release notes")
            font.pixelSize: Theme.fontBody
            onClicked: Qt.openUrlExternally(dialog.updater.releaseNotesUrl)
        }
        LinkButton {
            visible: dialog.updater !== null && dialog.updater.updateAvailable && String(dialog.updater.downloadUrl) !== ""
            text: qsTr("Download")
            font.pixelSize: Theme.fontBody
            onClicked: Qt.openUrlExternally(dialog.updater.downloadUrl)
        }
    }
    Connections {
        target: dialog.updater
        function onFinished() {
            dialog.open()
        }
    }
}
