import QtQuick
import QtQuick.Controls
Drawer {
    id: root
    property alias flick: flickItem
    width: 304
    edge: Qt.LeftEdge
    padding: 0
    background: Rectangle { color: "white" }
    VScroll { id: flickItem; anchors.fill: parent }
}
