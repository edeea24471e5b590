import QtQuick
import QtQuick.Controls
// A section with a header that opens and closes it; the renderer owns the body.
// The header shows either the title text or a whole item the renderer places in
// headerArea (a damage row heading its details), with the chevron on its right.
Item {
    id: root
    property alias title: titleText.text
    property alias titleColor: titleText.color
    property alias titleSize: titleText.font.pixelSize
    property real titleLeft: 16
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
        Label {
            id: titleText
            visible: text !== ""
            x: root.titleLeft
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - 48
            elide: Text.ElideRight
        }
        Item { id: headerContent; anchors.fill: parent }
        Text {
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            text: root.open ? "expand_less" : "expand_more"
            font.family: "Material Icons"
            font.pixelSize: 24
            color: "#8A000000"
        }
        // On top of the header's content, watching only: a tap anywhere toggles,
        // while drags still scroll and text still selects underneath.
        Item {
            anchors.fill: parent
            z: 1
            TapHandler { onTapped: root.toggled() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
    Item { id: bodyItem; y: root.headerHeight; width: root.width; visible: root.open }
}
