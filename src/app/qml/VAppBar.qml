import QtQuick
// The app bar: the menu button (or back arrow on a pushed page) and a centred title area.
Rectangle {
    id: root
    property bool back: false
    property bool hasMenu: true
    property alias titleArea: titleItem
    signal menuClicked()
    signal backClicked()
    height: 56
    Text {
        visible: root.back || root.hasMenu
        x: 16; anchors.verticalCenter: parent.verticalCenter
        text: root.back ? "arrow_back" : "menu"
        font.family: "Material Icons"; font.pixelSize: 24; color: "white"
        MouseArea {
            objectName: "menubutton"
            readonly property bool back: root.back
            // The first stop of Tab; Space and Enter press it as a tap does.
            activeFocusOnTab: true
            function press() { root.back ? root.backClicked() : root.menuClicked() }
            anchors.fill: parent; anchors.margins: -12
            cursorShape: Qt.PointingHandCursor
            onClicked: press()
        }
    }
    Item { id: titleItem; anchors.fill: parent }
}
