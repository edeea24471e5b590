import QtQuick
// Watches drags over its children without taking them away.
Item {
    id: root
    signal pan(int phase, real x, real y)
    PointHandler {
        id: ph
        acceptedButtons: Qt.LeftButton
        onActiveChanged: {
            var p = ph.point.position
            root.pan(active ? 0 : 2, p.x, p.y)
        }
        onPointChanged: if (active) root.pan(1, ph.point.position.x, ph.point.position.y)
    }
}
