import QtQuick

// A flickable around a text edit that keeps the edit's caret in view: bind the edit's
// cursorRectangleChanged to ensureVisible(cursorRectangle).
Flickable {
    function ensureVisible(rect) {
        if (contentX >= rect.x)
            contentX = rect.x
        else if (contentX + width <= rect.x + rect.width)
            contentX = rect.x + rect.width - width
        if (contentY >= rect.y)
            contentY = rect.y
        else if (contentY + height <= rect.y + rect.height)
            contentY = rect.y + rect.height - height
    }
}
