// The window's way into the workspace, as QML calls it: every operation through the registered
// API with QML's own types, against real files.
import QtQuick
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "Workspace"

    SidebarModel { id: sidebar; appModel: workspace }
    FileTabsModel { id: tabs; appModel: workspace }
    ContentViewState { id: state; appModel: workspace }

    SignalSpy { id: saved; target: workspace; signalName: "saveFinished" }
    SignalSpy { id: replaced; target: workspace; signalName: "documentReplaced" }
    SignalSpy { id: revealed; target: workspace.encryptedValues; signalName: "revealFinished" }
    SignalSpy { id: errors; target: workspace.alerts; signalName: "errorShown" }

    function entryID(key) {
        const rows = workspace.entries
        for (let row = 0; row < rows.rowCount(); ++row) {
            if (rows.data(rows.index(row, 0), EntryListModel.KeyRole) === key)
                return rows.data(rows.index(row, 0), EntryListModel.IdRole)
        }
        return ""
    }

    function entryValue(key) {
        const rows = workspace.entries
        for (let row = 0; row < rows.rowCount(); ++row) {
            if (rows.data(rows.index(row, 0), EntryListModel.KeyRole) === key)
                return rows.data(rows.index(row, 0), EntryListModel.ValueRole)
        }
        return undefined
    }

    function waitForSave() {
        tryVerify(function() { return !workspace.isSaving }, 5000)
    }

    function test_1_selectAndEdit() {
        compare(workspace.selectedProjectID, projectPath)
        verify(workspace.hasSelectedFile)
        compare(workspace.selectedFile.name, ".env")
        saved.clear()
        state.form.updateValue(entryID("A"), "2")
        tryCompare(saved, "count", 1, 5000)
        compare(workspace.rawText, "# Database\nA=2\nSECRET=encrypted:terces\n")

        // A re-parse replaces the document; an edit does not.
        replaced.clear()
        state.form.updateKey(entryID("A"), "B")
        compare(replaced.count, 0)
        workspace.editing.updateRawText("# Database\nB=2\nSECRET=encrypted:terces\nC=3\n")
        compare(replaced.count, 1)
        compare(entryValue("C"), "3")
        waitForSave()
    }

    function test_2_locationsAndTabs() {
        workspace.selectLocation(projectPath, "apps/web")
        compare(workspace.selectedDirectoryRelativePath, "apps/web")
        compare(tabs.rowCount(), 1)
        compare(tabs.data(tabs.index(0, 0), FileTabsModel.LabelRole), ".env.local")
        compare(workspace.fileTabLabel(workspace.selectedFileID), ".env.local")
        workspace.selectLocation(projectPath, undefined)
        compare(workspace.selectedDirectoryRelativePath, undefined)
        compare(tabs.rowCount(), 2)
        workspace.selectFile(projectPath + "/.env")
        compare(tabs.selectedRow, 0)
        compare(workspace.selectedFile.displayPath, ".env")
    }

    function test_3_fileOperations() {
        verify(workspace.fileCommands.createNewFile(".env.test"))
        compare(workspace.selectedFile.name, ".env.test")
        verify(workspace.fileCommands.duplicateFile(workspace.selectedFileID, ".env.copy", true))
        compare(workspace.selectedFile.name, ".env.copy")
        verify(workspace.fileCommands.deleteFile(workspace.selectedFileID))
        verify(workspace.fileCommands.deleteFile(projectPath + "/.env.test"))
        compare(tabs.rowCount(), 2)
        // The same mistake twice shows the alert twice.
        errors.clear()
        verify(!workspace.fileCommands.createNewFile("notes.txt"))
        verify(!workspace.fileCommands.createNewFile("notes.txt"))
        compare(errors.count, 2)
        compare(workspace.alerts.errorMessage, "The file name must start with `.env`.")
        workspace.alerts.clearErrorMessage()
        compare(workspace.alerts.errorMessage, "")
        compare(workspace.fileCommands.projectDirectorySuggestions(), ["apps", "apps/web"])
    }

    function test_4_revealAndConceal() {
        workspace.selectFile(projectPath + "/.env")
        const secret = entryID("SECRET")
        revealed.clear()
        state.form.pressAccessory(secret) // reveal
        tryCompare(revealed, "count", 1, 5000)
        compare(entryValue("SECRET"), "secret")
        state.form.pressAccessory(secret) // hide
        compare(entryValue("SECRET"), "encrypted:terces")
    }

    function test_5_dialogUrlsAndSidebar() {
        errors.clear()
        workspace.imports.chooseEnvFile("https://example.com/.env")
        compare(errors.count, 1)
        verify(workspace.alerts.errorMessage.indexOf("Only folders and files on this computer") === 0)
        workspace.imports.chooseProjectFolder("file://" + projectPath + "/apps")
        compare(workspace.selectedProjectID, projectPath + "/apps")
        compare(workspace.projectPaths.length, 2)

        // Project rows only, until one is expanded: then its folders follow it in pre-order.
        sidebar.expandedProjectIDs = []
        compare(sidebar.rowCount(), 2)
        sidebar.toggleProject(projectPath)
        compare(sidebar.rowCount(), 3) // "apps", "p", and p's folder "apps"
        sidebar.toggleDirectory(projectPath, "apps")
        compare(sidebar.rowCount(), 4) // ... and "apps/web" below it
        workspace.removeProject(projectPath + "/apps")
        compare(workspace.projectPaths.length, 1)
    }
}
