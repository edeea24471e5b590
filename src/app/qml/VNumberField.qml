import QtQuick
import QtQuick.Controls
// Digits only; reports every edit; the renderer sets the text only when it differs.
TextField {
    id: root
    signal activated(var value)
    implicitWidth: 80
    selectByMouse: true
    inputMethodHints: Qt.ImhDigitsOnly
    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
    onTextEdited: root.activated(text)
}
