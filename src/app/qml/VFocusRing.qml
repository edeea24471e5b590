import QtQuick
// The keyboard focus: one ring for the window, moved into the control that has
// the focus. It stands just around the control, or inside its edge where the
// control clips what it holds or fills its list from side to side (ringInside),
// or where anything else that clips would cut a ring around it (inside, set
// when the focus moves).
Rectangle {
    readonly property real outside: 3
    property bool inside: false
    readonly property real gap: parent && !inside && !parent.clip && !parent.ringInside ? outside : 0  // qmllint disable type
    x: -gap
    y: -gap
    z: 1000
    width: parent ? parent.width + 2 * gap : 0
    height: parent ? parent.height + 2 * gap : 0
    radius: !parent ? 0
            : parent.radius !== undefined ? parent.radius + gap  // qmllint disable type
            : parent.width === parent.height ? width / 2 : 4 + gap  // round icons and boxes
    color: "transparent"
    border.width: 2
    border.color: "#DE000000"
    visible: false
}
