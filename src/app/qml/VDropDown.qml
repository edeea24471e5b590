import QtQuick
import QtQuick.Controls
// The renderer leaves it alone while its popup is open.
ComboBox {
    id: root
    property var values: []
    signal picked(var value)
    implicitContentWidthPolicy: ComboBox.WidestText
    onActivated: (index) => root.picked(values[index])
}
