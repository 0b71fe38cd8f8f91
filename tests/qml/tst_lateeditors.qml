// The form and the comparison are made in the background once the window has drawn. One shown
// while it is still being read is made there and then, with the models it is given. This file
// stands alone so that its engine has read neither before.
import QtQuick
import QtTest
import Kelvane.Ui

TestCase {
    name: "LateEditors"
    when: windowShown

    // The editor area: the item that knows whether the window has drawn.
    function editorAreaOf(item) {
        if ("windowDrawn" in item && "formEditor" in item)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = editorAreaOf(item.children[i])
            if (found)
                return found
        }
        return null
    }

    function test_editorShownWhileBeingRead() {
        workspace.selectProject("")
        const component = Qt.createComponent("qrc:/qt/qml/Kelvane/Ui/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        const window = createTemporaryObject(component, null, { appModel: workspace, installController: installer, launchArguments: [] })
        const area = editorAreaOf(window.contentItem)
        verify(area)
        // As the first frame does: both start being read. No event is handled from here on, so
        // both are still being read when they are shown.
        area.windowDrawn = true
        window.viewState.editor.mode = EditorMode.Compare
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        const comparison = findChild(window, "compareMode")
        verify(comparison, "no comparison when shown")
        verify(comparison.visible)
        verify(comparison.appModel === workspace)
        window.viewState.editor.mode = EditorMode.Form
        const form = findChild(window, "formMode")
        verify(form, "no form when shown")
        verify(form.visible)
        verify(form.appModel === workspace)
        verify(form.list.count > 0)
        waitForRendering(window.contentItem)
        verify(findChild(window, "formMode") === form)
        verify(findChild(window, "compareMode") === comparison)
    }
}
