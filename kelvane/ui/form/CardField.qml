import QtQuick
import QtQuick.Controls
import Kelvane.Ui

// A key or value field of a card: plain text on the text background in a rounded frame, 13 px
// monospace, no substitutions. The key is one line that scrolls sideways; the value wraps and
// grows from one to four lines, then scrolls. A long value keeps its lines and scrolls sideways
// too, and a very long line shows shortened (`shape`, see CardRules::ValueShape): the window's
// resizes and redraws cost the same for a megabyte as for a word. Clicking anywhere in the frame
// focuses the text.
// Return moves on to the next field (Shift+Return breaks a value's line); Ctrl+Z and
// Ctrl+Shift+Z undo and redo the form's edits, not only this field's.
Rectangle {
    id: field
    required property CardActions form
    property bool multiLine: false
    // How a value is laid out: "wrap", "line" or "shortened" (the model's valueShape).
    property string shape: "wrap"
    readonly property bool wraps: multiLine && shape === "wrap"
    property string placeholderText
    // How a shortened value is shown (see CardRules::valueNote).
    property string note
    // What a screen reader is told of the field besides its name: its warning, its note.
    property string description
    property alias font: edit.font
    // What the edit holds (a shortened line's "…" stands for its rest).
    readonly property alias text: edit.text
    // The whole text the field stands for: set by `show`, and by the user's edits.
    property string draft
    property alias cursorPosition: edit.cursorPosition
    readonly property int length: edit.length
    property bool syncing: false
    property color borderColor: Theme.separator
    property real borderWidth: 1
    readonly property alias input: edit
    // The text itself has the keyboard (a hidden value's bullets may have it instead).
    readonly property bool hasFocus: edit.activeFocus
    property string accessibleName
    // A hidden value shows as a fixed row of bullets (not even its length shows); screen readers
    // are told "Hidden", never the value. Coming onto the field (Tab, a click) keeps it hidden:
    // the keyboard goes to the bullets, and the value shows once the user asks for it (Enter,
    // F2) or starts changing it (see HiddenValueKeys), and while `peek` is on. Tabbing through
    // a form on a shared screen shows nothing.
    property bool masked: false
    property bool peek: false
    readonly property bool guarded: masked && edit.length > 0
    readonly property bool concealed: guarded && !peek && !edit.activeFocus
    // The user changed the text (not the card handing it a new draft); `text` is the whole draft.
    signal edited(string text)
    signal tabbed(bool forward)
    // Return: on to the next field.
    signal movedOn()
    // Ctrl+Shift+C (copy the value without showing it) and the context menu keys.
    signal copyValueRequested()
    signal contextMenuRequested()

    // The card hands the field a new draft; the caret stays where it was (clamped).
    function show(text) {
        draft = text
        // Until it is complete the edit would keep the text unmarked and hand it over once
        // complete, as if typed: the draft waits for the field's completion.
        if (!complete)
            return
        const caret = edit.cursorPosition
        syncing = true
        // Emptied first: the edit ignores a text that reads the same as what it holds, and would
        // keep a marked "…" as it is.
        if (holdsShortened || shape === "shortened")
            edit.clear()
        if (shape === "shortened") {
            edit.text = shortener.display(text)
            shortener.mark(edit.textDocument)
            holdsShortened = shortener.editable
        } else {
            edit.text = text
            holdsShortened = false
        }
        syncing = false
        edit.cursorPosition = Math.min(caret, edit.length)
    }
    onShapeChanged: if (complete) show(draft)
    property bool complete: false
    Component.onCompleted: {
        complete = true
        if (draft !== "")
            show(draft)
        Qt.callLater(makeScrollBars) // qmllint disable type
    }
    // Whether the edit's text went through the shortener (and reads back through it).
    property bool holdsShortened: false
    RawTextDocument { id: shortener }

    readonly property real lineHeight: metrics.height
    // The placeholder counts too: Korean text takes a fallback font whose lines are taller than
    // the monospaced font's, and the field cut the placeholder's descenders off.
    implicitHeight: (concealed ? lineHeight : Math.min(Math.max(edit.contentHeight, placeholder.shownHeight, lineHeight), 4 * lineHeight)) + 18
                    + sidewaysHeight
    radius: Theme.radiusLarge
    color: enabled ? palette.base : Theme.tint(palette.base, 0.5)
    // The field with the keyboard is drawn in the highlight colour.
    border.color: edit.activeFocus || cover.activeFocus ? palette.highlight : borderColor
    border.width: edit.activeFocus || cover.activeFocus ? 2 : borderWidth
    activeFocusOnTab: false

    function forceActiveFocus(reason) {
        const why = reason === undefined ? Qt.OtherFocusReason : reason
        if (guarded && !edit.activeFocus)
            cover.forceActiveFocus(why)
        else
            edit.forceActiveFocus(why)
    }
    // The hidden value shows, the caret at its end: whatever the user does next happens where
    // they can see it.
    function reveal() {
        edit.forceActiveFocus(Qt.OtherFocusReason)
        edit.deselect()
        edit.cursorPosition = edit.length
    }
    // A value shown again (values no longer hidden, or emptied underneath) takes the keyboard
    // from its bullets, which go away.
    onGuardedChanged: {
        if (!guarded && cover.activeFocus)
            edit.forceActiveFocus(Qt.OtherFocusReason)
    }

    // The keys the text and the bullets both take; false for any other.
    function commonKey(event) {
        if (event.matches(StandardKey.Undo)) { // qmllint disable unqualified
            field.form.undo()
        } else if (Shortcuts.isRedo(event.key, event.modifiers)) {
            field.form.redo()
        } else if (Shortcuts.isCopyValue(event.key, event.modifiers)) {
            field.copyValueRequested()
        } else if (Shortcuts.opensContextMenu(event.key, event.modifiers)) {
            field.contextMenuRequested()
        } else if (Shortcuts.isHideValues(event.key, event.modifiers)) {
            field.form.toggleHideValues() // the field takes Ctrl+Shift+H before the menu could
        } else if (event.key === Qt.Key_Tab && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
            field.tabbed(true)
        } else if (event.key === Qt.Key_Backtab) {
            field.tabbed(false)
        } else {
            return false
        }
        return true
    }

    FontMetrics {
        id: metrics
        font: edit.font
    }

    // The scroll bars are made when the text first needs them: most fields never scroll, and
    // the form makes cards as fast as it scrolls.
    readonly property bool scrollsDown: flick.contentHeight > flick.height
    readonly property bool scrollsSideways: multiLine && !wraps && flick.contentWidth > flick.width
    property ScrollBar downwardBar: null
    // A long value: the way along it, and a handle to move there.
    property ScrollBar sidewaysBar: null
    readonly property real sidewaysHeight: sidewaysBar && sidewaysBar.visible ? sidewaysBar.height : 0
    // Asked once the bindings have settled: while a text is laid out, its field may for a moment
    // seem to need a bar it does not.
    function makeScrollBars() {
        if (scrollsDown && !downwardBar) {
            const bar = downwardComponent.createObject(flick) as ScrollBar
            bar.visible = Qt.binding(() => field.scrollsDown)
            downwardBar = bar
        }
        if (scrollsSideways && !sidewaysBar) {
            const bar = sidewaysComponent.createObject(field, { x: 10 }) as ScrollBar
            bar.y = Qt.binding(() => flick.y + flick.height)
            bar.width = Qt.binding(() => field.width - 20)
            bar.visible = Qt.binding(() => field.scrollsSideways)
            sidewaysBar = bar
        }
    }
    onScrollsDownChanged: if (scrollsDown) Qt.callLater(makeScrollBars) // qmllint disable type
    onScrollsSidewaysChanged: if (scrollsSideways) Qt.callLater(makeScrollBars) // qmllint disable type
    Component {
        id: downwardComponent
        ScrollBar {
            policy: ScrollBar.AlwaysOn
            Accessible.ignored: !visible
        }
    }
    Component {
        id: sidewaysComponent
        ScrollBar {
            id: sideways
            policy: ScrollBar.AlwaysOn
            // The text colour, faded: it shows on a light and a dark ground alike.
            contentItem: Rectangle {
                implicitHeight: 6
                radius: 3
                color: Theme.tint(sideways.palette.text, sideways.pressed ? 0.6 : sideways.hovered ? 0.45 : 0.3)
            }
            Accessible.ignored: !visible
        }
    }

    // A key longer than its field shows whole under the pointer, and ends in "…" while the
    // keyboard is elsewhere (the screen reader hears it whole, by the field's name).
    readonly property bool clipped: !multiLine && edit.contentWidth > flick.width
    readonly property bool elided: clipped && !edit.activeFocus && !concealed
    Text {
        objectName: "elidedText"
        visible: field.elided
        x: 10
        y: 9
        width: parent.width - 20
        text: edit.text
        elide: Text.ElideRight
        font: edit.font
        color: edit.color
        Accessible.ignored: true
    }
    HoverHandler { id: hover }
    ToolTip.visible: clipped && hover.hovered
    ToolTip.delay: 500
    ToolTip.text: edit.text

    MouseArea {
        anchors.fill: parent
        enabled: field.enabled
        cursorShape: Qt.IBeamCursor
        onPressed: mouse => {
            edit.forceActiveFocus(Qt.MouseFocusReason)
            mouse.accepted = false
        }
    }

    // The bullets, which hold the keyboard while the value stays hidden.
    Text {
        id: cover
        objectName: "mask"
        visible: (field.guarded && !edit.activeFocus) || activeFocus
        opacity: field.concealed ? 1 : 0
        x: 10
        y: 9
        text: HiddenValueKeys.mask
        font: edit.font
        color: field.palette.placeholderText
        // (Qt refuses to take the item with the keyboard out of the Tab order.)
        activeFocusOnTab: field.enabled && (field.guarded || activeFocus)
        Accessible.role: Accessible.EditableText
        Accessible.name: field.accessibleName
        Accessible.description: field.description !== "" ? qsTr("Hidden") + ". " + field.description : qsTr("Hidden")
        Accessible.editable: field.enabled
        Accessible.readOnly: !field.enabled
        Accessible.ignored: !field.concealed
        // Pasting and the field's own shortcuts come here before the window's shortcuts.
        Keys.onShortcutOverride: event => {
            event.accepted = HiddenValueKeys.actionFor(event.key, event.modifiers, event.text) !== HiddenValueKeys.Keep
                    || Shortcuts.isCopyValue(event.key, event.modifiers) || Shortcuts.isHideValues(event.key, event.modifiers)
        }
        Keys.onPressed: event => {
            if (field.commonKey(event)) {
                event.accepted = true
                return
            }
            switch (HiddenValueKeys.actionFor(event.key, event.modifiers, event.text)) {
            case HiddenValueKeys.Reveal:
                field.reveal()
                break
            case HiddenValueKeys.Type:
                field.reveal()
                edit.insert(edit.length, event.text)
                break
            case HiddenValueKeys.Paste:
                field.reveal()
                edit.paste()
                break
            default:
                return
            }
            event.accepted = true
        }
    }

    CaretFlickable {
        id: flick
        x: 10
        y: 9
        width: parent.width - 20
        height: parent.height - 18 - field.sidewaysHeight
        clip: true
        interactive: field.multiLine && contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: field.wraps ? width : Math.max(width, edit.contentWidth + 2)
        contentHeight: edit.contentHeight
        ScrollBar.vertical: field.downwardBar
        ScrollBar.horizontal: field.sidewaysBar

        TextEdit {
            id: edit
            // A long value's edit is as wide as its text, whatever the card's width: Qt lays
            // the whole text out again on every change of the width, even without wrapping.
            width: field.wraps ? flick.width : field.multiLine ? undefined : Math.max(flick.width, contentWidth)
            font.family: "monospace"
            font.pixelSize: Theme.fontBody
            font.preferShaping: false
            textFormat: TextEdit.PlainText
            wrapMode: field.wraps ? TextEdit.WrapAtWordBoundaryOrAnywhere : TextEdit.NoWrap
            selectByMouse: true
            opacity: field.concealed || field.elided ? 0 : 1
            color: field.enabled ? field.palette.text : field.palette.placeholderText
            selectionColor: field.palette.highlight
            selectedTextColor: field.palette.highlightedText
            activeFocusOnTab: field.enabled && (!field.guarded || activeFocus)
            enabled: field.enabled
            Accessible.role: Accessible.EditableText
            Accessible.ignored: field.concealed
            Accessible.name: field.accessibleName
            Accessible.description: field.description
            // A field that takes no edits (commented out, encrypted, a locked key) says so.
            Accessible.editable: field.enabled
            Accessible.readOnly: !field.enabled
            onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)
            onTextChanged: {
                if (field.syncing)
                    return
                field.draft = field.holdsShortened ? shortener.fileText(edit.textDocument) : text
                field.edited(field.draft)
            }
            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                        && !(field.multiLine && (event.modifiers & Qt.ShiftModifier)))
                    field.movedOn()
                else if (!field.commonKey(event))
                    return
                event.accepted = true
            }

            Text {
                id: placeholder
                objectName: "placeholder"
                readonly property real shownHeight: visible ? contentHeight : 0
                visible: edit.length === 0
                text: field.placeholderText
                font: edit.font
                color: field.palette.placeholderText
                Accessible.ignored: true
            }
        }
    }

    // A click on a hidden value gives the keyboard to its bullets, as Tab does: the text under
    // them must not take it (nor select what cannot be seen).
    MouseArea {
        anchors.fill: parent
        visible: field.guarded && !edit.activeFocus
        enabled: field.enabled
        cursorShape: Qt.IBeamCursor
        onPressed: cover.forceActiveFocus(Qt.MouseFocusReason)
    }
}
