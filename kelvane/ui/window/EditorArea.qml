import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// An empty state, the raw text editor or the form, decided from the model.
Rectangle {
    id: area
    required property AppModel appModel
    required property ContentViewState viewState
    // The raw text editor, the form and the comparison are made once the window has drawn its
    // first frame (in the background), or at once when first shown; null until then.
    readonly property PlainTextEditor textEditor: textEditorLoader.item as PlainTextEditor
    // (The form and the comparison are named by their files' addresses, not their types, so
    // that their QML is read only when they are made: the form's is the largest the window has.)
    readonly property var formEditor: formEditorLoader.item
    readonly property var compareView: compareViewLoader.item
    readonly property bool textShown: appModel.hasSelectedFile && !appModel.loader.loading && viewState.editor.mode === EditorMode.Text
    readonly property bool formShown: appModel.hasSelectedFile && !appModel.loader.loading && viewState.editor.mode === EditorMode.Form
    readonly property bool compareShown: appModel.hasSelectedFile && !appModel.loader.loading && viewState.editor.mode === EditorMode.Compare
    // The window has drawn its first frame: what it did not show may be made now.
    property bool windowDrawn: false
    Connections {
        target: area.Window.window
        enabled: !area.windowDrawn
        function onFrameSwapped() {
            area.windowDrawn = true
        }
    }
    // Shift+Tab from the first field of the form.
    signal leftBackward()

    // Values hidden or shown: what was just typed in the text goes to the model first (the
    // masked text replacing it would otherwise drop it as an outside change).
    function setHideValues(hide) {
        if (textEditor)
            textEditor.commit()
        appModel.masking.hideValues = hide
    }
    // The keyboard comes to the editor (F6): a banner's first button, else the text, or the
    // form's first card.
    function takeFocus() {
        if (loadProgress.visible)
            return loadProgress.takeFocus()
        return focusBanner(true) || focusEditor()
    }
    // The banners' buttons the keyboard can reach, in their order (a banner's row is made when
    // the banner first shows).
    function bannerButtons() {
        const buttons = []
        for (const row of [leakRow.item as Item, readersBanner.row, hiddenRow.item as Item]) {
            for (let i = 0; row && i < row.children.length; ++i) {
                const button = row.children[i] as BannerButton
                if (button && button.visible && button.enabled)
                    buttons.push(button)
            }
        }
        return buttons
    }
    // Its first button (else its last); false when no banner has one.
    function focusBanner(first) {
        const buttons = bannerButtons()
        if (buttons.length === 0)
            return false
        buttons[first ? 0 : buttons.length - 1].forceActiveFocus(Qt.TabFocusReason)
        return true
    }
    // Tab and Shift+Tab from a banner's button: its neighbour, past the last the editor, before
    // the first what stands before the editor.
    function bannerTab(button, forward) {
        const buttons = bannerButtons()
        const next = buttons.indexOf(button) + (forward ? 1 : -1)
        if (next >= 0 && next < buttons.length)
            buttons[next].forceActiveFocus(Qt.TabFocusReason)
        else if (forward)
            focusEditor()
        else
            leftBackward()
    }
    function focusEditor() {
        if (textEditor && textEditor.visible)
            textEditor.editor.forceActiveFocus(Qt.TabFocusReason)
        else if (formEditor && formEditor.visible)
            formEditor.takeFocus()
        else if (compareView && compareView.visible)
            return compareView.takeFocus()
        else
            return false
        return true
    }
    color: palette.window

    EmptyState {
        anchors.fill: parent
        visible: area.appModel.selectedProjectID === ""
        title: qsTr("Please add a project folder")
        message: qsTr("Use the Add Project button in the lower left to start editing `.env` files.")
    }
    EmptyState {
        anchors.fill: parent
        visible: area.appModel.selectedProjectID !== "" && !area.appModel.hasSelectedFile
        title: qsTr("No .env file")
        message: qsTr("Automatically shows files such as `.env`, `.env.local`, `.env.production` in the selected folder's root.")
    }
    // A file that could not be read shows why where its text would be (the banner above
    // says it is read-only).
    EmptyState {
        objectName: "readFailureState"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: readOnlyBanner.bottom }
        z: 1
        visible: area.appModel.hasSelectedFile && area.appModel.openFileState.readFailure !== ""
        title: qsTr("Kelvane cannot show this file")
        message: area.appModel.openFileState.readFailure
    }
    // Why the open file takes no edits.
    Rectangle {
        id: readOnlyBanner
        objectName: "readOnlyBanner"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        visible: area.appModel.hasSelectedFile && area.appModel.openFileState.readOnlyReason !== ""
        height: visible ? readOnlyText.implicitHeight + 16 : 0
        color: area.palette.alternateBase
        Label {
            id: readOnlyText
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: Theme.spacingWide }
            text: area.appModel.openFileState.readOnlyReason
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    // What would leak the open file, and the steps that mend it.
    Rectangle {
        id: leakBanner
        objectName: "leakBanner"
        readonly property var leak: area.appModel.leaks.selected
        anchors { left: parent.left; right: parent.right; top: readOnlyBanner.bottom }
        visible: area.appModel.hasSelectedFile && leakBanner.leak.text !== ""
        height: visible ? leakRow.implicitHeight + 16 : 0
        color: Theme.warningFill
        z: 1
        property bool shown: false
        onVisibleChanged: if (visible) shown = true
        Loader {
            id: leakRow
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: Theme.spacingWide }
            // Made when the banner first shows, and kept.
            active: leakBanner.visible || leakBanner.shown
            // qmllint disable unqualified
            sourceComponent: RowLayout {
                spacing: Theme.spacing
                SymbolIcon {
                    symbol: "dialog-warning"
                    color: Theme.orange
                }
                Label {
                    objectName: "leakText"
                    Layout.fillWidth: true
                    // A command in the text stands in quotes, not in Markdown's backticks.
                    text: leakBanner.leak.text.replace(/`([^`]*)`/g, "“$1”")
                    wrapMode: Text.Wrap
                    // An alert to screen readers (a label's own role would win over Accessible.role).
                    readonly property int screenReaderRole: Accessible.AlertMessage
                    Accessible.name: text
                    // Shown again, a screen reader reads the new text out as it does a new banner's.
                    onTextChanged: if (visible) { visible = false; visible = true }
                }
                BannerButton {
                    id: addToGitignore
                    owner: area
                    objectName: "addToGitignore"
                    visible: leakBanner.leak.canIgnore
                    text: qsTr("Add to .gitignore")
                    onClicked: { area.appModel.leaks.addToGitignore(); if (!visible) area.takeFocus() } // the keyboard is not left on nothing
                }
                BannerButton {
                    id: stopTracking
                    owner: area
                    objectName: "stopTracking"
                    visible: leakBanner.leak.canStopTracking
                    text: qsTr("Stop Tracking")
                    onClicked: { area.appModel.leaks.stopTracking(); if (!visible) area.takeFocus() } // the keyboard is not left on nothing
                }
                BannerButton {
                    id: makePrivate
                    owner: area
                    objectName: "makePrivate"
                    visible: leakBanner.leak.canMakePrivate
                    text: qsTr("Make Private")
                    onClicked: { area.appModel.leaks.makePrivate(); if (!visible) area.takeFocus() } // the keyboard is not left on nothing
                }
            }
            // qmllint enable unqualified
        }
    }
    // Programs found in the project that read its env files, proposed as its readers.
    ReadersBanner {
        id: readersBanner
        objectName: "readersBanner"
        anchors { left: parent.left; right: parent.right; top: leakBanner.bottom }
        owner: area
        readers: area.appModel.readers
        fileShown: area.appModel.hasSelectedFile
    }
    // What of the values the raw text shows (all masked, private keys masked, or none).
    readonly property ValueMasking masking: appModel.masking
    Binding {
        target: area.masking
        property: "rawTextShown"
        value: area.textEditor !== null && area.textEditor.visible
    }
    // Why the raw text takes no edits while values (or its private keys) are hidden.
    Rectangle {
        id: hiddenBanner
        objectName: "hiddenValuesBanner"
        anchors { left: parent.left; right: parent.right; top: readersBanner.bottom }
        visible: area.textEditor !== null && area.textEditor.visible && area.masking.rawTextMasked
        height: visible ? hiddenRow.implicitHeight + 16 : 0
        color: area.palette.alternateBase
        z: 1
        property bool shown: false
        onVisibleChanged: if (visible) shown = true
        Loader {
            id: hiddenRow
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: Theme.spacingWide }
            active: hiddenBanner.visible || hiddenBanner.shown
            // qmllint disable unqualified
            sourceComponent: RowLayout {
                spacing: Theme.spacing
                Label {
                    Layout.fillWidth: true
                    text: area.masking.hideValues
                          ? qsTr("Values are hidden, so the text cannot be edited. Turn off Hide Values (Ctrl+Shift+H) to edit it.")
                          : qsTr("This file holds private keys. They are hidden, so the text cannot be edited until you show them.")
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                BannerButton {
                    id: showPrivateKeys
                    owner: area
                    objectName: "showPrivateKeys"
                    visible: !area.masking.hideValues
                    text: qsTr("Show Private Keys")
                    onClicked: { area.masking.showPrivateKeys(); area.focusEditor() } // on to the text, to edit it
                }
            }
            // qmllint enable unqualified
        }
    }
    Loader {
        id: textEditorLoader
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: hiddenBanner.bottom }
        active: area.textShown || area.windowDrawn
        // Shown before it is ready: made there and then.
        asynchronous: !area.textShown
        sourceComponent: textEditorComponent
    }
    // The editors made in their loaders use the area's ids.
    // qmllint disable unqualified
    Component {
        id: textEditorComponent
        PlainTextEditor {
            id: textEditor
            objectName: "textMode"
            masked: area.masking.rawTextMasked
            // Hidden values: the text with its values as bullets, and no editing.
            readOnly: area.appModel.openFileState.readOnlyReason !== "" || masked
            visible: area.appModel.hasSelectedFile && !area.appModel.loader.loading && area.viewState.editor.mode === EditorMode.Text
            // Empty while hidden: a hidden editor would lay out every file it is handed.
            text: area.masking.shownRawText
            inBytes: area.masking.shownRawTextInBytes
            editing: area.appModel.editing
            monospace: area.viewState.editor.useMonoEditor
            readingMarks: area.appModel.readingMarks
            file: area.appModel.selectedFileID
            onEdited: text => {
                area.masking.rawTextEdited()
                area.appModel.editing.updateRawText(text)
            }
            onEditedInBytes: area.masking.rawTextEdited()
            onCommitted: area.appModel.editing.settle()
            onHideValuesPressed: area.setHideValues(!area.masking.hideValues)
        }
    }
    // qmllint enable unqualified
    LateView {
        id: formEditorLoader
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: readersBanner.bottom }
        shown: area.formShown
        drawn: area.windowDrawn
        // Made hidden, then shown as the mode asks (a binding handed in with the properties
        // left the form unable to keep the keyboard when its blank row became an entry).
        view: "../form/FormEditor.qml"
        properties: ({
            objectName: "formMode",
            visible: false,
            appModel: area.appModel,
            viewState: area.viewState
        })
    }
    Binding {
        target: formEditorLoader.item
        property: "visible"
        value: area.formShown
        when: formEditorLoader.item !== null
    }
    Connections {
        target: area.formEditor
        function onLeftBackward() {
            if (!area.focusBanner(false))
                area.leftBackward()
        }
    }
    // Until the form is made, its layout has no rows to lay out (the form keeps it active
    // while shown from then on).
    Binding {
        target: area.viewState.form
        property: "active"
        value: false
        when: formEditorLoader.item === null
        restoreMode: Binding.RestoreNone
    }
    LateView {
        id: compareViewLoader
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: readersBanner.bottom }
        shown: area.compareShown
        drawn: area.windowDrawn
        view: "../compare/CompareView.qml"
        properties: ({
            objectName: "compareMode",
            visible: false,
            appModel: area.appModel
        })
    }
    Binding {
        target: compareViewLoader.item
        property: "visible"
        value: area.compareShown
        when: compareViewLoader.item !== null
    }
    // A large file being read, or its form laid out: the editors have nothing to show or edit
    // until it has been.
    LoadingProgress {
        id: loadProgress
        objectName: "loadingProgress"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: readersBanner.bottom }
        z: 2
        visible: loadProgress.busy
        loader: area.appModel.loader
        viewState: area.viewState
        fileName: area.appModel.selectedFile ? area.appModel.selectedFile.name : ""
    }
    Connections {
        target: area.viewState
        function onLeavingFile() {
            if (area.textEditor)
                area.textEditor.commit()
        }
    }
    Connections {
        target: area.viewState.editor
        // Switching editors moves the keyboard along: a hidden field keeps the focus otherwise.
        // The new-file field keeps it (opening it switches to the form).
        function onModeChanged() {
            Qt.callLater(() => { // qmllint disable type
                if (area.viewState.newFile.isOpen)
                    return
                if (area.textEditor && area.textEditor.visible)
                    area.textEditor.editor.forceActiveFocus()
                else if (area.formEditor && area.formEditor.visible)
                    area.formEditor.focusFirstShown()
                else if (area.compareView && area.compareView.visible)
                    area.compareView.takeFocus()
            })
        }
    }
    // A click anywhere in the editor area closes the new-file field (the editors still get it).
    TapHandler {
        gesturePolicy: TapHandler.DragThreshold
        onTapped: area.viewState.newFile.cancel()
    }
}
