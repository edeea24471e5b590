import QtQuick
import QtQuick.Controls
// A modal dialog over the window; the renderer fills the body and sizes it.
Dialog {
    id: root
    property alias flick: flickItem
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    padding: 24
    topPadding: 12
    VScroll { id: flickItem; anchors.fill: parent }
}
