// What a user sees must be readable: every shown text, placeholder and icon of the real window,
// measured on what the window drew, meets the contrast the accessibility guidelines ask (4.5:1,
// 3:1 for large text and symbols), on a light and on a dark desktop, in the form with its banner,
// the raw text, the comparison, a sheet and a question.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "Contrast"
    when: windowShown
    property var window: null

    function initTestCase() {
        // A tracked file with secrets (the leak banner shows), under headings, with a duplicate,
        // an entry commented out, an encrypted value and dotenvx's public key.
        verify(disk.write(leakyProjectPath + "/.env",
                          "# Database\nDB_PASSWORD=hunter2\nDB_HOST=localhost\n# DB_PORT=5432\n" +
                          "SECRET=\"encrypted:BDx4c2RmYXNk\"\n\n# Mail\nMAIL_FROM=a@example.org\nMAIL_FROM=b@example.org\n" +
                          "DOTENV_PUBLIC_KEY=\"03a0b8f0e9e1f0f6c6a2f3d3e5b3c1f0\"\n"))
        workspace.imports.chooseProjectFolder(Qt.url("file://" + leakyProjectPath))
        tryCompare(workspace, "selectedFileID", leakyProjectPath + "/.env")
        const component = Qt.createComponent("qrc:/qt/qml/Kelvane/Ui/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        window = component.createObject(null, { appModel: workspace, installController: installer, launchArguments: [] })
        verify(window)
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
    }
    function cleanupTestCase() {
        contrast.useDarkPalette(false)
        window.destroy()
    }
    function find(name) {
        tryVerify(() => findChild(window, name) !== null, 5000, "no " + name)
        return findChild(window, name)
    }
    // The item of that name below `item`, through the visual children (the test's findChild
    // misses some inside repeated delegates).
    function itemNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = itemNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function cleanup() {
        find("quitDialog").close()
        workspace.masking.hideValues = false
        window.viewState.editor.mode = EditorMode.Form
    }

    function test_readable_data() {
        const rows = []
        for (const dark of [false, true]) {
            for (const scene of ["form", "hidden values", "text", "compare", "sheet", "question"])
                rows.push({ tag: (dark ? "dark " : "light ") + scene, dark: dark, scene: scene })
        }
        return rows
    }
    function test_readable(data) {
        contrast.useDarkPalette(data.dark)
        tryCompare(Theme, "dark", data.dark)
        let root = null
        let popup = null
        if (data.scene === "form" || data.scene === "hidden values") {
            workspace.masking.hideValues = data.scene === "hidden values"
            tryVerify(() => find("leakBanner").visible)
            // The first cards, and the last ones with the blank row's placeholders.
            if (data.scene === "form")
                find("formList").positionViewAtBeginning()
            else
                find("formList").positionViewAtEnd()
        } else if (data.scene === "text") {
            window.viewState.editor.mode = EditorMode.Text
            tryVerify(() => find("rawTextEditor").visible)
        } else if (data.scene === "compare") {
            window.viewState.editor.mode = EditorMode.Compare
            tryVerify(() => find("compareMode").list.count > 0)
        } else if (data.scene === "sheet") {
            window.viewState.editor.mode = EditorMode.Compare
            popup = find("compareMode").fillSheet
            popup.openForKeys(1) // what the example lacks: a list of keys to choose
        } else {
            popup = find("quitDialog")
            popup.open()
        }
        if (popup) {
            tryVerify(() => popup.opened)
            root = popup.contentItem.parent
        }
        waitForRendering(window.contentItem)
        const measured = contrast.measure(window, root)
        verify(measured.length > 3, "nothing measured")
        const low = contrast.shortfalls(window, root)
        if (popup) {
            popup.close()
            tryVerify(() => !popup.visible)
        }
        // One line each (a single long message would overflow the test's report).
        for (const line of low)
            console.warn(line)
        verify(low.length === 0, low.length + " below the contrast they need, listed above")
    }

    // Tab onto a button or a check box: a ring two pixels wide appears around it, 3:1 against
    // what was there.
    function test_focusRing_data() {
        const rows = []
        for (const dark of [false, true]) {
            rows.push({ tag: (dark ? "dark" : "light") + " button", dark: dark, control: "alternativeButton" })
            rows.push({ tag: (dark ? "dark" : "light") + " check box", dark: dark, control: "compareFile:.env.example" })
        }
        return rows
    }
    function test_focusRing(data) {
        contrast.useDarkPalette(data.dark)
        tryCompare(Theme, "dark", data.dark)
        let control = null
        let dialog = null
        if (data.control === "alternativeButton") {
            dialog = find("quitDialog")
            dialog.open()
            tryVerify(() => dialog.opened)
            tryVerify(() => findChild(dialog.contentItem, "cancelButton").activeFocus)
            waitForRendering(window.contentItem)
            contrast.keepGrab(window)
            keyClick(Qt.Key_Tab)
            control = findChild(dialog.contentItem, data.control)
        } else {
            window.viewState.editor.mode = EditorMode.Compare
            tryVerify(() => (control = itemNamed(find("compareMode"), data.control)) !== null && control.visible)
            waitForRendering(window.contentItem)
            contrast.keepGrab(window)
            control.forceActiveFocus(Qt.TabFocusReason) // as Tab leaves it there
        }
        tryVerify(() => control.activeFocus && control.visualFocus)
        waitForRendering(window.contentItem)
        const ring = contrast.ring(window, control)
        if (dialog) {
            dialog.close()
            tryVerify(() => !dialog.visible)
        }
        verify(ring.width >= 2, "a ring " + ring.width + " px wide")
        verify(ring.ratio >= 3, "a ring of " + ring.ratio.toFixed(2) + ":1")
    }

    // A question's title stands in from the dialog's edges as its message does.
    function test_dialogTitle() {
        const dialog = find("quitDialog")
        dialog.open()
        tryVerify(() => dialog.opened)
        const title = dialog.header
        const message = findChild(dialog.contentItem, "confirmMessage")
        const titleText = title.mapToItem(dialog.background, title.leftPadding, title.topPadding)
        const messageText = message.mapToItem(dialog.background, 0, 0)
        dialog.close()
        compare(title.text, "Unsaved Edit")
        compare(titleText.x, messageText.x)
        verify(titleText.y >= Theme.spacingLarge, "the title " + titleText.y + " px from the top")
    }

    // A banner's buttons and the editor switch leave room each side of their text, also when the
    // window is narrow.
    function test_buttonsLeaveRoomAroundTheirText() {
        tryVerify(() => find("leakBanner").visible)
        const names = ["addToGitignore", "makePrivate", "formSegment", "compareSegment"]
        const original = window.width
        for (const width of [window.minimumWidth, 1400]) {
            window.width = width
            waitForRendering(window.contentItem)
            for (const name of names) {
                const button = find(name)
                verify(button.visible, name)
                const label = button.contentItem
                const textLeft = label.mapToItem(button, (label.width - label.implicitWidth) / 2, 0).x
                const textRight = textLeft + label.implicitWidth
                verify(textLeft >= 8 && button.width - textRight >= 8,
                       name + " at " + width + " px: " + textLeft.toFixed(1) + " and " + (button.width - textRight).toFixed(1) + " px beside its text")
            }
        }
        window.width = original
    }

    // Headings ask for bold: a font with no semi-bold face (many Korean ones) is still drawn bold,
    // where a semi-bold heading would fall back to its regular face.
    function test_headingsAskForBold() {
        tryVerify(() => find("leakBanner").visible)
        const title = itemNamed(find("formList").itemAtIndex(0), "sectionTitle")
        compare(title.text, "Database")
        verify(title.font.weight >= Font.Bold, "weight " + title.font.weight)
        const dialog = find("quitDialog")
        dialog.open()
        tryVerify(() => dialog.opened)
        verify(dialog.header.font.weight >= Font.Bold, "weight " + dialog.header.font.weight)
        dialog.close()
    }

    // A Korean placeholder (drawn in a fallback font, taller than the monospaced one) fits its
    // field: nothing of it, descenders included, is cut off.
    function test_placeholderFitsItsField() {
        tryVerify(() => find("leakBanner").visible)
        const list = find("formList")
        list.positionViewAtEnd()
        let field = null
        tryVerify(() => {
            for (let i = list.count - 1; i >= 0 && !field; --i) {
                const card = list.itemAtIndex(i)
                const value = card ? findChild(card, "valueField") : null
                if (value && findChild(value, "placeholder") && findChild(value, "placeholder").visible)
                    field = value
            }
            return field !== null
        })
        const placeholder = findChild(field, "placeholder")
        const original = field.placeholderText
        field.placeholderText = "값 입력 gjpqy"
        waitForRendering(window.contentItem)
        const shown = placeholder.parent.parent.parent // the field's scrolling, clipped area
        verify(shown.clip)
        verify(placeholder.contentHeight <= shown.height,
               "the placeholder " + placeholder.contentHeight + " px high in " + shown.height + " px")
        field.placeholderText = original
    }
}
