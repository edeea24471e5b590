import QtQuick
// Watches drags over its children without taking them away. The watcher lies
// over the children, so it sees a press before any of them takes it; its point
// handler only grabs passively, so the press goes on to them, and every move
// and the release still reach the watcher whoever owns the drag. It reports the
// press, every move as the distance since the last one in window coordinates
// (a view scrolling under the finger does not count) and the release.
// `claimed` is set by the renderer once a control keeps the drag for itself.
Item {
    id: root
    signal pan(int phase, real dx, real dy)
    property bool claimed: false
    property point last
    Item {
        anchors.fill: parent
        z: 1000
        PointHandler {
            id: ph
            acceptedButtons: Qt.LeftButton
            onActiveChanged: {
                if (active) {
                    root.claimed = false
                    root.last = ph.point.scenePosition
                    root.pan(0, 0, 0)
                } else {
                    root.pan(2, 0, 0)
                }
            }
            onPointChanged: {
                if (!active) return
                var p = ph.point.scenePosition
                var dx = p.x - root.last.x, dy = p.y - root.last.y
                if (dx === 0 && dy === 0) return
                root.last = p
                root.pan(1, dx, dy)
            }
        }
    }
}
