import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// A large file being read in the background: its name, how far the read has come, and Cancel,
// which goes back to the file shown before. Or the form of a large file being laid out (after a
// switch from the raw text, whose typed text is parsed first): Cancel goes back to the text. It
// covers the editors: they have nothing to show or edit yet.
Rectangle {
    id: root
    required property FileLoader loader
    // The form's layout and the editor switch, for the form being laid out.
    property ContentViewState viewState: null
    // The open file's name.
    property string fileName: ""
    readonly property bool loading: root.loader.loading
    readonly property bool laying: !root.loading && root.viewState !== null && root.viewState.form.building
    // Shown while either goes on.
    readonly property bool busy: root.loading || root.laying
    // The keyboard comes to Cancel (F6, or the load starting while the editor had it).
    function takeFocus() {
        cancelButton.forceActiveFocus(Qt.TabFocusReason)
        return true
    }
    function cancel() {
        if (root.loading)
            root.loader.cancel()
        else if (root.laying)
            root.viewState.editor.mode = EditorMode.Text
    }
    color: palette.window

    // Clicks and wheel turns stop here rather than reach the editors below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => { wheel.accepted = true }
    }
    Keys.onEscapePressed: root.cancel()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(420, root.width - 2 * Theme.spacingWide)
        spacing: Theme.spacingLarge

        Label {
            id: title
            objectName: "loadingTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.loading ? qsTr("Opening %1…").arg(root.loader.fileName) : qsTr("Preparing the form of %1…").arg(root.fileName)
            font.pixelSize: Theme.fontHeading
            font.bold: true
            elide: Text.ElideMiddle
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        ProgressBar {
            objectName: "loadingBar"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: root.loading ? root.loader.progress : root.laying ? root.viewState.form.buildProgress : 0
            Accessible.name: title.text
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.loading ? qsTr("This file is large. Cancel goes back to the file shown before.")
                               : qsTr("This file is large. Cancel goes back to its text.")
            color: root.palette.placeholderText
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Button {
            id: cancelButton
            objectName: "cancelLoading"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Cancel")
            Accessible.name: root.loading ? qsTr("Cancel opening %1").arg(root.loader.fileName)
                                          : qsTr("Cancel preparing the form of %1").arg(root.fileName)
            onClicked: root.cancel()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            Accessible.onPressAction: clicked()
        }
    }
}
