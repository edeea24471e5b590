import QtQuick
// A light scroll view: a Flickable with thin scroll bars that show whenever the
// content is larger than the view (and can be dragged). The bars read the view
// through their parent, which is null while a popup builds or drops its content.
Flickable {
    id: flick
    property bool horizontal: false
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: horizontal ? Flickable.HorizontalFlick : Flickable.VerticalFlick
    interactive: horizontal ? contentWidth > width : contentHeight > height
    Rectangle {
        readonly property var v: parent
        parent: flick
        visible: !!v && v.horizontal && v.visibleArea.widthRatio < 1
        x: visible ? v.visibleArea.xPosition * v.width : 0
        y: visible ? v.height - height - 1 : 0
        width: visible ? v.visibleArea.widthRatio * v.width : 0
        height: hbar.pressed ? 8 : 6
        radius: 3
        color: "#80000000"
        MouseArea {
            id: hbar
            anchors.fill: parent
            anchors.margins: -4
            property real startX: 0
            property real startContent: 0
            onPressed: (m) => { startX = mapToItem(flick, m.x, 0).x; startContent = flick.contentX }
            onPositionChanged: (m) => {
                var dx = mapToItem(flick, m.x, 0).x - startX
                flick.contentX = Math.max(0, Math.min(flick.contentWidth - flick.width,
                                          startContent + dx / flick.visibleArea.widthRatio))
            }
        }
    }
    Rectangle {
        readonly property var v: parent
        parent: flick
        visible: !!v && !v.horizontal && v.visibleArea.heightRatio < 1
        x: visible ? v.width - width - 1 : 0
        y: visible ? v.visibleArea.yPosition * v.height : 0
        width: 6
        height: visible ? v.visibleArea.heightRatio * v.height : 0
        radius: 3
        color: "#60000000"
    }
}
