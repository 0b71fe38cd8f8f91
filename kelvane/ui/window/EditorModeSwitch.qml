import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The toolbar's switch between the form, the raw text and the comparison: three segments, the
// chosen one filled with the highlight colour (a checked button's shading alone is hard to tell
// apart in dark themes). Told to screen readers as radio buttons.
RowLayout {
    id: modeSwitch
    required property EditorMode editor
    objectName: "editorModeSwitch"
    spacing: 0

    component Segment: Button {
        id: segment
        required property int mode
        required property EditorMode editor
        Layout.preferredWidth: Math.max(60, implicitWidth)
        horizontalPadding: Theme.buttonPadding
        checkable: true
        checked: segment.editor.mode === segment.mode
        background: Rectangle {
            implicitHeight: 26
            radius: Theme.radiusSmall
            color: segment.checked ? segment.palette.highlight
                 : segment.down || segment.hovered ? segment.palette.midlight
                 : segment.palette.button
            border.color: segment.visualFocus ? segment.palette.highlight : segment.palette.mid
            border.width: segment.visualFocus ? 2 : 1
        }
        contentItem: Label {
            text: segment.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: segment.checked ? segment.palette.highlightedText : segment.palette.buttonText
        }
        onClicked: segment.editor.mode = segment.mode
        readonly property int screenReaderRole: Accessible.RadioButton
        Accessible.onPressAction: clicked()
        onToggled: segment.editor.mode = segment.mode // also the accessibility toggle
    }

    Segment {
        objectName: "formSegment"
        editor: modeSwitch.editor
        mode: EditorMode.Form
        text: qsTr("Form")
    }
    Segment {
        objectName: "textSegment"
        editor: modeSwitch.editor
        mode: EditorMode.Text
        text: qsTr("Text")
    }
    Segment {
        objectName: "compareSegment"
        editor: modeSwitch.editor
        mode: EditorMode.Compare
        text: qsTr("Compare")
    }
}
