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
    property int matchCount: 0
    property int current: -1
    signal closed()

    function matches() {
        const needle = input.text.toLowerCase()
        if (needle.length === 0)
            return []
        const haystack = editor.text.toLowerCase()
        const found = []
        for (let at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.length))
            found.push(at)
        return found
    }
    function go(step) {
        const found = matches()
        matchCount = found.length
        if (found.length === 0) {
            current = -1
            return
        }
        const caret = editor.selectionStart
        let index
        if (step > 0) {
            index = found.findIndex(at => at > caret || (at === caret && editor.selectedText.length === 0))
            if (index < 0) index = 0
        } else if (step < 0) {
            index = -1
            for (let i = found.length - 1; i >= 0; --i) {
                if (found[i] < caret) { index = i; break }
            }
            if (index < 0) index = found.length - 1
        } else {
            index = found.findIndex(at => at >= caret)
            if (index < 0) index = 0
        }
        current = index
        editor.select(found[index], found[index] + input.text.length)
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

    RowLayout {
        anchors.fill: parent
        spacing: Theme.spacingSmall
        SymbolIcon { symbol: "magnifyingglass"; color: bar.palette.placeholderText }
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
                                                                  : qsTr("%1 of %2").arg(bar.current + 1).arg(bar.matchCount)
            color: bar.palette.placeholderText
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            contentItem: SymbolIcon { symbol: "xmark"; size: 12; color: bar.palette.placeholderText }
            onClicked: bar.close()
            Accessible.name: qsTr("Close find")
            Accessible.onPressAction: clicked()
        }
    }
}
