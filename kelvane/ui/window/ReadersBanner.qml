import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// Programs found in the selected project that read its env files (a package.json depending on
// dotenv, a compose file, ...), not yet among the project's readers: added when the user says
// so, never by themselves; declined, they are not proposed again for the project.
Rectangle {
    id: banner
    // The EditorArea it stands in (for its buttons' Tab order).
    required property var owner
    required property ProjectReaders readers
    required property bool fileShown
    // The row with the buttons, made when the banner first shows.
    readonly property Item row: rowLoader.item as Item
    visible: fileShown && readers.proposed.length > 0
    height: visible ? rowLoader.implicitHeight + 16 : 0
    color: palette.alternateBase
    z: 1
    property bool shown: false
    onVisibleChanged: if (visible) shown = true

    Loader {
        id: rowLoader
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: Theme.spacingWide }
        active: banner.visible || banner.shown
        // qmllint disable unqualified
        sourceComponent: RowLayout {
            spacing: Theme.spacing
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingTiny
                Label {
                    objectName: "readersProposal"
                    Layout.fillWidth: true
                    text: qsTr("Other programs read this project's env files. Kelvane can write values so that they read them alike too, and mark the lines they read differently.")
                    wrapMode: Text.Wrap
                    readonly property int screenReaderRole: Accessible.AlertMessage
                    Accessible.name: text
                }
                Repeater {
                    model: banner.readers.proposed
                    Label {
                        required property string modelData
                        objectName: "proposedReader"
                        Layout.fillWidth: true
                        Layout.leftMargin: Theme.spacing
                        text: qsTr("%1: %2").arg(modelData).arg(banner.readers.whyProposed(modelData))
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.fontSmall
                        color: banner.palette.placeholderText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
            BannerButton {
                owner: banner.owner
                objectName: "acceptProposedReaders"
                Layout.alignment: Qt.AlignVCenter
                text: qsTr("Add to Readers")
                onClicked: { banner.readers.acceptProposed(); banner.owner.takeFocus() } // the keyboard is not left on nothing
            }
            BannerButton {
                owner: banner.owner
                objectName: "declineProposedReaders"
                Layout.alignment: Qt.AlignVCenter
                text: qsTr("Ignore")
                onClicked: { banner.readers.declineProposed(); banner.owner.takeFocus() }
            }
        }
        // qmllint enable unqualified
    }
}
