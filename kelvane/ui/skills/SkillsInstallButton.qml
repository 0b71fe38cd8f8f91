import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// Starts the guardrail installation over the sidebar's projects; busy while it runs.
ToolButton {
    id: button
    required property SkillsInstallController controller
    required property var projectURLs

    objectName: "skillsInstallButton"
    enabled: !controller.inProgress
    onClicked: controller.install(projectURLs)
    Accessible.name: controller.inProgress ? qsTr("설치 중…") : qsTr("Skills 설치")
    Accessible.description: qsTr("사용 중인 AI 코딩 도구에 Quorvalent 가드레일을 설치합니다.")
    Accessible.onPressAction: clicked()
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: qsTr("사용 중인 AI 코딩 도구에 Quorvalent 가드레일을 설치합니다.")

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
            symbol: "shippingbox.and.arrow.backward"
            color: button.palette.buttonText
        }
        Label { text: button.controller.inProgress ? qsTr("설치 중…") : qsTr("Skills 설치") }
    }
}
