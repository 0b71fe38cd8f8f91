import QtQuick
import Kelvane.Ui

// "Delete File": the file's name between backticks, asked while a tab's delete waits for an
// answer (FileActions.pendingDeleteFileID).
ConfirmDialog {
    required property FileActions fileActions
    width: Theme.narrowDialogWidth
    title: qsTr("Delete File")
    message: fileActions.deleteMessage
    messageLabel.objectName: "deleteMessage"
    confirmText: qsTr("Delete")
    confirmButton.objectName: "confirmDeleteButton"
    destructive: true
    shown: fileActions.pendingDeleteFileID !== ""
    onConfirmed: fileActions.confirmDelete()
    onCanceled: fileActions.cancelDelete()
}
