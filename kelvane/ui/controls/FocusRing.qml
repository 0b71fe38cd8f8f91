import QtQuick
import QtQuick.Controls
import Kelvane.Ui

// Where the keyboard is, drawn one way for every control of a window: a ring two pixels wide in
// the focus colour, a pixel outside the control that has the keyboard focus, while it came there
// by the keyboard (Tab, an arrow, a shortcut) rather than a click. It lies above the window's
// content and its sheets, and follows the control as it scrolls.
Item {
    id: layer
    required property Window window
    // A control showing keyboard focus; menu items show it by their highlight.
    readonly property Item target: {
        const item = layer.window.activeFocusItem
        return item && item.visualFocus === true && !(item instanceof MenuItem) ? item : null
    }
    readonly property alias ring: ring
    readonly property int ringWidth: 2

    parent: Overlay.overlay
    anchors.fill: parent
    z: 1000000
    onTargetChanged: place()

    // Around the target, inside every clipping item above it (a scrolled list); hidden when the
    // target is scrolled out of sight.
    function place() {
        const item = layer.target
        if (!item || !item.visible) {
            ring.visible = false
            return
        }
        const outset = layer.ringWidth + 1
        const box = item.mapToItem(layer, -outset, -outset, item.width + 2 * outset, item.height + 2 * outset)
        let left = 0, top = 0, right = layer.width, bottom = layer.height
        for (let above = item.parent; above; above = above.parent) {
            if (!above.clip)
                continue
            const shown = above.mapToItem(layer, 0, 0, above.width, above.height)
            left = Math.max(left, shown.x - outset)
            top = Math.max(top, shown.y - outset)
            right = Math.min(right, shown.x + shown.width + outset)
            bottom = Math.min(bottom, shown.y + shown.height + outset)
        }
        clipper.x = left
        clipper.y = top
        clipper.width = Math.max(0, right - left)
        clipper.height = Math.max(0, bottom - top)
        ring.x = box.x - left
        ring.y = box.y - top
        ring.width = box.width
        ring.height = box.height
        ring.visible = box.x + box.width > left && box.x < right && box.y + box.height > top && box.y < bottom
    }

    // Every frame: the target may have moved with anything above it.
    Connections {
        target: layer.window
        enabled: layer.target !== null
        function onAfterAnimating() {
            layer.place()
        }
    }

    Item {
        id: clipper
        clip: true
        Rectangle {
            id: ring
            objectName: "focusRing"
            visible: false
            color: "transparent"
            radius: Theme.radius + layer.ringWidth
            border.width: layer.ringWidth
            border.color: Theme.focusRing
        }
    }
}
