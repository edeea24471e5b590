import QtQuick
import QtQuick.Controls
Drawer {
    id: root
    property alias flick: flickItem
    // Set while a page pushed over the drawer's screen covers it: an open drawer
    // steps aside at once and is back, open, when the page closes.
    property bool covered: false
    property bool reopen: false
    property bool instant: false
    width: 304
    // Always the whole height of the window, whatever the last layout pass saw.
    height: parent ? parent.height : 0
    edge: Qt.LeftEdge
    focus: true  // Tab goes round its own tiles
    padding: 0
    background: Rectangle { color: "white" }
    enter: Transition {
        NumberAnimation { property: "position"; to: 1.0; duration: root.instant ? 0 : 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "position"; to: 0.0; duration: root.instant ? 0 : 200; easing.type: Easing.OutCubic }
    }
    onCoveredChanged: {
        if (covered) {
            reopen = visible
            if (!reopen) return
            instant = true
            close()
        } else if (reopen) {
            reopen = false
            instant = true
            open()
        }
    }
    // Back open after a drag let it go short of closing. One that opened it
    // from the edge and lost the finger on the way stays part open, neither
    // shut nor opened, and open() alone does nothing then: it closes to open
    // from where it stands.
    readonly property alias settling: back.running
    function settleOpen() {
        if (opened) { back.start(); return }
        close()
        open()
    }
    NumberAnimation { id: back; target: root; property: "position"; to: 1.0; duration: 150; easing.type: Easing.OutCubic }
    onOpened: instant = false
    onClosed: instant = false
    // The window's snack bar stands in front of the open drawer: beside it where
    // the window leaves room for a bar as wide as the drawer, else over its foot,
    // where the list then ends above the bar (the renderer gives its height).
    readonly property bool barBeside: parent !== null && parent.width >= 2 * width
    property real barHeight: 0
    VScroll { id: flickItem; anchors.fill: parent; anchors.bottomMargin: root.barBeside ? 0 : root.barHeight }
}
