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
    anchors.centerIn: parent
    width: 400
    title: qsTr("Something went wrong")
    closePolicy: Popup.CloseOnEscape
    onClosed: appModel.clearErrorMessage()

    Connections {
        target: alert.appModel
        function onErrorShown(message) {
            alert.message = message
            alert.open()
        }
    }

    contentItem: ColumnLayout {
        spacing: 16
        Label {
            objectName: "errorText"
            Layout.fillWidth: true
            text: alert.message
            wrapMode: Text.Wrap
        }
        Button {
            id: ok
            Layout.alignment: Qt.AlignRight
            text: qsTr("OK")
            onClicked: alert.close()
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }
    onAboutToShow: ok.forceActiveFocus()
}
