import QtQuick
import Vantiro
// Selectable text, drawn as a plain Text: a read-only editor is made over it only
// while the pointer is over it (or, on a touch screen, from a long press, which
// selects the word under the finger), or while the editor keeps a selection or the
// keyboard focus, so that hundreds of numbers cost no text document each. The
// editor lays its lines out as the Text does (font, wrapping, alignment, line
// height) and the Text's own glyphs are hidden meanwhile. Copy and select-all
// only, never edited: by keys, or from the window's copy menu, which the right
// button (or the long press) opens. The renderer sets `ink`, the text's colour.
Text {
    id: root
    property bool selectable: true
    property color ink: "black"
    readonly property string selectedText: editor.item ? editor.item.selectedText : ""  // qmllint disable type
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    color: editor.item ? "transparent" : ink

    property bool touched: false  // a long press made the editor
    property bool held: false     // the editor keeps a selection or the focus

    HoverHandler { id: hover; enabled: root.selectable; cursorShape: Qt.IBeamCursor }
    // A touch has no hover: a finger held still on the text makes the editor and
    // selects the word under it, and the copy menu opens as the finger lifts; a
    // short touch or a drag is left to what lies under (taps, scrolling). The
    // window's pointer rules time the hold by the finger's own events and call
    // hold, letGo and unhold; this only shows them a finger is on the text.
    PointHandler {
        objectName: "holdwatch"
        enabled: root.selectable
        acceptedDevices: PointerDevice.TouchScreen
    }
    // qmllint disable type
    // The editor is the Loader's TextEdit below, with its menuAt.
    // The finger held still at (x, y): the word there is selected.
    function hold(x: real, y: real) {
        root.touched = true
        const e = editor.item
        if (!e) return
        e.menuAt = Qt.point(x, y - e.y)
        e.cursorPosition = e.positionAt(e.menuAt.x, e.menuAt.y)
        e.selectWord()
    }
    // It lifted: the copy menu opens where it was, and the text takes the focus.
    function letGo() {
        const e = editor.item
        if (!e || !e.menuAt) return
        e.forceActiveFocus()
        Qt.callLater(e.showMenu, e.menuAt.x, e.menuAt.y)
        e.menuAt = null
    }
    // Its own events, read late, say it moved or lifted before its time: no hold.
    function unhold() {
        const e = editor.item
        if (e) {
            e.menuAt = null
            e.deselect()
        }
        root.touched = false
    }
    // qmllint enable type

    Loader {
        id: editor
        objectName: "editor"
        width: root.width
        // Not read from the editor itself: its going would re-enter this binding.
        active: root.selectable && (hover.hovered || root.touched || root.held)
        // qmllint disable unqualified
        // The editor is made by this Loader only, over this text: it reads `root`.
        sourceComponent: TextEdit {
            id: edit
            property bool menu: false  // the copy menu is open on this text
            property var menuAt: null  // where a long press asks for it
            readonly property bool keep: activeFocus || selectedText !== "" || menu
            onSelectedTextChanged: {
                const w = root.Window.window
                if (selectedText !== "" && w && w.claimSelection) w.claimSelection(edit)
            }
            onKeepChanged: {
                root.held = keep
                if (!keep) root.touched = false
            }
            Component.onDestruction: { root.held = false; root.touched = false }
            readOnly: true
            selectByMouse: true
            // The menu takes the focus while it shows; the selection stays for it.
            persistentSelection: menu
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
                function onLineHeightChanged() { edit.fit() }
                function onLineHeightModeChanged() { edit.fit() }
            }
            function showMenu(x, y) {
                const w = root.Window.window
                if (w && w.openTextMenu) w.openTextMenu(edit, x, y)  // qmllint disable type
            }
            TapHandler {
                id: rightTap
                acceptedButtons: Qt.RightButton
                // A finger has no right button: its touch is no right click.
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad | PointerDevice.Stylus
                // Once the release has gone: over the menu, it would choose.
                onTapped: Qt.callLater(edit.showMenu, rightTap.point.position.x, rightTap.point.position.y)  // qmllint disable type
            }
            Keys.onPressed: (e) => {
                if (e.matches(StandardKey.Copy)) { copy(); e.accepted = true }
                else if (e.matches(StandardKey.SelectAll)) { selectAll(); e.accepted = true }
            }
        }
        // qmllint enable unqualified
    }
}
