import QtQuick
import QtQuick.Controls
Rectangle {
    id: root
    property alias name: nameText.text
    property alias line2: line2Text.text
    property alias portrait: avatar.source
    property color textColor: "white"
    implicitHeight: 176
    Image {
        id: avatar
        x: 16; y: 24
        width: 72; height: 72
        smooth: true
        mipmap: true  // as every picture: a texture is shared by all that show one file
    }
    Label { id: nameText; x: 16; y: 112; color: root.textColor; font.pixelSize: 14; font.bold: true }
    Label { id: line2Text; x: 16; y: 134; color: root.textColor; font.pixelSize: 14 }
}
