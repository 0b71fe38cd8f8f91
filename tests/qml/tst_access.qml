// The window as a keyboard user, a screen-reader user and a dark-theme user meet it: focus
// regions, the sidebar's keys, the tab strip, the form's fields, what screen readers are told,
// and the editor switch in a dark palette.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "Access"
    when: windowShown
    property var window: null

    function initTestCase() {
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
        window.destroy()
    }
    // The raw text and the comparison are made just after the window's first frame: waited for.
    function find(name) {
        tryVerify(() => findChild(window, name) !== null, 5000, "no " + name)
        return findChild(window, name)
    }
    function focused() {
        return window.activeFocusItem
    }

    // Right expands the project; the arrow keys, Return and the menu key still act on the list.
    function test_sidebarAfterExpanding() {
        workspace.selectProject(projectPath)
        const list = find("projectList")
        list.forceActiveFocus()
        tryVerify(() => list.activeFocus)
        if (list.currentItem.isExpanded)
            keyClick(Qt.Key_Left)
        const rows = list.count
        keyClick(Qt.Key_Right)
        tryVerify(() => list.count > rows)
        tryVerify(() => accessibility.shownNames(list).includes("apps"))
        verify(list.activeFocus || (focused() && focused().ListView.view === list), String(focused()))
        keyClick(Qt.Key_Down)
        compare(list.currentIndex, 1)
        keyClick(Qt.Key_Return)
        compare(workspace.selectedDirectoryRelativePath, "apps")
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Left)
        tryCompare(list, "count", rows)
        verify(list.activeFocus)
        compare(list.currentIndex, 0)
        // The rows that went are not reported to screen readers as still there.
        wait(50)
        verify(!accessibility.shownNames(list).includes("apps"), JSON.stringify(accessibility.shownNames(list)))
    }

    function regionOfFocus() {
        for (let item = focused(); item; item = item.parent) {
            if (item === window.sidebar) return "sidebar"
            if (item === window.tabStrip) return "tabs"
            if (item === window.editorArea) return "editor"
        }
        return "none"
    }

    // Ctrl+Page Down / Ctrl+Tab and Ctrl+Page Up / Ctrl+Shift+Tab open the next and the previous
    // file, around the ends, from wherever the keyboard is (the raw text here), and leave it on
    // the file's tab.
    function test_tabsByCtrlKeys_data() {
        return [{ tag: "Page keys", next: [Qt.Key_PageDown, Qt.ControlModifier], previous: [Qt.Key_PageUp, Qt.ControlModifier] },
                { tag: "Tab", next: [Qt.Key_Tab, Qt.ControlModifier], previous: [Qt.Key_Backtab, Qt.ControlModifier | Qt.ShiftModifier] }]
    }
    function test_tabsByCtrlKeys(data) {
        workspace.selectProject(projectPath)
        const list = find("fileTabList")
        tryCompare(list, "count", 2)
        window.viewState.openFileTab(list.itemAtIndex(0).fileID)
        window.viewState.editor.mode = EditorMode.Text
        find("rawTextEditor").forceActiveFocus()
        for (const [key, row] of [[data.next, 1], [data.next, 0], [data.previous, 1]]) {
            keyClick(key[0], key[1])
            compare(workspace.selectedFileID, list.itemAtIndex(row).fileID, data.tag + " " + row)
            tryVerify(() => list.itemAtIndex(row).activeFocus, 1000, data.tag + " " + row)
        }
        window.viewState.openFileTab(list.itemAtIndex(0).fileID)
        window.viewState.editor.mode = EditorMode.Form
    }

    // F6 and Shift+F6 go round the sidebar, the tab strip and the editor, in both modes; Shift+Tab
    // from the form's first field reaches the tab strip (Tab alone wraps inside the form).
    function test_focusRegions_data() {
        return [{ tag: "form", mode: EditorMode.Form }, { tag: "text", mode: EditorMode.Text }]
    }
    function test_focusRegions(data) {
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        window.viewState.editor.mode = data.mode
        wait(20) // the switch hands the editor the focus a moment later
        find("projectList").forceActiveFocus()
        const order = []
        for (let i = 0; i < 4; ++i) {
            keyClick(Qt.Key_F6)
            order.push(regionOfFocus())
        }
        compare(order, ["tabs", "editor", "sidebar", "tabs"])
        verify(focused().isSelected, "the selected tab")
        keyClick(Qt.Key_F6, Qt.ShiftModifier)
        compare(regionOfFocus(), "sidebar")
        keyClick(Qt.Key_F6, Qt.ShiftModifier)
        compare(regionOfFocus(), "editor")
        if (data.mode === EditorMode.Text) {
            verify(focused() === find("rawTextEditor"))
            return
        }
        compare(focused().Accessible.name, "Key of A")
        keyClick(Qt.Key_Tab)
        compare(focused().Accessible.name, "Value of A")
        keyClick(Qt.Key_Backtab)
        keyClick(Qt.Key_Backtab)
        compare(regionOfFocus(), "tabs")
        verify(focused().isSelected)
    }

    // With more tabs than fit, the strip uses all its room for them, and a wheel scrolls them;
    // a button beside them says they are cut, and its menu opens any file by the keyboard.
    function test_tabStripUsesItsWidth() {
        const names = [".env.a", ".env.b", ".env.c", ".env.d", ".env.e", ".env.f", ".env.g", ".env.h", ".env.i", ".env.j"]
        for (const name of names)
            verify(disk.write(projectPath + "/" + name, "A=1\n"))
        workspace.refreshSelectedProject()
        workspace.selectProject(projectPath)
        const list = find("fileTabList")
        tryCompare(list, "count", 12)
        const plus = find("newFileButton")
        const more = find("moreTabsButton")
        tryVerify(() => more.visible, 1000, "no sign of the tabs cut")
        compare(accessibility.state(more).name, "All files")
        tryVerify(() => list.width >= window.tabStrip.width - plus.width - more.width - 1, 1000, list.width + " of " + window.tabStrip.width)
        plus.forceActiveFocus()
        keyClick(Qt.Key_Backtab)
        verify(more.activeFocus, "Shift+Tab from + reaches the button, not " + focused())
        keyClick(Qt.Key_Return)
        const menu = findChild(more, "allFilesMenu")
        tryVerify(() => menu.opened)
        tryCompare(menu, "count", 12)
        compare(accessibility.state(menu.contentItem.parent).name, "All files")
        const lastRow = list.model.index(11, 0)
        compare(menu.itemAt(11).text, list.model.data(lastRow, FileTabsModel.LabelRole))
        for (let i = 0; i < 12; ++i)
            keyClick(Qt.Key_Down)
        compare(menu.currentIndex, 11)
        keyClick(Qt.Key_Return)
        tryVerify(() => !menu.visible)
        compare(workspace.selectedFileID, list.model.data(lastRow, FileTabsModel.FileIDRole))
        tryVerify(() => list.itemAtIndex(11) && list.itemAtIndex(11).activeFocus, 1000, "the tab of the file has the keyboard")
        list.positionViewAtBeginning()
        tryCompare(list, "contentX", list.originX)
        mouseWheel(list, 20, list.height / 2, 0, -240)
        tryVerify(() => list.contentX > list.originX)
        mouseWheel(list, 20, list.height / 2, 0, 480)
        tryCompare(list, "contentX", list.originX)
        // Tabs made again as they scroll back into view keep their files' order, for Tab and
        // for screen readers.
        list.positionViewAtEnd()
        list.positionViewAtBeginning()
        tryCompare(list, "contentX", list.originX)
        list.itemAtIndex(0).forceActiveFocus()
        for (let row = 1; row < 5; ++row) {
            keyClick(Qt.Key_Tab)
            verify(list.itemAtIndex(row).activeFocus, "Tab to the tab at " + row + ", not " + focused())
            compare(accessibility.state(list.itemAtIndex(row)).index, row)
        }
        for (const name of names)
            verify(disk.remove(projectPath + "/" + name))
        workspace.refreshSelectedProject()
        tryCompare(list, "count", 2)
        tryVerify(() => !more.visible)
    }

    // The field that gets the keyboard is on screen: the blank row after Ctrl+N in a long file,
    // and after a row in the middle is cleared away.
    function fieldIsInView(list) {
        const field = focused()
        verify(field, "nothing focused")
        const at = field.mapToItem(list, 0, 0)
        return at.y >= 0 && at.y + field.height <= list.height
    }
    function test_focusedRowInView() {
        let text = ""
        for (let i = 0; i < 200; ++i)
            text += "KEY_" + i + "=value " + i + "\n"
        const path = projectPath + "/.env.long"
        verify(disk.write(path, text))
        workspace.refreshSelectedProject()
        workspace.selectProject(projectPath)
        workspace.selectFile(path)
        window.viewState.editor.mode = EditorMode.Text
        wait(20)
        keySequence(StandardKey.New)
        const list = find("formList")
        tryVerify(() => focused() && focused().Accessible.name === "Key of new entry")
        tryVerify(() => fieldIsInView(list), 1000, "Ctrl+N")
        // A row in the middle cleared: the blank row takes the keyboard, in view.
        list.positionViewAtBeginning()
        wait(20)
        verify(window.editorArea.formEditor.focusEntryField(window.viewState.form.firstEntryID(), "value"))
        keyClick(Qt.Key_A, Qt.ControlModifier)
        keyClick(Qt.Key_Delete)
        keyClick(Qt.Key_Backtab)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        keyClick(Qt.Key_Delete)
        tryVerify(() => focused() && focused().Accessible.name === "Key of new entry")
        tryVerify(() => fieldIsInView(list), 1000, "after clearing")
        workspace.selectFile(projectPath + "/.env")
        tryVerify(() => !workspace.isSaving, 5000)
        verify(disk.remove(path))
        workspace.refreshSelectedProject()
    }

    // A long file of the form open in the form; its path.
    function openLongFile(name, lines) {
        let text = ""
        for (let i = 0; i < lines; ++i)
            text += (i === 3 ? "APP_PORT" : "KEY_" + i) + "=value " + i + "\n"
        const path = projectPath + "/" + name
        verify(disk.write(path, text))
        workspace.refreshSelectedProject()
        workspace.selectProject(projectPath)
        workspace.selectFile(path)
        window.viewState.editor.mode = EditorMode.Form
        tryCompare(workspace, "selectedFileID", path)
        return path
    }
    function closeLongFile(path) {
        workspace.selectFile(projectPath + "/.env")
        tryVerify(() => !workspace.isSaving, 5000)
        verify(disk.remove(path))
        workspace.refreshSelectedProject()
    }
    // The id of the entry with this key (the list scrolled to its card).
    function entryIDOf(key) {
        const list = find("formList")
        for (let i = 0; i < list.count; ++i) {
            list.positionViewAtIndex(i, ListView.Contain)
            const item = list.itemAtIndex(i)
            if (item && item.entryID !== undefined && item.key === key)
                return item.entryID
        }
        fail("no entry " + key)
    }

    // Undo and redo put the keyboard on the field they changed, in view: what is typed next
    // lands where the user sees it, never in a card scrolled away (whose delegate the list
    // reuses for another entry).
    function test_undoFocusesTheChangedField() {
        const path = openLongFile(".env.undo", 60)
        const list = find("formList")
        const form = window.editorArea.formEditor
        const port = entryIDOf("APP_PORT")
        list.positionViewAtBeginning()
        verify(form.focusEntryField(port, "value"))
        keyClick(Qt.Key_End)
        type("3001")
        keySequence(StandardKey.New)
        tryVerify(() => focused() && focused().Accessible.name === "Key of new entry")
        type("ADDED")
        keyClick(Qt.Key_Tab)
        type("v")
        for (let i = 0; i < 3; ++i)
            keySequence(StandardKey.Undo)
        tryVerify(() => focused() && focused().Accessible.name === "Value of APP_PORT", 1000, focused() && focused().Accessible.name)
        tryVerify(() => fieldIsInView(list), 1000, "after undo")
        // Redo goes the other way: the new entry's key, in view.
        keySequence("Ctrl+Shift+Z")
        keySequence("Ctrl+Shift+Z")
        tryVerify(() => focused() && focused().Accessible.name === "Key of ADDED", 1000, focused() && focused().Accessible.name)
        tryVerify(() => fieldIsInView(list), 1000, "after redo")
        keySequence(StandardKey.Undo)
        keySequence(StandardKey.Undo)
        tryVerify(() => focused() && focused().Accessible.name === "Value of APP_PORT", 1000, focused() && focused().Accessible.name)
        tryVerify(() => fieldIsInView(list), 1000, "after undo")
        keyClick(Qt.Key_End)
        type("9")
        tryVerify(() => !workspace.isSaving, 5000)
        compare(disk.read(path).split("\n")[3], "APP_PORT=value 39")
        verify(!disk.read(path).includes("ADDED"))
        verify(!disk.read(path).includes("v9"))
        // Scrolled away (as by the wheel) and back: no other entry's card holds the keyboard.
        for (const end of [list.positionViewAtEnd, list.positionViewAtBeginning]) {
            end()
            wait(0)
            const name = focused() ? String(focused().Accessible.name) : ""
            verify(name === "" || name === "Entries" || name.endsWith(" of APP_PORT"), name)
        }
        closeLongFile(path)
    }
    function type(text) {
        for (const c of text)
            keyClick(c)
    }

    // Escape from the filter and Ctrl+1 from the text put the keyboard on a card's field, in
    // view, never on the bare list (or a card it keeps out of sight).
    function test_filterAndSwitchingLeaveTheKeyboardOnACard() {
        workspace.masking.hideValues = false
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        window.viewState.editor.mode = EditorMode.Form
        const list = find("formList")
        tryVerify(() => window.editorArea.formEditor.focusEntryField(window.viewState.form.firstEntryID(), "key"))
        keySequence(StandardKey.Find)
        tryVerify(() => find("filterField").activeFocus)
        type("a")
        keyClick(Qt.Key_Escape)
        tryVerify(() => focused() && String(focused().Accessible.name).startsWith("Key of"), 1000, String(focused()))
        verify(fieldIsInView(list))
        keyClick(Qt.Key_2, Qt.ControlModifier)
        tryVerify(() => focused() === find("rawTextEditor"))
        keyClick(Qt.Key_1, Qt.ControlModifier)
        tryVerify(() => focused() && String(focused().Accessible.name).startsWith("Key of"), 1000, String(focused()))
        verify(fieldIsInView(list))
    }

    // With the values hidden the raw text takes no edits, but the window's keys still act from it:
    // Ctrl+1 and Ctrl+3 (Qt's read-only edit kept them for itself).
    function test_hiddenRawTextLeavesTheWindowsKeys() {
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        workspace.masking.hideValues = true
        try {
            for (const [key, mode] of [[Qt.Key_1, EditorMode.Form], [Qt.Key_3, EditorMode.Compare]]) {
                window.viewState.editor.mode = EditorMode.Text
                const text = find("rawTextEditor")
                tryVerify(() => text.visible && text.readOnly)
                text.forceActiveFocus()
                keyClick(key, Qt.ControlModifier)
                tryCompare(window.viewState.editor, "mode", mode)
            }
        } finally {
            workspace.masking.hideValues = false
            window.viewState.editor.mode = EditorMode.Form
        }
    }

    // A click into a card's field or elsewhere in the form closes the new-file field and its
    // folder dropdown.
    function test_clickInFormClosesNewFileField() {
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        window.viewState.editor.mode = EditorMode.Form
        wait(20)
        mouseClick(find("newFileButton"))
        tryVerify(() => find("newFileField").activeFocus)
        keyClick("/")
        tryVerify(() => find("directoryDropdown").visible)
        const list = find("formList")
        const card = list.itemAtIndex(window.viewState.form.indexOfEntry(window.viewState.form.firstEntryID()))
        mouseClick(card.keyField)
        verify(!window.viewState.newFile.isOpen)
        verify(!find("directoryDropdown").visible)
        verify(card.keyField.hasFocus)

        // So does a click on the form's blank space below the cards.
        mouseClick(find("newFileButton"))
        tryVerify(() => find("newFileField").activeFocus)
        keyClick("/")
        keyClick(Qt.Key_Escape)
        verify(window.viewState.newFile.isOpen)
        mouseClick(list, list.width / 2, list.height - 10)
        verify(!window.viewState.newFile.isOpen)
    }

    // A screen reader is told what is on screen and what each control is: disabled menu items
    // are disabled, menu titles have no "&", file tabs are page tabs (the open one selected), the
    // editor switch is a pair of radio buttons; the cards of the file shown before are gone.
    function test_screenReaderSeesWhatIsShown() {
        const help = window.menuBar.menuAt(3)
        help.open()
        tryVerify(() => help.opened)
        const updates = help.itemAt(0)
        verify(!updates.enabled)
        compare(accessibility.state(updates).disabled, true)
        compare(accessibility.state(help.itemAt(1)).disabled, false)
        compare(accessibility.state(updates).name, "Check for Updates…")
        help.close()
        tryVerify(() => !help.visible)
        const fileTitle = window.menuBar.itemAt(0)
        compare(fileTitle.text, "&File")
        compare(accessibility.state(fileTitle).name, "File")

        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        const tab = find("fileTabList").itemAtIndex(0)
        compare(accessibility.state(tab).role, Accessible.PageTab)
        compare(accessibility.state(tab).name, ".env")
        compare(accessibility.state(tab).selected, true)
        compare(accessibility.state(find("fileTabList").itemAtIndex(1)).selected, false)
        const segment = findChild(find("editorModeSwitch"), "formSegment")
        compare(accessibility.state(segment).role, Accessible.RadioButton)
        compare(accessibility.state(segment).checked, true)

        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        window.viewState.editor.mode = EditorMode.Form
        const list = find("formList")
        tryVerify(() => accessibility.shownNames(list).includes("Key of SECRET"))
        workspace.selectFile(projectPath + "/apps/web/.env.local")
        tryVerify(() => accessibility.shownNames(list).includes("Key of W"))
        const names = accessibility.shownNames(list)
        verify(!names.includes("Key of SECRET"), JSON.stringify(names))
        verify(!names.includes("Key of A"), JSON.stringify(names))
    }

    // Where a screen reader finds each control, and what it is told of it: the file tabs sit in
    // a page tab list at their places (also after the sidebar chose another folder and back);
    // a sidebar row is selected, expanded or collapsed, with its project's path; the menu titles
    // are menus (not menu bars), and the menus and sheets they open are named; news is said by
    // an alert that appears.
    function test_screenReaderTree() {
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        const tabs = find("fileTabList")
        tryCompare(tabs, "count", 2)
        const checkTabs = when => {
            for (let row = 0; row < tabs.count; ++row) {
                const tab = accessibility.state(tabs.itemAtIndex(row))
                compare(tab.parentRole, Accessible.PageTabList, when)
                compare(tab.parentName, "Files", when)
                compare(tab.index, row, when + " " + tab.name)
            }
        }
        checkTabs("at first")
        const sidebar = find("projectList")
        const project = sidebar.itemAtIndex(0)
        let state = accessibility.state(project)
        compare(state.role, Accessible.ListItem)
        compare(state.description, projectPath)
        compare(state.selected, true)
        compare(state.parentRole, Accessible.List)
        if (!project.isExpanded)
            window.viewState.toggleProject(projectPath)
        tryVerify(() => accessibility.state(project).expanded)
        state = accessibility.state(project)
        verify(state.expandable && !state.collapsed, JSON.stringify(state))
        window.viewState.selectRow(projectPath, "apps")
        tryVerify(() => accessibility.state(sidebar.itemAtIndex(1)).selected)
        verify(!accessibility.state(project).selected)
        window.viewState.selectRow(projectPath, undefined)
        tryCompare(tabs, "count", 2)
        checkTabs("after the sidebar")
        window.viewState.toggleProject(projectPath)
        tryVerify(() => accessibility.state(project).collapsed)
        verify(!accessibility.state(project).expanded)

        const title = window.menuBar.itemAt(1)
        compare(accessibility.state(title).role, Accessible.PopupMenu)
        compare(accessibility.state(title).name, "Edit")
        const edit = window.menuBar.menuAt(1)
        edit.open()
        tryVerify(() => edit.opened)
        compare(accessibility.state(edit.contentItem.parent).name, "Edit")
        edit.close()
        tryVerify(() => !edit.visible)

        const sheet = findChild(window, "duplicateSheet")
        verify(sheet)
        compare(sheet.title, "Duplicate File") // a dialog's name (the bridge reads it only while active)

        const announcer = find("announcer")
        workspace.alerts.showStatus("Value copied.")
        compare(accessibility.state(announcer).role, Accessible.AlertMessage)
        compare(accessibility.state(announcer).name, "Value copied.")
        verify(announcer.visible)
    }

    // A menu closed by Escape under the pointer opens again at the next click on its title.
    function test_menuTitleAfterEscape() {
        const title = window.menuBar.itemAt(3)
        const help = window.menuBar.menuAt(3)
        window.menuBar.hoverEnabled = true // as with a mouse on a desktop
        mouseMove(title, title.width / 2, title.height / 2)
        mouseClick(title)
        tryVerify(() => help.opened)
        mouseMove(title, title.width / 2 + 1, title.height / 2)
        tryVerify(() => title.hovered)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !help.visible)
        mouseClick(title)
        tryVerify(() => help.opened)
        mouseClick(title)
        tryVerify(() => !help.visible)
        mouseClick(title)
        tryVerify(() => help.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !help.visible)
        mouseMove(window.contentItem, window.width / 2, window.height / 2)
        window.menuBar.hoverEnabled = false
    }

    // In a dark palette the chosen editor segment stands out from the other (a checked button's
    // own shading differs by a few per cent there).
    function test_darkThemeShowsTheChosenSegment() {
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        window.viewState.editor.mode = EditorMode.Form
        const palette = window.palette
        const names = ["window", "button", "buttonText", "windowText", "highlight", "highlightedText"]
        const dark = ["#242424", "#353535", "#eeeeee", "#eeeeee", "#3584e4", "#ffffff"]
        const saved = names.map(name => palette[name])
        names.forEach((name, i) => palette[name] = dark[i])
        try {
            const form = findChild(find("editorModeSwitch"), "formSegment")
            const text = findChild(find("editorModeSwitch"), "textSegment")
            verify(form.checked && !text.checked)
            const chosen = form.background.color
            const other = text.background.color
            const distance = Math.abs(chosen.r - other.r) + Math.abs(chosen.g - other.g) + Math.abs(chosen.b - other.b)
            verify(distance > 0.5, "chosen " + chosen + ", other " + other)
        } finally {
            names.forEach((name, i) => palette[name] = saved[i])
        }
    }
}
