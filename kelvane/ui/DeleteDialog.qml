import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// "Delete File": the file's name between backticks; "Delete" or "Cancel".
Dialog {
    id: dialog
    required property ContentViewState viewState
    modal: true
    anchors.centerIn: parent
    width: 380
    title: qsTr("Delete File")
    closePolicy: Popup.CloseOnEscape
    onRejected: viewState.cancelDelete()

    contentItem: ColumnLayout {
        spacing: 16
        Label {
            objectName: "deleteMessage"
            Layout.fillWidth: true
            text: dialog.viewState.deleteMessage
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                id: cancelButton
                text: qsTr("Cancel")
                focus: true
                onClicked: dialog.viewState.cancelDelete()
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            Button {
                objectName: "confirmDeleteButton"
                text: qsTr("Delete")
                palette.button: "#c62828"
                palette.buttonText: "white"
                onClicked: dialog.viewState.confirmDelete()
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
    onAboutToShow: cancelButton.forceActiveFocus()

    // Shown while its field is set; closing it by any means clears the field.
    Connections {
        target: dialog.viewState
        function onPendingDeleteChanged() {
            if (dialog.viewState.pendingDeleteFileID !== "" && !dialog.visible)
                dialog.open()
            else if (dialog.viewState.pendingDeleteFileID === "" && dialog.visible)
                dialog.close()
        }
    }
}
