// A long value in its card, as a user meets it: the real form over a real AppModel on a temporary
// file. However long the value, the card shows it and takes typing at its end, the file gets it
// whole, and a change of the window's width leaves a long value's text as it was laid out.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "LongValue"
    when: windowShown
    width: 900
    height: 700
    property var window: null

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/Kelvane/Ui/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        window = component.createObject(null, { appModel: workspace, installController: installer, launchArguments: [] })
        verify(window)
        tryVerify(() => window.visible && workspace.hasSelectedFile)
        window.viewState.editor.mode = EditorMode.Form
        waitForRendering(window.contentItem)
    }
    function cleanupTestCase() {
        window.destroy()
    }

    // The file holds `text`, saved; the form shows it.
    function load(text) {
        workspace.editing.updateRawText(text)
        tryVerify(() => !workspace.isSaving, 5000)
    }
    function card(key) {
        const form = findChild(window, "formMode")
        for (let i = 0; i < form.list.count; ++i) {
            form.list.positionViewAtIndex(i, ListView.Contain)
            const item = form.list.itemAtIndex(i)
            if (item && item.entryID !== undefined && item.key === key)
                return item
        }
        fail("no card " + key)
    }

    function test_typingAtTheEnd_data() {
        return [
            { tag: "short", length: 20, shape: "wrap" },
            { tag: "one line", length: 20000, shape: "line" },
            { tag: "a megabyte", length: 1000000, shape: "shortened" },
        ]
    }
    function test_typingAtTheEnd(data) {
        const value = "x".repeat(data.length - 1) + "y"
        const file = "BIG=" + value + "\nAFTER=1\n"
        load(file)
        const big = card("BIG")
        const field = big.valueField
        compare(big.valueShape, data.shape)
        compare(field.draft.length, data.length)
        // Only a shortened value shows less than itself, and says so.
        compare(field.text.length < data.length, data.shape === "shortened")
        compare(findChild(big, "valueNote").visible, data.shape === "shortened")
        compare(field.input.Accessible.name, "Value of BIG")
        compare(field.input.Accessible.description, data.shape === "shortened" ? big.valueNote : "")
        // Showing it changed nothing.
        compare(workspace.rawText.length, file.length)

        // A narrower window: a long value's edit keeps its width (its text is not laid out
        // again); a short one's follows the card.
        const edit = field.input
        const before = edit.width
        window.width -= 150
        tryVerify(() => big.width < window.width)
        waitForRendering(window.contentItem)
        compare(edit.width === before, data.shape !== "wrap")
        window.width += 150

        // From the key, as the keyboard goes.
        mouseClick(big.keyField, 5, big.keyField.height / 2)
        keyClick(Qt.Key_Tab)
        verify(field.hasFocus)
        keyClick(Qt.Key_End, Qt.ControlModifier)
        keyClick("Z")
        tryVerify(() => !workspace.isSaving, 5000)
        compare(field.draft.length, data.length + 1)
        const saved = disk.read(projectPath + "/.env")
        compare(saved.length, file.length + 1)
        verify(saved === "BIG=" + value + "Z\nAFTER=1\n")
    }

    // A line of a megabyte that is no entry shows its start above the cards, and a screen reader
    // hears its start too; the file keeps all of it.
    function test_longLineNotAnEntry() {
        const file = "MY-KEY=" + "x".repeat(1000000) + "\nA=1\n"
        load(file)
        const lineCard = () => {
            const view = findChild(window, "linesNotTaken")
            for (let i = 0; view && view.visible && i < view.children.length; ++i) {
                if (view.children[i].objectName === "lineNotTaken")
                    return view.children[i]
            }
            return null
        }
        tryVerify(() => lineCard() !== null)
        const line = lineCard()
        verify(line.shownText.startsWith("MY-KEY=xxx"))
        verify(line.shownText.length <= 2001, String(line.shownText.length))
        verify(line.Accessible.name.length < 2200, String(line.Accessible.name.length))
        compare(disk.read(projectPath + "/.env").length, file.length)
    }

    // Copy Value copies the whole value, not what the field shows of it.
    function test_copyValueCopiesAllOfIt() {
        const value = "v".repeat(300000)
        load("HUGE=" + value + "\n")
        const huge = card("HUGE")
        compare(huge.valueShape, "shortened")
        huge.copyValue()
        verify(desktop.clipboardText() === value)
    }

    // Deleting the "…" deletes the rest of the value: the field shows all there is, wrapped.
    function test_deletingThePlaceholderDeletesTheRest() {
        load("BIG=" + "x".repeat(200000) + "\n")
        const field = card("BIG").valueField
        const shown = field.text.length
        mouseClick(field, 5, field.height / 2)
        field.input.cursorPosition = shown
        keyClick(Qt.Key_Backspace)
        tryVerify(() => !workspace.isSaving, 5000)
        compare(disk.read(projectPath + "/.env"), "BIG=" + "x".repeat(shown - 1) + "\n")
        tryCompare(card("BIG"), "valueShape", "wrap")
        compare(card("BIG").valueField.text, "x".repeat(shown - 1))
    }
}
