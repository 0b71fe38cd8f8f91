import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// "Something went wrong" with the model's error; every error opens it, the same one twice too.
Dialog {
    id: alert
    required property AppModel appModel
    property string message
    modal: true
    padding: Theme.dialogPadding
    anchors.centerIn: parent
    width: Theme.dialogWidth
    title: qsTr("Something went wrong")
    header: DialogTitle { dialog: alert }
    closePolicy: Popup.CloseOnEscape
    onClosed: appModel.alerts.clearErrorMessage()

    function showError(text) {
        alert.message = text
        detailsButton.checked = false
        alert.open()
    }
    Connections {
        target: alert.appModel.alerts
        function onErrorShown(message) {
            alert.showError(message)
        }
    }
    // Made after an error was shown (the window makes its dialogs after its first frame): it opens.
    Component.onCompleted: if (appModel.alerts.errorMessage !== "") showError(appModel.alerts.errorMessage)

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: Theme.spacingWide
        Label {
            objectName: "errorText"
            Layout.fillWidth: true
            text: alert.message
            wrapMode: Text.Wrap
        }
        // What the tool itself said, on request.
        Button {
            id: detailsButton
            objectName: "detailsButton"
            visible: alert.appModel.alerts.errorDetails !== ""
            checkable: true
            flat: true
            text: checked ? qsTr("Hide Details") : qsTr("Details")
            Accessible.onPressAction: toggle()
        }
        Label {
            objectName: "errorDetails"
            Layout.fillWidth: true
            visible: detailsButton.visible && detailsButton.checked
            text: alert.appModel.alerts.errorDetails
            wrapMode: Text.WrapAnywhere
            font.family: "monospace"
            textFormat: Text.PlainText
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.spacing
            // After another program's change: the edit that was not saved, made again.
            Button {
                objectName: "reapplyButton"
                visible: alert.appModel.unsavedEdits.hasUnsavedEdit
                text: qsTr("Re-apply My Edit")
                onClicked: {
                    alert.appModel.unsavedEdits.reapplyUnsavedEdit()
                    alert.close()
                }
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            Button {
                id: ok
                text: qsTr("OK")
                onClicked: alert.close()
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
    onAboutToShow: ok.forceActiveFocus()
}
