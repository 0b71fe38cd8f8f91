import QtQuick
import Kelvane.Ui

// Tells a screen reader news: an alert-role item that is hidden and shown again with each text,
// which screen readers read out as it appears (the same text twice too). It says what `alerts`
// announce, and what `say()` is handed. It draws nothing.
Item {
    id: announcer
    property Alerts alerts: null
    property string text
    visible: false
    width: 1
    height: 1
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    function say(message) {
        announcer.visible = false
        announcer.text = message
        announcer.visible = true
    }
    Connections {
        target: announcer.alerts
        enabled: announcer.alerts !== null
        function onAnnounced(text) {
            announcer.say(text)
        }
    }
}
