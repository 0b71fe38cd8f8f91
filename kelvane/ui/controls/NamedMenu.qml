import QtQuick
import QtQuick.Controls

// A menu a screen reader names by its title, without the mnemonic's "&" (Qt Quick leaves a
// menu's popup nameless). The title is not drawn.
Menu {
    id: menu
    function nameForScreenReaders() {
        const popup = menu.contentItem ? menu.contentItem.parent : null
        if (popup)
            popup.Accessible.name = menu.title.replace(/&(.)/g, "$1")
    }
    Component.onCompleted: nameForScreenReaders()
    onTitleChanged: nameForScreenReaders()
}
