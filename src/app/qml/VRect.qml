import QtQuick
// A decorated box; the cover image, when set, is scaled to cover and clipped.
// With an action it takes taps, and the keyboard focus on Tab (the renderer sets
// that): press() is a tap.
Rectangle {
    id: root
    property string cover: ""
    property bool tappable: false
    signal activated(var value)
    function press() { if (root.tappable) root.activated(undefined) }
    // A rounded box's cover comes cut to the box's size and corners.
    readonly property bool cutCover: cover.startsWith("image://roundcover/")
    clip: cover !== ""
    Image {
        anchors.fill: parent
        visible: root.cover !== ""
        source: root.cutCover && (root.width < 1 || root.height < 1) ? "" : root.cover
        sourceSize: root.cutCover ? Qt.size(Math.ceil(root.width), Math.ceil(root.height)) : undefined
        fillMode: Image.PreserveAspectCrop
        mipmap: true  // as every picture: a texture is shared by all that show one file
        asynchronous: false
    }
    Rectangle {
        anchors.fill: parent
        z: 2
        radius: root.radius
        color: "#1E000000"
        visible: root.tappable && area.pressed
    }
    VTapArea {
        id: area
        anchors.fill: parent
        tappable: root.tappable
        onTapped: root.press()
    }
}
