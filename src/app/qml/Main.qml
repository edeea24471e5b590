import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    id: window
    width: 1280
    height: 800
    visible: true
    title: appTitle
    Material.theme: Material.Light
    Material.accent: Material.Blue
    Material.primary: Material.Blue

    header: ToolBar {
        Label {
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 16
            text: appTitle
            font.pixelSize: 20
            color: "white"
        }
    }
}
