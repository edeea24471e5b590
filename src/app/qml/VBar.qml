import QtQuick
// A bar whose width changes over 500 ms on the ease-in curve.
Rectangle {
    Behavior on width { NumberAnimation { duration: 500; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 1, 1, 1, 1] } }
}
