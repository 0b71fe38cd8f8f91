// An icon by its freedesktop name ("folder", "go-down", ...; the "entry-" ones are our own, where
// the naming specification has none): the bundled drawing, tinted like text. (An icon theme's
// icons differ in meaning and weight from theme to theme, and some draw nothing for a name.)
import QtQuick
import QtQuick.Controls.impl
import Kelvane.Ui

IconImage {
    id: icon
    property string symbol
    property int size: Theme.iconNormal

    source: Theme.icon(symbol)
    sourceSize.width: size
    sourceSize.height: size
    width: size
    height: size
    Accessible.ignored: true
}
