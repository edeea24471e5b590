import QtQuick
// Crit under expectation under non-crit, overlaid at the top-left.
Item {
    property real ncWidth: 0
    property real expWidth: 0
    property real critWidth: 0
    property color ncColor: "grey"
    property color expColor: "grey"
    property color critColor: "grey"
    VBar { width: parent.critWidth; height: parent.height; color: parent.critColor }
    VBar { width: parent.expWidth; height: parent.height; color: parent.expColor }
    VBar { width: parent.ncWidth; height: parent.height; color: parent.ncColor }
}
