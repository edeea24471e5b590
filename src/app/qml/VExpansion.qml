import QtQuick
// A section with a header that opens and closes it; the renderer owns the body.
Item {
    id: root
    property alias title: titleText.text
    property alias titleColor: titleText.color
    property alias titleSize: titleText.font.pixelSize
    property real titleLeft: 16
    property bool open: true
    property alias body: bodyItem
    readonly property real headerHeight: 48
    signal toggled()
    clip: true
    Item {
        id: header
        width: root.width
        height: root.headerHeight
        Text {
            id: titleText
            x: root.titleLeft
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - 48
            elide: Text.ElideRight
        }
        Text {
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            text: root.open ? "expand_less" : "expand_more"
            font.family: "Material Icons"
            font.pixelSize: 24
            color: "#8A000000"
        }
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: root.toggled() }
    }
    Item { id: bodyItem; y: root.headerHeight; width: root.width; visible: root.open }
}
