import QtQuick
Rectangle {
    id: root
    property alias title: titleText.text
    property alias subtitle: subText.text
    property alias subtitleColor: subText.color
    property alias subtitleSize: subText.font.pixelSize
    property alias bold: titleText.font.bold
    property string iconName: ""
    property string imageSource: ""
    property bool dense: false
    property bool tappable: true
    signal activated(var value)
    readonly property bool hasLeading: iconName !== "" || imageSource !== ""
    implicitHeight: dense ? (subtitle !== "" ? 64 : 48) : (subtitle !== "" ? 72 : 56)
    implicitWidth: titleText.x + Math.max(titleText.implicitWidth, subText.implicitWidth) + 16
    color: "transparent"
    Text {
        visible: root.iconName !== ""
        x: 16; anchors.verticalCenter: parent.verticalCenter
        text: root.iconName
        font.family: "Material Icons"; font.pixelSize: 24; color: "#8A000000"
    }
    Image {
        visible: root.imageSource !== ""
        x: 16; anchors.verticalCenter: parent.verticalCenter
        width: 40; height: 40
        source: root.imageSource
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Column {
        x: root.hasLeading ? 72 : 16
        anchors.verticalCenter: parent.verticalCenter
        Text { id: titleText; font.pixelSize: root.dense ? 13 : 16; color: "#DE000000" }
        Text { id: subText; visible: text !== ""; font.pixelSize: 12; color: "#8A000000" }
    }
    Rectangle { anchors.fill: parent; color: "black"; opacity: area.pressed ? 0.12 : area.containsMouse ? 0.04 : 0; visible: root.tappable }
    MouseArea { id: area; anchors.fill: parent; enabled: root.tappable; hoverEnabled: true; onClicked: root.activated(undefined) }
}
