// The start-up the real window is weighed against (bench/real_window.py): an empty Qt Quick
// window of the same size, run by Qt's own `qml` runtime with the same style and backend.
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 1200
    height: 760
    visible: true
    title: "Empty"
}
