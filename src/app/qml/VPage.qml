import QtQuick
// A page: an opaque canvas that takes the pointer events its contents leave, so
// that a page pushed over another lets nothing through to the one underneath.
Rectangle {
    color: "#FAFAFA"
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => { wheel.accepted = true }
    }
}
