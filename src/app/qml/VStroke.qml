import QtQuick
// Tells when a drag starts over its children, without taking it from them. The
// watcher lies over the children, so it sees a press before any of them takes
// it; its point handler only grabs passively, so the press goes on to them. The
// renderer follows the rest of the drag from the window's own events: a view
// that takes the drag over (scrolling) cancels the handler, not the drag.
// `started` gives where the press was, in the window, and the touch point's id
// (-1 for a mouse).
Item {
    id: root
    signal started(point at, int touchId)
    Item {
        anchors.fill: parent
        z: 1000
        // One for fingers, one for the rest: a handler that watched the
        // mouse's press and then saw a finger's event without it warned that
        // the mouse's point was neither cancelled nor released.
        PointHandler {
            id: fingers
            acceptedButtons: Qt.LeftButton
            acceptedDevices: PointerDevice.TouchScreen
            onActiveChanged: if (active) root.started(fingers.point.scenePressPosition, fingers.point.id)
        }
        PointHandler {
            id: others
            acceptedButtons: Qt.LeftButton
            acceptedDevices: PointerDevice.AllDevices & ~PointerDevice.TouchScreen
            onActiveChanged: if (active) root.started(others.point.scenePressPosition, -1)
        }
    }
}
