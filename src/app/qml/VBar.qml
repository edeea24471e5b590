import QtQuick
// A bar whose width changes over 500 ms on the ease-in curve. The renderer turns
// `animated` off while it gives a new bar its first width (nothing to grow from).
Rectangle {
    id: bar
    property bool animated: true
    readonly property bool moving: growth.running
    Behavior on width {
        enabled: bar.animated
        NumberAnimation { id: growth; duration: 500; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 1, 1, 1, 1] }
    }
}
