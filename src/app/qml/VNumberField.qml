import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
// Digits only, at most maxChars of them: an edit keeps the digits it brings (a
// pasted "12ab3" gives 123), cut to the length; an insertion into a full field is
// refused. Reports every edit that changes the text; the renderer sets the text
// (and `kept`, the text the state holds) only when it differs.
// The label sits in the field while it is empty and unfocused, and floats small
// above the text otherwise, so that a filled field still says what it holds.
TextField {
    id: root
    signal activated(var value)
    property string label
    property string kept
    property int maxChars: 0  // 0: any length
    // Where `now` is `before` with characters inserted at one place (no selection
    // replaced); -1 when it is not.
    function insertionPoint(before, now) {
        let p = 0, q = 0
        while (p < before.length && before[p] === now[p]) ++p
        while (q < before.length - p && before[before.length - 1 - q] === now[now.length - 1 - q]) ++q
        return now.length > before.length && p + q === before.length ? p : -1
    }
    readonly property bool floating: label.length > 0 && (length > 0 || activeFocus || preeditText.length > 0)
    implicitWidth: 80
    font.pixelSize: 15
    leftPadding: 5
    rightPadding: 5
    topPadding: label.length > 0 ? 18 : 5
    bottomPadding: 8
    selectByMouse: true
    inputMethodHints: Qt.ImhDigitsOnly
    placeholderText: floating ? "" : label
    // Taking the focus (Tab, a click), it selects what it holds: typed digits
    // replace it, as in a desktop's fields.
    onActiveFocusChanged: if (activeFocus) selectAll()
    onTextEdited: {
        let digits = text.replace(/[^0-9]/g, "")
        // The caret stays after the digits that stood before it.
        let caret = text.slice(0, cursorPosition).replace(/[^0-9]/g, "").length
        if (maxChars > 0 && digits.length > maxChars) {
            const at = kept.length >= maxChars ? insertionPoint(kept, digits) : -1
            if (at >= 0) {
                caret = at
                digits = kept
            } else {
                digits = digits.slice(0, maxChars)
                caret = Math.min(caret, maxChars)
            }
        }
        if (digits !== text) {
            text = digits
            cursorPosition = caret
        }
        if (text === kept) return
        kept = text
        root.activated(text)
    }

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
