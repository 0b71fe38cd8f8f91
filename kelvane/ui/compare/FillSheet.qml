pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// "Add Missing Keys": the keys a template file has and a file lacks, each chosen or not, with a
// value (blank, or the template's on request, editable), added beside their neighbours as one
// edit. "Update .env.example": the keys the example gains (blank), or the example to be created,
// shown before anything is written.
Dialog {
    id: sheet
    required property CompareModel compareModel
    required property AppModel appModel
    // What the sheet offers and what is chosen.
    readonly property FillChoices choices: FillChoices { compareModel: sheet.compareModel }
    readonly property bool forExample: choices.forExample
    readonly property var preview: choices.preview
    readonly property var templates: choices.templates
    readonly property var target: choices.target

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: Theme.dialogPadding
    width: Math.min(560, parent ? parent.width - 40 : 560)
    closePolicy: Popup.CloseOnEscape

    function openForKeys(column) {
        choices.openForKeys(column)
        open()
    }
    function openForExample(column) {
        choices.openForExample(column)
        open()
    }
    function confirm() {
        if (choices.confirm())
            close()
    }

    // The sheet's heading, also its name for a screen reader.
    readonly property string heading: !target ? ""
        : forExample ? qsTr("Update %1").arg(preview.exampleLabel || ".env.example")
        : qsTr("Add Missing Keys to %1").arg(target.label)
    // Named for a screen reader by its title (the heading below draws it).
    title: heading
    header: null

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: Theme.spacingLarge
        Label {
            Layout.fillWidth: true
            text: sheet.heading
            font.bold: true
            font.pixelSize: Theme.fontHeading
            elide: Text.ElideMiddle
        }
        RowLayout {
            visible: !sheet.forExample
            Layout.fillWidth: true
            Label { text: qsTr("From:") }
            ComboBox {
                id: templateBox
                objectName: "fillTemplate"
                Layout.fillWidth: true
                model: sheet.templates
                textRole: "label"
                currentIndex: sheet.choices.templateIndex
                Accessible.name: qsTr("Template file")
                onActivated: index => sheet.choices.templateIndex = index
            }
        }
        CheckBox {
            id: useTemplateValues
            objectName: "useTemplateValues"
            visible: !sheet.forExample && sheet.choices.count > 0
            text: qsTr("Fill in the template's values")
            checked: sheet.choices.useTemplateValues
            Accessible.onPressAction: { toggle(); toggled() } // toggle() alone does not signal the change
            onToggled: sheet.choices.useTemplateValues = checked
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            visible: text !== ""
            color: sheet.forExample && sheet.preview.problem ? Theme.red : palette.windowText
            text: !sheet.target ? ""
                : sheet.forExample ? (sheet.preview.problem ? sheet.preview.problem
                                      : sheet.choices.count === 0 ? qsTr("%1 has every key already.").arg(sheet.preview.exampleLabel)
                                      : sheet.preview.created ? qsTr("%1 will be created from %2 without its values, with these keys:").arg(sheet.preview.exampleLabel).arg(sheet.target.label)
                                      : qsTr("These keys will be added to %1 with blank values; nothing is removed:").arg(sheet.preview.exampleLabel))
                : sheet.choices.count === 0 ? qsTr("%1 has every key of this template.").arg(sheet.target.label)
                : qsTr("Each key is added beside its neighbours in the template; a section the file lacks comes with its heading.")
        }
        ListView {
            id: candidateList
            objectName: "fillCandidates"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 320)
            visible: sheet.choices.count > 0
            clip: true
            model: sheet.choices
            spacing: Theme.spacingTiny
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: candidateList.contentHeight > candidateList.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Keys to add")
            // The example's keys are only read (no choice): the list takes the keyboard itself,
            // the arrow keys walk it, and Return confirms.
            activeFocusOnTab: sheet.forExample
            keyNavigationEnabled: sheet.forExample
            highlightFollowsCurrentItem: false
            Keys.onReturnPressed: sheet.confirm()
            Keys.onEnterPressed: sheet.confirm()
            delegate: RowLayout {
                id: candidate
                required property int index
                required property string key
                required property bool chosen
                required property string value
                required property bool encrypted
                required property bool isPrivateKey
                width: candidateList.width - 16
                spacing: Theme.spacing
                Accessible.role: Accessible.ListItem
                Accessible.name: candidate.key
                // A key the example gains: text to read, in the text's own colour.
                Label {
                    objectName: "exampleKey:" + candidate.key
                    visible: sheet.forExample
                    Layout.fillWidth: true
                    leftPadding: Theme.spacing
                    topPadding: Theme.spacingTiny
                    bottomPadding: Theme.spacingTiny
                    text: candidate.key
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: "monospace"
                    color: sheet.palette.windowText
                    // The current key of the list, when the list has the keyboard.
                    background: Rectangle {
                        color: "transparent"
                        border.width: candidateList.activeFocus && candidate.ListView.isCurrentItem ? 2 : 0
                        border.color: sheet.palette.highlight
                        radius: 2
                    }
                    Accessible.ignored: true // the row says it
                }
                CheckBox {
                    objectName: "choose:" + candidate.key
                    visible: !sheet.forExample
                    Layout.preferredWidth: 220
                    text: candidate.key
                    checked: candidate.chosen
                    font.family: "monospace"
                    onToggled: sheet.choices.setChosen(candidate.index, checked)
                    Accessible.name: qsTr("Add %1").arg(candidate.key)
                    Accessible.onPressAction: { toggle(); toggled() } // toggle() alone does not signal the change
                    Keys.onReturnPressed: sheet.confirm()
                    Keys.onEnterPressed: sheet.confirm()
                }
                TextField {
                    objectName: "value:" + candidate.key
                    visible: !sheet.forExample
                    Layout.fillWidth: true
                    enabled: candidate.chosen
                    // Hidden values and private keys: filled in without being shown, as a row
                    // of bullets that tells not even the length (screen readers are not told
                    // either). Coming onto the field keeps it hidden, as in the form: it shows
                    // on F2 or once the user types or pastes, which goes after the value.
                    property bool revealed: false
                    readonly property bool masked: (sheet.appModel.masking.hideValues || candidate.isPrivateKey)
                                                   && !revealed && candidate.value !== ""
                    onActiveFocusChanged: if (!activeFocus) revealed = false
                    function reveal() {
                        revealed = true
                        deselect()
                        cursorPosition = length
                    }
                    text: masked ? "" : candidate.value
                    placeholderText: masked ? HiddenValueKeys.mask
                                   : candidate.encrypted ? qsTr("blank (encrypted in the template)") : qsTr("blank")
                    onTextEdited: {
                        // Text that reached the field while it showed nothing (an input method,
                        // a middle-click paste) goes after the hidden value, never over it. What
                        // the user types stays in view until they move on.
                        const wasMasked = masked
                        revealed = true
                        sheet.choices.setValue(candidate.index, wasMasked ? candidate.value + text : text)
                        if (wasMasked)
                            cursorPosition = length
                    }
                    Accessible.name: qsTr("Value of %1").arg(candidate.key)
                    Keys.onPressed: event => {
                        // Return confirms the sheet, hidden or not.
                        if (!masked || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                            return
                        switch (HiddenValueKeys.actionFor(event.key, event.modifiers, event.text)) {
                        case HiddenValueKeys.Reveal:
                            reveal()
                            break
                        case HiddenValueKeys.Type:
                            reveal()
                            insert(length, event.text)
                            sheet.choices.setValue(candidate.index, text)
                            break
                        case HiddenValueKeys.Paste:
                            reveal()
                            paste()
                            sheet.choices.setValue(candidate.index, text)
                            break
                        default:
                            return
                        }
                        event.accepted = true
                    }
                    Keys.onReturnPressed: sheet.confirm()
                    Keys.onEnterPressed: sheet.confirm()
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                id: cancelButton
                objectName: "fillCancel"
                text: qsTr("Cancel")
                onClicked: sheet.close()
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            Button {
                id: confirmButton
                objectName: "fillConfirm"
                text: sheet.forExample ? (sheet.preview.created ? qsTr("Create") : qsTr("Update")) : qsTr("Add")
                highlighted: true
                enabled: sheet.choices.canConfirm
                onClicked: sheet.confirm()
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
    // The sheet's first control takes the keyboard: the first key's box, or the example's list
    // of keys; else the button that acts. Return anywhere in the sheet confirms it.
    onOpened: Qt.callLater(() => { // qmllint disable type
        candidateList.forceLayout()
        candidateList.currentIndex = 0
        const box = sheet.forExample ? null : firstBox()
        if (box)
            box.forceActiveFocus(Qt.TabFocusReason)
        else if (sheet.forExample && candidateList.visible)
            candidateList.forceActiveFocus(Qt.TabFocusReason)
        else if (confirmButton.enabled)
            confirmButton.forceActiveFocus(Qt.TabFocusReason)
        else
            cancelButton.forceActiveFocus(Qt.TabFocusReason)
    })
    function firstBox() {
        const row = candidateList.itemAtIndex(0)
        for (let i = 0; row && i < row.children.length; ++i) {
            if (row.children[i].objectName.startsWith("choose:"))
                return row.children[i]
        }
        return null
    }
}
