// A symbol by the name the design uses ("folder", "chevron.down", ...): the desktop's icon theme
// when it has the icon, else the bundled drawing, tinted like text.
import QtQuick
import QtQuick.Controls.impl
import Kelvane.Ui

IconImage {
    id: icon
    property string symbol
    property int size: Theme.iconNormal

    readonly property var themeNames: ({
        "chevron.down": "pan-down-symbolic",
        "chevron.right": "pan-end-symbolic",
        "folder": "folder",
        "plus": "list-add",
        "xmark": "window-close",
        "doc.text": "text-x-generic",
        "doc.text.magnifyingglass": "system-search",
        "shippingbox.and.arrow.backward": "package-x-generic",
        "checkmark.circle.fill": "emblem-ok-symbolic",
        "arrow.triangle.2.circlepath.circle.fill": "view-refresh-symbolic",
        "minus.circle.fill": "list-remove-symbolic",
        "xmark.circle.fill": "dialog-error-symbolic",
        "magnifyingglass": "edit-find"
    })

    name: themeNames[symbol] ?? ""
    source: Theme.icon(symbol)
    sourceSize.width: size
    sourceSize.height: size
    width: size
    height: size
    Accessible.ignored: true
}
