import QtQuick
Rectangle {
    id: root
    objectName: "fab"
    property alias iconName: iconText.text
    property string tooltip: ""
    property color foreground: "white"
    property bool hovered: area.containsMouse
    signal activated(var value)
    function press() { root.activated(undefined) }  // a tap, or Space and Enter with the focus
    activeFocusOnTab: true
    implicitWidth: 56; implicitHeight: 56; radius: 28
    Text {
        id: iconText
        anchors.centerIn: parent
        font.family: "Material Icons"
        font.pixelSize: 24
        color: root.foreground
    }
    Rectangle { anchors.fill: parent; radius: 28; color: "white"; opacity: area.pressed ? 0.24 : area.containsMouse ? 0.08 : 0 }
    MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: root.press() }
}
