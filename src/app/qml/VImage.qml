import QtQuick
Image {
    fillMode: Image.PreserveAspectFit
    smooth: true
    mipmap: true
}
