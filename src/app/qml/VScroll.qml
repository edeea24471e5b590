import QtQuick
// A light scroll view: a Flickable with thin scroll bars that show whenever the
// content is larger than the view (and can be dragged).
Flickable {
    id: flick
    property bool horizontal: false
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: horizontal ? Flickable.HorizontalFlick : Flickable.VerticalFlick
    interactive: horizontal ? contentWidth > width : contentHeight > height
    Rectangle {
        parent: flick
        visible: flick.horizontal && flick.visibleArea.widthRatio < 1
        x: flick.visibleArea.xPosition * flick.width
        y: flick.height - height - 1
        width: flick.visibleArea.widthRatio * flick.width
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
        parent: flick
        visible: !flick.horizontal && flick.visibleArea.heightRatio < 1
        x: flick.width - width - 1
        y: flick.visibleArea.yPosition * flick.height
        width: 6
        height: flick.visibleArea.heightRatio * flick.height
        radius: 3
        color: "#60000000"
    }
}
