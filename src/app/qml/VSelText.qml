import QtQuick
// Selectable text: copy and select-all only, never edited.
TextEdit {
    property bool selectable: true
    readOnly: true
    selectByMouse: selectable
    activeFocusOnPress: selectable
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.WordWrap
    persistentSelection: false
    selectionColor: "#90CAF9"
    selectedTextColor: color
    Keys.onPressed: (e) => {
        if (e.matches(StandardKey.Copy)) { copy(); e.accepted = true }
        else if (e.matches(StandardKey.SelectAll)) { selectAll(); e.accepted = true }
    }
}
