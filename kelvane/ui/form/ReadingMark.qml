pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// A card's mark for a key that the project's readers (dotenv, python-dotenv, ...) read
// differently: a quiet line saying so, which opens its detail under it: who reads what and why,
// a button for each reading the line can be rewritten to mean, and which readers cannot agree
// when no spelling suits them all. What it shows comes from `marks` (values shown as the form
// shows them); it decides nothing.
ColumnLayout {
    id: mark
    required property ReadingMarks marks
    required property string key
    // The one-line mark, and the card's name for screen readers.
    required property string text
    required property string label
    // Whether the detail shows (the card's to say); its button asks for it to open or close.
    property bool open: false
    signal openRequested(bool open)
    // Tab or Shift+Tab out of the mark's button ("mark") or out of the detail ("detail").
    signal tabbed(string part, bool forward)
    // A reading was chosen: the card has the line rewritten to mean it.
    signal chosen(int choice)

    // Read again whenever the marks change (`count` changes with them, and its signal is theirs).
    readonly property string detail: open && marks.count >= 0 ? quoted(marks.detailFor(key)) : ""
    readonly property var choices: open && marks.count >= 0 ? marks.choicesFor(key) : []
    readonly property string cannotAgree: open && marks.count >= 0 ? quoted(marks.cannotAgreeFor(key)) : ""

    spacing: Theme.spacingSmall

    // A value or a reader's name stands in quotes, not in Markdown's backticks.
    function quoted(text) {
        return text.replace(/`([^`]*)`/g, "“$1”")
    }
    // Gives the keyboard to the mark's button ("mark") or to the detail's first button
    // ("detail"); false when that is not there.
    function focusPart(part) {
        if (part === "mark") {
            markButton.forceActiveFocus(Qt.TabFocusReason)
            return true
        }
        if (!open || choiceButtons.count === 0)
            return false
        const first = choiceButtons.itemAt(0) as Button
        first.forceActiveFocus(Qt.TabFocusReason)
        return true
    }
    function holdsFocus() {
        for (let item = Window.activeFocusItem; item; item = item.parent) {
            if (item === mark)
                return true
        }
        return false
    }

    AbstractButton {
        id: markButton
        objectName: "readingMarkButton"
        Layout.fillWidth: true
        focusPolicy: Qt.TabFocus
        padding: 0
        topPadding: 1
        bottomPadding: 1
        checkable: false
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("%1: %2").arg(mark.label).arg(mark.text)
        Accessible.description: mark.open ? mark.detail : qsTr("Shows who reads what")
        Accessible.onPressAction: clicked()
        onClicked: mark.openRequested(!mark.open)
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Keys.onTabPressed: mark.tabbed("mark", true)
        Keys.onBacktabPressed: mark.tabbed("mark", false)
        contentItem: RowLayout {
            spacing: Theme.spacingTiny
            SymbolIcon {
                symbol: "dialog-warning"
                size: Theme.iconTiny
                color: Theme.yellowText
            }
            Label {
                objectName: "readingMarkText"
                // As wide as its text (the arrow follows it), wrapped within the card.
                Layout.maximumWidth: mark.width - 2 * (Theme.iconTiny + Theme.spacingTiny)
                text: mark.quoted(mark.text)
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSmall
                font.weight: Font.Medium
                font.underline: markButton.hovered
                color: Theme.yellowText
            }
            SymbolIcon {
                symbol: mark.open ? "go-down" : "go-next"
                size: Theme.iconTiny
                color: Theme.yellowText
            }
            Item { Layout.fillWidth: true }
        }
        // Where the keyboard is.
        background: Rectangle {
            visible: markButton.visualFocus
            color: "transparent"
            border.color: Theme.focusRing
            radius: Theme.radiusSmall
        }
    }

    // The detail, while open.
    ColumnLayout {
        objectName: "readingMarkDetail"
        Layout.fillWidth: true
        Layout.leftMargin: Theme.iconTiny + Theme.spacingTiny
        visible: mark.open
        spacing: Theme.spacingSmall
        Label {
            objectName: "readingMarkDetailText"
            Layout.fillWidth: true
            text: mark.detail
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSmall
            color: mark.palette.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Label {
            objectName: "readingMarkCannotAgree"
            Layout.fillWidth: true
            // Once: the detail may say it already.
            visible: text !== "" && !mark.detail.includes(text)
            text: mark.cannotAgree
            wrapMode: Text.Wrap
            font.pixelSize: Theme.fontSmall
            color: mark.palette.placeholderText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacingSmall
            visible: choiceButtons.count > 0
            Repeater {
                id: choiceButtons
                model: mark.choices
                Button {
                    id: choice
                    required property int index
                    required property string modelData
                    objectName: "readingChoice" + index
                    text: mark.quoted(modelData)
                    width: Math.min(implicitWidth, parent.width)
                    horizontalPadding: Theme.buttonPadding
                    font.pixelSize: Theme.fontSmall
                    focusPolicy: Qt.TabFocus
                    Accessible.name: qsTr("%1 for %2").arg(text).arg(mark.label)
                    Accessible.onPressAction: clicked()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Keys.onTabPressed: {
                        if (choice.index + 1 < choiceButtons.count)
                            (choiceButtons.itemAt(choice.index + 1) as Button).forceActiveFocus(Qt.TabFocusReason)
                        else
                            mark.tabbed("detail", true)
                    }
                    Keys.onBacktabPressed: {
                        if (choice.index > 0)
                            (choiceButtons.itemAt(choice.index - 1) as Button).forceActiveFocus(Qt.TabFocusReason)
                        else
                            mark.tabbed("detail", false)
                    }
                    onClicked: mark.chosen(choice.index)
                }
            }
        }
    }
}
