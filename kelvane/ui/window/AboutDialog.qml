import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// "About Kelvane": the version, the licence given at build time (none shown when unnamed) and Qt's.
Dialog {
    id: dialog
    required property string licence
    objectName: "aboutDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: Theme.dialogPadding
    width: Theme.narrowDialogWidth
    title: qsTr("About Kelvane")
    header: DialogTitle { dialog: dialog }
    standardButtons: Dialog.Close
    ColumnLayout {
        width: parent.width
        spacing: Theme.spacing
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTr("Kelvane %1\nAn editor for .env files.").arg(Qt.application.version)
        }
        Label {
            objectName: "licenceLabel"
            Layout.fillWidth: true
            visible: dialog.licence !== ""
            wrapMode: Text.Wrap
            text: qsTr("Licence: %1").arg(dialog.licence)
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: palette.placeholderText
            text: qsTr("Built with Qt, used under the GNU Lesser General Public License version 3.")
        }
    }
}
