import QtQuick
import QtQuick.Controls
import Kelvane.Ui

// A dialog's title, as its header: a heading that stands in from the dialog's edges as far as the
// dialog's content does, rather than in its corner.
Label {
    required property Dialog dialog
    text: dialog.title
    visible: text !== ""
    elide: Label.ElideRight
    font.bold: true
    font.pixelSize: Theme.fontHeading
    topPadding: Theme.dialogPadding
    leftPadding: dialog.leftPadding
    rightPadding: dialog.rightPadding
    bottomPadding: 0
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
