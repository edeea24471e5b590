import QtQuick
// Crit under expectation under non-crit, overlaid at the top-left; each bar's
// width change is animated as a single bar's.
Item {
    id: root
    property real ncWidth: 0
    property real expWidth: 0
    property real critWidth: 0
    property color ncColor: "grey"
    property color expColor: "grey"
    property color critColor: "grey"
    property bool animated: true
    readonly property bool moving: crit.moving || exp.moving || nc.moving
    VBar { id: crit; animated: root.animated; width: root.critWidth; height: root.height; color: root.critColor }
    VBar { id: exp; animated: root.animated; width: root.expWidth; height: root.height; color: root.expColor }
    VBar { id: nc; animated: root.animated; width: root.ncWidth; height: root.height; color: root.ncColor }
}
