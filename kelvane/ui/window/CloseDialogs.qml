import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The dialogs of closing with an edit that is not on disk, and of the edits the last run left
// behind; what they decide is the CloseFlow's.
Item {
    id: dialogs
    required property CloseFlow flow
    required property AppModel appModel
    readonly property string openFile: appModel.selectedFile ? appModel.selectedFile.displayPath : ""

    // While the close waits for a save (a re-encryption may take seconds), it says so; "Cancel"
    // keeps the window.
    Dialog {
        id: closingWait
        objectName: "closingWait"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: Theme.dialogPadding
        width: Theme.dialogWidth
        closePolicy: Popup.CloseOnEscape
        visible: dialogs.flow.waitingForSave
        onRejected: dialogs.flow.keepOpen()
        standardButtons: Dialog.Cancel
        title: qsTr("Finishing the Save")
        header: DialogTitle { dialog: closingWait }
        RowLayout {
            width: parent.width
            spacing: Theme.spacingWide
            BusyIndicator {
                running: closingWait.visible
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTr("Kelvane closes once %1 is saved.").arg(dialogs.openFile)
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
    }
    // Closing with an edit that is not on disk.
    ConfirmDialog {
        objectName: "quitDialog"
        title: qsTr("Unsaved Edit")
        message: qsTr("The last edit of %1 is not saved in the file.").arg(dialogs.openFile)
        confirmText: qsTr("Save Again")
        alternativeText: qsTr("Discard")
        shown: dialogs.flow.asking
        onConfirmed: dialogs.flow.saveAgain()
        onAlternative: dialogs.flow.discard()
        onCanceled: dialogs.flow.keepOpen()
    }
    // Edits that were not on disk when Kelvane last ended, offered one at a time.
    ConfirmDialog {
        objectName: "recoveryDialog"
        title: qsTr("Recover Unsaved Edit")
        message: qsTr("Kelvane ended while an edit of %1 was not saved. Restore it on the file as it is now?").arg(dialogs.flow.recoveryName)
        confirmText: qsTr("Restore")
        alternativeText: qsTr("Discard")
        shown: dialogs.flow.offeringRecovery
        onConfirmed: dialogs.flow.restoreRecovery()
        onAlternative: dialogs.flow.discardRecovery()
        onCanceled: dialogs.flow.keepRecovery()
    }
}
