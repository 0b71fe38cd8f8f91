import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// A question before an action: the message, "Cancel" (the default) and the action's button,
// red when it may break something, with a second action beside it when `alternativeText` is set.
// Open while `shown`; closing it by any means cancels.
Dialog {
    id: dialog
    property string message
    property string confirmText
    property bool destructive: false
    property string alternativeText
    property bool shown: false
    property alias messageLabel: messageLabel
    property alias confirmButton: confirmButton
    signal confirmed()
    signal alternative()
    signal canceled()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: Theme.dialogPadding
    width: Theme.dialogWidth
    header: DialogTitle { dialog: dialog }
    closePolicy: Popup.CloseOnEscape
    onShownChanged: shown ? open() : close()
    onRejected: canceled()
    onAboutToShow: cancelButton.forceActiveFocus()

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: Theme.spacingWide
        Label {
            id: messageLabel
            objectName: "confirmMessage"
            Layout.fillWidth: true
            text: dialog.message
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                id: cancelButton
                objectName: "cancelButton"
                horizontalPadding: Theme.buttonPadding
                text: qsTr("Cancel")
                onClicked: dialog.canceled()
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            Button {
                objectName: "alternativeButton"
                horizontalPadding: Theme.buttonPadding
                visible: dialog.alternativeText !== ""
                text: dialog.alternativeText
                onClicked: dialog.alternative()
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            Button {
                id: confirmButton
                objectName: "confirmButton"
                horizontalPadding: Theme.buttonPadding
                text: dialog.confirmText
                palette.buttonText: Theme.onMark
                // A flat fill: the style's gradient would lighten it until white on it is unreadable.
                background: Rectangle {
                    implicitWidth: 80
                    implicitHeight: 24
                    radius: Theme.radiusSmall
                    color: {
                        const fill = dialog.destructive ? Theme.destructive : Theme.accent
                        return confirmButton.down ? Qt.darker(fill, 1.15) : fill
                    }
                    border.color: Qt.darker(color, 1.2)
                }
                onClicked: dialog.confirmed()
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
}
