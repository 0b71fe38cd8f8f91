import QtQuick

// Makes the view in `view` with `properties` once the window has drawn (`drawn`), in the
// background, or there and then when it is shown (`shown`) before that. Qt's Loader, told to
// finish at once while it is still reading a file in the background, reads it again without
// the properties it was given and makes nothing (a view with required properties): so a view
// shown before it is ready is started over, at once, with them.
Loader {
    id: loader
    required property url view
    required property var properties
    property bool shown: false
    property bool drawn: false

    active: false
    asynchronous: true

    function make() {
        if (loader.shown && loader.item === null) {
            loader.active = false
            loader.asynchronous = false
            loader.setSource(loader.view, loader.properties)
            loader.active = true
        } else if (loader.drawn && !loader.active) {
            loader.setSource(loader.view, loader.properties)
            loader.active = true
        }
    }
    onShownChanged: make()
    onDrawnChanged: make()
    Component.onCompleted: make()
}
