// Hide Values: the form shows bullets (not even the length) except in a field whose value the user
// asked for (Enter, F2, typing) and while the eye is pressed; moving onto a field shows nothing; the raw text shows every value masked and takes no
// edits, screen readers are told no value, and private keys stay masked with values shown.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "HideValues"
    when: windowShown
    property var window: null

    function initTestCase() {
        verify(disk.write(projectPath + "/.env.hide", "PLAIN=visible-plain\nTOKEN=s3cr3t-token\n# OLD=old-secret\nBAD-KEY=bad-secret\nDOTENV_PRIVATE_KEY=privkeyvalue\n"))
        workspace.selectProject(projectPath)
        workspace.refreshSelectedProject()
        const component = Qt.createComponent("qrc:/qt/qml/Kelvane/Ui/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        window = component.createObject(null, { appModel: workspace, installController: installer, launchArguments: [] })
        verify(window)
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
        window.requestActivate()
        tryVerify(() => window.active)
    }
    function cleanupTestCase() {
        workspace.masking.hideValues = false
        window.destroy()
    }
    // The raw text and the comparison are made just after the window's first frame: waited for.
    function find(name) {
        tryVerify(() => findChild(window, name) !== null, 5000, "no " + name)
        return findChild(window, name)
    }
    function cardOf(key) {
        const list = find("formList")
        for (let i = 0; i < list.count; ++i) {
            const card = list.itemAtIndex(i)
            if (card && card.key === key)
                return card
        }
        return null
    }
    function secretsIn(text) {
        return ["visible-plain", "s3cr3t-token", "old-secret", "bad-secret", "privkeyvalue"].filter(s => text.includes(s))
    }

    function test_1_formAndText() {
        workspace.selectFile(projectPath + "/.env.hide")
        window.viewState.editor.mode = EditorMode.Form
        tryVerify(() => cardOf("TOKEN") !== null)
        // Private keys are masked even with values shown.
        verify(cardOf("DOTENV_PRIVATE_KEY").valueField.concealed)
        verify(!cardOf("TOKEN").valueField.concealed)

        // With values shown a screen reader reads them (so the checks below can fail).
        verify(secretsIn(accessibility.everyText(find("formList"))).includes("s3cr3t-token"))
        // The toolbar button, pressed by a screen reader, hides them and tells so.
        const button = find("hideValuesButton")
        verify(accessibility.press(button))
        tryVerify(() => workspace.masking.hideValues && accessibility.state(button).checked)
        verify(accessibility.press(button))
        tryVerify(() => !workspace.masking.hideValues && !accessibility.state(button).checked)
        keySequence("Ctrl+Shift+H")
        tryVerify(() => workspace.masking.hideValues)
        const form = find("formList")
        tryVerify(() => cardOf("TOKEN").valueField.concealed)
        compare(secretsIn(accessibility.everyText(form)), [])
        verify(find("statusLine").text.includes("Values are hidden"))
        // The field with the keyboard shows its value once asked (F2); the eye shows one while
        // pressed.
        const token = cardOf("TOKEN")
        token.valueField.forceActiveFocus()
        verify(token.valueField.concealed)
        keyClick(Qt.Key_F2)
        verify(!token.valueField.concealed)
        cardOf("PLAIN").keyField.forceActiveFocus()
        verify(token.valueField.concealed)
        const eye = findChild(token, "showValueButton")
        verify(eye.visible)
        mousePress(eye)
        verify(!token.valueField.concealed)
        mouseRelease(eye)
        verify(token.valueField.concealed)

        // The raw text: masked, read-only, saying why.
        window.viewState.editor.mode = EditorMode.Text
        const text = find("textMode")
        tryVerify(() => text.visible && find("hiddenValuesBanner").visible)
        verify(text.readOnly)
        compare(secretsIn(text.text), [])
        verify(text.text.includes("TOKEN=\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"))
        compare(secretsIn(accessibility.everyText(text.editor)), [])

        // Off again from the text itself (it takes the keys first): the values are back but
        // the private key's, which shows (and the text takes edits) when asked for.
        text.editor.forceActiveFocus()
        keySequence("Ctrl+Shift+H")
        tryVerify(() => !workspace.masking.hideValues)
        tryVerify(() => text.text.includes("s3cr3t-token"))
        compare(secretsIn(accessibility.everyText(text.editor)), ["visible-plain", "s3cr3t-token", "old-secret", "bad-secret"])
        verify(text.readOnly)
        const show = find("showPrivateKeys")
        verify(show.visible)
        mouseClick(show)
        tryVerify(() => text.text.includes("privkeyvalue"))
        verify(!text.readOnly)
        tryVerify(() => text.editor.activeFocus) // on to the text, to edit it
        verify(!find("hiddenValuesBanner").visible)
        window.viewState.editor.mode = EditorMode.Form
        tryVerify(() => cardOf("TOKEN") !== null && !cardOf("TOKEN").valueField.concealed)
        verify(cardOf("DOTENV_PRIVATE_KEY").valueField.concealed)
    }

    // Switching files and undoing while hidden shows no value either.
    function test_2_afterSwitchingAndUndo() {
        workspace.masking.hideValues = true
        workspace.selectFile(projectPath + "/.env")
        window.viewState.editor.mode = EditorMode.Form
        workspace.selectFile(projectPath + "/.env.hide")
        tryVerify(() => cardOf("TOKEN") !== null)
        const token = cardOf("TOKEN")
        token.valueField.forceActiveFocus()
        keyClick("x")
        cardOf("PLAIN").keyField.forceActiveFocus()
        workspace.editing.undo()
        tryVerify(() => cardOf("TOKEN").valueField.concealed)
        compare(secretsIn(accessibility.everyText(find("formList"))), [])
        workspace.masking.hideValues = false
    }

    // Copy Value: on the clipboard, never on screen, and off it again after the delay unless
    // the user copied something else meanwhile.
    function test_3_copyValue() {
        SecretClipboard.clearAfter = 300
        workspace.masking.hideValues = true
        workspace.selectFile(projectPath + "/.env.hide")
        window.viewState.editor.mode = EditorMode.Form
        tryVerify(() => cardOf("TOKEN") !== null)
        cardOf("PLAIN").keyField.forceActiveFocus()
        cardOf("TOKEN").valueField.input.forceActiveFocus()
        keySequence("Ctrl+Shift+C")
        compare(desktop.clipboardText(), "s3cr3t-token")
        verify(find("statusLine").text.includes("Value copied"))
        tryVerify(() => desktop.clipboardText() === "", 3000)
        tryVerify(() => find("statusLine").text.includes("no longer on the clipboard"))

        keySequence("Ctrl+Shift+C")
        compare(desktop.clipboardText(), "s3cr3t-token")
        desktop.setClipboardText("mine")
        wait(600)
        compare(desktop.clipboardText(), "mine")
        workspace.masking.hideValues = false
        SecretClipboard.clearAfter = 30000
    }

    // Scrolled through a long file while hidden, reused cards show no value either.
    function test_4_scrolling() {
        let text = ""
        for (let i = 0; i < 300; ++i)
            text += "KEY_" + i + "=value-secret-" + i + "\n"
        verify(disk.write(projectPath + "/.env.long", text))
        workspace.refreshSelectedProject()
        workspace.masking.hideValues = true
        workspace.selectFile(projectPath + "/.env.long")
        window.viewState.editor.mode = EditorMode.Form
        const list = find("formList")
        tryVerify(() => list.count > 250)
        for (const at of [0.25, 0.5, 0.75, 1.0]) {
            list.positionViewAtIndex(Math.floor((list.count - 1) * at), ListView.Center)
            waitForRendering(list)
            verify(!accessibility.everyText(find("formList")).includes("value-secret"), "at " + at)
        }
        workspace.masking.hideValues = false
        tryVerify(() => accessibility.everyText(find("formList")).includes("value-secret"))
    }

    // Private keys in the raw text: all of `.env.keys`, only the private key's elsewhere,
    // hidden again in the next file, and not hidden under the cursor while typing one.
    function test_5_privateKeysInText() {
        verify(disk.write(projectPath + "/.env.keys", "# keys\nDOTENV_PRIVATE_KEY_CI=ci-private\nOTHER=other-private\n"))
        verify(disk.write(projectPath + "/.env.typed", "A=1\n"))
        workspace.refreshSelectedProject()
        workspace.selectFile(projectPath + "/.env.keys")
        window.viewState.editor.mode = EditorMode.Text
        const text = find("textMode")
        tryVerify(() => text.visible && text.text.includes("# keys"))
        verify(!text.text.includes("ci-private") && !text.text.includes("other-private"))
        verify(text.readOnly && find("hiddenValuesBanner").visible)
        mouseClick(find("showPrivateKeys"))
        tryVerify(() => text.text.includes("other-private"))

        workspace.selectFile(projectPath + "/.env.hide")
        tryVerify(() => text.text.includes("s3cr3t-token"))
        verify(!text.text.includes("privkeyvalue"))
        // Hiding every value from there hides the rest too.
        workspace.masking.hideValues = true
        tryVerify(() => !text.text.includes("s3cr3t-token"))
        compare(secretsIn(text.text), [])
        workspace.masking.hideValues = false
        tryVerify(() => text.text.includes("s3cr3t-token"))
        verify(!text.text.includes("privkeyvalue"))

        workspace.selectFile(projectPath + "/.env.typed")
        tryVerify(() => text.text === "A=1\n")
        verify(!text.readOnly && !find("hiddenValuesBanner").visible)
        text.editor.forceActiveFocus()
        text.editor.cursorPosition = text.editor.length
        keyClick(Qt.Key_Return)
        for (const c of "DOTENV_PRIVATE_KEY=typed")
            keyClick(c)
        tryVerify(() => text.text.includes("DOTENV_PRIVATE_KEY=typed"))
        verify(!text.readOnly)
        window.viewState.editor.mode = EditorMode.Form
    }

    // Typing just before hiding is kept; undo and redo while hidden change nothing (the bullets
    // must never reach the file).
    function test_6_typingThenHiding() {
        verify(disk.write(projectPath + "/.env.typing", "A=one\n"))
        workspace.refreshSelectedProject()
        workspace.selectFile(projectPath + "/.env.typing")
        window.viewState.editor.mode = EditorMode.Text
        const text = find("textMode")
        tryVerify(() => text.visible && text.text === "A=one\n")
        text.editor.forceActiveFocus()
        text.editor.cursorPosition = 5
        keyClick("x")
        keySequence("Ctrl+Shift+H")
        tryVerify(() => workspace.masking.hideValues)
        tryVerify(() => disk.read(projectPath + "/.env.typing") === "A=onex\n")
        compare(workspace.rawText, "A=onex\n")

        text.editor.undo() // as Edit ▸ Undo does
        keySequence("Ctrl+Z")
        keySequence("Ctrl+Shift+Z")
        wait(400)
        compare(workspace.rawText, "A=onex\n")
        compare(disk.read(projectPath + "/.env.typing"), "A=onex\n")
        workspace.masking.hideValues = false
        tryVerify(() => text.text === "A=onex\n")
        window.viewState.editor.mode = EditorMode.Form
    }

    // Hiding from inside a value field hides that value too: the keyboard moves to its key.
    function test_7_hidingFromAValueField() {
        workspace.selectFile(projectPath + "/.env.hide")
        window.viewState.editor.mode = EditorMode.Form
        tryVerify(() => cardOf("TOKEN") !== null)
        const token = cardOf("TOKEN")
        token.valueField.input.forceActiveFocus()
        keySequence("Ctrl+Shift+H")
        tryVerify(() => workspace.masking.hideValues)
        tryVerify(() => token.valueField.concealed)
        verify(token.keyField.hasFocus)
        workspace.masking.hideValues = false
    }

    // Moving onto a hidden value with the keyboard shows nothing, on screen or to a screen reader:
    // the bullets take the keyboard. Enter or F2 shows it, the caret at its end; typing or pasting
    // shows it and goes after it; a key that would delete shows it and deletes nothing.
    function test_8_tabbingOntoHiddenValues_data() {
        return [
            { tag: "Return", key: Qt.Key_Return, value: "s3cr3t-token" },
            { tag: "Enter on the keypad", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier, value: "s3cr3t-token" },
            { tag: "F2", key: Qt.Key_F2, value: "s3cr3t-token" },
            { tag: "typing", key: "x", value: "s3cr3t-tokenx" },
            { tag: "pasting", key: Qt.Key_V, modifiers: Qt.ControlModifier, clipboard: "-pasted", value: "s3cr3t-token-pasted" },
            { tag: "Backspace", key: Qt.Key_Backspace, value: "s3cr3t-token" },
        ]
    }
    function test_8_tabbingOntoHiddenValues(data) {
        const path = projectPath + "/.env.tabbing"
        verify(disk.write(path, "PLAIN=visible-plain\nTOKEN=s3cr3t-token\n"))
        workspace.refreshSelectedProject()
        workspace.masking.hideValues = true
        workspace.selectFile(path)
        window.viewState.editor.mode = EditorMode.Form
        tryVerify(() => cardOf("TOKEN") !== null && cardOf("TOKEN").value === "s3cr3t-token")
        const plain = cardOf("PLAIN")
        const token = cardOf("TOKEN")
        plain.keyField.forceActiveFocus()
        for (const field of [plain.valueField, findChild(plain, "deleteButton"), token.keyField, token.valueField]) {
            keyClick(Qt.Key_Tab)
            const focused = window.activeFocusItem
            if (field === token.keyField) {
                verify(field.hasFocus)
                continue
            }
            if (field.objectName === "deleteButton") {
                verify(field.activeFocus) // the card's own button, between its value and the next key
                continue
            }
            compare(focused.objectName, "mask")
            verify(focused.parent === field)
            verify(field.concealed && !field.hasFocus)
            const told = accessibility.state(focused)
            verify(told.focused)
            compare(told.name, field === token.valueField ? "Value of TOKEN" : "Value of PLAIN")
            compare(told.description, "Hidden")
            compare(secretsIn(accessibility.everyText(focused)), [])
            compare(secretsIn(accessibility.everyText(find("formList"))), [])
        }

        if (data.clipboard)
            desktop.setClipboardText(data.clipboard)
        keyClick(data.key, data.modifiers === undefined ? Qt.NoModifier : data.modifiers)
        verify(!token.valueField.concealed)
        verify(token.valueField.hasFocus)
        tryCompare(token, "value", data.value)
        compare(token.valueField.text, data.value)
        compare(token.valueField.cursorPosition, token.valueField.length)
        compare(token.valueField.input.selectedText, "")
        verify(accessibility.everyText(window.activeFocusItem).includes(data.value))
        tryVerify(() => disk.read(path) === "PLAIN=visible-plain\nTOKEN=" + data.value + "\n")
        // Moving on hides it again.
        keyClick(Qt.Key_Tab)
        verify(token.valueField.concealed)
        compare(secretsIn(accessibility.everyText(find("formList"))), [])
        workspace.masking.hideValues = false
    }

    // Shift+Tab, the Tab order of the card's buttons and a click land on the bullets too; the eye
    // shows the value while pressed and leaves the keyboard there; Hide Values turned off from
    // the bullets hands the keyboard to the value. The values of .env.keys behave so with values
    // shown.
    function test_9_otherWaysOntoHiddenValues() {
        const path = projectPath + "/.env.tabbing"
        verify(disk.write(path, "PLAIN=visible-plain\nTOKEN=s3cr3t-token\n"))
        verify(disk.write(projectPath + "/.env.keys", "OTHER=other-private\n"))
        workspace.refreshSelectedProject()
        workspace.masking.hideValues = true
        workspace.selectFile(path)
        window.viewState.editor.mode = EditorMode.Form
        tryVerify(() => cardOf("TOKEN") !== null && cardOf("TOKEN").value === "s3cr3t-token" && cardOf("") !== null)
        const token = cardOf("TOKEN")
        const onBullets = field => window.activeFocusItem && window.activeFocusItem.objectName === "mask"
                                   && window.activeFocusItem.parent === field && field.concealed && !field.hasFocus
        cardOf("").keyField.forceActiveFocus() // the blank last row
        keyClick(Qt.Key_Backtab)
        verify(findChild(token, "deleteButton").activeFocus)
        keyClick(Qt.Key_Backtab)
        verify(onBullets(token.valueField))
        const eye = findChild(token, "showValueButton")
        eye.forceActiveFocus()
        keyClick(Qt.Key_Backtab)
        verify(onBullets(token.valueField))
        cardOf("PLAIN").keyField.forceActiveFocus()
        mouseClick(token.valueField)
        verify(onBullets(token.valueField))
        compare(secretsIn(accessibility.everyText(find("formList"))), [])
        mousePress(eye)
        verify(!token.valueField.concealed)
        mouseRelease(eye)
        verify(onBullets(token.valueField))

        keySequence("Ctrl+Shift+H")
        tryVerify(() => !workspace.masking.hideValues)
        verify(token.valueField.hasFocus && !token.valueField.concealed)
        verify(accessibility.everyText(window.activeFocusItem).includes("s3cr3t-token"))
        compare(disk.read(path), "PLAIN=visible-plain\nTOKEN=s3cr3t-token\n")

        workspace.selectFile(projectPath + "/.env.keys")
        tryVerify(() => cardOf("OTHER") !== null && cardOf("OTHER").value === "other-private")
        const other = cardOf("OTHER")
        other.keyField.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(onBullets(other.valueField))
        verify(!accessibility.everyText(find("formList")).includes("other-private"))
        keyClick(Qt.Key_F2)
        verify(other.valueField.hasFocus && !other.valueField.concealed)
    }

    // Values shown: Tab onto a value gives its text the keyboard as before, typing goes in at
    // the caret, Return moves on to the next key.
    function test_9_valuesShown() {
        const path = projectPath + "/.env.shown"
        verify(disk.write(path, "PLAIN=visible-plain\nTOKEN=s3cr3t-token\n"))
        workspace.refreshSelectedProject()
        workspace.masking.hideValues = false
        workspace.selectFile(path)
        window.viewState.editor.mode = EditorMode.Form
        tryVerify(() => cardOf("TOKEN") !== null && cardOf("TOKEN").value === "s3cr3t-token")
        const plain = cardOf("PLAIN")
        plain.keyField.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(plain.valueField.hasFocus && !plain.valueField.concealed)
        verify(accessibility.everyText(window.activeFocusItem).includes("visible-plain"))
        const at = plain.valueField.cursorPosition
        keyClick("y")
        const typed = "visible-plain".slice(0, at) + "y" + "visible-plain".slice(at)
        tryCompare(plain, "value", typed)
        keyClick(Qt.Key_Return)
        verify(cardOf("TOKEN").keyField.hasFocus)
        tryVerify(() => disk.read(path) === "PLAIN=" + typed + "\nTOKEN=s3cr3t-token\n")
    }

    // Hiding and showing the values in the raw text keeps the caret on its line and column,
    // though the values' lengths change before it; the text hidden takes no edits, and says so.
    function test_9_hidingKeepsTheCaretsLine() {
        verify(disk.write(projectPath + "/.env.caret", "A=1\nTOKEN=s3cr3t-token-that-is-long\nB=2\n"))
        workspace.refreshSelectedProject()
        workspace.selectFile(projectPath + "/.env.caret")
        window.viewState.editor.mode = EditorMode.Text
        const text = find("textMode")
        tryVerify(() => text.visible && text.text.startsWith("A=1"))
        const editor = text.editor
        editor.forceActiveFocus()
        editor.cursorPosition = editor.length - 2 // after "B="
        for (const hidden of [true, false]) {
            workspace.masking.hideValues = hidden
            tryVerify(() => text.masked === hidden)
            tryCompare(editor, "readOnly", hidden)
            compare(editor.getText(editor.cursorPosition - 2, editor.cursorPosition), "B=", "values hidden: " + hidden)
            // Nor does it tell a screen reader it takes edits.
            compare(accessibility.state(editor).editable, !hidden)
            compare(accessibility.state(editor).readOnly, hidden)
        }
        window.viewState.editor.mode = EditorMode.Form
    }
}
