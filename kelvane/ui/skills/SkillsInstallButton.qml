import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// Starts the skills installation over the sidebar's projects; busy while it runs.
ToolButton {
    id: button
    required property SkillsInstallController controller
    required property var projectPaths

    objectName: "skillsInstallButton"
    enabled: !controller.inProgress
    onClicked: controller.install(projectPaths)
    Accessible.name: controller.inProgress ? qsTr("Installing…") : qsTr("Install Skills")
    Accessible.description: qsTr("Installs Kelvane's .env skill into the AI coding tools you use.")
    Accessible.onPressAction: clicked()
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: qsTr("Installs Kelvane's .env skill into the AI coding tools you use.")

    contentItem: RowLayout {
        spacing: Theme.spacingSmall
        BusyIndicator {
            visible: button.controller.inProgress
            running: visible
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }
        SymbolIcon {
            visible: !button.controller.inProgress
            symbol: "system-software-install"
            color: button.palette.buttonText
        }
        Label { text: button.controller.inProgress ? qsTr("Installing…") : qsTr("Install Skills") }
    }
}
