// The files of a location side by side: states per cell without values, filters, the keyboard
// between cells and what a screen reader hears, and the sheet that adds missing keys or brings
// the example in step, each undone in one step.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "Compare"
    when: windowShown
    property var window: null
    property var view: null

    function initTestCase() {
        verify(disk.write(projectPath + "/.env.staging", "# Database\nA=2\nONLY_STAGING=x\n# SECRET=\n"))
        workspace.selectProject(projectPath)
        workspace.refreshSelectedProject()
        const component = Qt.createComponent("qrc:/qt/qml/Kelvane/Ui/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        window = component.createObject(null, { appModel: workspace, installController: installer, launchArguments: [] })
        verify(window)
        tryVerify(() => window.visible)
        window.requestActivate()
        tryVerify(() => window.active)
        waitForRendering(window.contentItem)
        view = find("compareMode")
    }
    function cleanupTestCase() {
        window.destroy()
    }
    function init() {
        window.requestActivate()
        tryVerify(() => window.active)
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        window.viewState.editor.mode = EditorMode.Form
        view.model.filter = CompareModel.All
    }
    // The raw text and the comparison are made just after the window's first frame: waited for.
    function find(name) {
        tryVerify(() => findChild(window, name) !== null, 5000, "no " + name)
        return findChild(window, name)
    }
    function focusedName() {
        return window.activeFocusItem ? window.activeFocusItem.objectName : ""
    }
    function columnLabels() {
        return view.model.columns.map(c => c.label)
    }
    function rowOf(key) {
        const row = view.model.rowOfKey(key)
        verify(row >= 0, "no row " + key)
        view.list.positionViewAtIndex(row, ListView.Contain)
        return view.list.itemAtIndex(row)
    }
    function cellOf(key, column) {
        const row = rowOf(key)
        verify(row)
        return findChild(row, "cell:" + key + ":" + column)
    }

    // Ctrl+3 shows the files as columns, keys in the first file's order under its headers; a
    // cell names its state and never the value, and tells a screen reader which key and file.
    function test_1_statesPerFile() {
        keySequence("Ctrl+3")
        tryVerify(() => view.visible)
        // At first the open file and those beside it; the user adds the others.
        tryCompare(view.model, "keyCount", 3)
        compare(columnLabels(), [".env", ".env.staging"])
        mouseClick(findChild(view, "compareFile:/apps/web/.env.local"))
        tryCompare(view.model, "keyCount", 4)
        compare(columnLabels(), [".env", ".env.staging", "/apps/web/.env.local"])
        const a = cellOf("A", 1)
        compare(accessibility.state(a).name, "A in .env.staging: Set, 1 to 7 characters, value B")
        compare(accessibility.state(cellOf("SECRET", 0)).name, "SECRET in .env: Encrypted")
        compare(accessibility.state(cellOf("SECRET", 1)).name, "SECRET in .env.staging: Commented out")
        compare(accessibility.state(cellOf("W", 0)).name, "W in .env: Missing")
        compare(accessibility.state(cellOf("W", 2)).name, "W in /apps/web/.env.local: Set, 1 to 7 characters")
        const secretRow = view.model.index(view.model.rowOfKey("SECRET"), 0)
        for (let role = 257; role <= 266; ++role)
            verify(!JSON.stringify(view.model.data(secretRow, role) ?? "").includes("terces"))
        // The section header of the first file heads its keys.
        compare(view.model.data(view.model.index(0, 0), 257), "section")
        compare(view.model.data(view.model.index(0, 0), 259), "Database")

        // Filters: only what is missing somewhere, only what differs.
        view.model.filter = CompareModel.Lacking
        const lacking = []
        for (let i = 0; i < view.list.count; ++i) {
            const key = view.model.keyAt(i)
            if (key)
                lacking.push(key)
        }
        compare(lacking, ["A", "SECRET", "ONLY_STAGING", "W"])
        view.model.filter = CompareModel.Differing
        verify(view.model.rowOfKey("A") >= 0)

        // A file left out is a column fewer.
        mouseClick(findChild(view, "compareFile:/apps/web/.env.local"))
        tryVerify(() => view.model.columns.length === 2)
        mouseClick(findChild(view, "compareFile:/apps/web/.env.local"))
        tryVerify(() => view.model.columns.length === 3)
        // So does a screen reader's press.
        verify(accessibility.press(findChild(view, "compareFile:/apps/web/.env.local")))
        tryVerify(() => view.model.columns.length === 2)
        verify(accessibility.press(findChild(view, "compareFile:/apps/web/.env.local")))
        tryVerify(() => view.model.columns.length === 3)
    }

    // The arrow keys move between cells (section headers skipped); the focused cell is what a
    // screen reader announces.
    function test_2_keyboardBetweenCells() {
        window.viewState.editor.mode = EditorMode.Compare
        tryVerify(() => view.list.activeFocus || view.list.count > 0)
        view.takeFocus()
        tryVerify(() => window.activeFocusItem && window.activeFocusItem.objectName === "cell:A:0")
        keyClick(Qt.Key_Right)
        tryVerify(() => focusedName() === "cell:A:1")
        keyClick(Qt.Key_Down)
        tryVerify(() => focusedName() === "cell:SECRET:1")
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up) // already the first key row: stays
        tryVerify(() => focusedName() === "cell:A:1")
        keyClick(Qt.Key_End)
        tryVerify(() => focusedName() === "cell:A:2")
        keyClick(Qt.Key_End, Qt.ControlModifier)
        tryVerify(() => focusedName() === "cell:W:2")
        compare(accessibility.state(window.activeFocusItem).name, "W in /apps/web/.env.local: Set, 1 to 7 characters")
        compare(accessibility.state(window.activeFocusItem).role, Accessible.Cell)
    }

    // The menu key on a column offers its actions; the sheet lists what the template has and the
    // file lacks; the chosen keys go in beside their neighbours as one edit, undone in one step.
    function test_3_addMissingKeys() {
        window.viewState.editor.mode = EditorMode.Compare
        view.takeFocus()
        tryVerify(() => window.activeFocusItem && window.activeFocusItem.objectName.startsWith("cell:"))
        view.moveTo(view.model.rowOfKey("A"), 0)
        keyClick(Qt.Key_Menu)
        const menu = view.columnMenu(0)
        tryVerify(() => menu.opened)
        compare(menu.currentIndex, 0)
        compare(menu.itemAt(0).text, "Add Missing Keys…")
        keyClick(Qt.Key_Return)
        const sheet = view.fillSheet
        tryVerify(() => sheet.opened)
        compare(sheet.templates.map(t => t.label), [".env.staging", "/apps/web/.env.local"])
        compare(find("fillCandidates").count, 1)
        tryVerify(() => findChild(sheet.contentItem, "choose:ONLY_STAGING").activeFocus)
        const value = findChild(sheet.contentItem, "value:ONLY_STAGING")
        keyClick(Qt.Key_Tab)
        tryVerify(() => value.activeFocus)
        keyClick("y")
        keyClick(Qt.Key_Return)
        tryVerify(() => !sheet.visible)
        tryCompare(workspace, "isSaving", false)
        tryVerify(() => disk.read(projectPath + "/.env") === "# Database\nA=1\nONLY_STAGING=y\nSECRET=encrypted:terces\n")
        tryVerify(() => accessibility.state(cellOf("ONLY_STAGING", 0)).name === "ONLY_STAGING in .env: Set, 1 to 7 characters, value A")

        workspace.editing.undo()
        tryVerify(() => disk.read(projectPath + "/.env") === "# Database\nA=1\nSECRET=encrypted:terces\n")
        workspace.editing.redo()
        tryVerify(() => disk.read(projectPath + "/.env") === "# Database\nA=1\nONLY_STAGING=y\nSECRET=encrypted:terces\n")

        // Another template, a key left out: nothing is added.
        sheet.openForKeys(0)
        tryVerify(() => sheet.opened)
        const templateBox = findChild(sheet.contentItem, "fillTemplate")
        templateBox.currentIndex = 1
        templateBox.activated(1)
        compare(find("fillCandidates").count, 1)
        tryVerify(() => findChild(sheet.contentItem, "choose:W") !== null)
        findChild(sheet.contentItem, "choose:W").forceActiveFocus()
        keyClick(Qt.Key_Space)
        tryVerify(() => !findChild(sheet.contentItem, "fillConfirm").enabled)
        // A screen reader's presses choose the key again and fill in the template's value.
        verify(accessibility.press(findChild(sheet.contentItem, "choose:W")))
        tryVerify(() => findChild(sheet.contentItem, "fillConfirm").enabled)
        verify(accessibility.press(findChild(sheet.contentItem, "useTemplateValues")))
        tryVerify(() => findChild(sheet.contentItem, "value:W").text === "1")
        // While values are hidden the template's value is filled in without showing.
        const filled = findChild(sheet.contentItem, "value:W")
        verify(filled.displayText === "1" && accessibility.everyText(filled).includes("1"))
        workspace.masking.hideValues = true
        tryVerify(() => filled.displayText === "" && !accessibility.everyText(filled).includes("1"))
        // Moving onto it keeps it hidden; F2 shows it, the caret at its end; typing shows it
        // and goes after it.
        findChild(sheet.contentItem, "choose:W").forceActiveFocus()
        keyClick(Qt.Key_Tab)
        tryVerify(() => filled.activeFocus)
        verify(filled.displayText === "" && !accessibility.everyText(filled).includes("1"))
        verify(!accessibility.state(filled).description.includes("1")) // (a text field's is its placeholder)
        keyClick(Qt.Key_F2)
        compare(filled.displayText, "1")
        compare(filled.cursorPosition, 1)
        keyClick(Qt.Key_Backtab)
        tryVerify(() => !filled.activeFocus && filled.displayText === "")
        keyClick(Qt.Key_Tab)
        tryVerify(() => filled.activeFocus)
        keyClick("x")
        compare(filled.displayText, "1x")
        compare(filled.cursorPosition, 2)
        // Typed into an empty field, the value stays in view while the field has the keyboard.
        keySequence("Ctrl+A")
        keyClick(Qt.Key_Backspace)
        compare(filled.displayText, "")
        keyClick(Qt.Key_Backtab)
        keyClick(Qt.Key_Tab)
        tryVerify(() => filled.activeFocus)
        keyClick("a")
        compare(filled.displayText, "a")
        keyClick("b")
        compare(filled.displayText, "ab")
        keyClick(Qt.Key_Backtab)
        tryVerify(() => !filled.activeFocus && filled.displayText === "")
        workspace.masking.hideValues = false
        tryVerify(() => filled.displayText === "ab")
        sheet.close()
        tryVerify(() => !sheet.visible)
    }

    // "Update .env.example" shows the change first: the copy without values to be created, then
    // only the keys it lacks; its own keys and values stay.
    function test_4_updateExample() {
        window.viewState.editor.mode = EditorMode.Compare
        tryVerify(() => view.model.columns.length === 3, 3000, JSON.stringify(columnLabels()))
        const sheet = view.fillSheet
        sheet.openForExample(0)
        tryVerify(() => sheet.opened)
        verify(sheet.preview.created)
        compare(sheet.preview.added, ["A", "ONLY_STAGING", "SECRET"])
        compare(findChild(sheet.contentItem, "fillConfirm").text, "Create")
        mouseClick(findChild(sheet.contentItem, "fillConfirm"))
        tryVerify(() => !sheet.visible)
        tryVerify(() => disk.read(projectPath + "/.env.example") === "# Database\nA=\nONLY_STAGING=\nSECRET=\n")
        tryVerify(() => columnLabels().includes(".env.example"))
        compare(workspace.selectedFileID, projectPath + "/.env.example")

        verify(disk.write(projectPath + "/.env.example", "# Database\nA=documented\nMINE=1\n"))
        workspace.selectFile(projectPath + "/.env")
        tryVerify(() => view.model.columns.length === 4)
        sheet.openForExample(0)
        tryVerify(() => sheet.opened)
        verify(!sheet.preview.created)
        compare(sheet.preview.added, ["ONLY_STAGING", "SECRET"])
        mouseClick(findChild(sheet.contentItem, "fillConfirm"))
        tryVerify(() => !sheet.visible)
        tryVerify(() => disk.read(projectPath + "/.env.example") === "# Database\nA=documented\nONLY_STAGING=\nSECRET=\nMINE=1\n")
    }

    // A .env.example that is a link leading out of the project is refused in the sheet itself:
    // it names the link and offers nothing to confirm, and the file it leads to stays as it is.
    function test_5_exampleLinkLeadingOut() {
        const outside = projectPath + "/../kelvane-compare-outside-rc"
        verify(disk.remove(projectPath + "/.env.example"))
        verify(disk.write(outside, "alias ll='ls -l'\n"))
        verify(disk.link("../kelvane-compare-outside-rc", projectPath + "/.env.example"))
        window.viewState.editor.mode = EditorMode.Compare
        const sheet = view.fillSheet
        sheet.openForExample(0)
        tryVerify(() => sheet.opened)
        verify(String(sheet.preview.problem).includes("symbolic link"), sheet.preview.problem)
        verify(!findChild(sheet.contentItem, "fillConfirm").enabled)
        sheet.close()
        tryVerify(() => !sheet.visible)
        compare(disk.read(outside), "alias ll='ls -l'\n")
        verify(disk.remove(projectPath + "/.env.example"))
        verify(disk.remove(outside))
    }

    // Space on a file's box toggles it and leaves the keyboard on it; the choice is remembered
    // for the project, so a view made later (as after a restart) compares the same files.
    function test_6_fileBoxesByKeyboard() {
        window.viewState.editor.mode = EditorMode.Compare
        tryVerify(() => view.model.columns.length === 3)
        const name = "compareFile:/apps/web/.env.local"
        findChild(view, name).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryVerify(() => view.model.columns.length === 2)
        tryVerify(() => focusedName() === name)
        verify(!window.activeFocusItem.checked)
        keyClick(Qt.Key_Space)
        tryVerify(() => view.model.columns.length === 3)
        tryVerify(() => focusedName() === name)
        verify(window.activeFocusItem.checked)
        keyClick(Qt.Key_Space)
        tryVerify(() => view.model.columns.length === 2)

        const later = Qt.createQmlObject("import Kelvane.Ui; CompareModel { active: true }", test)
        later.appModel = workspace
        tryVerify(() => later.columns.length === 2)
        compare(later.columns.map(c => c.label), [".env", ".env.staging"])
        later.destroy()
        mouseClick(findChild(view, name))
        tryVerify(() => view.model.columns.length === 3)
    }

    // At 1000 px the cells scroll sideways under the key column, which stays, with a bar that
    // shows there is more; at 1400 px the files share the width.
    function test_7_narrowAndWide() {
        window.viewState.editor.mode = EditorMode.Compare
        tryVerify(() => view.model.columns.length === 3)
        const width = window.width
        window.width = 1000
        tryVerify(() => view.list.contentWidth > view.list.width)
        verify(findChild(view, "compareHorizontalBar").visible)
        compare(findChild(view, "compareHorizontalBar").policy, ScrollBar.AlwaysOn)
        view.takeFocus()
        tryVerify(() => focusedName().startsWith("cell:"))
        view.moveTo(view.model.rowOfKey("W"), 0)
        for (let i = 0; i < 3; ++i)
            keyClick(Qt.Key_Right)
        tryVerify(() => focusedName() === "cell:W:2")
        waitForRendering(view)
        const shown = (item) => item.mapToItem(view.list, 0, 0)
        const key = findChild(view.list.itemAtIndex(view.model.rowOfKey("W")), "key:W")
        verify(view.list.contentX > 0)
        compare(shown(key).x, 0)
        const cell = window.activeFocusItem
        verify(shown(cell).x >= view.keyWidth, shown(cell).x)
        verify(shown(cell).x + cell.width <= view.list.width, shown(cell).x + cell.width)
        // Back to the first file: its cells come out from under the key column.
        keyClick(Qt.Key_Home)
        tryVerify(() => focusedName() === "cell:W:0")
        verify(shown(window.activeFocusItem).x >= view.keyWidth, shown(window.activeFocusItem).x)
        compare(shown(key).x, 0)

        window.width = 1400
        tryVerify(() => view.list.contentWidth <= view.list.width)
        verify(view.list.width - view.list.contentWidth < view.model.columns.length,
               view.list.width - view.list.contentWidth)
        window.width = width
    }

    // "Update .env.example" from a cell's menu: the keyboard on the sheet's list of keys, which
    // read as text, not as choices that cannot be made; afterwards back on a cell.
    function test_8_exampleSheetByKeyboard() {
        window.viewState.editor.mode = EditorMode.Compare
        tryVerify(() => view.model.columns.length === 3)
        view.takeFocus()
        view.moveTo(view.model.rowOfKey("A"), 0)
        tryVerify(() => focusedName() === "cell:A:0")
        const sheet = view.fillSheet
        for (const leave of ["escape", "confirm"]) {
            keyClick(Qt.Key_Menu)
            tryVerify(() => view.columnMenu(0).opened)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryVerify(() => sheet.opened)
            // A dialog, named by its title once a screen reader is on (the end-to-end test
            // hears it).
            compare(accessibility.state(sheet.contentItem.parent).role, Accessible.Dialog)
            compare(sheet.contentItem.parent.title, "Update .env.example")
            // On the list's first key, which a screen reader reads out.
            tryVerify(() => find("fillCandidates").activeFocus)
            compare(accessibility.state(window.activeFocusItem).name, "A")
            compare(accessibility.state(window.activeFocusItem).role, Accessible.ListItem)
            const key = findChild(sheet.contentItem, "exampleKey:A")
            verify(key && key.visible)
            compare(key.color, sheet.palette.windowText)
            verify(!findChild(sheet.contentItem, "choose:A").visible)
            if (leave === "escape")
                keyClick(Qt.Key_Escape)
            else
                keyClick(Qt.Key_Return)
            tryVerify(() => !sheet.visible)
            tryVerify(() => focusedName().startsWith("cell:"), 3000, focusedName())
        }
        tryVerify(() => disk.read(projectPath + "/.env.example") === "# Database\nA=\nONLY_STAGING=\nSECRET=\n", 3000,
                  disk.read(projectPath + "/.env.example"))
        tryVerify(() => columnLabels().includes(".env.example"))
        tryVerify(() => focusedName().startsWith("cell:"), 3000, focusedName())
        verify(disk.remove(projectPath + "/.env.example"))
    }

    // A screen reader walks the rows as a table: a row per key (section headers are none), the
    // key column and a column per file, the files' names heading the columns and each key its
    // row; the cells tell states, never values.
    function test_9_tableForScreenReaders() {
        window.viewState.editor.mode = EditorMode.Compare
        tryVerify(() => view.model.columns.length === 3)
        const table = accessibility.table(view.list)
        compare(table.role, Accessible.Table)
        compare(table.columnCount, 4)
        compare(table.rowCount, 4)
        compare(table.headers, ["Key", ".env", ".env.staging", "/apps/web/.env.local"])
        compare(table.cells[0], ["A", "A / A in .env: Set, 1 to 7 characters, value A",
                                 "A / A in .env.staging: Set, 1 to 7 characters, value B", "A / A in /apps/web/.env.local: Missing"])
        compare(table.cells[2][1], "SECRET / SECRET in .env: Encrypted")
        // The cell with the keyboard is the table's focused cell.
        view.takeFocus()
        view.moveTo(view.model.rowOfKey("SECRET"), 1)
        tryVerify(() => focusedName() === "cell:SECRET:1")
        compare(accessibility.table(view.list).focused, "SECRET in .env.staging: Commented out")
        verify(!JSON.stringify(table).includes("terces"))
        // It follows the filter.
        view.model.filter = CompareModel.Differing
        let keys = 0
        for (let i = 0; i < view.list.count; ++i)
            keys += view.model.keyAt(i) === "" ? 0 : 1
        compare(accessibility.table(view.list).rowCount, keys)
        view.model.filter = CompareModel.All
        // And the files chosen.
        view.model.setFileChecked(projectPath + "/.env.staging", false)
        tryVerify(() => view.model.columns.length === 2)
        compare(accessibility.table(view.list).headers, ["Key", ".env", "/apps/web/.env.local"])
        view.model.setFileChecked(projectPath + "/.env.staging", true)
        tryVerify(() => view.model.columns.length === 3)
    }
}
