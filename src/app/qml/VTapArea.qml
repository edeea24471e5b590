import QtQuick
// The tap area of a box or a card: a press released on it is a tap, unless the
// pointer went further than the drag distance on the way (the player meant to
// scroll or to drag, not to press). The hand shows only where it takes taps, so
// that a box under a picture does not hide the hand of the card it sits on.
MouseArea {
    id: area
    property bool tappable: false
    property bool moved: false  // since the press, past the drag distance
    property point from
    signal tapped()
    enabled: tappable
    cursorShape: tappable ? Qt.PointingHandCursor : undefined
    function scenePoint(m) { return mapToItem(null, m.x, m.y) }
    onPressed: (m) => { from = scenePoint(m); moved = false }
    onPositionChanged: (m) => {
        const p = scenePoint(m)
        if (!moved && Math.hypot(p.x - from.x, p.y - from.y) > Qt.styleHints.startDragDistance) moved = true
    }
    onClicked: if (!moved) tapped()
}
