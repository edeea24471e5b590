import QtQuick
// A section with a header that opens and closes it; the renderer owns the body.
// The header shows either the title text or a whole item the renderer places in
// headerArea (a damage row heading its details), with the chevron on its right.
Item {
    id: root
    property alias title: titleText.text
    property alias titleColor: titleText.ink
    property alias titleFont: titleText.font  // the renderer's, with the language's faces
    property real titleLeft: 16
    property alias titleSelectable: titleText.selectable
    property bool open: true
    property alias body: bodyItem
    property alias headerArea: headerContent
    property real headerHeight: 48
    signal toggled()
    clip: true
    Item {
        id: header
        width: root.width
        height: root.headerHeight
        // Tab reaches the header; Space or Enter toggles it as a click does.
        activeFocusOnTab: true
        function press() { root.toggled() }
        readonly property bool ringInside: true  // the section clips above it
        VSelText {
            id: titleText
            selectable: false
            visible: text !== ""
            x: root.titleLeft
            anchors.verticalCenter: parent.verticalCenter
            // Only as wide as its text: beside it the pointer shows a hand.
            width: Math.min(implicitWidth, parent.width - x - 48)
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            z: selectable ? 2 : 0
        }
        // Above the hand's layer, as selectable title words are: its texts must
        // see the pointer hover to be made selectable.
        Item { id: headerContent; anchors.fill: parent; z: 2 }
        Text {
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: root.open ? "expand_less" : "expand_more"
            font.family: "Material Icons"
            font.pixelSize: 24
            color: "#8A000000"
        }
        Item {
            anchors.fill: parent
            z: 1
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
        // Above everything in the header, title words included: a tap (a press
        // and release in place, not held) anywhere toggles. It only watches, so a
        // press still reaches what lies under it: a drag selects the words or
        // scrolls a row, and the tap leaves them as they were. The window's
        // pointer rules tell the tap (a finger's release a view under it keeps).
        Item {
            anchors.fill: parent
            z: 3
            // One for fingers, one for the rest: a handler that watched the
            // mouse's press and then saw a finger's event without it warned
            // that the mouse's point was neither cancelled nor released.
            PointHandler {
                objectName: "tapwatch"
                acceptedButtons: Qt.LeftButton
                acceptedDevices: PointerDevice.TouchScreen
            }
            PointHandler {
                objectName: "tapwatch"
                acceptedButtons: Qt.LeftButton
                acceptedDevices: PointerDevice.AllDevices & ~PointerDevice.TouchScreen
            }
        }
    }
    Item { id: bodyItem; y: root.headerHeight; width: root.width; visible: root.open }
}
