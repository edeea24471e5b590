import QtQuick
import QtQuick.Controls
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
    // A tap, or Space and Enter while it has the keyboard focus (a tappable tile takes it on Tab).
    function press() { if (root.tappable) root.activated(undefined) }
    activeFocusOnTab: tappable
    readonly property bool ringInside: true  // as wide as its list: a ring around it would be cut
    readonly property bool hasLeading: iconName !== "" || imageSource !== ""
    // Grows with its texts, counted whether or not the tile shows yet: the
    // drawer lays its tiles out while it is closed, where the column would
    // leave out the subtitle as hidden.
    implicitHeight: Math.max(dense ? (subtitle !== "" ? 64 : 48) : (subtitle !== "" ? 72 : 56),
                             titleText.implicitHeight + (subtitle !== "" ? subText.implicitHeight : 0) + 16)
    implicitWidth: texts.x + Math.max(titleText.implicitWidth, subText.implicitWidth) + 16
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
        mipmap: true  // as every picture: a texture is shared by all that show one file
    }
    Column {
        id: texts
        x: root.hasLeading ? 72 : 16
        width: Math.max(0, root.width - x - 16)
        anchors.verticalCenter: parent.verticalCenter
        Label { id: titleText; font.pixelSize: root.dense ? 13 : 16; color: "#DE000000" }
        // A long subtitle (the version line) takes more lines rather than running off the tile.
        Label {
            id: subText
            visible: text !== ""
            width: parent.width
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: "#8A000000"
        }
    }
    Rectangle { anchors.fill: parent; color: "black"; opacity: area.pressed ? 0.12 : area.containsMouse ? 0.04 : 0; visible: root.tappable }
    MouseArea { id: area; anchors.fill: parent; enabled: root.tappable; hoverEnabled: true; onClicked: root.press() }
}
