import QtQuick
import QtQuick.Controls
// Filter chip (check mark when selected) or choice chip; reports the new selection.
Rectangle {
    id: root
    property alias label: labelText.text
    property bool selected: false
    property bool choice: false
    property color selectedColor: "#BDBDBD"
    property color unselectedColor: "#E0E0E0"
    property string tooltip: ""
    property bool hovered: area.containsMouse
    signal activated(var value)
    implicitHeight: 32
    implicitWidth: (check.visible ? 22 : 0) + labelText.implicitWidth + 24
    radius: 16
    color: selected ? selectedColor : unselectedColor
    opacity: enabled ? 1 : 0.5
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Text {
            id: check
            visible: root.selected && !root.choice
            text: "check"
            font.family: "Material Icons"
            font.pixelSize: 18
            color: "#DE000000"
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: labelText
            font.pixelSize: 14
            color: "#DE000000"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Rectangle { anchors.fill: parent; radius: 16; color: "black"; opacity: area.pressed ? 0.12 : area.containsMouse ? 0.04 : 0 }
    MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: root.activated(!root.selected) }
}
