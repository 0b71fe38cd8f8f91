import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// One tab per file of the selected location, the new-file tab while it is open, and "+".
Rectangle {
    id: strip
    required property AppModel appModel
    required property ContentViewState viewState
    // The new-file tab, for placing the folder dropdown under it (null while it is closed), and
    // its left edge in the strip.
    property Item newFileTab: null
    readonly property real newFileTabX: newFileTabLoader.x - flick.contentX

    implicitHeight: 37
    color: palette.button

    FileTabsModel {
        id: tabs
        appModel: strip.appModel
    }

    Component {
        id: newFileTabComponent
        NewFileTab {
            height: 37
            viewState: strip.viewState
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: strip.palette.mid
    }

    Flickable {
        id: flick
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
                id: newFileTabLoader
                active: strip.viewState.isCreatingFileTab
                height: row.height
                sourceComponent: newFileTabComponent
                onItemChanged: strip.newFileTab = item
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
