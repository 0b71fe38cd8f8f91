import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// "Duplicate File": a name (".env.staging") and "Exclude values". It stays open after a failure,
// with the typed name, while the error alert says why.
Dialog {
    id: sheet
    objectName: "duplicateSheet"
    required property ContentViewState viewState
    modal: true
    padding: Theme.dialogPadding
    width: 360
    anchors.centerIn: parent
    closePolicy: Popup.CloseOnEscape
    focus: true
    // Named for a screen reader by its title (the heading below draws it).
    title: qsTr("Duplicate File")
    header: null
    onAboutToShow: nameField.forceActiveFocus()
    onRejected: viewState.fileActions.cancelDuplicate()

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: Theme.spacingWide
        Label {
            text: sheet.title
            font.bold: true
            font.pixelSize: Theme.fontHeading
        }
        TextField {
            id: nameField
            objectName: "duplicateName"
            Layout.fillWidth: true
            placeholderText: ".env.staging"
            text: sheet.viewState.fileActions.duplicateName
            onTextEdited: sheet.viewState.fileActions.duplicateName = text
            Accessible.name: qsTr("Name of the copy")
            Keys.onReturnPressed: sheet.viewState.fileActions.confirmDuplicate()
            Keys.onEnterPressed: sheet.viewState.fileActions.confirmDuplicate()
        }
        Switch {
            objectName: "excludeValues"
            text: qsTr("Exclude values")
            checked: sheet.viewState.fileActions.duplicateWithoutValues
            onToggled: sheet.viewState.fileActions.duplicateWithoutValues = checked
            Accessible.onPressAction: { toggle(); toggled() } // toggle() alone does not signal the change
            // Space switches it; Return makes the copy, as from the name field.
            Keys.onReturnPressed: sheet.viewState.fileActions.confirmDuplicate()
            Keys.onEnterPressed: sheet.viewState.fileActions.confirmDuplicate()
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                text: qsTr("Cancel")
                onClicked: sheet.viewState.fileActions.cancelDuplicate()
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            Button {
                objectName: "duplicateButton"
                text: qsTr("Duplicate")
                highlighted: true
                onClicked: sheet.viewState.fileActions.confirmDuplicate()
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }

    // Shown while its field is set; closing it by any means clears the field.
    Connections {
        target: sheet.viewState.fileActions
        function onDuplicateSourceFileIDChanged() {
            if (sheet.viewState.fileActions.duplicateSourceFileID !== "" && !sheet.visible)
                sheet.open()
            else if (sheet.viewState.fileActions.duplicateSourceFileID === "" && sheet.visible)
                sheet.close()
        }
    }
}
