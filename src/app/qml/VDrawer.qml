import QtQuick
import QtQuick.Controls
Drawer {
    id: root
    property alias flick: flickItem
    width: 304
    edge: Qt.LeftEdge
    padding: 0
    VScroll { id: flickItem; anchors.fill: parent }
}
