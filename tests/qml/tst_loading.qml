// A large file opened in the real window: it is read in the background while the editor area
// shows its name, the progress and Cancel, which the keyboard reaches and which goes back to the
// file shown before.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "Loading"
    when: windowShown
    property var window: null
    readonly property string largePath: projectPath + "/.env.large"

    function initTestCase() {
        // Past the size read in the background.
        verify(disk.write(largePath, "KEY=value number one\n".repeat(250000) + "LAST=end\n"))
        workspace.refreshSelectedProject()
        const component = Qt.createComponent("qrc:/qt/qml/Kelvane/Ui/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        window = component.createObject(null, { appModel: workspace, installController: installer, launchArguments: [] })
        verify(window)
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
    }
    function cleanupTestCase() {
        window.destroy()
        disk.remove(largePath)
    }
    // The raw text and the comparison are made just after the window's first frame: waited for.
    function find(name) {
        tryVerify(() => findChild(window, name) !== null, 5000, "no " + name)
        return findChild(window, name)
    }

    function test_1_cancelGoesBack() {
        compare(workspace.selectedFile.name, ".env")
        verify(find("formMode").visible)
        workspace.selectFile(largePath)
        const progress = find("loadingProgress")
        verify(progress.visible)
        compare(find("loadingTitle").text, "Opening .env.large…")
        verify(!find("formMode").visible)
        verify(!find("textMode").visible)
        const cancel = find("cancelLoading")
        compare(cancel.Accessible.name, "Cancel opening .env.large")
        compare(find("loadingBar").Accessible.name, "Opening .env.large…")

        // The keyboard reaches Cancel (as F6 brings it to the editor area); Space presses it.
        verify(progress.takeFocus())
        verify(cancel.activeFocus)
        keyClick(Qt.Key_Space)
        verify(!progress.visible)
        compare(workspace.selectedFile.name, ".env")
        verify(find("formMode").visible)
        compare(workspace.rawText, disk.read(projectPath + "/.env"))
    }

    function test_2_escapeCancelsToo() {
        workspace.selectFile(largePath)
        verify(find("loadingProgress").takeFocus())
        keyClick(Qt.Key_Escape)
        verify(!find("loadingProgress").visible)
        compare(workspace.selectedFile.name, ".env")
    }

    function test_3_loadedFileShows() {
        window.viewState.editor.mode = EditorMode.Text
        workspace.selectFile(largePath)
        verify(find("loadingProgress").visible)
        tryVerify(() => !workspace.loader.loading, 60000)
        verify(!find("loadingProgress").visible)
        verify(find("textMode").visible)
        compare(workspace.selectedFile.name, ".env.large")
        verify(workspace.rawText.endsWith("LAST=end\n"))
        window.viewState.editor.mode = EditorMode.Form
        workspace.selectFile(projectPath + "/.env")
    }
}
