import QtQuick
Image {
    // The bound the renderer asked a web picture to be decoded within.
    property size askedSize
    fillMode: Image.PreserveAspectFit
    smooth: true
    mipmap: true
}
