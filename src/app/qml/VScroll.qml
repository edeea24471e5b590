import QtQuick
import Vantiro
// A light scroll view: a Flickable with a thin scroll bar that shows whenever the
// content is larger than the view. The bar's thumb follows a drag exactly (the
// content moves by the drag times content / view), and keeps it: neither this
// view nor one around it takes the drag away. The bar reads the view through its
// parent, which is null while a popup builds or drops its content. A wheel notch
// moves it a fixed step; a turn it cannot use goes on to the view around it.
Flickable {
    id: flick
    property bool horizontal: false
    readonly property alias gliding: wheel.gliding  // after a wheel notch
    WheelScroll { id: wheel; view: flick }
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: horizontal ? Flickable.HorizontalFlick : Flickable.VerticalFlick
    interactive: horizontal ? contentWidth > width : contentHeight > height
    Rectangle {
        readonly property var v: parent
        readonly property bool across: !!v && v.horizontal
        readonly property real ratio: !v ? 1 : across ? v.visibleArea.widthRatio : v.visibleArea.heightRatio
        objectName: "thumb"
        parent: flick
        visible: ratio < 1
        // Each reads only what moves it, so that a new content size costs little.
        x: !v ? 0 : across ? v.visibleArea.xPosition * v.width : v.width - width - 1
        y: !v ? 0 : across ? v.height - height - 1 : v.visibleArea.yPosition * v.height
        width: !v ? 0 : across ? ratio * v.width : thumbDrag.pressed ? 8 : 6
        height: !v ? 0 : across ? (thumbDrag.pressed ? 8 : 6) : ratio * v.height
        radius: 3
        color: across ? "#80000000" : "#60000000"
        MouseArea {
            id: thumbDrag
            anchors.fill: parent
            anchors.margins: -4
            preventStealing: true
            property real start: 0
            property real startContent: 0
            function along(m) {
                const p = mapToItem(flick, m.x, m.y)
                return flick.horizontal ? p.x : p.y
            }
            onPressed: (m) => {
                start = along(m)
                startContent = flick.horizontal ? flick.contentX : flick.contentY
            }
            onPositionChanged: (m) => {
                const h = flick.horizontal
                const room = h ? flick.contentWidth - flick.width : flick.contentHeight - flick.height
                const to = Math.max(0, Math.min(room, startContent + (along(m) - start) / parent.ratio))
                if (h) flick.contentX = to
                else flick.contentY = to
            }
            // A drag across the bar scrolls the view around it instead; what
            // the thumb followed before the drag was told apart goes back (the
            // pointer rules call this as they take the drag).
            function dragTaken() {
                if (flick.horizontal) flick.contentX = startContent
                else flick.contentY = startContent
            }
        }
    }
}
