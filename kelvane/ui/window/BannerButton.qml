import QtQuick
import QtQuick.Controls
import Kelvane.Ui

// A banner's button: Return presses it as Space does, Tab and Shift+Tab go along the banners'
// buttons (past the last one on to the editor), Down goes to the editor at once.
Button {
    id: button
    // The EditorArea it stands in (its own type is not known inside that file).
    required property var owner

    horizontalPadding: Theme.buttonPadding
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onTabPressed: owner.bannerTab(button, true)
    Keys.onBacktabPressed: owner.bannerTab(button, false)
    Keys.onDownPressed: owner.focusEditor()
}
