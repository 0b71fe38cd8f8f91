import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The window's toolbar, at its right end: "Hide Values", "Install Skills" and, while a file is
// open, the editor mode switch.
ToolBar {
    id: toolBar
    required property AppModel appModel
    required property ContentViewState viewState
    required property SkillsInstallController installController
    // The button asks; the editors hand over what they hold before the values are hidden.
    signal hideValuesToggled(bool hide)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacing
        anchors.rightMargin: Theme.spacing
        spacing: Theme.spacing
        Item { Layout.fillWidth: true }
        ToolButton {
            objectName: "hideValuesButton"
            text: qsTr("Hide Values")
            icon.source: Theme.icon(checked ? "view-conceal" : "view-reveal")
            icon.color: palette.buttonText
            checkable: true
            checked: toolBar.appModel.masking.hideValues
            onToggled: {
                toolBar.hideValuesToggled(checked)
                checked = Qt.binding(() => toolBar.appModel.masking.hideValues)
            }
            // Told as a check box (its state is then read out), and pressed through the
            // accessibility tree as a click presses it: toggle() alone would not tell the model.
            readonly property int screenReaderRole: Accessible.CheckBox
        }
        SkillsInstallButton {
            controller: toolBar.installController
            projectPaths: toolBar.appModel.projectPaths
        }
        EditorModeSwitch {
            visible: toolBar.appModel.hasSelectedFile
            editor: toolBar.viewState.editor
        }
    }
}
