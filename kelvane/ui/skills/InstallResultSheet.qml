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
    padding: Theme.dialogPadding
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
        "remoteVerified": { color: Theme.green, text: qsTr("Latest content (remote, SHA256 verified)") },
        "fetchFailed": { color: Theme.orange, text: qsTr("Bundled content (network unavailable)") },
        "hashMismatch": { color: Theme.orange, text: qsTr("Bundled content (remote hash mismatch)") },
        "bundleMissing": { color: Theme.destructive, text: qsTr("Bundled content not found") }
    })
    readonly property var statuses: ({
        "installed": { mark: "✓", color: Theme.green },
        "markerUpdated": { mark: "↻", color: Theme.blue },
        "skipped": { mark: "−", color: Theme.grey },
        "failed": { mark: "✕", color: Theme.destructive }
    })

    InstallResultGroups {
        id: resultGroups
        reports: sheet.controller.reports
    }

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: Theme.spacingLarge

        Label {
            text: qsTr("Skills Installation Results")
            font.pixelSize: Theme.fontLargeTitle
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
                model: sheet.controller.hasSession ? resultGroups : null
                delegate: Rectangle {
                    id: card
                    required property string displayName
                    required property var targets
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
                            text: card.displayName
                            font.bold: true
                        }
                        Repeater {
                            model: card.targets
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
                                        text: reportRow.modelData.title
                                        color: reportRow.modelData.titleIsStatus ? sheet.palette.placeholderText : sheet.palette.windowText
                                        wrapMode: Text.Wrap
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        visible: text.length > 0
                                        text: reportRow.modelData.detail
                                        font.pixelSize: Theme.fontSmall
                                        elide: reportRow.modelData.titleIsStatus ? Text.ElideMiddle : Text.ElideNone
                                        wrapMode: reportRow.modelData.titleIsStatus ? Text.NoWrap : Text.Wrap
                                        color: sheet.palette.placeholderText
                                    }
                                }
                                ToolButton {
                                    visible: reportRow.modelData.at !== ""
                                    contentItem: SymbolIcon { symbol: "folder"; color: sheet.palette.buttonText }
                                    onClicked: FileManager.showFile(reportRow.modelData.at)
                                    Accessible.name: qsTr("Show in File Manager")
                                    Accessible.onPressAction: clicked()
                                    ToolTip.visible: hovered
                                    ToolTip.text: qsTr("Show in File Manager")
                                }
                            }
                        }
                    }
                }
            }
        }

        Label {
            text: qsTr("Tools that need manual steps")
            font.pixelSize: Theme.fontSmall
            font.bold: true
            color: sheet.palette.placeholderText
        }
        Label {
            text: qsTr("• Cursor User Rules · JetBrains AI Assistant · Zed Rules Library — add it yourself in the Settings UI")
            font.pixelSize: Theme.fontTiny
            color: sheet.palette.placeholderText
        }
        Label {
            text: qsTr("• Aider · Claude.ai — needs separate setup")
            font.pixelSize: Theme.fontTiny
            color: sheet.palette.placeholderText
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                text: qsTr("Reinstall")
                onClicked: sheet.reinstall()
                Accessible.onPressAction: clicked()
            }
            Item { Layout.fillWidth: true }
            Button {
                id: done
                objectName: "doneButton"
                text: qsTr("Done")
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
