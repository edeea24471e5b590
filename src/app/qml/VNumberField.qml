import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
// Digits only; reports every edit; the renderer sets the text only when it differs.
// The label sits in the field while it is empty and unfocused, and floats small
// above the text otherwise, so that a filled field still says what it holds.
TextField {
    id: root
    signal activated(var value)
    property string label
    readonly property bool floating: label.length > 0 && (length > 0 || activeFocus || preeditText.length > 0)
    implicitWidth: 80
    font.pixelSize: 15
    leftPadding: 5
    rightPadding: 5
    topPadding: label.length > 0 ? 18 : 5
    bottomPadding: 8
    selectByMouse: true
    inputMethodHints: Qt.ImhDigitsOnly
    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
    placeholderText: floating ? "" : label
    onTextEdited: root.activated(text)

    Label {
        objectName: "floatingLabel"
        visible: root.floating
        x: root.leftPadding
        y: 2
        width: root.width - root.leftPadding
        text: root.label
        textFormat: Text.PlainText
        // Drawn smaller rather than cut: the label is all that says what the number is.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        font.pixelSize: 11
        color: root.activeFocus ? root.Material.accentColor : root.Material.hintTextColor
    }
}
