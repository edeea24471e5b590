import QtQuick
// The tap area of a box or a card. A press that goes further than the drag
// distance is no tap (the window's pointer rules take it away). The hand shows
// only where it takes taps, so that a box under a picture does not hide the hand
// of the card it sits on.
MouseArea {
    id: area
    property bool tappable: false
    signal tapped()
    enabled: tappable
    cursorShape: tappable ? Qt.PointingHandCursor : undefined
    onClicked: tapped()
}
