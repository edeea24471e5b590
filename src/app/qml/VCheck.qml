import QtQuick
// A two-state checkbox that only asks: a tap reports the state it asks for and
// the box shows `checked` as the renderer sets it (a refused tick stays unticked).
// It takes the keyboard focus on Tab; press() is a tap.
Item {
    id: root
    property bool checked: false
    property color fill: "#2196F3"
    signal activated(var value)
    function press() { root.activated(!root.checked) }
    activeFocusOnTab: true
    implicitWidth: 40
    implicitHeight: 40
    opacity: enabled ? 1 : 0.38
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.checked ? root.fill : "black"
        opacity: area.pressed ? 0.12 : area.containsMouse ? 0.04 : 0
    }
    Rectangle {
        anchors.centerIn: parent
        width: 18
        height: 18
        radius: 2
        color: root.checked ? root.fill : "transparent"
        border.width: root.checked ? 0 : 2
        border.color: "#8A000000"
        Text {
            anchors.centerIn: parent
            visible: root.checked
            text: "check"
            font.family: "Material Icons"
            font.pixelSize: 16
            color: "white"
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.press()
    }
}
