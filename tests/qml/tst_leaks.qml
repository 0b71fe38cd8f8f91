// A file git would publish or others can read: marked on its tab (and told to screen readers),
// explained in a banner whose buttons mend it.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "Leaks"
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

    function test_bannerMendsTheFile() {
        workspace.imports.chooseProjectFolder(Qt.url("file://" + leakyProjectPath))
        tryCompare(workspace, "selectedFileID", leakyProjectPath + "/.env")
        const banner = find("leakBanner")
        tryVerify(() => banner.visible)
        verify(workspace.leaks.selected.text.includes("does not ignore"), workspace.leaks.selected.text)
        verify(!workspace.leaks.selected.text.includes("hunter2"))
        // The command it names stands in quotes, with no Markdown backticks.
        const shownText = findChild(banner, "leakText").text
        verify(shownText.includes("“git add -A”") && !shownText.includes("`"), shownText)
        const tab = find("fileTabList").itemAtIndex(0)
        compare(accessibility.state(tab).name, ".env (not ignored by git, readable by others)")
        verify(findChild(tab, "leakMark").visible)
        // The project's row in the sidebar says which of its files would leak.
        const list = find("projectList")
        tryVerify(() => {
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && accessibility.state(row).name === "Project leaky (.env: not ignored by git, readable by others)")
                    return true
            }
            return false
        })
        // The template holds no secret: no mark.
        compare(accessibility.state(find("fileTabList").itemAtIndex(1)).name, ".env.example")

        // By keyboard: F6 into the editor lands on the banner's first button; Tab goes on to
        // its next and then to the first card, Shift+Tab back; Return presses the button.
        window.requestActivate()
        tryVerify(() => window.active)
        find("projectList").forceActiveFocus()
        keyClick(Qt.Key_F6)
        keyClick(Qt.Key_F6)
        compare(window.activeFocusItem, find("addToGitignore"))
        keyClick(Qt.Key_Tab)
        compare(window.activeFocusItem, find("makePrivate"))
        keyClick(Qt.Key_Tab)
        compare(window.activeFocusItem.Accessible.name, "Key of DB_PASSWORD")
        keyClick(Qt.Key_Backtab)
        keyClick(Qt.Key_Down) // Down goes on to the cards too
        compare(window.activeFocusItem.Accessible.name, "Key of DB_PASSWORD")
        keyClick(Qt.Key_Backtab)
        compare(window.activeFocusItem, find("makePrivate"))
        keyClick(Qt.Key_Backtab)
        compare(window.activeFocusItem, find("addToGitignore"))
        keyClick(Qt.Key_Return)
        // With the file, a rule for Kelvane's own temporary copies of it.
        tryVerify(() => disk.read(leakyProjectPath + "/.gitignore") === "/.env\n*.__kelvane_*.tmp\n")
        tryVerify(() => !find("addToGitignore").visible)
        verify(find("makePrivate").visible)
        tryCompare(window, "activeFocusItem", find("makePrivate")) // the next button, not nothing
        waitForRendering(banner)
        mouseClick(find("makePrivate"))
        tryVerify(() => !banner.visible)
        // The keyboard goes on to the file rather than staying with the vanished button.
        tryVerify(() => {
            for (let item = window.activeFocusItem; item; item = item.parent) {
                if (item.objectName === "formMode")
                    return true
            }
            return false
        })
        compare(accessibility.state(tab).name, ".env")
        verify(!findChild(tab, "leakMark").visible)
        verify(!findChild(list, "sidebarLeakMark") || !findChild(list, "sidebarLeakMark").visible)
    }
}
