import QtQuick
// A decorated box; the cover image, when set, is scaled to cover and clipped.
Rectangle {
    property string cover: ""
    clip: cover !== ""
    Image {
        anchors.fill: parent
        visible: parent.cover !== ""
        source: parent.cover
        fillMode: Image.PreserveAspectCrop
        asynchronous: false
    }
}
