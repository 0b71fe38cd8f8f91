pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// One tab per file of the selected location, the new-file tab while it is open, and "+".
Rectangle {
    id: strip
    required property AppModel appModel
    required property ContentViewState viewState
    // The new-file tab, for placing the folder dropdown under it (null while it is closed).
    property Item newFileTab: null

    implicitHeight: 37
    color: palette.button

    FileTabsModel {
        id: tabs
        appModel: strip.appModel
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: strip.palette.mid
    }

    Flickable {
        anchors.fill: parent
        contentWidth: row.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: row
            height: strip.height

            Repeater {
                model: strip.appModel.selectedProjectID !== "" ? tabs : null
                delegate: FileTab {
                    height: row.height
                    viewState: strip.viewState
                }
            }

            Label {
                visible: strip.appModel.selectedProjectID !== "" && tabs.count === 0
                height: row.height
                leftPadding: 12
                rightPadding: 12
                verticalAlignment: Text.AlignVCenter
                text: qsTr("No .env files are available to edit in this project.")
                color: strip.palette.placeholderText
            }

            Loader {
                active: strip.viewState.isCreatingFileTab
                height: row.height
                sourceComponent: NewFileTab {
                    height: row.height
                    viewState: strip.viewState
                    Component.onCompleted: strip.newFileTab = this
                    Component.onDestruction: strip.newFileTab = null
                }
            }

            ToolButton {
                objectName: "newFileButton"
                visible: strip.appModel.selectedProjectID !== ""
                height: row.height
                width: 37
                contentItem: SymbolIcon { symbol: "plus"; color: strip.palette.buttonText }
                onClicked: strip.viewState.openNewFileTab()
                Accessible.name: qsTr("New .env file")
                Accessible.onPressAction: clicked()
                ToolTip.visible: hovered
                ToolTip.text: qsTr("New .env file")
            }
        }
    }
}
