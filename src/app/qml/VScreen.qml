import QtQuick
// A pushed page's canvas: opaque, and it keeps presses, wheel turns and hovers
// from reaching the screen underneath.
Rectangle {
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: (w) => { w.accepted = true }
    }
}
