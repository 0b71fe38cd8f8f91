// The real window's views over a real AppModel: what a user meets in the editor area, the tab
// strip's new-file field, the dialogs and the installer's result sheet.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "Window"
    when: windowShown
    property var window: null

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/Kelvane/Ui/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        window = component.createObject(null, { appModel: workspace, installController: installer, launchArguments: [] })
        verify(window)
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
    }
    function cleanupTestCase() {
        window.destroy()
    }
    // The raw text and the comparison are made just after the window's first frame: waited for.
    function find(name) {
        tryVerify(() => findChild(window, name) !== null, 5000, "no " + name)
        return findChild(window, name)
    }

    function test_1_modes() {
        verify(find("formMode").visible)
        verify(!find("textMode").visible)
        window.viewState.editor.mode = EditorMode.Text
        verify(find("textMode").visible)
        compare(find("rawTextEditor").text, workspace.rawText)
        verify(find("editorModeSwitch").visible)
    }

    function test_2_rawTextKeepsTheCaretAndTheQuotes() {
        window.viewState.editor.mode = EditorMode.Text
        const editor = find("rawTextEditor")
        editor.forceActiveFocus()
        editor.cursorPosition = 5
        // Replaced from outside (as after a reload): the caret stays where it was.
        workspace.editing.updateRawText("# Database\nA=1\nSECRET=encrypted:terces\nX=1\n")
        compare(editor.text, workspace.rawText)
        compare(editor.cursorPosition, 5)
        workspace.editing.updateRawText("# D\n")
        compare(editor.cursorPosition, 4) // clamped to the shorter text
        // Typing goes to the model as typed: no curly quotes, no dashes.
        editor.cursorPosition = editor.length
        keyClick("Q")
        keyClick("=")
        keyClick("\"")
        keyClick("-")
        keyClick("-")
        keyClick("\"")
        // Handed to the model after a pause in typing, as typed.
        compare(workspace.rawText, "# D\n")
        tryCompare(workspace, "rawText", "# D\nQ=\"--\"")
        compare(editor.cursorPosition, editor.length)
        workspace.editing.updateRawText("# Database\nA=1\nSECRET=encrypted:terces\n")
        tryVerify(() => !workspace.isSaving, 5000)
    }

    function test_3_findBar() {
        window.viewState.editor.mode = EditorMode.Text
        const editor = find("rawTextEditor")
        editor.forceActiveFocus()
        keySequence(StandardKey.Find)
        const field = find("findField")
        tryVerify(() => field.activeFocus)
        keyClick("s")
        keyClick("e") // "se": in "Database" and in "SECRET"
        const first = find("matchCount").text
        verify(first === "1 of 2" || first === "2 of 2", first)
        keyClick(Qt.Key_Return)
        verify(find("matchCount").text !== first)
        keyClick(Qt.Key_Return, Qt.ShiftModifier)
        compare(find("matchCount").text, first)
        compare(editor.selectedText.toLowerCase(), "se")
        keyClick(Qt.Key_Escape)
        tryVerify(() => editor.activeFocus)
    }

    function test_4_newFileField() {
        window.viewState.editor.mode = EditorMode.Text
        mouseClick(find("newFileButton"))
        compare(window.viewState.editor.mode, EditorMode.Form)
        const field = find("newFileField")
        tryVerify(() => field.activeFocus)
        keyClick("/")
        compare(window.viewState.newFile.suggestions, ["apps"])
        verify(find("directoryDropdown").visible)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(field.text, "/apps/")
        tryCompare(field, "cursorPosition", 6)
        tryCompare(window.viewState.newFile, "suggestions", ["web"])
        keyClick(Qt.Key_Escape) // the dropdown only
        compare(window.viewState.newFile.suggestions, [])
        keyClick(Qt.Key_Escape) // nothing more
        verify(window.viewState.newFile.isOpen)
        mouseClick(find("cancelNewFileButton"))
        verify(!window.viewState.newFile.isOpen)

        // Return with a name creates the file, selects it and closes the field.
        mouseClick(find("newFileButton"))
        tryVerify(() => find("newFileField").activeFocus)
        keyClick("/")
        keyClick("a")
        keyClick("p")
        keyClick(Qt.Key_Return) // accepts "apps"
        for (const c of ".env.new")
            keyClick(c)
        keyClick(Qt.Key_Return)
        verify(!window.viewState.newFile.isOpen)
        compare(workspace.selectedFile.displayPath, "/apps/.env.new")
        // The keyboard goes on to the new file's form, not nowhere.
        tryVerify(() => window.viewState.focusRegions.current === FocusRegions.Editor)
        verify(window.activeFocusItem instanceof TextEdit, String(window.activeFocusItem))
    }

    function test_5_duplicateAndDelete() {
        workspace.selectFile(projectPath + "/.env")
        window.viewState.fileActions.beginDuplicate(projectPath + "/.env")
        const name = find("duplicateName")
        tryVerify(() => name.visible)
        compare(name.text, ".env.copy")
        // A name that exists: the sheet stays, with the name, and the error shows.
        name.text = ""
        name.forceActiveFocus()
        for (const c of ".env")
            keyClick(c)
        keyClick(Qt.Key_Return)
        verify(name.visible)
        compare(window.viewState.fileActions.duplicateName, ".env")
        compare(workspace.alerts.errorMessage, "A file with the same name already exists.")
        const error = find("errorText")
        tryVerify(() => error.visible)
        workspace.alerts.clearErrorMessage()
        // Return on the switch makes the copy too.
        name.text = ".env.switched"
        window.viewState.fileActions.duplicateName = ".env.switched"
        const exclude = find("excludeValues")
        exclude.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(window.viewState.fileActions.duplicateWithoutValues)
        // A screen reader's press switches it as well (the copy must not take values it is told it leaves out).
        verify(accessibility.press(exclude))
        tryVerify(() => !window.viewState.fileActions.duplicateWithoutValues && !exclude.checked)
        verify(accessibility.press(exclude))
        tryVerify(() => window.viewState.fileActions.duplicateWithoutValues && exclude.checked)
        keyClick(Qt.Key_Return)
        tryVerify(() => !name.visible)
        const copy = disk.read(projectPath + "/.env.switched")
        verify(copy.indexOf("A=") >= 0 && copy.indexOf("A=1") < 0) // made, without values
        verify(workspace.fileCommands.deleteFile(projectPath + "/.env.switched"))
        workspace.selectFile(projectPath + "/.env")

        window.viewState.fileActions.beginDelete(projectPath + "/apps/.env.new")
        const message = find("deleteMessage")
        tryVerify(() => message.visible)
        compare(message.text, "Really delete `.env.new`? This action cannot be undone.")
        mouseClick(find("confirmDeleteButton"))
        tryVerify(() => !message.visible)
        tryCompare(find("fileTabList"), "count", 2)
    }

    function test_6_resultSheet() {
        installer.install([])
        tryVerify(() => installer.hasSession, 10000)
        const origin = find("originLine")
        tryVerify(() => origin.visible)
        compare(origin.text, "Bundled content (network unavailable)")
        compare(find("reportGroups").count, 14)
        installer.dismissSession()
        tryVerify(() => !origin.visible)
        installer.install([projectPath])
        tryVerify(() => installer.hasSession, 10000)
        // Nine global files, and for each of the five project-scoped tools one row per project.
        compare(installer.reports.rowCount(), 14)
        compare(installer.reports.data(installer.reports.index(3, 0), InstallReportsModel.ProjectRole), projectPath)
        keyClick(Qt.Key_Return) // "Done" is the default
        tryVerify(() => !installer.hasSession)

        // Two projects, one of which cannot take Cursor's rule (a file where its folder goes).
        installer.install([projectPath, brokenProjectPath])
        tryVerify(() => installer.hasSession, 10000)
        compare(installer.reports.rowCount(), 9 + 5 * 2)
        compare(find("reportGroups").count, 14)
        let failed = 0
        for (let row = 0; row < installer.reports.rowCount(); ++row) {
            const at = role => installer.reports.data(installer.reports.index(row, 0), role)
            if (at(InstallReportsModel.StatusRole) === "failed") {
                ++failed
                compare(at(InstallReportsModel.ToolIDRole), "cursor")
                compare(at(InstallReportsModel.ProjectRole), brokenProjectPath)
                compare(at(InstallReportsModel.AtRole), brokenProjectPath + "/.cursor/rules/quorvalent.mdc")
                compare(at(InstallReportsModel.ReasonRole), "Not a directory")
            }
        }
        compare(failed, 1)
        installer.dismissSession()
    }

    function test_7_menusAndShortcuts() {
        const bar = window.menuBar
        const titles = []
        for (let i = 0; i < bar.count; ++i)
            titles.push(bar.menuAt(i).title)
        compare(titles, ["&File", "&Edit", "&View", "&Help"])
        const file = bar.menuAt(0)
        const items = []
        for (let i = 0; i < file.count; ++i) {
            const item = file.itemAt(i)
            if (item.action)
                items.push(item.action.text + " " + item.action.shortcut)
        }
        compare(items, ["Add New Key " + StandardKey.New, "Open Project Folder... " + StandardKey.Open,
                        "Open .env File... Ctrl+Shift+O", "Refresh Current Project Ctrl+R", "Settings... Ctrl+,",
                        "Quit " + StandardKey.Quit])

        // Ctrl+N from the text: the form, the blank row's key field.
        window.viewState.editor.mode = EditorMode.Text
        window.requestActivate()
        keySequence(StandardKey.New)
        tryCompare(window.viewState.editor, "mode", EditorMode.Form)
        tryVerify(() => window.activeFocusItem && window.activeFocusItem.Accessible.name === "Key of new entry")

        // Ctrl+R reloads the open file from disk.
        const before = workspace.rawText
        keySequence("Ctrl+R")
        compare(workspace.rawText, before)

        // Settings: the grouping switch is the model's.
        const settings = find("settingsWindow")
        keySequence("Ctrl+,")
        tryVerify(() => settings.visible)
        const grouping = findChild(settings.contentItem, "groupingSwitch")
        compare(grouping.checked, workspace.groupingDisabled)
        mouseClick(grouping)
        compare(workspace.groupingDisabled, grouping.checked)
        mouseClick(grouping)
        verify(!workspace.groupingDisabled)
        // Its caption says what switching it on does.
        verify(findChild(settings.contentItem, "groupingCaption").text.startsWith("Shows every key in a single list"))
        // The privacy links are there once the build names their addresses.
        const privacyLink = findChild(settings.contentItem, "privacyPolicyLink")
        const termsLink = findChild(settings.contentItem, "termsLink")
        verify(!privacyLink.visible && !termsLink.visible)
        window.privacyPolicyUrl = "https://example.org/privacy"
        window.termsUrl = "https://example.org/terms"
        settings.header.currentIndex = 1 // the Privacy tab
        tryVerify(() => privacyLink.visible && termsLink.visible)
        // Escape closes it, and the keyboard is the main window's again.
        tryVerify(() => settings.active)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !settings.visible)
        tryVerify(() => window.active)
        // The closed window keeps no focused control for a screen reader to find.
        verify(!grouping.activeFocus, "the switch still has the focus")

        // Ctrl+Shift+O: with no desktop chooser answering, the window's own, in the selected
        // project's folder, listing its hidden env files; "All files" lists any file, and one
        // opens whatever its name.
        const chooser = find("fileChooserDialog")
        verify(disk.write(projectPath + "/app.conf", "C=1\n"))
        keySequence("Ctrl+Shift+O")
        tryVerify(() => chooser.opened)
        const files = findChild(chooser.contentItem, "chooserList")
        const names = () => {
            const shown = []
            for (let i = 0; i < files.count; ++i)
                shown.push(files.itemAtIndex(i) ? files.itemAtIndex(i).fileName : "?")
            return shown
        }
        tryVerify(() => names().includes(".env"), 3000, JSON.stringify(names()))
        verify(names().includes("apps")) // folders too
        verify(!names().includes("app.conf"))
        findChild(chooser.contentItem, "chooserFilter").currentIndex = 1
        tryVerify(() => names().includes("app.conf"), 3000, JSON.stringify(names()))
        files.currentIndex = names().indexOf("app.conf")
        files.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => !chooser.visible)
        tryCompare(workspace.selectedFile, "name", "app.conf")
        compare(workspace.projectPaths.filter(p => p === projectPath).length, 1)
        compare(workspace.rawText, "C=1\n")
        workspace.selectFile(projectPath + "/.env")
        verify(disk.remove(projectPath + "/app.conf"))
        workspace.refreshSelectedProject()
        // Escape closes it; the folder chooser lists folders only.
        keySequence("Ctrl+Shift+O")
        tryVerify(() => chooser.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !chooser.visible)
        window.chooseProjectFolder()
        tryVerify(() => chooser.opened)
        tryVerify(() => names().includes("apps") && !names().includes(".env"), 3000, JSON.stringify(names()))
        chooser.close()
        tryVerify(() => !chooser.visible)

        // Help, About: the version.
        const about = find("aboutDialog")
        verify(!bar.menuAt(3).itemAt(0).action.enabled) // no update feed in tests
        bar.menuAt(3).itemAt(1).action.trigger()
        tryVerify(() => about.opened)
        verify(!findChild(about.contentItem, "licenceLabel").visible)
        about.close()
        window.licence = "MIT"
        about.open()
        tryVerify(() => about.opened)
        verify(findChild(about.contentItem, "licenceLabel").visible)
        about.close()
    }

    function test_8_emptyStateSetsFileNamesAsCode() {
        const state = Qt.createQmlObject('import Kelvane.Ui; EmptyState { message: "Add `.env` files" }', test)
        const message = findChild(state, "emptyStateMessage")
        compare(message.textFormat, Text.MarkdownText) // no literal backticks on screen
        state.destroy()
    }

    function test_8_drops() {
        // Files and folders dragged from a file manager: a file of a known project opens, a new
        // folder becomes a project; an address that is no local file is refused.
        const middle = Qt.point(window.width / 2, window.height / 2)
        verify(desktop.drop(window, ["file://" + projectPath + "/apps/web/.env.local"], middle))
        tryVerify(() => workspace.selectedFile.name === ".env.local", 5000, JSON.stringify(workspace.selectedFile) + " " + workspace.selectedDirectoryRelativePath)
        const before = workspace.projectPaths.length
        verify(desktop.drop(window, ["file://" + brokenProjectPath], middle))
        tryCompare(workspace.projectPaths, "length", before + 1)
        verify(workspace.projectPaths.includes(brokenProjectPath))
        desktop.drop(window, ["https://example.org/.env"], middle)
        compare(workspace.projectPaths.length, before + 1)
    }

    function test_9_rawTextKeepsEveryCharacter_data() {
        let many = ""
        for (let i = 0; i < 150; ++i)
            many += "K" + i + "=v\r\n"
        return [
            { tag: "CR LF", text: "# A\r\nA=1\r\nB=2\r\n" },
            { tag: "CR", text: "A=1\rB=2\r" },
            { tag: "mixed endings", text: "A=1\r\nB=2\nC=3\rD=4\r\n" },
            { tag: "no final ending", text: "A=1\r\nB=2" },
            { tag: "non-breaking space", text: "A=x\u00a0y\nB=2\n" },
            { tag: "line separator", text: "A=\"x\u2028y\"\nB=2\n" },
            { tag: "byte-order mark", text: "\ufeffA=1\r\n" },
            { tag: "many lines", text: many },
            // A long line is shown shortened in the edit; the file keeps all of it.
            { tag: "long line", text: "A=1\r\nCERT=" + "x".repeat(5000) + "\r\nB=2\r\n" + many },
            { tag: "long lines, mixed endings", text: "A=" + "y".repeat(3000) + "\nB=2\r\nC=" + "z".repeat(2500) },
        ]
    }
    function openRawText(file) {
        workspace.selectProject(projectPath)
        workspace.selectFile(file)
        verify(workspace.hasSelectedFile)
        window.viewState.editor.mode = EditorMode.Text
    }
    // Typing into the raw text changes what was typed and nothing else: every line ending and
    // every character the edit shows differently stays as it was, on disk too.
    function test_9_rawTextKeepsEveryCharacter(data) {
        const file = projectPath + "/.env"
        openRawText(file)
        const editor = find("rawTextEditor")
        workspace.editing.updateRawText(data.text)
        window.requestActivate()
        tryVerify(() => window.active)
        editor.forceActiveFocus()
        editor.cursorPosition = editor.length
        keyClick("Z")
        const start = data.text.startsWith("\ufeff") ? 1 : 0
        editor.cursorPosition = start
        keyClick("Y")
        find("textMode").commit()
        const expected = data.text.slice(0, start) + "Y" + data.text.slice(start) + "Z"
        compare(JSON.stringify(workspace.rawText), JSON.stringify(expected))
        compare(find("rawTextShortened").visible, data.tag.startsWith("long line"))
        tryVerify(() => disk.read(file) === expected, 5000, JSON.stringify(disk.read(file)) + " " + workspace.alerts.errorMessage + " " + workspace.alerts.statusMessage + " " + workspace.isSaving)
    }

    // A line of 5,000 characters shows its first 200 and a placeholder for the rest: typing in it
    // keeps the rest, deleting the placeholder deletes the rest, and undo brings it back.
    function test_9_rawTextShortensLongLines() {
        const file = projectPath + "/.env"
        openRawText(file)
        const editor = find("rawTextEditor")
        const tail = "x".repeat(4795)
        workspace.editing.updateRawText("A=1\nCERT=" + "x".repeat(195) + tail + "\nB=2\n")
        verify(editor.length < 300)
        verify(find("rawTextShortened").visible)
        window.requestActivate()
        tryVerify(() => window.active)
        editor.forceActiveFocus()
        editor.cursorPosition = 9 // after "CERT="
        keyClick("Q")
        find("textMode").commit()
        compare(workspace.rawText, "A=1\nCERT=Q" + "x".repeat(195) + tail + "\nB=2\n")
        editor.cursorPosition = 9 + 1 + 195 + 1 // after the placeholder
        keyClick(Qt.Key_Backspace)
        find("textMode").commit()
        compare(workspace.rawText, "A=1\nCERT=Q" + "x".repeat(195) + "\nB=2\n")
        keyClick(Qt.Key_Z, Qt.ControlModifier)
        find("textMode").commit()
        compare(workspace.rawText, "A=1\nCERT=Q" + "x".repeat(195) + tail + "\nB=2\n")
        // Typed after it, even a "…", is text; a "…" of the file's own is text too.
        editor.cursorPosition = 9 + 1 + 195 + 1
        editor.insert(editor.cursorPosition, "\u2026") // as typed: it takes the format before it
        keyClick("W")
        find("textMode").commit()
        compare(workspace.rawText, "A=1\nCERT=Q" + "x".repeat(195) + tail + "\u2026W\nB=2\n")
        tryVerify(() => disk.read(file) === workspace.rawText, 5000)
        workspace.editing.updateRawText("A=\u2026\nB=" + "y".repeat(2500) + "\u2026\n")
        editor.cursorPosition = 3
        keyClick("V")
        find("textMode").commit()
        compare(workspace.rawText, "A=\u2026V\nB=" + "y".repeat(2500) + "\u2026\n")
        workspace.editing.updateRawText("A=1\n")
        verify(!find("rawTextShortened").visible)
    }

    // A new line takes the file's prevailing ending; the others keep theirs.
    function test_9_rawTextNewLineTakesThePrevailingEnding() {
        openRawText(projectPath + "/.env")
        const editor = find("rawTextEditor")
        workspace.editing.updateRawText("A=1\nB=2\r\nC=3\r\n")
        editor.forceActiveFocus()
        editor.cursorPosition = 7 // the end of "B=2"
        keyClick(Qt.Key_Return)
        keyClick("N")
        find("textMode").commit()
        compare(workspace.rawText, "A=1\nB=2\r\nN\r\nC=3\r\n")
    }

    // A character the edit cannot hold (U+2029): shown read-only, with the reason.
    function test_9_rawTextThatCannotBeKept() {
        openRawText(projectPath + "/.env")
        const editor = find("rawTextEditor")
        workspace.editing.updateRawText("A=\"x\u2029y\"\n")
        verify(editor.readOnly)
        verify(find("rawTextProblem").visible)
        verify(find("rawTextProblem").text.indexOf("U+2029") >= 0)
        editor.forceActiveFocus()
        keyClick("Q")
        find("textMode").commit()
        compare(workspace.rawText, "A=\"x\u2029y\"\n")
        workspace.editing.updateRawText("A=1\n")
        verify(!editor.readOnly)
        verify(!find("rawTextProblem").visible)
    }

    // The arrow keys move along the file tabs; the tab strip makes only the tabs in view.
    function test_9_tabsByArrowKeys() {
        workspace.selectProject(projectPath)
        const list = find("fileTabList")
        tryCompare(list, "count", 2)
        window.requestActivate()
        tryVerify(() => window.active)
        list.itemAtIndex(0).forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(list.itemAtIndex(1).activeFocus)
        keyClick(Qt.Key_Right) // the last tab stays
        verify(list.itemAtIndex(1).activeFocus)
        keyClick(Qt.Key_Left)
        verify(list.itemAtIndex(0).activeFocus)
        keyClick(Qt.Key_Return)
        compare(workspace.selectedFile.label, list.itemAtIndex(0).label)
    }

    // A file that cannot be read as text: the reason above the editor, and no typing taken.
    function test_9_readOnlyFile() {
        const path = projectPath + "/.env.binary"
        verify(disk.write(path, "A=\u00ff\n"))
        workspace.refreshSelectedProject()
        workspace.selectProject(projectPath)
        workspace.selectFile(path)
        const banner = find("readOnlyBanner")
        tryVerify(() => banner.visible)
        verify(workspace.openFileState.readOnlyReason.indexOf("Read-only") === 0)
        // Where the entries would be: why there are none.
        verify(find("readFailureState").visible)
        window.viewState.editor.mode = EditorMode.Text
        verify(find("rawTextEditor").readOnly)
        window.viewState.editor.mode = EditorMode.Form
        workspace.selectFile(projectPath + "/.env")
        tryVerify(() => !banner.visible)
        verify(!find("readFailureState").visible)
        verify(!find("rawTextEditor").readOnly)
        verify(disk.remove(path))
        workspace.refreshSelectedProject()
    }

    // Closing while a save re-encrypts a value: the window says it waits, and closes once saved.
    function test_y_closingWaitsForARunningSave() {
        workspace.selectProject(projectPath)
        const path = projectPath + "/.env"
        verify(disk.write(path, "A=1\nSECRET=encrypted:terces\n"))
        workspace.selectFile(path)
        workspace.refreshSelectedProject()
        window.viewState.editor.mode = EditorMode.Form
        const form = window.viewState.form
        const list = find("formList")
        let secret = ""
        tryVerify(() => list.count > 0)
        for (let i = 0; i < list.count && secret === ""; ++i) {
            const card = list.itemAtIndex(i)
            if (card && card.key === "SECRET")
                secret = card.entryID
        }
        verify(secret !== "")
        form.pressAccessory(secret) // reveal
        tryVerify(() => disk.read(path).indexOf("SECRET=encrypted:terces") >= 0)
        tryVerify(() => form.accessoryOf(secret) === "hide", 5000)
        saves.hold()
        form.updateValue(secret, "opened")
        tryVerify(() => workspace.isSaving, 5000)
        window.close()
        const wait = find("closingWait")
        tryVerify(() => wait.opened)
        verify(window.visible)
        saves.release()
        tryVerify(() => !window.visible, 5000)
        verify(disk.read(path).indexOf("SECRET=encrypted:denepo") >= 0)
        window.show()
        tryVerify(() => window.visible)
    }

    // Closing with an edit that is not on disk asks; Cancel keeps the window, Discard closes it.
    function test_zz_closingAsksAboutAnEditNotOnDisk() {
        workspace.selectProject(projectPath)
        const path = projectPath + "/.env"
        workspace.selectFile(path)
        workspace.editing.updateRawText("A=typed\n")
        verify(disk.replaceWithPipe(path))
        window.close()
        const dialog = find("quitDialog")
        tryVerify(() => dialog.opened)
        verify(window.visible)
        verify(dialog.message.indexOf(".env") >= 0)
        mouseClick(findChild(dialog, "cancelButton"))
        tryVerify(() => !dialog.visible)
        verify(window.visible)
        // The error of the failed save came first; it is dismissed like any alert.
        workspace.alerts.clearErrorMessage()
        verify(disk.remove(path))
        verify(disk.write(path, "A=1\n"))
        window.close()
        tryVerify(() => dialog.opened)
        mouseClick(findChild(dialog, "alternativeButton"))
        tryVerify(() => !window.visible)
        compare(disk.read(path), "A=1\n")
        window.show()
    }
}
