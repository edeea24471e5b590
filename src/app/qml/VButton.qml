import QtQuick
import QtQuick.Controls
// A filled button: icon and label in the foreground colour.
Rectangle {
    id: root
    property alias label: labelText.text
    property alias iconName: iconText.text
    property color foreground: "white"
    signal activated(var value)
    radius: 4
    implicitHeight: 36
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
            font.pixelSize: 14
            font.weight: Font.Medium
            color: root.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Rectangle { anchors.fill: parent; radius: parent.radius; color: "white"; opacity: area.pressed ? 0.24 : area.containsMouse ? 0.08 : 0 }
    MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: root.activated(undefined) }
}
