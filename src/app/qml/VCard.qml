import QtQuick
// A raised card; with an action it takes taps (a light splash while pressed), and
// the keyboard focus on Tab (the renderer sets that): press() is a tap.
Rectangle {
    id: root
    property bool tappable: false
    signal activated(var value)
    function press() { if (root.tappable) root.activated(undefined) }
    radius: 4
    color: "white"
    border.color: "#1F000000"
    border.width: 1
    property real elevation: 1
    // A soft shadow under the card (the software renderer has no blur); a card
    // standing higher casts a wider, deeper one in layers, the widest first.
    Item {
        z: -1
        Rectangle {
            visible: root.elevation > 1
            x: -2; y: 2
            width: root.width + 4; height: root.height + 2 * root.elevation - 2
            radius: root.radius + 2
            color: "#0A000000"
        }
        Rectangle {
            visible: root.elevation > 1
            x: -1; y: 1
            width: root.width + 2; height: root.height + root.elevation
            radius: root.radius + 1
            color: "#14000000"
        }
        Rectangle {
            x: 0; y: 2
            width: root.width; height: root.height
            radius: root.radius
            color: "#24000000"
        }
    }
    Rectangle {
        anchors.fill: parent
        z: 2
        radius: root.radius
        color: "#1E2196F3"
        visible: root.tappable && area.pressed
    }
    VTapArea {
        id: area
        anchors.fill: parent
        tappable: root.tappable
        onTapped: root.press()
    }
}
