import QtQuick
Rectangle {
    radius: 4
    border.color: "#1F000000"
    border.width: 1
}
