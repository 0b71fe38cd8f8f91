// The window as the program makes it: one WindowServices object, and the window takes each of its
// parts from it (the program knows none of the window's own names).
import QtQuick
import QtQuick.Controls
import QtTest
import Kelvane.Ui

TestCase {
    id: test
    name: "Services"
    when: windowShown
    property var window: null

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/Kelvane/Ui/Main.qml")
        verify(component.status === Component.Ready, component.errorString())
        window = component.createObject(null, { services: services })
        verify(window, "the window cannot be made from its services alone")
        tryVerify(() => window.visible)
        waitForRendering(window.contentItem)
    }
    function cleanupTestCase() {
        window.destroy()
    }

    function test_partsComeFromTheServices() {
        compare(window.appModel, workspace)
        compare(window.installController, installer)
        compare(window.preferences, null)
        compare(window.updater, null)
        const settings = findChild(window, "settingsWindow")
        verify(settings)
        compare(settings.privacyPolicyUrl, "https://example.org/privacy")
        compare(settings.termsUrl, "https://example.org/terms")
        compare(window.licence, "MIT")
    }

    function test_launchArgumentsAreOpened() {
        tryVerify(() => workspace.selectedFile && workspace.selectedFile.displayPath.endsWith(".env.local"), 10000,
                  "the launch argument was not opened")
    }
}
