import QtQuick
import QtQuick.Controls
// The renderer leaves it alone while its popup is open. Compact insides (a level
// picker is 50 wide and still shows its value beside the arrow), and the list's
// surface drawn here: the style's own one needs shader effects, which the
// software renderer lacks (the page showed through the list).
ComboBox {
    id: root
    property var values: []
    property var sizes: []  // per item text size; 0 or missing: the box's own font
    property real arrowSize: 24
    signal picked(var value)
    function fontAt(i) {
        const s = i >= 0 && i < sizes.length ? sizes[i] : 0
        return s > 0 ? Qt.font({family: root.font.family, pixelSize: s}) : root.font
    }
    implicitContentWidthPolicy: ComboBox.WidestText
    onActivated: (index) => root.picked(values[index])
    padding: 4
    spacing: 0
    contentItem: TextInput {
        leftPadding: 4
        text: root.displayText
        font: root.fontAt(root.currentIndex)
        color: root.enabled ? "#DE000000" : "#61000000"
        verticalAlignment: TextInput.AlignVCenter
        readOnly: true
        enabled: false
        clip: true
    }
    indicator: Text {
        x: root.width - width - root.padding
        y: (root.height - height) / 2
        text: "arrow_drop_down"
        font.family: "Material Icons"
        font.pixelSize: root.arrowSize
        color: "#8A000000"
    }
    delegate: MenuItem {
        required property int index
        required property var modelData
        width: ListView.view ? ListView.view.width : implicitWidth
        text: modelData
        font: root.fontAt(index)
        highlighted: root.highlightedIndex === index
        hoverEnabled: root.hoverEnabled
    }
    popup.background: Rectangle {
        color: "white"
        radius: 2
        border.color: "#1F000000"
        border.width: 1
    }
}
