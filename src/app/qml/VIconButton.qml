import QtQuick
// An icon that takes taps, with a round highlight under a hovering pointer. It
// takes the keyboard focus on Tab; press() is a tap.
Item {
    id: root
    property string iconName: ""
    property real size: 24
    property color color: "black"
    property color hoverColor: "transparent"
    signal activated(var value)
    function press() { root.activated(undefined) }
    activeFocusOnTab: true
    implicitWidth: size
    implicitHeight: size
    opacity: enabled ? 1 : 0.38
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.hoverColor
        visible: area.containsMouse
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "black"
        opacity: 0.12
        visible: area.pressed
    }
    Text {
        anchors.centerIn: parent
        text: root.iconName
        font.family: "Material Icons"
        font.pixelSize: root.size
        color: root.color
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.press()
    }
}
