// A dotenvx private key is a key named DOTENV_PRIVATE_KEY, or that followed by "_", trimmed of
// blanks (as dotenvx reads it). The form, the raw text and the sheet that fills in missing keys
// all mask exactly those values, with values shown, and show every other key's.
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "PrivateKeys"
    when: windowShown
    property var window: null
    readonly property string mask: "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"
    // key, whether it is a private key
    readonly property var keys: [["DOTENV_PRIVATE_KEY", true], ["DOTENV_PRIVATE_KEY_CI", true], ["DOTENV_PRIVATE_KEY_", true],
        ["DOTENV_PRIVATE_KEYS", false], ["DOTENV_PRIVATE_KEYRING", false], ["MY_DOTENV_PRIVATE_KEY", false],
        ["dotenv_private_key", false]]

    function valueOf(i) {
        return "value-" + i
    }
    function initTestCase() {
        let text = ""
        for (let i = 0; i < keys.length; ++i)
            text += keys[i][0] + "=" + valueOf(i) + "\n"
        verify(disk.write(projectPath + "/.env.pk", text))
        workspace.selectProject(projectPath)
        workspace.refreshSelectedProject()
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
    function cardOf(key) {
        const list = find("formList")
        for (let i = 0; i < list.count; ++i) {
            const card = list.itemAtIndex(i)
            if (card && card.key === key)
                return card
        }
        return null
    }

    function test_1_form() {
        workspace.selectFile(projectPath + "/.env.pk")
        window.viewState.editor.mode = EditorMode.Form
        tryVerify(() => cardOf("DOTENV_PRIVATE_KEYS") !== null)
        for (const [key, isPrivate] of keys) {
            tryVerify(() => cardOf(key) !== null, 5000, key)
            compare(cardOf(key).valueField.concealed, isPrivate, key)
        }
        // A key typed with blanks around it is still read as the private key.
        const card = cardOf("DOTENV_PRIVATE_KEYS")
        const id = card.entryID
        window.viewState.form.updateKey(id, " DOTENV_PRIVATE_KEY_X\t")
        tryVerify(() => card.valueField.concealed)
        window.viewState.form.updateKey(id, "DOTENV_PRIVATE_KEYS")
        tryVerify(() => !card.valueField.concealed)
    }

    function test_2_rawText() {
        workspace.selectFile(projectPath + "/.env.pk")
        window.viewState.editor.mode = EditorMode.Text
        const text = find("textMode")
        tryVerify(() => text.visible && text.text.includes("DOTENV_PRIVATE_KEYS="))
        for (let i = 0; i < keys.length; ++i)
            verify(text.text.includes(keys[i][0] + "=" + (keys[i][1] ? mask : valueOf(i)) + "\n"), keys[i][0])
        window.viewState.editor.mode = EditorMode.Form
    }

    function test_3_fillSheet() {
        workspace.selectFile(projectPath + "/.env")
        window.viewState.editor.mode = EditorMode.Compare
        const view = find("compareMode")
        tryVerify(() => view.model.columns.length > 1)
        const labels = view.model.columns.map(c => c.label)
        const sheet = view.fillSheet
        sheet.openForKeys(labels.indexOf(".env"))
        tryVerify(() => sheet.opened)
        const templateBox = findChild(sheet.contentItem, "fillTemplate")
        const template = sheet.templates.findIndex(t => t.label === ".env.pk")
        verify(template >= 0)
        templateBox.currentIndex = template
        templateBox.activated(template)
        tryCompare(find("fillCandidates"), "count", keys.length)
        verify(accessibility.press(findChild(sheet.contentItem, "useTemplateValues")))
        for (let i = 0; i < keys.length; ++i) {
            const key = keys[i][0]
            tryVerify(() => findChild(sheet.contentItem, "value:" + key) !== null, 5000, key)
            const field = findChild(sheet.contentItem, "value:" + key)
            tryCompare(field, "displayText", keys[i][1] ? "" : valueOf(i))
            compare(field.placeholderText === mask, keys[i][1], key)
        }
        sheet.close()
        tryVerify(() => !sheet.visible)
        window.viewState.editor.mode = EditorMode.Form
    }
}
