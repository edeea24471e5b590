import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
// Reports every user move; the renderer never sets the value while pressed. The
// value label is the stored value the renderer gives, not the thumb's position.
Slider {
    id: root
    property int divisions: 0
    property bool showLabel: true
    property string label
    property color activeColor: Material.accent
    property color inactiveColor: "#33000000"
    signal activated(var value)
    implicitWidth: 200
    stepSize: divisions > 0 ? (to - from) / divisions : 0
    snapMode: divisions > 0 ? Slider.SnapAlways : Slider.NoSnap
    Material.accent: activeColor
    onMoved: root.activated(value)
    // The value label over the thumb: drawn, never a control. A popup there would
    // take a press on the thumb while it faded after a release.
    Rectangle {
        id: bubble
        objectName: "valueLabel"
        // Over the thumb, kept within the slider's ends.
        readonly property real centre: root.handle ? root.handle.x + root.handle.width / 2 : root.width / 2
        visible: root.showLabel && root.pressed
        z: 1
        width: bubbleText.implicitWidth + 32
        height: root.Material.tooltipHeight
        x: Math.max(0, Math.min(root.width - width, centre - width / 2))
        y: (root.handle ? root.handle.y : 0) - height - 8
        radius: 2
        color: root.Material.tooltipColor
        opacity: 0.9
        property alias text: bubbleText.text
        Text {
            id: bubbleText
            anchors.centerIn: parent
            text: root.label
            font.pixelSize: 14
            color: "white"
            textFormat: Text.PlainText
        }
    }
}
