// The raw text editor as a developer meets it: a monospaced font, line numbers beside the lines
// in view, scroll bars whenever the text does not fit, and long lines scrolled to sideways.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "RawText"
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
        workspace.editing.updateRawText("# Database\nA=1\nSECRET=encrypted:terces\n")
        tryVerify(() => !workspace.isSaving, 5000)
        window.destroy()
    }
    // The raw text and the comparison are made just after the window's first frame: waited for.
    function find(name) {
        tryVerify(() => findChild(window, name) !== null, 5000, "no " + name)
        return findChild(window, name)
    }
    // The raw text of the project's .env, holding `text`.
    function showRawText(text) {
        workspace.selectProject(projectPath)
        workspace.selectFile(projectPath + "/.env")
        verify(workspace.hasSelectedFile)
        window.viewState.editor.mode = EditorMode.Text
        workspace.editing.updateRawText(text)
        tryCompare(find("textMode"), "shown", text) // placed in the edit
        const editor = find("rawTextEditor")
        editor.cursorPosition = 0
        find("rawTextView").contentY = 0
        return editor
    }
    function lines(count, ending) {
        let text = ""
        for (let i = 1; i <= count; ++i)
            text += "K" + String(i).padStart(3, "0") + "=v" + ending(i) // six characters and the ending
        return text
    }
    function advance(font, text) {
        const metrics = Qt.createQmlObject("import QtQuick; TextMetrics {}", test)
        metrics.font = font
        metrics.text = text
        const width = metrics.advanceWidth
        metrics.destroy()
        return width
    }

    // Monospaced unless the flag service says otherwise; the body font when it does.
    function test_monospacedByDefault() {
        verify(window.viewState.editor.useMonoEditor)
        const editor = showRawText("A=1\n")
        compare(advance(editor.font, "iiiiiiiiii"), advance(editor.font, "WWWWWWWWWW"))
        const textMode = find("textMode")
        textMode.monospace = false
        verify(advance(editor.font, "iiiiiiiiii") < advance(editor.font, "WWWWWWWWWW"))
        textMode.monospace = true
    }

    // The numbers beside the view are those of the lines in it, wherever it is scrolled to, in
    // a text of one ending (lines grouped in paragraphs) and of mixed ones (a paragraph a line),
    // and stay right when lines are added above the view.
    function test_lineNumbers_data() {
        return [
            { tag: "one ending", ending: i => "\n" },
            { tag: "mixed endings", ending: i => i % 2 ? "\r\n" : "\n" },
        ]
    }
    function test_lineNumbers(data) {
        const editor = showRawText(lines(300, data.ending))
        const view = find("rawTextView")
        const numbers = find("lineNumbers")
        tryVerify(() => numbers.lastNumber > 5 && numbers.lastNumber < 300, 1000, String(numbers.lastNumber))
        compare(numbers.firstNumber, 1)
        const shown = numbers.lastNumber - numbers.firstNumber
        // Line 200 at the top of the view.
        const lineTop = n => editor.positionToRectangle((n - 1) * 7).y
        view.contentY = lineTop(200)
        tryCompare(numbers, "firstNumber", 200)
        compare(numbers.lastNumber - numbers.firstNumber, shown)
        // The end: the last line is the empty one after the final line ending.
        view.contentY = view.contentHeight - view.height
        tryCompare(numbers, "lastNumber", 301)
        // A line added at the top: the view stays where it was, and its numbers with it.
        view.contentY = lineTop(200)
        editor.cursorPosition = (210 - 1) * 7 // in view, where it stays
        tryCompare(numbers, "firstNumber", 200)
        editor.insert(0, "NEW=1\n")
        wait(20)
        compare(numbers.firstNumber, 200)
        view.contentY = view.contentHeight - view.height
        tryCompare(numbers, "lastNumber", 302)
        view.contentY = 0
    }

    // A line shortened in the edit is one line; the numbers after it go on from it.
    function test_lineNumbersAfterALongLine() {
        const editor = showRawText("A=1\nCERT=" + "x".repeat(5000) + "\n" + lines(100, i => "\n"))
        const view = find("rawTextView")
        const numbers = find("lineNumbers")
        // K050 is the file's line 52.
        view.contentY = editor.positionToRectangle(editor.text.indexOf("K050")).y
        tryCompare(numbers, "firstNumber", 52)
        view.contentY = 0
    }

    // A scroll bar for each direction the text does not fit in, and only then; dragging one
    // scrolls the text.
    function test_scrollBars() {
        const vertical = find("rawTextVerticalBar")
        const horizontal = find("rawTextHorizontalBar")
        const view = find("rawTextView")
        showRawText("A=1\nB=2\n")
        tryVerify(() => !vertical.visible && !horizontal.visible)
        showRawText(lines(300, i => "\n"))
        tryVerify(() => vertical.visible)
        verify(!horizontal.visible)
        compare(view.contentY, 0)
        mouseDrag(vertical, vertical.width / 2, 10, 0, vertical.height / 2)
        tryVerify(() => view.contentY > view.contentHeight / 4, 1000, String(view.contentY))
        showRawText("A=1\nLONG=" + "x".repeat(395) + "\n")
        tryVerify(() => horizontal.visible && !vertical.visible)
    }

    // A line of 400 characters: End shows its end, Home its start; a click on text beyond the
    // view's first width puts the caret there.
    function test_longLineScrolledSideways() {
        const editor = showRawText("A=1\nLONG=" + "x".repeat(395) + "\nB=2\n")
        const view = find("rawTextView")
        tryVerify(() => find("rawTextHorizontalBar").visible)
        editor.forceActiveFocus()
        editor.cursorPosition = 4 // the start of LONG
        keyClick(Qt.Key_End)
        compare(editor.cursorPosition, 404)
        tryVerify(() => view.contentX > 0)
        const caret = editor.cursorRectangle
        verify(caret.x >= view.contentX && caret.x + caret.width <= view.contentX + view.width,
               caret.x + " in " + view.contentX + "+" + view.width)
        // Clicked a few characters left of the line's end, near the right edge of the view and
        // far past the edit's own width.
        const line = editor.positionToRectangle(4)
        mouseClick(view, view.width - 30, line.y - view.contentY + line.height / 2)
        verify(editor.cursorPosition > 300 && editor.cursorPosition < 404, String(editor.cursorPosition))
        keyClick(Qt.Key_Home)
        tryCompare(view, "contentX", 0)
    }

    // A change from outside that only the file's line endings or spaces tell apart from the text
    // shown is taken in all the same: typing then keeps the file's new characters.
    function test_outsideChangeOfEndingsAndSpaces_data() {
        return [
            { tag: "one ending to mixed", before: "A=1\nB=2\n", after: "A=1\r\nB=2\n" },
            { tag: "mixed to other mixed", before: "A=1\r\nB=2\nC=3\n", after: "A=1\nB=2\r\nC=3\n" },
            { tag: "non-breaking space to space", before: "A=x\u00a0y\n", after: "A=x y\n" },
        ]
    }
    function test_outsideChangeOfEndingsAndSpaces(data) {
        const editor = showRawText(data.before)
        showRawText(data.after)
        editor.forceActiveFocus()
        editor.cursorPosition = 0
        keyClick("Z")
        find("textMode").commit()
        compare(JSON.stringify(workspace.rawText), JSON.stringify("Z" + data.after))
    }

    // Page Down and Page Up move the caret a view's height, and the view with it; with Shift they
    // select.
    function test_pageKeys() {
        const editor = showRawText(lines(300, i => "\n"))
        const view = find("rawTextView")
        editor.forceActiveFocus()
        const lineOf = position => Math.floor(position / 7) + 1
        keyClick(Qt.Key_PageDown)
        const page = lineOf(editor.cursorPosition) - 1
        verify(page > 10, String(page))
        verify(view.contentY > 0)
        keyClick(Qt.Key_PageDown)
        compare(lineOf(editor.cursorPosition), 1 + 2 * page)
        const caret = editor.cursorRectangle
        verify(caret.y >= view.contentY && caret.y + caret.height <= view.contentY + view.height)
        keyClick(Qt.Key_PageUp, Qt.ShiftModifier)
        compare(lineOf(editor.cursorPosition), 1 + page)
        compare(editor.selectionEnd - editor.selectionStart, page * 7)
        keyClick(Qt.Key_PageUp)
        compare(editor.cursorPosition, 0)
        compare(view.contentY, 0)
    }

    // A long text is coloured near the view: scrolled to its end, the last lines are coloured
    // too, and colouring them is no edit to hand to the model.
    function test_coloursFollowTheView() {
        const text = lines(3000, i => "\n")
        const editor = showRawText(text)
        const view = find("rawTextView")
        const keyColor = find("syntaxHighlighter").keyColor
        const textMode = find("textMode")
        let edits = 0
        const counting = () => ++edits
        textMode.edited.connect(counting)
        view.contentY = view.contentHeight - view.height
        waitForRendering(view)
        // The key of the last line ("K3000"), drawn in the key colour.
        const key = editor.positionToRectangle(text.indexOf("K3000"))
        const image = grabImage(window.contentItem)
        const at = editor.mapToItem(window.contentItem, key.x, key.y)
        const left = Math.round(at.x)
        const top = Math.round(at.y)
        let found = false
        for (let x = left; x < left + 30 && !found; ++x) {
            for (let y = top; y < top + key.height && !found; ++y) {
                const pixel = image.pixel(x, y)
                found = Math.abs(pixel.r - keyColor.r) < 0.05 && Math.abs(pixel.g - keyColor.g) < 0.05
                        && Math.abs(pixel.b - keyColor.b) < 0.05
            }
        }
        verify(found, "no pixel of the key colour " + keyColor)
        textMode.commit() // hands over an edit if one is pending
        textMode.edited.disconnect(counting)
        compare(edits, 0)
        view.contentY = 0
    }

    // A long text is read into rows in the background: a key typed into it is in the form's rows
    // the moment the form shows. Until then (the window drawing meanwhile) the form shows none.
    function test_longTextTypedIsInTheFormAtOnce() {
        const editor = showRawText(lines(150000, i => "\n")) // over a million characters
        const rows = workspace.entries
        const keyOfFirstRow = () => rows.data(rows.index(0, 0), Qt.UserRole + 2)
        tryVerify(() => keyOfFirstRow() === "K001", 5000)
        editor.forceActiveFocus()
        editor.cursorPosition = 0
        keyClick("Z")
        window.viewState.editor.mode = EditorMode.Form
        const form = window.viewState.form
        verify(form.building ? form.count === 0 : keyOfFirstRow() === "ZK001")
        tryVerify(() => !form.building, 5000)
        compare(keyOfFirstRow(), "ZK001")
        compare(form.data(form.index(form.indexOfEntry(rows.data(rows.index(0, 0), Qt.UserRole + 1)), 0), Qt.UserRole + 10), "ZK001")
        tryVerify(() => !workspace.isSaving, 5000)
        window.viewState.editor.mode = EditorMode.Text
    }

    // A text too long to lay out whole is shown a part at a time: the line numbers count on, the
    // keys go on into the other parts, and what is typed in one reaches the file with every other
    // line as it was (a CR LF among LFs included).
    function test_longTextShownInParts() {
        const text = lines(250000, i => i === 7000 ? "\r\n" : "\n") // two and a half million characters
        const editor = showRawText(text)
        const part = find("rawTextPart")
        const numbers = find("lineNumbers")
        const raw = find("textMode").rawDocument
        verify(part.visible)
        compare(raw.lineCount, 250001)
        compare(raw.partLineCount, 5000)
        verify(editor.length < 60000, editor.length)
        tryCompare(numbers, "firstNumber", 1)
        editor.forceActiveFocus()

        keyClick(Qt.Key_End, Qt.ControlModifier)
        compare(raw.firstLine + raw.partLineCount, raw.lineCount)
        compare(editor.cursorPosition, editor.length)
        keyClick("Z")
        keyClick(Qt.Key_Home, Qt.ControlModifier)
        compare(raw.firstLine, 0)
        tryCompare(numbers, "firstNumber", 1)

        // Down from the part's last line: the next part, its first line.
        editor.cursorPosition = raw.positionOfLine(editor.textDocument, 4999) + 2
        keyClick(Qt.Key_Down)
        compare(raw.firstLine, 5000)
        compare(editor.cursorPosition, 0)
        tryCompare(numbers, "firstNumber", 5001)
        // Line 7,000 ends in CR LF, and keeps it.
        editor.cursorPosition = raw.positionOfLine(editor.textDocument, 1999)
        keyClick("Y")
        // Up from the first line: the part before, its last line.
        editor.cursorPosition = 0
        keyClick(Qt.Key_Up)
        compare(raw.firstLine, 0)
        compare(editor.cursorPosition, raw.positionOfLine(editor.textDocument, 4999))

        // Typed, and handed over after the pause (put together in the background).
        keyClick("W")

        const expected = text.replace("K5000=v\n", "WK5000=v\n").replace("K7000=v\r\n", "YK7000=v\r\n") + "Z"
        tryVerify(() => workspace.rawText === expected, 5000)
        tryVerify(() => disk.read(projectPath + "/.env") === expected, 10000)
    }

    // Find in a text shown a part at a time goes on into the other parts, both ways and around.
    function test_findGoesOnIntoOtherParts() {
        const text = lines(250000, i => "\n").replace("K010=v", "K010=needle").replace("K123456=v", "K123456=NEEDLE")
        const editor = showRawText(text)
        const raw = find("textMode").rawDocument
        editor.forceActiveFocus()
        keySequence(StandardKey.Find)
        const field = find("findField")
        tryVerify(() => field.activeFocus)
        keyClick("n"); keyClick("e"); keyClick("e"); keyClick("d"); keyClick("l"); keyClick("e")
        compare(raw.firstLine, 0)
        compare(editor.selectedText, "needle")
        verify(find("matchCount").text.indexOf("1") >= 0)
        const next = [123455, 9, 123455] // each part from the line of its match
        for (const [index, first] of next.entries()) {
            if (index < 2)
                keyClick(Qt.Key_Return)
            else
                keyClick(Qt.Key_Return, Qt.ShiftModifier)
            compare(raw.firstLine, first, "step " + index)
            compare(editor.selectedText.toLowerCase(), "needle")
        }
        keyClick(Qt.Key_Escape)
    }
}
