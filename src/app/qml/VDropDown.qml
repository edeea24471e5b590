import QtQuick
import QtQuick.Controls
// The renderer leaves it alone while its popup is open. The list's surface is
// drawn here: the style's own one needs shader effects, which the software
// renderer lacks (the page showed through the list).
ComboBox {
    id: root
    property var values: []
    signal picked(var value)
    implicitContentWidthPolicy: ComboBox.WidestText
    onActivated: (index) => root.picked(values[index])
    popup.background: Rectangle {
        color: "white"
        radius: 2
        border.color: "#1F000000"
        border.width: 1
    }
}
