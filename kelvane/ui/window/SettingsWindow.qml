import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The settings window: grouping of the form, and what is shared about the program's use.
ApplicationWindow {
    id: settings
    required property AppModel appModel
    property AppPreferences preferences: null
    property AnalyticsClient analytics: null
    property bool advancedExpanded: false

    title: qsTr("Settings")
    width: 460
    height: 260
    minimumWidth: 460
    maximumWidth: 460
    minimumHeight: 260
    maximumHeight: 260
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
