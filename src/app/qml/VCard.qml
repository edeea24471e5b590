import QtQuick
// A raised card; with an action it takes taps (a light splash while pressed).
Rectangle {
    id: root
    property bool tappable: false
    signal activated(var value)
    radius: 4
    color: "white"
    border.color: "#1F000000"
    border.width: 1
    // A soft shadow under the card (the software renderer has no blur).
    Rectangle {
        z: -1
        x: 0; y: 2
        width: root.width; height: root.height
        radius: root.radius
        color: "#24000000"
    }
    Rectangle {
        anchors.fill: parent
        z: 2
        radius: root.radius
        color: "#1E2196F3"
        visible: root.tappable && area.pressed
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.tappable
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.activated(undefined)
    }
}
