// What the window makes before it first appears: only what its first frame shows. The dialogs,
// sheets and the settings window come once that frame is drawn, or at once when asked for first,
// and what they show at start (an edit the last run left unsaved) still shows.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "Startup"
    when: windowShown

    function makeWindow() {
        const component = Qt.createComponent("qrc:/qt/qml/Kelvane/Ui/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        const window = createTemporaryObject(component, null, { appModel: workspace, installController: installer, launchArguments: [] })
        verify(window)
        return window
    }

    function test_dialogsComeAfterTheFirstFrame() {
        const window = makeWindow()
        // Made, not yet drawn: none of them is there.
        for (const name of ["settingsWindow", "aboutDialog", "updateDialog", "fileChooserDialog", "quitDialog", "recoveryDialog"])
            verify(!findChild(window, name), name + " was made before the first frame")
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
        for (const name of ["settingsWindow", "aboutDialog", "updateDialog", "fileChooserDialog", "quitDialog", "recoveryDialog"])
            tryVerify(() => findChild(window, name) !== null, 5000, "no " + name + " after the first frame")
        // Each is made once: a later frame makes no second set.
        const settings = findChild(window, "settingsWindow")
        window.contentItem.update()
        waitForRendering(window.contentItem)
        verify(findChild(window, "settingsWindow") === settings)
    }

    // The menu bar's action of that text (its item is made later).
    function menuAction(window, text) {
        const bar = window.menuBar
        for (let m = 0; m < bar.count; ++m) {
            const entries = bar.menuAt(m).entries
            for (let i = 0; i < entries.length; ++i) {
                if (entries[i].text === text)
                    return entries[i]
            }
        }
        fail("no menu item " + text)
    }

    // The menus' items come after the first frame too (once each), or when a menu first opens;
    // their actions, and so their shortcuts, are there from the start.
    function test_menuItemsComeAfterTheFirstFrame() {
        const window = makeWindow()
        const bar = window.menuBar
        compare(bar.count, 4)
        for (let m = 0; m < bar.count; ++m)
            compare(bar.menuAt(m).count, 0, bar.menuAt(m).title + " has items before the first frame")
        verify(menuAction(window, "Text").shortcut === "Ctrl+2")
        const help = bar.menuAt(3)
        help.open()
        compare(help.count, help.entries.length)
        compare(help.itemAt(1).text, "About Kelvane")
        help.close()
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
        window.contentItem.update()
        waitForRendering(window.contentItem)
        for (let m = 0; m < bar.count; ++m)
            compare(bar.menuAt(m).count, bar.menuAt(m).entries.length, bar.menuAt(m).title)
        compare(bar.menuAt(0).itemAt(0).action, menuAction(window, "Add New Key"))
    }

    // Asked for before the first frame (by its menu item): made there and then.
    function test_askedForBeforeTheFirstFrame_data() {
        return [
            { tag: "About", item: "About Kelvane", name: "aboutDialog", opened: d => d.opened },
            { tag: "Settings", item: "Settings...", name: "settingsWindow", opened: d => d.visible },
        ]
    }
    function test_askedForBeforeTheFirstFrame(data) {
        const window = makeWindow()
        verify(!findChild(window, data.name))
        menuAction(window, data.item).trigger()
        const dialog = findChild(window, data.name)
        verify(dialog, "no " + data.name + " when asked for")
        tryVerify(() => data.opened(dialog))
        dialog.close()
    }

    // The raw text (with its find bar) and the comparison come after the first frame too, but
    // what asks for them before it finds them made there and then: Text, then Find, focuses the
    // find field; Compare Files shows the comparison.
    function test_editorsAnswerBeforeTheFirstFrame() {
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        const window = makeWindow()
        verify(!findChild(window, "textMode"), "the raw text was made before the first frame")
        verify(!findChild(window, "compareMode"), "the comparison was made before the first frame")
        menuAction(window, "Text").trigger()
        const text = findChild(window, "textMode")
        verify(text, "no raw text when shown")
        verify(text.visible)
        tryVerify(() => findChild(text, "rawTextEditor").activeFocus) // the keyboard goes along
        menuAction(window, "Find").trigger()
        const field = findChild(window, "findField")
        verify(field && field.visible, "no find bar when asked for")
        tryVerify(() => field.activeFocus)
        menuAction(window, "Compare Files").trigger()
        const comparison = findChild(window, "compareMode")
        verify(comparison, "no comparison when shown")
        verify(comparison.visible)
        verify(!text.visible)
        // Both stay made: the window's first frame makes no second one.
        waitForRendering(window.contentItem)
        verify(findChild(window, "textMode") === text)
        verify(findChild(window, "compareMode") === comparison)
    }

    // Nothing asks for them: both are there soon after the first frame, hidden.
    function test_editorsComeAfterTheFirstFrame() {
        const window = makeWindow()
        verify(!findChild(window, "textMode"))
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
        tryVerify(() => findChild(window, "textMode") !== null, 5000, "no raw text after the first frame")
        tryVerify(() => findChild(window, "compareMode") !== null, 5000, "no comparison after the first frame")
        verify(!findChild(window, "textMode").visible)
        verify(!findChild(window, "compareMode").visible)
    }

    // The form is made after the first frame when the window opens on no file, and a file shown
    // in another editor before then leaves it unmade and its layout idle; once made it is hidden
    // until the form is chosen, then shows the file's cards.
    function test_formComesAfterTheFirstFrame() {
        workspace.selectProject("")
        const window = makeWindow()
        verify(!findChild(window, "formMode"), "the form was made before the first frame")
        window.viewState.editor.mode = EditorMode.Text
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        verify(findChild(window, "textMode").visible)
        verify(!findChild(window, "formMode"), "a file shown as text made the form")
        verify(!window.viewState.form.active)
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
        tryVerify(() => findChild(window, "formMode") !== null, 5000, "no form after the first frame")
        const form = findChild(window, "formMode")
        verify(!form.visible)
        verify(!window.viewState.form.active)
        window.viewState.editor.mode = EditorMode.Form
        tryVerify(() => form.visible)
        tryVerify(() => window.viewState.form.active)
        tryVerify(() => form.list.count > 0)
        verify(findChild(window, "formMode") === form)
    }

    // The form made once a file is opened keeps the keyboard in its blank row's key while typing
    // turns the row into an entry.
    function test_formMadeLaterKeepsTheKeyboard() {
        workspace.selectProject("")
        const path = projectPath + "/.env"
        const before = disk.read(path)
        const window = makeWindow()
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
        window.requestActivate()
        tryVerify(() => window.active)
        workspace.selectProject(projectPath)
        workspace.selectFile(path)
        // The form is made once the window has drawn: wait for it rather than race it.
        tryVerify(() => {
            const made = findChild(window, "formMode")
            return made && made.visible
        }, 5000, "no form for the file opened")
        const form = findChild(window, "formMode")
        form.focusNewEntry()
        tryVerify(() => isInside(window.activeFocusItem, form))
        for (const c of "NEW")
            keyClick(c)
        tryVerify(() => workspace.rawText.split("\n").includes("NEW="), 5000, workspace.rawText)
        verify(isInside(window.activeFocusItem, form), "the keyboard left the form")
        compare(window.activeFocusItem.text, "NEW")
        workspace.editing.settle()
        verify(disk.write(path, before))
        workspace.refreshSelectedProject()
        tryVerify(() => workspace.rawText === before)
    }

    // What shows the form before the first frame finds it made there and then: a window opened
    // on a file, or Add New Key from the raw text, which puts the keyboard in the form.
    function test_formAnswersBeforeTheFirstFrame_data() {
        return [
            { tag: "file open at start", atStart: true },
            { tag: "Add New Key", atStart: false },
        ]
    }
    function test_formAnswersBeforeTheFirstFrame(data) {
        workspace.selectProject(data.atStart ? projectPath : "")
        if (data.atStart)
            workspace.selectFile(projectPath + "/.env")
        const window = makeWindow()
        if (!data.atStart) {
            verify(!findChild(window, "formMode"))
            window.viewState.editor.mode = EditorMode.Text
            workspace.selectProject(projectPath)
            workspace.selectFile(projectPath + "/.env")
            menuAction(window, "Add New Key").trigger()
        }
        const form = findChild(window, "formMode")
        verify(form, "no form when shown")
        verify(form.visible)
        verify(form.list.count > 0)
        if (!data.atStart) {
            tryVerify(() => isInside(window.activeFocusItem, form), 5000, "the keyboard is not in the form")
        }
        waitForRendering(window.contentItem)
        verify(findChild(window, "formMode") === form)
    }
    function isInside(item, ancestor) {
        for (let i = item; i; i = i.parent) {
            if (i === ancestor)
                return true
        }
        return false
    }

    // The sidebar's menu of a row and the tab strip's menu of all files are made when they first
    // open, not with the window, and then work as before.
    function test_menusAreMadeWhenFirstOpened() {
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        const window = makeWindow()
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
        verify(!findChild(window, "projectRowMenu"), "the rows' menu was made with the window")
        verify(!findChild(window, "allFilesMenu"), "the menu of all files was made with the window")
        const rows = findChild(window, "projectList")
        tryVerify(() => rows.count > 0 && rows.itemAtIndex(0) !== null)
        const row = rows.itemAtIndex(0)
        row.openMenu()
        const rowMenu = findChild(window, "projectRowMenu")
        verify(rowMenu, "no menu when a row asks for one")
        tryVerify(() => rowMenu.opened)
        compare(rowMenu.title, row.name)
        rowMenu.close()
        tryVerify(() => !rowMenu.visible)
        findChild(window, "moreTabsButton").clicked()
        const files = findChild(window, "allFilesMenu")
        verify(files, "no menu of all files when asked for")
        tryVerify(() => files.opened)
        tryCompare(files, "count", findChild(window, "fileTabList").count)
        files.close()
        tryVerify(() => !files.visible)
    }

    // A banner's row (its text and buttons) is made when the banner first shows, and the
    // keyboard reaches its buttons as before.
    function test_bannerRowsAreMadeWhenShown() {
        workspace.selectProject("")
        const window = makeWindow()
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
        verify(!findChild(window, "leakText"), "the leak banner's row was made while hidden")
        verify(!findChild(window, "showPrivateKeys"), "the hidden values banner's row was made while hidden")
        workspace.imports.chooseProjectFolder(Qt.url("file://" + leakyProjectPath))
        tryCompare(workspace, "selectedFileID", leakyProjectPath + "/.env")
        const banner = findChild(window, "leakBanner")
        tryVerify(() => banner.visible)
        const text = findChild(banner, "leakText")
        verify(text, "no text when the banner shows")
        compare(text.text, workspace.leaks.selected.text.replace(/`([^`]*)`/g, "“$1”"))
        verify(banner.height > text.height)
        const ignore = findChild(banner, "addToGitignore")
        verify(ignore && ignore.visible)
        verify(window.editorArea.focusBanner(true))
        compare(window.activeFocusItem, ignore)
        workspace.removeProject(leakyProjectPath)
    }

    // An error shown before the first frame opens the alert once it is made.
    function test_errorBeforeTheFirstFrame() {
        const window = makeWindow()
        verify(!findChild(window, "errorText"))
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        verify(!workspace.fileCommands.duplicateFile(workspace.selectedFileID, ".env", false)) // the name is taken
        verify(workspace.alerts.errorMessage !== "")
        tryVerify(() => findChild(window, "errorText") !== null, 5000)
        const error = findChild(window, "errorText")
        tryVerify(() => error.visible, 5000)
        compare(error.text, workspace.alerts.errorMessage)
        workspace.alerts.clearErrorMessage()
    }

    // An edit the last run could not save is offered at start, in a dialog made after the frame.
    function test_recoveryOfferedAtStart() {
        workspace.selectProject(projectPath)
        const path = projectPath + "/.env"
        const before = disk.read(path)
        workspace.selectFile(path)
        verify(disk.replaceWithPipe(path)) // the save fails: the edit is kept for the next start
        workspace.editing.updateRawText(before + "RECOVERED=1\n")
        verify(workspace.unsavedEdits.hasEditNotOnDisk()) // the save is made now, and fails
        tryVerify(() => workspace.unsavedEdits.recoveries().length > 0, 5000)
        verify(disk.remove(path))
        verify(disk.write(path, before))
        workspace.alerts.clearErrorMessage()

        const window = makeWindow()
        verify(!findChild(window, "recoveryDialog"))
        tryVerify(() => findChild(window, "recoveryDialog") !== null, 5000)
        const dialog = findChild(window, "recoveryDialog")
        tryVerify(() => dialog.opened, 5000)
        verify(dialog.message.indexOf(".env") >= 0)
        mouseClick(findChild(dialog, "alternativeButton")) // Discard
        tryVerify(() => !dialog.visible)
        tryVerify(() => workspace.unsavedEdits.recoveries().length === 0)
        compare(disk.read(path), before)
        workspace.unsavedEdits.discardEditNotOnDisk()
    }
}
