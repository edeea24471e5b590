import QtQuick
import Vantiro
// Selectable text, drawn as a plain Text: a read-only editor is made over it only
// while the pointer is over it, or while the editor keeps a selection or the
// keyboard focus, so that hundreds of numbers cost no text document each. The
// editor lays its lines out as the Text does (font, wrapping, alignment, line
// height) and the Text's own glyphs are hidden meanwhile. Copy and select-all
// only, never edited. The renderer sets `ink`, the text's colour.
Text {
    id: root
    property bool selectable: true
    property color ink: "black"
    readonly property string selectedText: editor.item ? editor.item.selectedText : ""
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    color: editor.item ? "transparent" : ink

    HoverHandler { id: hover; enabled: root.selectable; cursorShape: Qt.IBeamCursor }

    Loader {
        id: editor
        objectName: "editor"
        width: root.width
        active: root.selectable && (hover.hovered || (item !== null && item.keep))
        sourceComponent: TextEdit {
            readonly property bool keep: activeFocus || selectedText !== ""
            readOnly: true
            selectByMouse: true
            persistentSelection: false
            textFormat: TextEdit.PlainText
            text: root.text
            font: root.font
            color: root.ink
            wrapMode: root.wrapMode
            horizontalAlignment: root.horizontalAlignment
            width: root.width
            selectionColor: "#90CAF9"
            selectedTextColor: root.ink
            function fit() {
                y = TextTools.fixLineHeight(textDocument,
                                            root.lineHeightMode === Text.FixedHeight ? root.lineHeight : 0)
            }
            // A new text or font lays the document out anew, without the line height.
            onTextChanged: fit()
            onFontChanged: fit()
            Component.onCompleted: fit()
            Connections {
                target: root
                function onLineHeightChanged() { fit() }
                function onLineHeightModeChanged() { fit() }
            }
            Keys.onPressed: (e) => {
                if (e.matches(StandardKey.Copy)) { copy(); e.accepted = true }
                else if (e.matches(StandardKey.SelectAll)) { selectAll(); e.accepted = true }
            }
        }
    }
}
