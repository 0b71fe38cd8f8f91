pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The settings window: grouping of the form, the programs that read the selected project's env
// files, and what is shared about the program's use.
ApplicationWindow {
    id: settings
    required property AppModel appModel
    property AppPreferences preferences: null
    property AnalyticsClient analytics: null
    property bool advancedExpanded: false

    title: qsTr("Settings")
    // Taller for the readers' list than for the other tabs.
    readonly property int tabHeight: tabs.currentIndex === 2 ? 540 : 260
    width: 460
    height: tabHeight
    minimumWidth: 460
    maximumWidth: 460
    minimumHeight: tabHeight
    maximumHeight: tabHeight
    flags: Qt.Dialog
    palette.highlight: Theme.accent
    palette.placeholderText: Theme.secondaryText
    palette.link: Theme.accentText

    // Escape closes it, as any dialog; the keyboard goes back to the main window.
    Shortcut {
        sequences: [StandardKey.Cancel] // qmllint disable unqualified
        onActivated: settings.close()
    }
    // A closed window keeps no focused control, which screen readers would still report.
    onVisibleChanged: {
        if (visible)
            return
        for (let item = activeFocusItem; item && item.focus; item = activeFocusItem)
            item.focus = false // up to the window itself, through the focus scopes around it
        if (transientParent)
            transientParent.requestActivate()
    }

    FocusRing {
        window: settings
    }

    // Shown over the main window (its transient parent), a third of the way down, and given the keyboard.
    function showOverParent() {
        if (transientParent) {
            x = transientParent.x + (transientParent.width - width) / 2
            y = transientParent.y + (transientParent.height - height) / 3
        }
        show()
        raise()
        requestActivate()
    }

    // A tab that shows where the keyboard is.
    component SettingsTab: TabButton {
        id: tab
        icon.color: palette.buttonText
        Accessible.onPressAction: { checked = true; clicked() }
        Rectangle {
            visible: tab.visualFocus
            anchors.fill: parent
            anchors.margins: 3
            radius: Theme.radiusSmall
            color: "transparent"
            border.color: tab.palette.highlight
        }
    }

    header: TabBar {
        id: tabs
        SettingsTab {
            text: qsTr("Settings")
            icon.source: Theme.icon("preferences-system")
        }
        SettingsTab {
            text: qsTr("Privacy")
            icon.source: Theme.icon("security-high")
        }
        SettingsTab {
            objectName: "readersTab"
            text: qsTr("Readers")
            icon.source: Theme.icon("text-x-generic")
        }
    }

    StackLayout {
        anchors.fill: parent
        anchors.margins: Theme.dialogPadding
        currentIndex: tabs.currentIndex

        ColumnLayout {
            spacing: 14
            Switch {
                objectName: "groupingSwitch"
                text: qsTr("Disable grouping")
                checked: settings.appModel.groupingDisabled
                onToggled: settings.appModel.groupingDisabled = checked
            }
            Label {
                Layout.fillWidth: true
                objectName: "groupingCaption"
                text: qsTr("Shows every key in a single list instead of grouping the form under its comment headers.")
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSmall
                color: settings.palette.placeholderText
            }
            Item { Layout.fillHeight: true }
        }

        ColumnLayout {
            spacing: Theme.spacingWide
            LinkButton {
                objectName: "privacyPolicyLink"
                visible: settings.privacyPolicyUrl !== ""
                text: qsTr("Privacy Policy")
                font.pixelSize: Theme.fontBody
                onClicked: Qt.openUrlExternally(settings.privacyPolicyUrl)
            }
            LinkButton {
                objectName: "termsLink"
                visible: settings.termsUrl !== ""
                text: qsTr("Terms of Service")
                font.pixelSize: Theme.fontBody
                onClicked: Qt.openUrlExternally(settings.termsUrl)
            }
            Button {
                objectName: "advancedToggle"
                flat: true
                text: (settings.advancedExpanded ? "▾ " : "▸ ") + qsTr("Advanced")
                onClicked: settings.advancedExpanded = !settings.advancedExpanded
                Accessible.name: qsTr("Advanced")
                Accessible.onPressAction: clicked()
            }
            ColumnLayout {
                visible: settings.advancedExpanded
                Layout.topMargin: 4 - 16
                Layout.leftMargin: Theme.spacingWide
                spacing: Theme.spacingLarge
                CheckBox {
                    objectName: "analyticsCheckBox"
                    text: qsTr("Share anonymous usage statistics")
                    enabled: settings.preferences !== null
                    checked: settings.preferences ? settings.preferences.analyticsEnabled : false
                    onToggled: settings.preferences.analyticsEnabled = checked
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("Kelvane's crash reporter follows this setting too; a change reaches it at the next launch of Kelvane.")
                    wrapMode: Text.Wrap
                    font.pixelSize: Theme.fontSmall
                    color: settings.palette.placeholderText
                }
                LinkButton {
                    objectName: "showEventsButton"
                    visible: settings.analytics !== null
                    text: qsTr("Show the events captured since Kelvane started")
                    onClicked: eventsDialog.open()
                }
            }
            Item { Layout.fillHeight: true }
        }

        // The programs that read the selected project's env files: Kelvane writes values so that
        // each of them reads what was typed, and marks what they read differently.
        ColumnLayout {
            id: readersPage
            readonly property ProjectReaders readers: settings.appModel.readers
            readonly property bool hasProject: settings.appModel.selectedProjectID !== ""
            // As a script's array (its methods are not known on a list of strings).
            readonly property var chosen: readers.chosen
            spacing: Theme.spacingSmall
            Label {
                objectName: "readersHeading"
                Layout.fillWidth: true
                text: qsTr("Programs that read these files")
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Label {
                objectName: "readersProject"
                Layout.fillWidth: true
                visible: readersPage.hasProject
                text: qsTr("Project: %1").arg(settings.appModel.selectedProjectID)
                elide: Text.ElideMiddle
                font.pixelSize: Theme.fontSmall
            }
            Label {
                objectName: "readersCaption"
                Layout.fillWidth: true
                Layout.bottomMargin: Theme.spacingTiny
                text: readersPage.hasProject
                      ? qsTr("Values are written so that each program chosen reads them as typed; where they read a value differently, the form and the text say so.")
                      : qsTr("Select a project to choose the programs that read its files.")
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSmall
                color: settings.palette.placeholderText
            }
            Repeater {
                model: readersPage.hasProject ? readersPage.readers.ids : []
                RowLayout {
                    id: readerRow
                    required property string modelData
                    readonly property string version: readersPage.readers.versionOf(modelData)
                    Layout.fillWidth: true
                    spacing: Theme.spacing
                    CheckBox {
                        objectName: "reader_" + readerRow.modelData
                        Layout.preferredWidth: 130
                        topPadding: 2
                        bottomPadding: 2
                        text: readerRow.modelData
                        checked: readersPage.chosen.includes(readerRow.modelData)
                        onToggled: readersPage.readers.setChosen(readerRow.modelData, checked)
                        Accessible.description: readerRow.version
                    }
                    Label {
                        Layout.fillWidth: true
                        text: readerRow.version
                        elide: Text.ElideRight
                        font.pixelSize: Theme.fontSmall
                        color: settings.palette.placeholderText
                        Accessible.ignored: true // the check box's description
                    }
                }
            }
            // Programs found in the project, not yet chosen: the same question as the window's banner.
            ColumnLayout {
                objectName: "settingsReadersProposal"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacing
                visible: readersPage.hasProject && readersPage.readers.proposed.length > 0
                spacing: Theme.spacingTiny
                Label {
                    Layout.fillWidth: true
                    text: qsTr("Found in the project:")
                    font.pixelSize: Theme.fontSmall
                    font.weight: Font.Medium
                }
                Repeater {
                    model: readersPage.readers.proposed
                    Label {
                        required property string modelData
                        Layout.fillWidth: true
                        text: qsTr("%1: %2").arg(modelData).arg(readersPage.readers.whyProposed(modelData))
                        wrapMode: Text.Wrap
                        font.pixelSize: Theme.fontSmall
                        color: settings.palette.placeholderText
                    }
                }
                RowLayout {
                    spacing: Theme.spacing
                    Button {
                        objectName: "acceptProposedReadersButton"
                        text: qsTr("Add to Readers")
                        horizontalPadding: Theme.buttonPadding
                        onClicked: readersPage.readers.acceptProposed()
                    }
                    Button {
                        objectName: "declineProposedReadersButton"
                        text: qsTr("Ignore")
                        horizontalPadding: Theme.buttonPadding
                        onClicked: readersPage.readers.declineProposed()
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }

    // Every event as it would be sent: names and properties, never a path, key or value.
    CapturedEvents {
        id: capturedEvents
        client: settings.analytics
    }
    Dialog {
        id: eventsDialog
        objectName: "eventsDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent.width - 20
        height: parent.height - 20
        modal: true
        padding: Theme.dialogPadding
        title: qsTr("Captured events")
        header: DialogTitle { dialog: eventsDialog }
        standardButtons: Dialog.Close
        ScrollView {
            anchors.fill: parent
            TextArea {
                objectName: "eventsText"
                readOnly: true
                wrapMode: TextEdit.Wrap
                font.family: "monospace"
                font.pixelSize: Theme.fontSmall
                text: capturedEvents.text
                Accessible.name: qsTr("Captured events")
            }
        }
    }

    // Where the two links lead: build settings of a packaged release (none in a plain build).
    property string privacyPolicyUrl: ""
    property string termsUrl: ""
}
