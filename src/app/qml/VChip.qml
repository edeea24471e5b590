import QtQuick
import QtQuick.Controls
// Filter chip (check mark when selected) or choice chip; reports the new selection.
// Given a label width (the renderer does, when the chip would not fit its row),
// the label wraps onto more lines and the chip grows in height, so the whole
// text stays readable. It takes the keyboard focus on Tab; press() is a tap.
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
    function press() { root.activated(!root.selected) }
    activeFocusOnTab: true
    readonly property real around: (check.visible ? 22 : 0) + 24  // beside the label
    property real labelWidth: -1  // -1: the label's own
    implicitHeight: Math.max(32, labelText.height + 14)
    implicitWidth: around + labelText.implicitWidth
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
            // Wrapping only within a given width: a wrapping text bound to its own
            // width fed its wrapped lines back into that width (a binding loop,
            // and a label left on two lines once there was room again).
            width: root.labelWidth >= 0 ? root.labelWidth : implicitWidth
            wrapMode: root.labelWidth >= 0 ? Text.Wrap : Text.NoWrap
            font.pixelSize: 14
            color: "#DE000000"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Rectangle { anchors.fill: parent; radius: 16; color: "black"; opacity: area.pressed ? 0.12 : area.containsMouse ? 0.04 : 0 }
    MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: root.press() }
}
