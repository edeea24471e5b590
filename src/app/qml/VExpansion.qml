import QtQuick
import QtQuick.Controls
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
        VSelText {
            id: titleText
            selectable: false
            visible: text !== ""
            x: root.titleLeft
            anchors.verticalCenter: parent.verticalCenter
            // Only as wide as its text: a tap beside it still reaches the header.
            width: Math.min(implicitWidth, parent.width - x - 48)
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            z: selectable ? 2 : 0
        }
        Item { id: headerContent; anchors.fill: parent }
        Text {
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: root.open ? "expand_less" : "expand_more"
            font.family: "Material Icons"
            font.pixelSize: 24
            color: "#8A000000"
        }
        // On top of the header's content: a tap anywhere toggles, while drags still
        // scroll. A selectable title stands above it and takes its own presses (a
        // drag selects it); a tap beside it toggles.
        Item {
            anchors.fill: parent
            z: 1
            TapHandler { onTapped: root.toggled() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
    Item { id: bodyItem; y: root.headerHeight; width: root.width; visible: root.open }
}
