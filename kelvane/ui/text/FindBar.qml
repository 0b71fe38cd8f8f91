import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// Incremental search in the raw text: the match count, Return / Shift+Return for the next and
// previous match, Escape to close.
ToolBar {
    id: bar
    required property TextEdit editor
    property alias input: input
    readonly property int matchCount: finder.matchCount
    readonly property int current: finder.current
    signal closed()

    TextFinder {
        id: finder
        document: bar.editor.textDocument
    }
    // The editor holds a part of a longer text: a step that would wrap around within it is
    // offered to the rest first (`wrapping`), whose handler sets `wentBeyond` once it has found
    // and selected a match there.
    property bool partial: false
    property bool wentBeyond: false
    signal wrapping(int direction, string needle)
    // Next (1), previous (-1), or the first match at or after the caret (0), selected.
    function go(step, withinPart) {
        finder.needle = input.text
        const from = bar.editor.selectionStart
        const selected = bar.editor.selectedText.length > 0
        const found = finder.step(step, from, selected)
        const wrapped = !found || (step > 0 ? finder.matchStart <= from && selected
                                            : step < 0 ? finder.matchStart >= from : finder.matchStart < from)
        if (bar.partial && !withinPart && wrapped) {
            bar.wentBeyond = false
            bar.wrapping(step < 0 ? -1 : 1, input.text)
            if (bar.wentBeyond)
                return
        }
        if (found)
            bar.editor.select(finder.matchStart, finder.matchEnd)
    }
    function close() {
        visible = false
        closed()
    }
    function focusInput() {
        input.forceActiveFocus()
        input.selectAll()
    }
    onVisibleChanged: if (visible) focusInput()

    // The count, told to screen readers as it changes.
    Announcer {
        id: countAnnouncer
    }

    RowLayout {
        anchors.fill: parent
        spacing: Theme.spacingSmall
        SymbolIcon { symbol: "edit-find"; color: bar.palette.placeholderText }
        TextField {
            id: input
            objectName: "findField"
            Layout.preferredWidth: 240
            placeholderText: qsTr("Find")
            Accessible.name: qsTr("Find")
            onTextEdited: bar.go(0)
            Keys.onReturnPressed: event => bar.go(event.modifiers & Qt.ShiftModifier ? -1 : 1)
            Keys.onEnterPressed: event => bar.go(event.modifiers & Qt.ShiftModifier ? -1 : 1)
            Keys.onEscapePressed: bar.close()
        }
        Label {
            objectName: "matchCount"
            text: input.text.length === 0 ? "" : bar.matchCount === 0 ? qsTr("No matches")
                                  : bar.partial ? qsTr("%1 of %2 in the lines shown").arg(bar.current + 1).arg(bar.matchCount)
                                  : qsTr("%1 of %2").arg(bar.current + 1).arg(bar.matchCount)
            color: bar.palette.placeholderText
            onTextChanged: text => { if (text !== "") countAnnouncer.say(text) }
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            contentItem: SymbolIcon { symbol: "window-close"; size: Theme.iconSmall; color: bar.palette.placeholderText }
            onClicked: bar.close()
            Accessible.name: qsTr("Close find")
            Accessible.onPressAction: clicked()
        }
    }
}
