import QtQuick
import QtQuick.Controls
// A filled button, or an outlined one: icon and label in the foreground colour.
// It takes the keyboard focus on Tab; press() is a tap (Space and Enter call it).
Rectangle {
    id: root
    property alias label: labelText.text
    property alias iconName: iconText.text
    property color foreground: "white"
    property color outline: "transparent"
    property real labelSize: 14
    property bool bold: false
    signal activated(var value)
    function press() { root.activated(undefined) }
    activeFocusOnTab: true
    radius: 4
    border.color: outline
    border.width: outline.a > 0 ? 2 : 0
    implicitHeight: Math.max(36, labelText.implicitHeight + 12)
    implicitWidth: (iconText.visible ? iconText.implicitWidth + content.spacing : 0) + labelText.implicitWidth + 32
    opacity: enabled ? 1 : 0.5
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        Text {
            id: iconText
            visible: text !== ""
            font.family: "Material Icons"
            font.pixelSize: 24
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: labelText
            font.pixelSize: root.labelSize
            font.weight: root.bold ? Font.Bold : Font.Medium
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Rectangle { anchors.fill: parent; radius: parent.radius; color: "white"; opacity: area.pressed ? 0.24 : area.containsMouse ? 0.08 : 0 }
    MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: root.press() }
}
