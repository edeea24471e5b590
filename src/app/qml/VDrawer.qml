import QtQuick
import QtQuick.Controls
Drawer {
    id: root
    property alias flick: flickItem
    width: 304
    // Always the whole height of the window, whatever the last layout pass saw.
    height: parent ? parent.height : 0
    edge: Qt.LeftEdge
    padding: 0
    background: Rectangle { color: "white" }
    VScroll { id: flickItem; anchors.fill: parent }
}
