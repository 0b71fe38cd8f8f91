// The programs that read a project's env files, as a user meets them in the window: proposed
// from what the project holds, chosen in the settings, a card's mark when they read a value
// differently, its choices rewriting the line so that the real dotenv and python-dotenv both
// read what was meant, and the marked lines of the raw text underlined and reached with F8.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "Readers"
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
    // The raw text and the form are made just after the window's first frame: waited for.
    function find(name, parent) {
        tryVerify(() => findChild(parent || window, name) !== null, 5000, "no " + name)
        return findChild(parent || window, name)
    }
    function openProject(path) {
        workspace.imports.chooseProjectFolder(Qt.url("file://" + path))
        tryCompare(workspace, "selectedFileID", path + "/.env")
        window.viewState.editor.mode = EditorMode.Form
    }
    // The card of the entry with this key, created and in view.
    function card(key) {
        const list = find("formMode").list
        for (let i = 0; i < list.count; ++i) {
            list.positionViewAtIndex(i, ListView.Contain)
            const item = list.itemAtIndex(i)
            if (item && item.entryID !== undefined && item.key === key)
                return item
        }
        fail("no card " + key)
    }
    // The file holds `text` once the autosave is done.
    function holds(path, text) {
        tryVerify(() => disk.read(path) === text, 5000, JSON.stringify(disk.read(path)))
        tryVerify(() => !workspace.isSaving, 5000)
    }

    // Found in the project (its requirements name python-dotenv), a reader is only proposed:
    // added when the banner's button is pressed, and the card then carries its mark.
    function test_1_aReaderFoundIsProposedAndAddedOnRequest() {
        openProject(workerProjectPath)
        const banner = find("readersBanner")
        tryVerify(() => banner.visible, 5000, "no proposal")
        compare(workspace.readers.proposed, ["python-dotenv"])
        compare(workspace.readers.chosen, ["dotenv", "dotenvx"]) // nothing chosen by itself
        const why = find("proposedReader", banner)
        verify(why.text.startsWith("python-dotenv: ") && why.text.includes("requirements.txt"), why.text)
        compare(card("TOKEN").readingMark, "")

        // Its buttons are among the banners': F6 into the editor, then Tab along them (after
        // the leak banner's, if the file would leak).
        find("projectList").forceActiveFocus()
        keyClick(Qt.Key_F6)
        keyClick(Qt.Key_F6)
        const accept = find("acceptProposedReaders")
        for (let i = 0; i < 3 && window.activeFocusItem !== accept; ++i)
            keyClick(Qt.Key_Tab)
        compare(window.activeFocusItem, accept)
        keyClick(Qt.Key_Tab)
        compare(window.activeFocusItem, find("declineProposedReaders"))
        keyClick(Qt.Key_Backtab)
        keyClick(Qt.Key_Return)
        tryVerify(() => !banner.visible)
        compare(workspace.readers.chosen, ["dotenv", "dotenvx", "python-dotenv"])
        tryVerify(() => card("TOKEN").readingMark.includes("python-dotenv"), 5000, card("TOKEN").readingMark)
        verify(window.activeFocusItem !== null) // the keyboard is not left on the gone button
    }

    // Chosen in the settings, python-dotenv reads A=pass#123 otherwise than dotenv: the card says
    // so, its detail says who reads what, and "Mean “pass#123”" writes the line so that both
    // real programs read pass#123, as one step the form's undo takes back.
    function test_2_theMarksChoiceRewritesTheLineForEveryReader() {
        openProject(readersProjectPath)
        const file = readersProjectPath + "/.env"
        compare(card("A").readingMark, "") // dotenv and dotenvx agree

        const settings = find("settingsWindow")
        keySequence("Ctrl+,")
        tryVerify(() => settings.visible)
        settings.header.currentIndex = 2
        const python = find("reader_python-dotenv", settings.contentItem)
        verify(find("reader_dotenv", settings.contentItem).checked)
        verify(find("reader_dotenvx", settings.contentItem).checked)
        verify(!python.checked)
        verify(python.Accessible.description.includes("python-dotenv 0.21"), python.Accessible.description)
        tryVerify(() => python.visible && python.width > 0)
        mouseClick(python)
        compare(workspace.readers.chosen, ["dotenv", "dotenvx", "python-dotenv"])
        verify(python.checked)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !settings.visible)
        tryVerify(() => window.active)

        const a = card("A")
        tryVerify(() => a.readingMark.includes("python-dotenv"), 5000, a.readingMark)
        compare(card("B").readingMark, "")
        const markButton = find("readingMarkButton", a)
        verify(markButton.visible)
        compare(markButton.Accessible.name, "A: " + a.readingMark)

        // By keyboard: Tab from the card's last button reaches the mark; Space opens its detail.
        verify(a.focusField("delete"))
        keyClick(Qt.Key_Tab)
        compare(window.activeFocusItem, markButton)
        keyClick(Qt.Key_Space)
        const detail = find("readingMarkDetailText", a)
        tryVerify(() => detail.visible && detail.text !== "")
        verify(detail.text.includes("python-dotenv") && detail.text.includes("pass#123"), detail.text)
        verify(!detail.text.includes("`"), detail.text) // quoted, not in backticks
        compare(markButton.Accessible.description, detail.text)
        const meanHash = find("readingChoice0", a)
        const meanPass = find("readingChoice1", a)
        const choices = [meanHash.text, meanPass.text].sort()
        compare(choices, ["Mean “pass#123”", "Mean “pass”"])
        verify(find("readingMarkCannotAgree", a).text === "")
        const hashChoice = meanHash.text === "Mean “pass#123”" ? meanHash : meanPass
        keyClick(Qt.Key_Tab)
        compare(window.activeFocusItem, meanHash)
        keyClick(Qt.Key_Tab)
        compare(window.activeFocusItem, meanPass)
        keyClick(Qt.Key_Backtab)
        keyClick(Qt.Key_Backtab)
        compare(window.activeFocusItem, markButton)

        hashChoice.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        // The mark goes, the card shows the value as now written (in the spelling the models
        // give for the three readers), the keyboard is in its value field.
        const spelling = readings.spelling("pass#123", ["dotenv", "dotenvx", "python-dotenv"])
        verify(spelling !== "" && spelling !== "pass#123", spelling)
        tryCompare(card("A"), "readingMark", "")
        compare(card("A").value, spelling)
        tryVerify(() => card("A").valueField.hasFocus)
        // The file holds it, and the real programs read it as the value meant.
        holds(file, "A=" + spelling + "\nB=plain\n")
        for (const reader of ["dotenv", "python-dotenv"]) {
            const read = readings.real(reader, file)
            compare(read.error, undefined, reader + ": " + read.error)
            compare(read.A, "pass#123", reader)
            compare(read.B, "plain", reader)
        }

        // One step back: the line as it was, and its mark.
        keySequence(StandardKey.Undo)
        tryVerify(() => card("A").value === "pass#123")
        holds(file, "A=pass#123\nB=plain\n")
        tryVerify(() => card("A").readingMark !== "")
    }

    // In the raw text, the marked lines are underlined, and F8 and Shift+F8 take the caret to the
    // next and the previous one, around the end, showing the detail beside it. In a text of one
    // ending (lines grouped in paragraphs) and of mixed ones (a paragraph a line).
    function test_3_rawTextMarksAreReachedWithF8_data() {
        return [
            { tag: "one ending", text: "B=plain\nA=pass#123\nC=ok\nD=x#y\n" },
            { tag: "mixed endings", text: "B=plain\r\nA=pass#123\nC=ok\r\nD=x#y\n" },
        ]
    }
    function test_3_rawTextMarksAreReachedWithF8(data) {
        openProject(readersProjectPath)
        workspace.readers.setChosen("python-dotenv", true)
        workspace.editing.updateRawText(data.text)
        holds(readersProjectPath + "/.env", data.text)
        tryCompare(workspace.readingMarks, "lines", [1, 3])
        window.viewState.editor.mode = EditorMode.Text
        const textMode = find("textMode")
        tryCompare(textMode, "shown", data.text)
        const editor = find("rawTextEditor")
        editor.forceActiveFocus()
        editor.cursorPosition = 0

        // An underline under each marked line, where the line is.
        const marked = find("markedLines")
        tryCompare(marked, "count", 2)
        const lineOf = position => editor.positionToRectangle(position)
        const underlines = []
        const children = editor.parent.children
        for (let i = 0; i < children.length; ++i) {
            if (children[i].objectName === "markedLine")
                underlines.push(children[i])
        }
        compare(underlines.length, 2)
        const ys = underlines.map(u => u.y).sort((p, q) => p - q)
        fuzzyCompare(ys[0], lineOf(8).y, 1)
        fuzzyCompare(ys[1], lineOf(24).y, 1)

        const tip = find("readingMarkTip")
        keyClick(Qt.Key_F8)
        compare(editor.cursorPosition, 8) // "A=pass#123"
        tryVerify(() => tip.visible)
        verify(tip.text.includes("python-dotenv") && tip.text.includes("pass#123"), tip.text)
        keyClick(Qt.Key_F8)
        compare(editor.cursorPosition, 24) // "D=x#y"
        verify(tip.text.includes("x#y"), tip.text)
        keyClick(Qt.Key_F8)
        compare(editor.cursorPosition, 8) // around the end
        keyClick(Qt.Key_F8, Qt.ShiftModifier)
        compare(editor.cursorPosition, 24)
        // The caret moved on by hand: the detail goes.
        keyClick(Qt.Key_Up)
        tryVerify(() => !tip.visible)
        // The underline takes no clicks from the text: one on the marked line puts the caret there.
        const rect = lineOf(12)
        mouseClick(editor, rect.x + 1, rect.y + rect.height / 2)
        compare(editor.cursorPosition, 12)

        // A file the readers agree on: F8 says so, and the caret stays.
        workspace.readers.setChosen("python-dotenv", false)
        tryCompare(workspace.readingMarks, "lines", [])
        tryCompare(marked, "count", 0)
        const at = editor.cursorPosition
        keyClick(Qt.Key_F8)
        compare(editor.cursorPosition, at)
        verify(!tip.visible)
        workspace.editing.updateRawText("A=pass#123\nB=plain\n")
        holds(readersProjectPath + "/.env", "A=pass#123\nB=plain\n")
    }

    // No spelling suits every reader chosen (docker keeps the quotes the shell needs): the
    // detail says which cannot agree, and offers no choice that would not hold.
    function test_4_theDetailSaysWhenNoSpellingSuitsEveryReader() {
        openProject(readersProjectPath)
        window.viewState.editor.mode = EditorMode.Form
        workspace.readers.setChosen("python-dotenv", false)
        workspace.readers.setChosen("docker", true)
        workspace.readers.setChosen("sh", true)
        workspace.editing.updateRawText("A=hello world\nB=plain\n")
        holds(readersProjectPath + "/.env", "A=hello world\nB=plain\n")
        const a = card("A")
        tryVerify(() => a.readingMark !== "", 5000)
        verify(a.readingMark.includes("sh"), a.readingMark)
        mouseClick(find("readingMarkButton", a))
        // Said once, in the detail or under it.
        const detail = find("readingMarkDetailText", a)
        const cannotAgree = find("readingMarkCannotAgree", a)
        tryVerify(() => detail.visible && detail.text !== "")
        const said = cannotAgree.visible ? cannotAgree.text : detail.text
        verify(said.includes("docker") && said.includes("sh") && !said.includes("`"), said)
        verify(!cannotAgree.visible || !detail.text.includes(cannotAgree.text))
        for (let i = 0; findChild(a, "readingChoice" + i) !== null; ++i)
            verify(!findChild(a, "readingChoice" + i).text.includes("hello world"), findChild(a, "readingChoice" + i).text)
        workspace.readers.setChosen("docker", false)
        workspace.readers.setChosen("sh", false)
        tryCompare(card("A"), "readingMark", "")
        workspace.editing.updateRawText("A=pass#123\nB=plain\n")
        holds(readersProjectPath + "/.env", "A=pass#123\nB=plain\n")
    }

    // Under Hide Values the detail and the choices show bullets, and a choice taken by keyboard
    // leaves the keyboard on the key, not on the value field (which would show the value).
    function test_5_meaningAReadingWhileValuesAreHiddenShowsNoValue() {
        openProject(readersProjectPath)
        workspace.readers.setChosen("python-dotenv", true)
        const file = readersProjectPath + "/.env"
        workspace.editing.updateRawText("A=pass#123\nB=plain\n")
        holds(file, "A=pass#123\nB=plain\n")
        workspace.masking.hideValues = true
        const a = card("A")
        tryVerify(() => a.readingMark !== "", 5000)
        verify(a.focusField("mark"))
        keyClick(Qt.Key_Space)
        const detail = find("readingMarkDetailText", a)
        tryVerify(() => detail.visible && detail.text !== "")
        verify(!detail.text.includes("pass"), detail.text)
        const choice = find("readingChoice0", a)
        verify(!choice.text.includes("pass"), choice.text)
        keyClick(Qt.Key_Tab)
        compare(window.activeFocusItem, choice)
        keyClick(Qt.Key_Return)
        tryCompare(card("A"), "readingMark", "")
        tryVerify(() => card("A").keyField.hasFocus)
        verify(!card("A").valueField.hasFocus)
        workspace.masking.hideValues = false
        workspace.readers.setChosen("python-dotenv", false)
        workspace.editing.updateRawText("A=pass#123\nB=plain\n")
        holds(file, "A=pass#123\nB=plain\n")
    }

    // The mark, its open detail and its buttons are readable on a light and on a dark desktop.
    function test_6_theMarkIsReadable_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_6_theMarkIsReadable(data) {
        openProject(readersProjectPath)
        workspace.readers.setChosen("python-dotenv", true)
        contrast.useDarkPalette(data.dark)
        tryCompare(Theme, "dark", data.dark)
        const a = card("A")
        tryVerify(() => a.readingMark !== "", 5000)
        a.readingDetailOpen = true
        const detail = find("readingMarkDetailText", a)
        tryVerify(() => detail.visible && detail.text !== "")
        waitForRendering(window.contentItem)
        const measured = contrast.measure(window, a)
        verify(measured.some(m => m.name.includes("reads this differently")), JSON.stringify(measured))
        const low = contrast.shortfalls(window, a)
        for (const line of low)
            console.warn(line)
        verify(low.length === 0, low.length + " below the contrast they need, listed above")
        a.readingDetailOpen = false
        contrast.useDarkPalette(false)
        workspace.readers.setChosen("python-dotenv", false)
    }
}
