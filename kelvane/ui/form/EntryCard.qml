pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvane.Ui

// One entry of the form: the key and value fields, the accessory button (activate, lock, reveal),
// the delete button, the warning line and the inline comment. The fields hold the card's own
// drafts: every change goes to the model at once, and a change from underneath (another row's
// edit, an undo, a save, unlocking) replaces the draft.
Item {
    id: card
    required property CardActions form
    required property int index
    required property string entryID
    required property string key
    required property string value
    required property string valueShape
    required property string valueNote
    required property string encryption
    required property bool isMasked
    required property bool isCommentedOut
    required property string inlineComment
    required property bool isKeyPairEntry
    required property bool isPrivateKey
    required property string accessory
    required property string accessorySymbol
    required property string accessoryText
    required property bool isEditable
    required property bool hasDuplicateKey
    required property bool hasDuplicateValue
    required property bool isLastRow
    required property bool extraSpaceAbove
    required property string warning
    required property bool warningIsError
    required property bool warningOnKey
    // Which of the project's readers read the key differently ("" when they agree).
    required property string readingMark

    readonly property alias keyField: keyField
    // Shown as bullets: every value while values are hidden, private keys always.
    readonly property bool valueHidden: form.hideValues || form.privateFile || isPrivateKey
    readonly property alias valueField: valueField
    readonly property bool noKey: warningIsError && key.trim().length === 0
    // A key the file does not take (other programs would not read it) is marked red.
    readonly property bool keyRefused: warningIsError && warningOnKey
    // The warning line, also told to screen readers with the field it is about (Qt has no
    // invalid state or error relation for them).
    readonly property string keyWarning: warningOnKey ? warning : ""
    readonly property string valueWarning: !warningOnKey || hasDuplicateValue ? warning : ""
    readonly property string label: key.trim().length > 0 ? key.trim() : qsTr("new entry")
    // The line rewritten so that every chosen reader reads the choice's value. The value field
    // shows it then, and the keyboard goes there (the button it was on is gone with the mark);
    // to the key while values are hidden (a value field shows its value while it has the keyboard).
    function mean(choice) {
        // Taken first: the form is made again from the file read again, this card with it.
        const actions = form
        const at = index
        const part = valueHidden ? "key" : "value"
        const hadFocus = holdsFocus()
        readingDetailOpen = false
        if (actions.readingMarks && actions.readingMarks.mean(key, choice) && hadFocus)
            actions.focusAt(at, part)
    }
    // Whether the readers' mark shows its detail (closed again for another entry).
    property bool readingDetailOpen: false
    // The mark, made when the card first shows one: most cards never do, and the form makes
    // cards as fast as it scrolls.
    property ReadingMark readingMarkItem: null
    function showReadingMark() {
        if (readingMark !== "" && readingMarkItem === null && form.readingMarks !== null)
            readingMarkItem = readingMarkComponent.createObject(readingMarkHolder) as ReadingMark
    }
    onReadingMarkChanged: {
        if (readingMark === "")
            readingDetailOpen = false
        showReadingMark()
    }
    Component.onCompleted: showReadingMark()
    Component {
        id: readingMarkComponent
        ReadingMark {
            width: readingMarkHolder.width
            marks: card.form.readingMarks
            key: card.key
            text: card.readingMark
            label: card.label
            open: card.readingDetailOpen
            onOpenRequested: open => card.readingDetailOpen = open
            onTabbed: (part, forward) => card.form.moveFocus(card.index, part, forward)
            // After the button's click is done: the buttons change under it.
            onChosen: choice => Qt.callLater(card.mean, choice) // qmllint disable type
        }
    }

    width: ListView.view ? ListView.view.width - 2 * Theme.cardInset : Theme.dialogWidth
    x: Theme.cardInset
    implicitHeight: frame.y + frame.height

    // The value on the clipboard, never on screen.
    function copyValue() {
        if (valueField.draft === "" || (isKeyPairEntry && !isEditable))
            return // nothing to copy (a locked key shows a mask): the clipboard keeps what it holds
        SecretClipboard.copy(valueField.draft)
        form.valueCopied()
    }

    // The card's stops for the keyboard, in their order on screen: the key, the accessory button
    // (Uncomment, Decrypt, Unlock, ...), the value, the delete button (not the blank last row's:
    // it has nothing to delete), the readers' mark and its detail's first button. A field that
    // cannot be edited is passed over.
    readonly property var stops: ["key", "accessory", "value", "delete", "mark", "detail"]
    // Focuses one of them, or with "button" the first button the keyboard can reach; false
    // when that stop is not there.
    function focusField(part) {
        if (part === "button")
            return focusField("accessory") || focusField("delete")
        if (part === "mark" || part === "detail")
            return readingMarkHolder.visible && readingMarkItem.focusPart(part)
        if (part === "accessory" || part === "delete") {
            const button = part === "accessory" ? accessoryButton : deleteButton
            if (!button.visible || !button.enabled || (part === "delete" && isLastRow))
                return false
            button.forceActiveFocus(Qt.TabFocusReason)
            return true
        }
        const field = part === "value" ? valueField : keyField
        if (!field.enabled)
            return false
        field.forceActiveFocus(Qt.OtherFocusReason)
        return true
    }
    // The next stop after `part` (before it, going back; from "" the first or the last), of
    // the fields alone if asked; false when the card has none left that way.
    function focusNext(part, forward, fieldsOnly) {
        const at = part === "" ? (forward ? -1 : stops.length) : stops.indexOf(part)
        for (let i = at + (forward ? 1 : -1); i >= 0 && i < stops.length; i += forward ? 1 : -1) {
            if (fieldsOnly && stops[i] !== "key" && stops[i] !== "value")
                continue
            if (focusField(stops[i]))
                return true
        }
        return false
    }
    // Whether the keyboard is somewhere in this card.
    function holdsFocus() {
        for (let item = Window.activeFocusItem; item; item = item.parent) {
            if (item === card)
                return true
        }
        return false
    }
    // A card scrolled away is kept for reuse, still holding the keyboard if it had it: typing
    // would then go into whichever entry it shows next, out of sight. The form takes the
    // keyboard instead.
    function letGoOfFocus() {
        if (holdsFocus())
            form.releaseFocus()
    }
    ListView.onPooled: letGoOfFocus()

    // The drafts follow the model when it changes underneath; the caret stays where it was.
    function sync(field, text) {
        if (field.draft !== text)
            field.show(text)
    }
    onKeyChanged: sync(keyField, key)
    onValueChanged: sync(valueField, value)
    // A reused delegate starts again from its new entry.
    onEntryIDChanged: {
        letGoOfFocus()
        readingDetailOpen = false
        sync(keyField, key)
        sync(valueField, value)
    }

    // The card's menu, made when it is first opened: the form makes cards as fast as it scrolls,
    // and a menu for each cost more than the rest of the card.
    property Menu menu: null
    function openMenu(parentItem, x, y) {
        if (!menu)
            menu = cardMenu.createObject(card) as Menu
        if (parentItem)
            menu.popup(parentItem, x, y)
        else
            menu.popup()
    }
    // What the card's buttons do, and copying its key and value.
    Component {
        id: cardMenu
        NamedMenu {
            id: menu
            objectName: "cardMenu"
            onOpened: contentItem.forceActiveFocus()
            // A letter (with or without Alt) picks the item it marks with "&", as in a
            // desktop menu: Qt Quick's menus take no mnemonics.
            contentItem: ListView {
                implicitHeight: contentHeight
                model: menu.contentModel
                clip: true
                currentIndex: menu.currentIndex
                keyNavigationEnabled: false // the menu's own keys pass on to it
                Keys.onPressed: event => {
                    const letter = event.text.toLowerCase()
                    if (letter === "" || (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)))
                        return
                    for (let i = 0; i < menu.count; ++i) {
                        const item = menu.itemAt(i) as MenuItem
                        if (item && item.visible && item.enabled && item.text.toLowerCase().includes("&" + letter)) {
                            menu.close()
                            item.triggered()
                            event.accepted = true
                            return
                        }
                    }
                }
            }
            title: card.key
            MenuItem {
                objectName: "copyValueItem"
                text: qsTr("Copy &Value")
                // A locked key-pair entry shows a mask in place of its value: nothing to copy.
                enabled: card.value.length > 0 && !(card.isKeyPairEntry && !card.isEditable)
                onTriggered: card.copyValue()
            }
            MenuItem {
                objectName: "copyKeyItem"
                text: qsTr("Copy &Key")
                enabled: card.key.trim().length > 0
                onTriggered: SecretClipboard.copyText(card.key.trim())
            }
            MenuSeparator {}
            MenuItem {
                objectName: "accessoryItem"
                text: card.accessory === "activate" ? qsTr("&Uncomment")
                    : card.accessory === "reveal" ? qsTr("&Decrypt")
                    : card.accessory === "hide" ? qsTr("&Hide Decrypted Value")
                    : card.accessory === "unlock" ? qsTr("Un&lock to Edit")
                    : qsTr("&Lock Again")
                visible: card.accessory !== ""
                height: visible ? implicitHeight : 0
                onTriggered: card.form.accessoryPressed(card.entryID)
            }
            MenuItem {
                objectName: "deleteItem"
                text: qsTr("Dele&te")
                visible: !card.isKeyPairEntry
                height: visible ? implicitHeight : 0
                enabled: !card.isMasked && !card.isLastRow
                onTriggered: card.form.deleteEntry(card.entryID)
            }
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: card.openMenu(null, 0, 0)
    }

    Rectangle {
        id: frame
        y: card.extraSpaceAbove ? 16 : 0
        width: card.width
        height: content.implicitHeight + 24
        radius: 10
        color: card.isCommentedOut ? Theme.mutedCard
             : card.encryption !== "plain" ? Theme.tint(Theme.yellow, 0.18)
             : card.isKeyPairEntry ? Theme.keyPairCard
             : card.palette.window
        border.width: 1
        border.color: card.isCommentedOut ? Theme.mutedCardBorder
                    : card.encryption !== "plain" ? Theme.tint(Theme.yellow, 0.85)
                    : card.isKeyPairEntry ? Theme.keyPairCardBorder
                    : Theme.separator

        ColumnLayout {
            id: content
            x: 12
            y: 12
            width: parent.width - 24
            spacing: Theme.spacingSmall

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingLarge

                CardField {
                    id: keyField
                    objectName: "keyField"
                    // Wider in a wide window, where long key names would otherwise be cut.
                    Layout.preferredWidth: Math.round(Math.max(180, Math.min(300, card.width * 0.25)))
                    Layout.alignment: Qt.AlignTop
                    form: card.form
                    placeholderText: qsTr("KEY_NAME")
                    font.weight: Font.Medium
                    font.strikeout: card.isCommentedOut
                    enabled: card.isEditable
                    borderColor: card.keyRefused ? Theme.red : card.hasDuplicateKey ? Theme.yellow : Theme.separator
                    borderWidth: card.keyRefused || card.hasDuplicateKey ? 1.2 : 1
                    description: card.keyWarning
                    accessibleName: qsTr("Key of %1").arg(card.label)
                    Component.onCompleted: card.sync(keyField, card.key)
                    onEdited: text => {
                        if (text !== card.key)
                            card.form.keyEdited(card.entryID, text, keyField.hasFocus)
                    }
                    onTabbed: forward => card.form.moveFocus(card.index, "key", forward)
                    onMovedOn: card.form.moveOn(card.index, "key")
                    onCopyValueRequested: card.copyValue()
                    onContextMenuRequested: card.openMenu(keyField, 0, keyField.height)
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: Theme.spacingSmall

                    ToolButton {
                        id: accessoryButton
                        objectName: "accessoryButton"
                        readonly property string symbol: card.accessorySymbol
                        visible: card.accessory !== ""
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 32
                        padding: 0
                        flat: true
                        focusPolicy: Qt.TabFocus
                        icon.width: card.accessory === "activate" ? 14 : 12
                        contentItem: SymbolIcon {
                            symbol: accessoryButton.symbol
                            size: accessoryButton.icon.width
                            color: card.palette.placeholderText
                        }
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: card.accessoryText
                        Accessible.name: card.accessoryText + " " + card.label
                        Accessible.ignored: !visible
                        Accessible.onPressAction: clicked()
                        onClicked: card.form.accessoryPressed(card.entryID)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        Keys.onTabPressed: card.form.moveFocus(card.index, "accessory", true)
                        Keys.onBacktabPressed: card.form.moveFocus(card.index, "accessory", false)
                        Keys.onPressed: event => {
                            if (Shortcuts.opensContextMenu(event.key, event.modifiers)) {
                                card.openMenu(accessoryButton, 0, accessoryButton.height)
                                event.accepted = true
                            }
                        }
                    }

                    CardField {
                        id: valueField
                        objectName: "valueField"
                        Layout.fillWidth: true
                        form: card.form
                        multiLine: true
                        shape: card.valueShape
                        note: card.valueNote
                        description: card.valueWarning !== "" && card.valueNote !== "" ? card.valueWarning + " " + card.valueNote
                                                                                        : card.valueWarning + card.valueNote
                        placeholderText: qsTr("Enter value")
                        font.strikeout: card.isCommentedOut
                        enabled: card.isEditable
                        borderColor: card.hasDuplicateValue ? Theme.yellow : Theme.separator
                        borderWidth: card.hasDuplicateValue ? 1.2 : 1
                        accessibleName: qsTr("Value of %1").arg(card.label)
                        masked: card.valueHidden
                        peek: eyeButton.pressed
                        onCopyValueRequested: card.copyValue()
                        onContextMenuRequested: card.openMenu(valueField, 0, valueField.height)
                        Component.onCompleted: card.sync(valueField, card.value)
                        onEdited: text => {
                            // A field that is not editable never hands its text over.
                            if (card.isEditable && text !== card.value)
                                card.form.valueEdited(card.entryID, text, valueField.hasFocus)
                        }
                        onTabbed: forward => card.form.moveFocus(card.index, "value", forward)
                        onMovedOn: card.form.moveOn(card.index, "value")
                    }

                    // Shows the hidden value while pressed.
                    ToolButton {
                        id: eyeButton
                        objectName: "showValueButton"
                        visible: card.valueHidden && valueField.length > 0
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 7
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        padding: 0
                        flat: true
                        focusPolicy: Qt.TabFocus
                        contentItem: SymbolIcon {
                            symbol: eyeButton.pressed ? "view-reveal" : "view-conceal"
                            size: Theme.iconSmall
                            color: card.palette.placeholderText
                        }
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: qsTr("Show while pressed")
                        Accessible.name: qsTr("Show value of %1").arg(card.label)
                        Accessible.ignored: !visible
                    }
                    ToolButton {
                        id: deleteButton
                        objectName: "deleteButton"
                        visible: !card.isKeyPairEntry
                        enabled: !card.isMasked
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 7
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        padding: 0
                        flat: true
                        focusPolicy: Qt.TabFocus
                        contentItem: SymbolIcon {
                            symbol: "edit-delete"
                            size: Theme.iconSmall
                            color: parent.enabled ? Theme.red : card.palette.placeholderText
                        }
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: qsTr("Delete")
                        Accessible.name: qsTr("Delete %1").arg(card.label)
                        Accessible.onPressAction: clicked()
                        onClicked: card.form.deleteEntry(card.entryID)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        Keys.onTabPressed: card.form.moveFocus(card.index, "delete", true)
                        Keys.onBacktabPressed: card.form.moveFocus(card.index, "delete", false)
                        Keys.onPressed: event => {
                            if (Shortcuts.opensContextMenu(event.key, event.modifiers)) {
                                card.openMenu(deleteButton, 0, deleteButton.height)
                                event.accepted = true
                            }
                        }
                    }
                    Item {
                        visible: card.isKeyPairEntry
                        Layout.preferredWidth: 20
                    }
                }
            }

            Label {
                objectName: "warningLine"
                Layout.fillWidth: true
                visible: card.warning !== ""
                text: card.warning
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSmall
                font.weight: Font.Medium
                color: card.warningIsError ? Theme.red : Theme.yellowText
            }

            // The project's readers read the key differently: the mark, and its detail when opened.
            Item {
                id: readingMarkHolder
                objectName: "readingMark"
                Layout.fillWidth: true
                visible: card.readingMark !== "" && card.readingMarkItem !== null
                implicitHeight: card.readingMarkItem ? card.readingMarkItem.implicitHeight : 0
            }

            // A value shown shortened, and how.
            Label {
                objectName: "valueNote"
                Layout.fillWidth: true
                visible: card.valueNote !== ""
                text: card.valueNote
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSmall
                color: card.palette.placeholderText
                Accessible.ignored: true // the value field's description
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: -4 // 2 below the line above
                visible: card.inlineComment !== ""
                spacing: Theme.spacingTiny
                SymbolIcon {
                    symbol: "entry-comment"
                    size: Theme.iconTiny
                    color: card.palette.placeholderText
                }
                Label {
                    objectName: "inlineComment"
                    Layout.fillWidth: true
                    text: card.inlineComment
                    elide: Text.ElideRight
                    font.pixelSize: Theme.fontSmall
                    color: card.palette.placeholderText
                }
            }
        }
    }
}
