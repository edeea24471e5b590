import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
// Reports every user move; the renderer never sets the value while pressed.
Slider {
    id: root
    property int divisions: 0
    property bool showLabel: true
    property string label: ""
    property color activeColor: Material.accent
    property color inactiveColor: "#33000000"
    signal activated(var value)
    implicitWidth: 200
    stepSize: divisions > 0 ? (to - from) / divisions : 0
    snapMode: divisions > 0 ? Slider.SnapAlways : Slider.NoSnap
    Material.accent: activeColor
    onMoved: root.activated(value)
    ToolTip {
        parent: root.handle
        visible: root.showLabel && root.pressed
        text: root.label !== "" ? root.label : Math.round(root.value * 100) / 100
        y: -height - 8
    }
}
