import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
// Reports every user move; the renderer never sets the value while pressed. The
// value label is the stored value the renderer gives, not the thumb's position.
// Whatever moves it reports one of its own values: those at its divisions' places,
// or without divisions every whole number (or tenth) from one end to the other, a
// whole number with its fraction dropped as the state's integers keep it. The keys
// walk them: the arrows one, Page Up and Page Down about a tenth of them, Home and
// End to the ends.
Slider {
    id: root
    property int divisions: 0
    property bool tenths: false
    property bool showLabel: true
    property string label
    property color activeColor: Material.accent
    property color inactiveColor: "#33000000"
    signal activated(var value)
    implicitWidth: 200
    stepSize: divisions > 0 ? (to - from) / divisions : 0
    snapMode: divisions > 0 ? Slider.SnapAlways : Slider.NoSnap
    Material.accent: activeColor
    onMoved: root.activated(keep(value))
    // A click on the track sets the value at once; a drag from it that goes
    // across the track scrolls instead, and the value goes back (the pointer
    // rules call dragTaken as they take the drag).
    property real pressValue: 0
    onPressedChanged: if (pressed) pressValue = value
    function dragTaken() {
        if (value === pressValue) return
        value = pressValue
        root.activated(keep(pressValue))
    }

    function keep(x) { return tenths ? Math.round(x * 10) / 10 : Math.trunc(x + 1e-9) }
    // Its own values, lowest first.
    function values() {
        const out = []
        const add = (v) => { if (v <= to + 1e-9 && (!out.length || v > out[out.length - 1])) out.push(v) }
        if (divisions > 0) {
            for (let k = 0; k <= divisions; ++k) add(keep(from + (to - from) * k / divisions))
        } else {
            const first = tenths ? Math.ceil(from * 10 - 1e-6) : Math.ceil(from - 1e-9)
            const last = tenths ? Math.floor(to * 10 + 1e-6) : Math.floor(to + 1e-9)
            for (let i = first; i <= last; ++i) add(tenths ? i / 10 : i)
        }
        return out
    }
    // `steps` own values above the value (below when negative), kept within the ends.
    function stepped(steps) {
        const list = values()
        if (!list.length) return value
        const v = value
        if (steps > 0) {
            const above = list.findIndex((x) => x > v + 1e-9)
            return above < 0 ? list[list.length - 1] : list[Math.min(above + steps - 1, list.length - 1)]
        }
        let below = -1
        while (below + 1 < list.length && list[below + 1] < v - 1e-9) ++below
        return below < 0 ? list[0] : list[Math.max(below + steps + 1, 0)]
    }
    // Its own key handling would step by a division's width from wherever the value
    // lies (a level of 80 went to 89), or by a tenth on a slider of whole numbers.
    Keys.onPressed: (e) => {
        const list = values()
        const page = Math.max(1, Math.round((list.length - 1) / 10))
        let to
        switch (e.key) {
        case Qt.Key_Right: case Qt.Key_Up: to = stepped(1); break
        case Qt.Key_Left: case Qt.Key_Down: to = stepped(-1); break
        case Qt.Key_PageUp: to = stepped(page); break
        case Qt.Key_PageDown: to = stepped(-page); break
        case Qt.Key_Home: to = list.length ? list[0] : value; break
        case Qt.Key_End: to = list.length ? list[list.length - 1] : value; break
        default: return
        }
        e.accepted = true
        if (to === value) return
        value = to
        root.activated(to)
    }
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
