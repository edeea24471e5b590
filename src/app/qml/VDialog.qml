import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
// A modal dialog over the window; the renderer fills the body and sizes it.
// Its surface is drawn here: the style's own one needs shader effects, which the
// software renderer lacks (it left all but the title transparent).
Dialog {
    id: root
    property alias flick: flickItem
    modal: true
    focus: true  // Tab goes round its own controls; a field of it may hold the focus at once
    // A tap on the barrier closes it (PointerInput: a swipe that only starts
    // there, or a finger beside another's drag, is no tap).
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: parent
    padding: 24
    topPadding: 12
    background: Rectangle {
        color: "white"
        radius: 4
        border.color: "#1F000000"
        border.width: 1
    }
    header: Label {
        text: root.title
        visible: root.title !== ""
        elide: Label.ElideRight
        padding: 24
        bottomPadding: 0
        font.bold: true
        font.pixelSize: 16
        background: Item {}
    }
    VScroll { id: flickItem; anchors.fill: parent }
}
