pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The outcome of an installation, per tool and per project, and where the rule body came from.
Dialog {
    id: sheet
    required property SkillsInstallController controller
    required property ContentViewState viewState
    signal reinstall()

    modal: true
    width: 620
    padding: 20
    anchors.centerIn: parent
    closePolicy: Popup.CloseOnEscape
    onRejected: controller.dismissSession()

    Connections {
        target: sheet.controller
        function onSessionChanged() {
            if (sheet.controller.hasSession && !sheet.visible)
                sheet.open()
            else if (!sheet.controller.hasSession && sheet.visible)
                sheet.close()
        }
    }

    readonly property var origins: ({
        "remoteVerified": { color: Theme.green, text: qsTr("최신 본문 (원격, SHA256 검증됨)") },
        "fetchFailed": { color: Theme.orange, text: qsTr("번들 본문 (네트워크 사용 불가)") },
        "hashMismatch": { color: Theme.orange, text: qsTr("번들 본문 (원격 해시 불일치)") },
        "bundleMissing": { color: Theme.destructive, text: qsTr("번들 본문을 찾을 수 없습니다") }
    })
    readonly property var statuses: ({
        "installed": { mark: "✓", color: Theme.green },
        "markerUpdated": { mark: "↻", color: Theme.blue },
        "skipped": { mark: "−", color: Theme.grey },
        "failed": { mark: "✕", color: Theme.destructive }
    })

    function statusText(status, reason) {
        if (status === "installed") return qsTr("설치 완료")
        if (status === "markerUpdated") return qsTr("갱신 완료 (기존 룰 보존)")
        if (status === "failed") return qsTr("실패 · ") + reason
        return reason
    }
    // The tools in report order, each with its rows.
    function groups() {
        const reports = controller.reports
        const order = []
        const byTool = {}
        for (let row = 0; row < reports.rowCount(); ++row) {
            const at = index => reports.data(reports.index(row, 0), index)
            const report = {
                toolID: at(InstallReportsModel.ToolIDRole),
                displayName: at(InstallReportsModel.DisplayNameRole),
                project: at(InstallReportsModel.ProjectRole),
                status: at(InstallReportsModel.StatusRole),
                at: at(InstallReportsModel.AtRole),
                reason: at(InstallReportsModel.ReasonRole)
            }
            if (!byTool[report.toolID]) {
                byTool[report.toolID] = { displayName: report.displayName, reports: [] }
                order.push(report.toolID)
            }
            byTool[report.toolID].reports.push(report)
        }
        return order.map(id => byTool[id])
    }

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: Theme.spacingLarge

        Label {
            text: qsTr("Skills 설치 결과")
            font.pixelSize: 20
            font.bold: true
        }
        RowLayout {
            spacing: Theme.spacingSmall
            Rectangle {
                width: 8
                height: 8
                radius: Theme.radius
                color: sheet.origins[sheet.controller.origin]?.color ?? "transparent"
            }
            Label {
                objectName: "originLine"
                text: sheet.origins[sheet.controller.origin]?.text ?? ""
                font.pixelSize: Theme.fontSmall
            }
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(320, Math.min(480, groupList.contentHeight))
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            ListView {
                id: groupList
                objectName: "reportGroups"
                spacing: Theme.spacing
                clip: true
                model: sheet.controller.hasSession ? sheet.groups() : []
                delegate: Rectangle {
                    id: card
                    required property var modelData
                    width: groupList.width - 14
                    implicitHeight: cardColumn.implicitHeight + 20
                    radius: Theme.radiusLarge
                    color: Theme.subtleFill
                    ColumnLayout {
                        id: cardColumn
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: Theme.spacingSmall
                        Label {
                            text: card.modelData.displayName
                            font.bold: true
                        }
                        Repeater {
                            model: card.modelData.reports
                            delegate: RowLayout {
                                id: reportRow
                                required property var modelData
                                Layout.fillWidth: true
                                spacing: Theme.spacing
                                // The status's filled circle with its mark, drawn in place: a tinted
                                // icon would lose the white mark.
                                Rectangle {
                                    Layout.preferredWidth: 16
                                    Layout.preferredHeight: 16
                                    Layout.leftMargin: 1
                                    Layout.rightMargin: 1
                                    radius: Theme.radiusLarge
                                    color: sheet.statuses[reportRow.modelData.status].color
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: reportRow.modelData.status
                                    Label {
                                        anchors.centerIn: parent
                                        text: sheet.statuses[reportRow.modelData.status].mark
                                        color: Theme.onMark
                                        font.pixelSize: Theme.fontSmall
                                        font.bold: true
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 1
                                    Label {
                                        Layout.fillWidth: true
                                        text: reportRow.modelData.project
                                              ? reportRow.modelData.project.split("/").pop()
                                              : sheet.statusText(reportRow.modelData.status, reportRow.modelData.reason)
                                        color: reportRow.modelData.project ? sheet.palette.windowText : sheet.palette.placeholderText
                                        wrapMode: Text.Wrap
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        visible: text.length > 0
                                        text: reportRow.modelData.project
                                              ? "· " + sheet.statusText(reportRow.modelData.status, reportRow.modelData.reason)
                                              : (reportRow.modelData.at && reportRow.modelData.status !== "skipped" ? "· " + reportRow.modelData.at : "")
                                        font.pixelSize: Theme.fontSmall
                                        elide: reportRow.modelData.project ? Text.ElideNone : Text.ElideMiddle
                                        wrapMode: reportRow.modelData.project ? Text.Wrap : Text.NoWrap
                                        color: sheet.palette.placeholderText
                                    }
                                }
                                ToolButton {
                                    visible: !!reportRow.modelData.at && reportRow.modelData.status !== "skipped"
                                    contentItem: SymbolIcon { symbol: "folder"; color: sheet.palette.buttonText }
                                    onClicked: FileManager.showFile(reportRow.modelData.at)
                                    Accessible.name: qsTr("Finder에서 보기")
                                    Accessible.onPressAction: clicked()
                                    ToolTip.visible: hovered
                                    ToolTip.text: qsTr("Finder에서 보기")
                                }
                            }
                        }
                    }
                }
            }
        }

        Label {
            text: qsTr("수동 단계가 필요한 도구")
            font.pixelSize: Theme.fontSmall
            font.bold: true
            color: sheet.palette.placeholderText
        }
        Label {
            text: qsTr("• Cursor User Rules · JetBrains AI Assistant · Zed Rules Library — Settings UI에서 직접 등록")
            font.pixelSize: Theme.fontTiny
            color: sheet.palette.placeholderText
        }
        Label {
            text: qsTr("• Aider · Claude.ai — 별도 설정 필요")
            font.pixelSize: Theme.fontTiny
            color: sheet.palette.placeholderText
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                text: qsTr("다시 설치")
                onClicked: sheet.reinstall()
                Accessible.onPressAction: clicked()
            }
            Item { Layout.fillWidth: true }
            Button {
                id: done
                objectName: "doneButton"
                text: qsTr("완료")
                highlighted: true
                onClicked: sheet.controller.dismissSession()
                Accessible.onPressAction: clicked()
                // The default button: Return anywhere in the sheet.
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
    onAboutToShow: done.forceActiveFocus()
}
