import QtQuick
Text {
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
}
