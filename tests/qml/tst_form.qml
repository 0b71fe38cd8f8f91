// The form editor as a user meets it: real cards over a real AppModel on a temporary file, driven
// by mouse and keyboard, with what reaches the disk checked after the autosave.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "Form"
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
        waitForRendering(window.contentItem)
    }
    function cleanupTestCase() {
        window.destroy()
    }
    function init() {
        window.viewState.editor.mode = EditorMode.Form
        window.viewState.form.filterText = ""
        workspace.groupingDisabled = false
    }

    // The file holds `text` (as saved), the form shows it.
    function load(text) {
        workspace.editing.updateRawText(text)
        tryVerify(() => !workspace.isSaving, 5000)
    }
    function form() {
        return findChild(window, "formMode")
    }
    // The card of the entry with this key ("" for the blank row), created and in view.
    function card(key, inForm) {
        const f = inForm || form()
        for (let i = 0; i < f.list.count; ++i) {
            f.list.positionViewAtIndex(i, ListView.Contain)
            const item = f.list.itemAtIndex(i)
            if (item && item.entryID !== undefined && item.key === key)
                return item
        }
        fail("no card " + key)
    }
    function headers() {
        const f = form()
        const titles = []
        for (let i = 0; i < f.list.count; ++i) {
            f.list.positionViewAtIndex(i, ListView.Contain)
            const item = f.list.itemAtIndex(i)
            if (item && item.title !== undefined)
                titles.push(item.title)
        }
        return titles
    }
    function type(text) {
        for (const c of text)
            keyClick(c)
    }
    function focused() {
        return window.activeFocusItem
    }
    function click(item) {
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function test_1_typingIntoTheBlankRowAddsOne() {
        load("A=1\n")
        const blank = card("")
        click(blank.keyField)
        type("NEW")
        // The row became NEW, a blank row is under it, and the focus stayed in the typed field.
        compare(workspace.entries.rowCount(), 3)
        const typed = card("NEW")
        verify(typed.keyField.hasFocus)
        compare(typed.keyField.text, "NEW")
        verify(card("").isLastRow)
        keyClick(Qt.Key_Tab)
        verify(typed.valueField.hasFocus)
        type("v")
        tryCompare(workspace, "isSaving", false, 5000)
        compare(disk.read(projectPath + "/.env"), "A=1\nNEW=v\n")
    }

    function test_2_clearingAMiddleRowMovesTheFocusToTheBlankRow() {
        load("A=1\nB=2\nC=3\n")
        const b = card("B")
        click(b.valueField)
        keyClick(Qt.Key_Backspace)
        click(b.keyField)
        keyClick(Qt.Key_Backspace)
        // The emptied row is gone; the same field of the blank last row has the focus.
        tryVerify(() => card("").keyField.hasFocus)
        compare(workspace.rawText, "A=1\nC=3\n")
    }

    function test_3_tabWrapsFromTheLastValueToTheFirstKey() {
        load("A=1\nB=2\n")
        click(card("A").valueField)
        keyClick(Qt.Key_Tab)
        verify(findChild(card("A"), "deleteButton").activeFocus) // the card's delete button
        keyClick(Qt.Key_Tab)
        verify(card("B").keyField.hasFocus) // elsewhere Tab moves on
        click(card("").valueField)
        keyClick(Qt.Key_Tab)
        tryVerify(() => card("A").keyField.hasFocus)
    }

    function test_4_keyPairLockAndUnlock() {
        load("DOTENV_PRIVATE_KEY=secret\n")
        const key = card("DOTENV_PRIVATE_KEY")
        compare(key.valueField.text, "••••••••")
        verify(!key.keyField.enabled && !key.valueField.enabled)
        verify(!findChild(key, "deleteButton").visible)
        const lock = findChild(key, "accessoryButton")
        compare(lock.symbol, "changes-prevent")
        click(lock)
        const dialog = findChild(form(), "unlockDialog")
        tryVerify(() => dialog.opened)
        compare(findChild(dialog.contentItem, "confirmMessage").text,
                "“DOTENV_PRIVATE_KEY” is a dotenvx keypair entry. Changing the value may break decryption of the env file. Edit anyway?")
        click(findChild(dialog.contentItem, "confirmButton"))
        tryVerify(() => !dialog.visible)
        compare(key.valueField.text, "secret")
        verify(key.valueField.enabled)
        // The keyboard is on the value that now takes edits (its text, or its bullets).
        tryVerify(() => focused() && (focused() === key.valueField.input || focused().parent === key.valueField), 1000, String(focused()))
        compare(lock.symbol, "changes-allow")
        click(lock) // locks again at once
        compare(key.valueField.text, "••••••••")
        verify(!dialog.visible)
        compare(workspace.rawText, "DOTENV_PRIVATE_KEY=secret\n") // nothing reached the model
    }

    function test_5_activatingACommentedOutEntry() {
        load("# OLD=1\n")
        const old = card("OLD")
        verify(old.keyField.font.strikeout)
        verify(!old.valueField.enabled)
        const power = findChild(old, "accessoryButton")
        compare(power.symbol, "entry-activate")
        click(power)
        const dialog = findChild(form(), "activateDialog")
        tryVerify(() => dialog.opened)
        compare(findChild(dialog.contentItem, "confirmMessage").text,
                "Removes the “#” prefix from “OLD” so it applies as a real env value.")
        click(findChild(dialog.contentItem, "confirmButton"))
        tryCompare(workspace, "rawText", "OLD=1\n")
        verify(old.valueField.enabled)
        // The keyboard is on the key that now takes edits, not on the button that went.
        tryVerify(() => old.keyField.hasFocus)
    }

    function test_6_groupingOnAndOff() {
        load("A=0\n\n# Database\nDB=1\nDB_PORT=2\nDOTENV_PUBLIC_KEY=pk\n\nDOTENV_PRIVATE_KEY_CI=sk\n")
        compare(headers(), ["Database", "Dotenvx Private Keys"])
        workspace.groupingDisabled = true
        compare(headers(), ["Dotenvx Private Keys", "Dotenvx Public Keys"])
        workspace.groupingDisabled = false
        // A titled section whose entries were all deleted is not shown.
        click(findChild(card("DB"), "deleteButton"))
        click(findChild(card("DB_PORT"), "deleteButton"))
        compare(headers(), ["Database", "Dotenvx Private Keys"]) // the key pair keeps it
        window.viewState.form.deleteEntry(card("DOTENV_PUBLIC_KEY").entryID)
        compare(headers(), ["Dotenvx Private Keys"])
    }

    function test_7_undoingADeleteBringsTheEntryBack() {
        const original = "# Top\nA=1\nB=2 # note\nC=3\n"
        load(original)
        click(findChild(card("B"), "deleteButton"))
        tryVerify(() => !workspace.isSaving, 5000)
        compare(disk.read(projectPath + "/.env"), "# Top\nA=1\nC=3\n")
        keySequence(StandardKey.Undo)
        compare(card("B").valueField.text, "2")
        tryVerify(() => !workspace.isSaving, 5000)
        compare(disk.read(projectPath + "/.env"), original) // back at its place, byte for byte
        keySequence("Ctrl+Shift+Z")
        tryVerify(() => !workspace.isSaving, 5000)
        compare(disk.read(projectPath + "/.env"), "# Top\nA=1\nC=3\n")
        // Typing is undone a field at a time, also while the field has the focus.
        click(card("A").valueField)
        type("23")
        keySequence(StandardKey.Undo)
        compare(card("A").valueField.text, "1")
    }

    function test_8_filter() {
        load("# Db\nDB_URL=postgres\nNAME=mydb\n# Other\nPORT=1\nSECRET=encrypted:bd\n")
        click(card("PORT").keyField)
        keySequence(StandardKey.Find)
        const field = findChild(window, "filterField")
        tryVerify(() => field.activeFocus)
        type("db")
        compare(findChild(window, "filterCount").text, "2 matches")
        compare(headers(), ["Db"])
        keyClick(Qt.Key_Escape)
        verify(!findChild(window, "filterBar").visible)
        compare(headers(), ["Db", "Other"])
        compare(workspace.rawText, "# Db\nDB_URL=postgres\nNAME=mydb\n# Other\nPORT=1\nSECRET=encrypted:bd\n")
    }

    function test_9_duplicatesAndWarnings() {
        load("A=1\nA=2\n")
        compare(findChild(card("A"), "warningLine").text, "Another entry with this key already exists.")
        const blank = card("")
        click(blank.valueField)
        type("x")
        const keyless = findChild(card(""), "warningLine")
        compare(keyless.text, "No key — this row won't be saved to the file.")
        verify(keyless.visible)
    }

    function test_10_addNewKeyFromTheText() {
        load("A=1\n")
        window.viewState.editor.mode = EditorMode.Text
        window.addNewKey()
        compare(window.viewState.editor.mode, EditorMode.Form)
        tryVerify(() => card("").keyField.hasFocus)
    }

    Component {
        id: dotenvxForm
        ApplicationWindow {
            property alias editor: editor
            width: 800
            height: 500
            visible: true
            ContentViewState { id: state; appModel: dotenvxWorkspace }
            FormEditor { id: editor; anchors.fill: parent; appModel: dotenvxWorkspace; viewState: state }
        }
    }

    function test_12_revealWithTheRealDotenvx() {
        window.visible = false
        tryVerify(() => dotenvxWorkspace.hasSelectedFile, 10000)
        const f = createTemporaryObject(dotenvxForm, test).editor
        waitForRendering(f)
        tryVerify(() => f.Window.window.active)
        const secret = card("SECRET", f)
        verify(secret.value.startsWith("encrypted:"))
        verify(!secret.valueField.enabled)
        verify(!findChild(secret, "deleteButton").enabled)
        const eye = findChild(secret, "accessoryButton")
        compare(eye.symbol, "view-reveal")
        click(eye)
        // Decrypted: the plaintext, focused, the caret at its end, nothing selected.
        tryCompare(secret.valueField, "text", "opensesame", 30000)
        tryVerify(() => secret.valueField.hasFocus)
        tryCompare(secret.valueField, "cursorPosition", "opensesame".length)
        compare(secret.valueField.input.selectedText, "")
        compare(eye.symbol, "view-conceal")
        click(eye)
        verify(secret.valueField.text.startsWith("encrypted:"))
        window.visible = true
    }

    function test_13_aNewFileStartsAtTheTop() {
        let text = "# Top\n"
        for (let i = 0; i < 40; ++i)
            text += "K" + i + "=" + i + "\n"
        load(text)
        const list = form().list
        tryVerify(() => list.indexAt(40, list.contentY + 20) === 0)
    }

    function test_11_accessibleNames() {
        load("DATABASE_URL=x\n")
        const c = card("DATABASE_URL")
        compare(c.valueField.input.Accessible.name, "Value of DATABASE_URL")
        compare(c.keyField.input.Accessible.name, "Key of DATABASE_URL")
        compare(findChild(c, "deleteButton").Accessible.name, "Delete DATABASE_URL")
    }

    // Lines that are no entries show above the cards, read-only, with why; mended, they go.
    function test_14_linesThatAreNoEntriesShowWhy() {
        load("A=1\nMY-KEY=1\n=novalue\nB=2\n")
        const shown = () => {
            const view = findChild(window, "linesNotTaken")
            const lines = []
            for (let i = 0; view && view.visible && i < view.children.length; ++i) {
                const child = view.children[i]
                if (child.objectName === "lineNotTaken")
                    lines.push(child.Accessible.name)
            }
            return lines
        }
        tryCompare(workspace.openFileState, "linesNotTakenCount", 2)
        tryVerify(() => shown().length === 2, 2000, JSON.stringify(shown()))
        compare(shown()[0], "Line 2, not an entry: MY-KEY=1. not an entry: a key may not contain '-'")
        compare(shown()[1], "Line 3, not an entry: =novalue. not an entry: there is no key before '='")
        verify(card("A") && card("B"))
        // They scroll away with the cards rather than standing over them.
        let many = "A=1\nMY-KEY=1\n=novalue\n"
        for (let i = 0; i < 40; ++i)
            many += "K" + i + "=" + i + "\n"
        load(many)
        const list = form().list
        form().showTop()
        tryVerify(() => findChild(window, "linesNotTaken").mapToItem(list, 0, 0).y >= 0)
        list.positionViewAtEnd()
        tryVerify(() => { const v = findChild(window, "linesNotTaken"); return v.mapToItem(list, 0, v.height).y <= 0 })
        load("A=1\nMY-KEY=1\n=novalue\nB=2\n")
        // A filter shows matching cards only.
        window.viewState.form.filterText = "A"
        tryVerify(() => shown().length === 0)
        window.viewState.form.filterText = ""
        load("A=1\nMY_KEY=1\nB=2\n")
        tryCompare(workspace.openFileState, "linesNotTakenCount", 0)
        tryVerify(() => shown().length === 0)
    }

    // A key too long for its field shows whole in a tooltip under the pointer.
    function test_15_longKeyShowsWhole() {
        const key = "A_VERY_LONG_KEY_NAME_THAT_DOES_NOT_FIT_INTO_ITS_FIELD"
        load(key + "=1\nB=2\n")
        const longField = card(key).keyField
        const shortField = card("B").keyField
        verify(longField.clipped)
        verify(!shortField.clipped)
        // Cut, it ends in "…" until it has the keyboard.
        verify(findChild(longField, "elidedText").visible)
        verify(!findChild(shortField, "elidedText").visible)
        longField.forceActiveFocus()
        verify(!findChild(longField, "elidedText").visible)
        shortField.forceActiveFocus()
        mouseMove(longField, 20, longField.height / 2)
        tryVerify(() => longField.ToolTip.visible, 3000)
        compare(longField.ToolTip.text, key)
        mouseMove(shortField, 20, shortField.height / 2)
        tryVerify(() => !longField.ToolTip.visible)
        verify(!shortField.ToolTip.visible)
    }

    // The card's menu, from the Menu key on its value and from a right click: it copies the
    // value. A card makes it when it is first asked for.
    function test_16_cardMenuCopiesTheValue() {
        load("A=menu-value\nB=2\n")
        const a = card("A")
        a.valueField.input.forceActiveFocus()
        keyClick(Qt.Key_Menu)
        tryVerify(() => a.menu !== null && a.menu.opened)
        const copy = a.menu.itemAt(0)
        compare(copy.text, "Copy &Value")
        mouseClick(copy, copy.width / 2, copy.height / 2)
        tryVerify(() => !a.menu.opened)
        compare(desktop.clipboardText(), "menu-value")

        desktop.setClipboardText("")
        mouseClick(a, 4, 4, Qt.RightButton)
        tryVerify(() => a.menu.opened)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryVerify(() => !a.menu.opened)
        compare(desktop.clipboardText(), "menu-value")
    }

    // A field's scroll bars show when its text needs them (and are made then, unless a card
    // reused for it made them before): a value past four lines one downward, a long line one
    // sideways; a short value none.
    function test_17_scrollBarsWhenNeeded() {
        load("SHORT=1\nLINES=\"one\ntwo\nthree\nfour\nfive\nsix\"\nWIDE=" + "w".repeat(6000) + "\n")
        const brief = card("SHORT").valueField
        const shown = bar => bar !== null && bar.visible
        verify(!shown(brief.downwardBar) && !shown(brief.sidewaysBar))
        const lines = card("LINES").valueField
        tryVerify(() => shown(lines.downwardBar))
        verify(!shown(lines.sidewaysBar))
        verify(lines.downwardBar.size < 1)
        const wide = card("WIDE").valueField
        compare(wide.shape, "line")
        tryVerify(() => shown(wide.sidewaysBar))
        verify(wide.sidewaysBar.size < 1)
        // Typing a short value's fifth line: its scroll bar comes.
        click(brief)
        brief.input.cursorPosition = brief.length
        for (let i = 0; i < 4; ++i)
            keyClick(Qt.Key_Return, Qt.ShiftModifier)
        tryVerify(() => shown(brief.downwardBar))
    }

    // Tab reaches every card's buttons (Uncomment, Decrypt, Unlock, Delete) in their order on
    // screen, passing over fields that take no edits, each stop in view; Shift+Tab goes back.
    function test_19_tabReachesEveryCardsButtons() {
        load("A=1\n# OLD=1\nSECRET=encrypted:bd\nDOTENV_PRIVATE_KEY=secret\n")
        click(card("A").keyField)
        const names = [focused().Accessible.name]
        const list = form().list
        for (let i = 0; i < 9; ++i) {
            keyClick(Qt.Key_Tab)
            names.push(focused().Accessible.name)
            const at = focused().mapToItem(list, 0, 0)
            verify(at.y >= 0 && at.y + focused().height <= list.height, focused().Accessible.name + " out of view")
        }
        // The key pair's section stands first: Tab goes round to it.
        compare(names, ["Key of A", "Value of A", "Delete A", "Uncomment to activate OLD", "Delete OLD",
                        "Decrypt SECRET", "Key of new entry", "Value of new entry", "Unlock to edit DOTENV_PRIVATE_KEY",
                        "Key of A"])
        // Back: the key pair's card, then the keyboard leaves the form.
        keyClick(Qt.Key_Backtab)
        compare(focused().Accessible.name, "Unlock to edit DOTENV_PRIVATE_KEY")
        keyClick(Qt.Key_Backtab)
        verify(!focused().Accessible.name.includes(" of ") && !focused().Accessible.name.includes(" to "), focused().Accessible.name)
        // Return presses the focused button.
        click(card("A").keyField)
        for (let i = 0; i < 4; ++i)
            keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Backtab)
        compare(focused().Accessible.name, "Uncomment to activate OLD")
        keyClick(Qt.Key_Return)
        const dialog = findChild(form(), "activateDialog")
        tryVerify(() => dialog.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)
        // Deleting from the keyboard leaves it on the card that took the deleted one's place.
        click(card("A").valueField)
        keyClick(Qt.Key_Tab)
        compare(focused().Accessible.name, "Delete A")
        keyClick(Qt.Key_Return)
        tryCompare(workspace, "rawText", "# OLD=1\nSECRET=encrypted:bd\nDOTENV_PRIVATE_KEY=secret\n")
        tryVerify(() => focused() && focused().Accessible.name === "Uncomment to activate OLD", 1000, focused() && focused().Accessible.name)
    }

    // The card's menu offers what its buttons do, with mnemonics: from the Menu key on a
    // commented-out entry's button, K copies the key; the menu of an encrypted value decrypts.
    function test_20_cardMenuOffersTheCardsActions() {
        load("# OLD=1\nSECRET=encrypted:bd\n")
        const old = card("OLD")
        findChild(old, "accessoryButton").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Menu)
        tryVerify(() => old.menu !== null && old.menu.opened)
        const shown = []
        for (let i = 0; i < old.menu.count; ++i) {
            const item = old.menu.itemAt(i)
            if (item.text !== undefined && item.visible)
                shown.push(item.text + (item.enabled ? "" : " (disabled)"))
        }
        compare(shown, ["Copy &Value", "Copy &Key", "&Uncomment", "Dele&te"])
        desktop.setClipboardText("")
        keyClick(Qt.Key_K)
        tryVerify(() => !old.menu.opened)
        compare(desktop.clipboardText(), "OLD")

        const secret = card("SECRET")
        secret.openMenu(null, 0, 0)
        tryVerify(() => secret.menu.opened)
        compare(findChild(secret.menu, "accessoryItem").text, "&Decrypt")
        verify(!findChild(secret.menu, "deleteItem").enabled)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !secret.menu.opened)

        // A locked key's menu copies no value (its field shows a mask) and offers no delete.
        load("DOTENV_PRIVATE_KEY=secret\n")
        const locked = card("DOTENV_PRIVATE_KEY")
        locked.openMenu(null, 0, 0)
        tryVerify(() => locked.menu.opened)
        verify(!findChild(locked.menu, "copyValueItem").enabled)
        compare(findChild(locked.menu, "accessoryItem").text, "Un&lock to Edit")
        verify(!findChild(locked.menu, "deleteItem").visible)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !locked.menu.opened)
        desktop.setClipboardText("kept")
        locked.copyValue() // as Ctrl+Shift+C does
        compare(desktop.clipboardText(), "kept")
    }

    // A key the file does not take: the status line says it is not saved (never "Autosaved"),
    // the key's field is marked and tells a screen reader why; the file keeps the key it had.
    function test_21_refusedKeyIsSaidNotSaved() {
        load("GOOD=1\nB=2\n")
        const good = card("GOOD")
        click(good.keyField)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        type("2BAD-KEY")
        tryVerify(() => !workspace.isSaving, 5000)
        compare(disk.read(projectPath + "/.env"), "GOOD=1\nB=2\n")
        const status = workspace.alerts.statusMessage
        verify(status.startsWith("The key “2BAD-KEY” is not saved: A key starts with a letter"), status)
        const warning = findChild(good, "warningLine")
        verify(warning.visible)
        compare(good.keyField.borderColor, Theme.red)
        compare(accessibility.state(good.keyField.input).description, warning.text)
        compare(accessibility.state(good.valueField.input).description, "")
        // Mended, the file takes it and says so.
        keyClick(Qt.Key_A, Qt.ControlModifier)
        type("FIXED")
        tryVerify(() => !workspace.isSaving, 5000)
        compare(disk.read(projectPath + "/.env"), "FIXED=1\nB=2\n")
        verify(workspace.alerts.statusMessage.startsWith("Autosaved"), workspace.alerts.statusMessage)
        verify(good.keyField.borderColor !== Theme.red)
    }

    // What a screen reader is told of the fields: no placeholder as a description, a duplicate's
    // warning on the field it is about, and fields that take no edits are not editable.
    function test_22_fieldsTellScreenReadersWhatTheyAre() {
        load("A=1\nA=2\n# OLD=3\nSECRET=encrypted:bd\n")
        const blank = card("")
        compare(accessibility.state(blank.keyField.input).description, "")
        compare(accessibility.state(blank.valueField.input).description, "")
        verify(accessibility.state(blank.valueField.input).editable)
        const duplicate = card("A")
        compare(accessibility.state(duplicate.keyField.input).description, "Another entry with this key already exists.")
        compare(accessibility.state(duplicate.valueField.input).description, "")
        for (const key of ["OLD", "SECRET"]) {
            const told = accessibility.state(card(key).valueField.input)
            verify(!told.editable && told.readOnly, key + " " + JSON.stringify(told))
            verify(accessibility.state(card(key).keyField.input).readOnly, key)
        }
    }

    // Return in the filter goes to the first card it shows, also when the file's first entry is
    // filtered out.
    function test_18_returnInTheFilterGoesToTheFirstMatch() {
        load("# Db\nDB_URL=postgres\nNAME=mydb\n# Other\nPORT=1\nSECRET=encrypted:bd\n")
        click(card("NAME").keyField)
        keySequence(StandardKey.Find)
        const field = findChild(window, "filterField")
        tryVerify(() => field.activeFocus)
        type("port")
        keyClick(Qt.Key_Return)
        tryVerify(() => card("PORT").keyField.hasFocus)
        keyClick(Qt.Key_Escape)
    }
}
