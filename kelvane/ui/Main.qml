pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// The main window: the sidebar and the detail column (file tabs over the editor area), the
// toolbar, and the window's alerts and sheets.
ApplicationWindow {
    id: window
    // What the program hands the window, in one object; the parts below take theirs from it.
    // The Qt Quick tests hand the parts one by one instead.
    property WindowServices services: null
    property AppModel appModel: services ? services.appModel : null
    property SkillsInstallController installController: services ? services.installController : null
    property var launchArguments: services ? services.launchArguments : []
    // The shell's preferences (the analytics switch of the settings window); none in tests.
    property AppPreferences preferences: services ? services.preferences : null
    // The usage-event client (the settings window lists what it captured); none in tests.
    property AnalyticsClient analytics: services ? services.analytics : null
    // "업데이트 확인…"; none in tests (the item is then off).
    property UpdateChecker updater: services ? services.updater : null
    // Given at build time; a link without its address is not shown, nor an unnamed licence.
    property string privacyPolicyUrl: services ? services.privacyPolicyUrl : ""
    property string termsUrl: services ? services.termsUrl : ""
    property string licence: services ? services.licence : ""

    property alias viewState: viewState
    readonly property bool showsText: viewState.editor.mode === EditorMode.Text
    property alias sidebar: sidebarView
    property alias tabStrip: tabStrip
    property alias editorArea: editorArea

    width: 1200
    height: 760
    minimumWidth: 980
    minimumHeight: 640
    visible: true
    title: appModel.selectedFile ? appModel.selectedFile.displayPath + " — Kelvane" : "Kelvane"
    // The desktop's accent and faint texts, made readable where they are not (see Theme).
    palette.highlight: Theme.accent
    palette.placeholderText: Theme.secondaryText
    palette.link: Theme.accentText

    ContentViewState {
        id: viewState
        appModel: window.appModel
        analytics: window.analytics
        focusRegions.sidebar: sidebarView
        focusRegions.tabStrip: tabStrip
        focusRegions.editor: editorArea
    }

    // The window lost the focus to another application: the new-file field closes.
    // Back from a terminal, a `git add` may have changed what would leak.
    onActiveChanged: active ? appModel.leaks.check() : viewState.newFile.cancel()

    Component.onCompleted: {
        requestActivate()
        appModel.imports.processLaunchArguments(launchArguments)
        closeFlow.offerRecovery()
    }

    // Everything a user reaches by keyboard; Command becomes Ctrl.
    menuBar: MenuBar {
        delegate: MenuBarTitle {}
        ShortcutMenu {
            title: qsTr("&File")
            Action {
                text: qsTr("Add New Key")
                shortcut: StandardKey.New // qmllint disable unqualified
                onTriggered: window.addNewKey()
            }
            MenuSeparator {}
            Action {
                text: qsTr("Open Project Folder...")
                shortcut: StandardKey.Open // qmllint disable unqualified
                onTriggered: window.chooseProjectFolder()
            }
            Action {
                text: qsTr("Open .env File...")
                shortcut: "Ctrl+Shift+O"
                onTriggered: window.chooseEnvFile()
            }
            MenuSeparator {}
            Action {
                text: qsTr("Refresh Current Project")
                shortcut: "Ctrl+R"
                onTriggered: window.appModel.refreshSelectedProject()
            }
            MenuSeparator {}
            Action {
                text: qsTr("Settings...")
                shortcut: "Ctrl+,"
                onTriggered: window.dialogs().settings.showOverParent()
            }
            Action {
                text: qsTr("Quit")
                shortcut: StandardKey.Quit // qmllint disable unqualified
                onTriggered: window.close()
            }
        }
        ShortcutMenu {
            title: qsTr("&Edit")
            // The form's undo is the document's; the text editor has its own. A focused field
            // takes the clipboard and undo keys itself; these act when none has the focus.
            Action {
                text: qsTr("Undo")
                shortcut: StandardKey.Undo // qmllint disable unqualified
                enabled: window.showsText ? editorArea.textEditor !== null && !editorArea.textEditor.readOnly : window.appModel.editing.canUndo
                onTriggered: window.showsText ? editorArea.textEditor.editor.undo() : editorArea.formEditor.undo()
            }
            Action {
                text: qsTr("Redo")
                shortcut: "Ctrl+Shift+Z"
                enabled: window.showsText ? editorArea.textEditor !== null && !editorArea.textEditor.readOnly : window.appModel.editing.canRedo
                onTriggered: window.showsText ? editorArea.textEditor.editor.redo() : editorArea.formEditor.redo()
            }
            MenuSeparator {}
            Action {
                text: qsTr("Cut")
                shortcut: StandardKey.Cut // qmllint disable unqualified
                onTriggered: window.editFocused("cut")
            }
            Action {
                text: qsTr("Copy")
                shortcut: StandardKey.Copy // qmllint disable unqualified
                onTriggered: window.editFocused("copy")
            }
            Action {
                text: qsTr("Paste")
                shortcut: StandardKey.Paste // qmllint disable unqualified
                onTriggered: window.editFocused("paste")
            }
            Action {
                text: qsTr("Select All")
                shortcut: StandardKey.SelectAll // qmllint disable unqualified
                onTriggered: window.editFocused("selectAll")
            }
            MenuSeparator {}
            Action {
                text: qsTr("Find")
                shortcut: StandardKey.Find // qmllint disable unqualified
                enabled: window.appModel.hasSelectedFile
                onTriggered: window.find()
            }
        }
        ShortcutMenu {
            title: qsTr("&View")
            Action {
                text: qsTr("Hide Values")
                shortcut: "Ctrl+Shift+H"
                checkable: true
                checked: window.appModel.masking.hideValues
                onTriggered: editorArea.setHideValues(checked)
            }
            MenuSeparator {}
            Action {
                text: qsTr("Form")
                shortcut: "Ctrl+1"
                checkable: true
                checked: viewState.editor.mode === EditorMode.Form
                enabled: window.appModel.hasSelectedFile
                onTriggered: viewState.editor.mode = EditorMode.Form
            }
            Action {
                text: qsTr("Text")
                shortcut: "Ctrl+2"
                checkable: true
                checked: viewState.editor.mode === EditorMode.Text
                enabled: window.appModel.hasSelectedFile
                onTriggered: viewState.editor.mode = EditorMode.Text
            }
            Action {
                text: qsTr("Compare Files")
                shortcut: "Ctrl+3"
                checkable: true
                checked: viewState.editor.mode === EditorMode.Compare
                enabled: window.appModel.hasSelectedFile
                onTriggered: viewState.editor.mode = EditorMode.Compare
            }
        }
        ShortcutMenu {
            title: qsTr("&Help")
            Action {
                text: qsTr("Check for Updates…")
                enabled: window.updater !== null && window.updater.canCheckForUpdates
                onTriggered: window.updater.checkForUpdates()
            }
            Action {
                text: qsTr("About Kelvane")
                onTriggered: window.dialogs().about.open()
            }
        }
    }

    // The menu's clipboard items act on the focused text field.
    function editFocused(operation) {
        const item = window.activeFocusItem
        if (item && typeof item[operation] === "function")
            item[operation]()
    }

    // "Open .env File..." and "Add Project".
    function chooseEnvFile() {
        dialogs().choosers.chooseEnvFile()
    }
    function chooseProjectFolder() {
        dialogs().choosers.chooseProjectFolder()
    }

    // The dialogs, sheets and the settings window. None shows at start, so they are made once the
    // window has drawn its first frame, or when first asked for, not before the window appears;
    // so are the menus' items (their actions and shortcuts are there from the start).
    function dialogs() {
        if (windowDialogs.status === Loader.Null)
            windowDialogs.setSource("window/WindowDialogs.qml", { host: window, viewState: viewState, closeFlow: closeFlow })
        return windowDialogs.item
    }
    property bool firstFrameDrawn: false
    Connections {
        target: window
        enabled: !window.firstFrameDrawn
        function onFrameSwapped() {
            window.firstFrameDrawn = true
            window.dialogs()
            for (let m = 0; m < window.menuBar.count; ++m)
                (window.menuBar.menuAt(m) as ShortcutMenu).make()
        }
    }
    Loader {
        id: windowDialogs
        objectName: "windowDialogs"
        anchors.fill: parent
    }

    // Files and folders dropped onto the window are opened as from the file manager.
    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: drop => {
            for (const url of drop.urls)
                window.appModel.imports.importUrl(url, "drag_drop")
            drop.accept(Qt.CopyAction)
        }
    }

    // Typing still waiting to reach the model is handed over before the window goes, and an
    // edit that is not on disk is asked about (a save still running is waited for); the settings
    // window goes with it (it would keep the program running).
    onClosing: close => {
        if (editorArea.textEditor)
            editorArea.textEditor.commit()
        const dialogs = window.dialogs() // the close may ask in one of them
        if (!closeFlow.mayClose()) {
            close.accepted = false
            return
        }
        dialogs.settings.close()
    }
    property alias closeFlow: closeFlow
    CloseFlow {
        id: closeFlow
        appModel: window.appModel
        onCloseRequested: window.close()
    }

    header: WindowToolBar {
        appModel: window.appModel
        viewState: viewState
        installController: window.installController
        onHideValuesToggled: hide => editorArea.setHideValues(hide)
    }

    footer: Label {
        objectName: "statusLine"
        padding: Theme.spacingTiny
        leftPadding: 10
        // While values are hidden the status line says so, whatever else it says.
        text: window.appModel.alerts.statusMessage + (window.appModel.masking.hideValues ? "  ·  " + qsTr("Values are hidden") : "")
        color: window.palette.placeholderText
        font.pixelSize: Theme.fontSmall
    }
    // News (a copied value, a file added to .gitignore, an error, a count of matches) told to
    // screen readers.
    Announcer {
        objectName: "announcer"
        alerts: window.appModel.alerts
    }

    SplitView {
        anchors.fill: parent
        orientation: Qt.Horizontal

        Sidebar {
            id: sidebarView
            onAddProjectRequested: window.chooseProjectFolder()
            SplitView.minimumWidth: 220
            SplitView.preferredWidth: 240
            SplitView.maximumWidth: 320
            appModel: window.appModel
            viewState: viewState
        }

        ColumnLayout {
            id: detail
            SplitView.fillWidth: true
            spacing: 0

            FileTabStrip {
                id: tabStrip
                Layout.fillWidth: true
                appModel: window.appModel
                viewState: viewState
            }
            EditorArea {
                id: editorArea
                Layout.fillWidth: true
                Layout.fillHeight: true
                appModel: window.appModel
                viewState: viewState
                onLeftBackward: tabStrip.takeFocus()
            }
        }
    }

    // Where the keyboard is, around whichever control has it.
    FocusRing {
        objectName: "focusRingLayer"
        window: window
    }

    // F6 and Shift+F6 move the keyboard between the sidebar, the tab strip and the editor.
    onActiveFocusItemChanged: viewState.focusRegions.focusMovedTo(activeFocusItem)
    Shortcut {
        sequence: "F6"
        onActivated: viewState.focusRegions.cycle(1)
    }
    Shortcut {
        sequence: "Shift+F6"
        onActivated: viewState.focusRegions.cycle(-1)
    }
    // Ctrl+Page Down or Ctrl+Tab, and Ctrl+Page Up or Ctrl+Shift+Tab: the next or the previous file.
    Shortcut {
        sequences: ["Ctrl+PgDown", "Ctrl+Tab"]
        onActivated: tabStrip.openNeighbour(1)
    }
    Shortcut {
        sequences: ["Ctrl+PgUp", "Ctrl+Shift+Tab", "Ctrl+Shift+Backtab"]
        onActivated: tabStrip.openNeighbour(-1)
    }

    DirectoryDropdown {
        id: dropdown
        objectName: "directoryDropdown"
        viewState: viewState
        field: tabStrip.newFileTab ? tabStrip.newFileTab.field : null
        visible: viewState.newFile.isOpen && viewState.newFile.suggestions.length > 0 && tabStrip.newFileTab !== null
        z: 10
        x: detail.x + tabStrip.newFileTabX
        y: tabStrip.height + 4
    }

    // "Add New Key" (the shell's menu binds it to Ctrl+N): the form, focused on the blank row.
    function addNewKey() {
        if (!appModel.hasSelectedFile)
            return
        viewState.editor.mode = EditorMode.Form
        Qt.callLater(() => { // qmllint disable type
            if (editorArea.formEditor) // made by now unless a file is still being read
                editorArea.formEditor.focusNewEntry()
        })
    }

    // Find: the text's find bar, or the form's filter.
    function find() {
        if (window.showsText)
            editorArea.textEditor.openFind()
        else
            editorArea.formEditor?.openFilter()
    }
}
