import QtQuick
import QtQuick.Controls
import Vantiro
// The renderer leaves it alone while its popup is open. Compact insides (a level
// picker is 50 wide and still shows its value beside the arrow), and the list's
// surface drawn here: the style's own one needs shader effects, which the
// software renderer lacks (the page showed through the list).
ComboBox {
    id: root
    property var values: []
    property var fonts: []  // per item font (the renderer's, with the language's faces); missing: the box's own
    property real listWidth: 0  // the widest item's text (the renderer measures it)
    property real arrowSize: 24
    // A box that takes the room its row leaves: its value is drawn smaller (to 11
    // pixels) and then broken onto lines between words, never inside one, so
    // that a long name shows whole (the renderer: a width that fills).
    property bool fitValue: false
    // The size the renderer gives the box, read by the fitting rather than the
    // box's own (which, until it is set, follows the value it fits).
    property size fitSize
    // The box's width beside its value's: what the renderer adds to the widest item.
    readonly property real around: leftPadding + rightPadding + contentItem.leftPadding + contentItem.rightPadding  // qmllint disable type
    // The shared tooltip shows the value while the pointer rests on the closed box.
    readonly property bool tipShown: pointer.hovered && !popup.visible
    // Whether the pointer moved over the open list since it opened, and where
    // it first stood there.
    property bool pointerMoved: false
    property var pointerRest: null
    signal picked(var value)
    function fontAt(i) {
        const f = i >= 0 && i < fonts.length ? fonts[i] : undefined
        return f ? f : root.font
    }
    implicitContentWidthPolicy: ComboBox.WidestText
    onActivated: (index) => root.picked(values[index])
    padding: 4
    spacing: 0
    // The arrow glyph is blank at its sides: the value may run into that margin.
    rightPadding: padding + indicator.width - 4
    // A value wider than its room breaks onto a second line, between words, or
    // between any two characters of Chinese or Japanese (written without spaces),
    // and is drawn smaller only when two lines are not enough (a long word of
    // letters); it is never scrolled: a scrolled one lost its first letters.
    // A fitted value comes in its lines at its size instead.
    contentItem: Text {
        readonly property var fit: root.fitValue
            ? TextTools.fitWords(root.displayText, root.fontAt(root.currentIndex),
                                 root.fitSize.width - root.around,
                                 root.fitSize.height - root.topPadding - root.bottomPadding, lineHeight, 11)
            : null
        leftPadding: 4
        text: fit ? fit.text : root.displayText
        textFormat: Text.PlainText
        font: fit ? fit.font : root.fontAt(root.currentIndex)
        wrapMode: fit ? Text.NoWrap
                  : text.indexOf(" ") >= 0 ? Text.WordWrap
                  : /[\u2E80-\u9FFF\uF900-\uFAFF\uFF00-\uFFEF]/.test(text) ? Text.Wrap : Text.NoWrap
        maximumLineCount: fit ? 100 : 2
        fontSizeMode: fit ? Text.FixedSize : Text.Fit
        minimumPixelSize: 7
        lineHeight: 0.9
        color: root.enabled ? "#DE000000" : "#61000000"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideNone
    }
    indicator: Text {
        x: root.width - width - root.padding
        y: (root.height - height) / 2
        text: "arrow_drop_down"
        font.family: "Material Icons"
        font.pixelSize: root.arrowSize
        color: "#8A000000"
    }
    // An entry's name breaks onto lines between words, as the box's value does,
    // where the list is narrower than the name.
    delegate: MenuItem {
        id: entry
        required property int index
        required property var modelData
        width: ListView.view ? ListView.view.width : implicitWidth
        text: modelData
        font: root.fontAt(index)  // qmllint disable unqualified
        topPadding: 6
        bottomPadding: 6
        highlighted: root.highlightedIndex === index  // qmllint disable unqualified
        // The entry under a pointer that has not moved since the list opened is
        // not the player's: a list opened by a key starts at the chosen entry.
        hoverEnabled: root.hoverEnabled && root.pointerMoved  // qmllint disable unqualified
        contentItem: Text {
            readonly property var fit: TextTools.wrapWords(entry.text, entry.font, entry.availableWidth, lineHeight)
            text: fit.text
            font: fit.font
            textFormat: Text.PlainText
            lineHeight: 0.9
            color: entry.enabled ? "#DE000000" : "#61000000"
            verticalAlignment: Text.AlignVCenter
        }
    }
    // Every drop-down opens its list on a click.
    HoverHandler { id: pointer; cursorShape: Qt.PointingHandCursor }
    Connections {
        target: root.popup
        function onAboutToShow() {
            root.pointerMoved = false
            root.pointerRest = null
        }
    }
    // As wide as its widest item, and inside the window, a margin from its edges.
    readonly property real listMargin: 8
    popup.width: Math.min(Math.max(root.width, listWidth + 40),
                          root.Window.width > 0 ? root.Window.width - 2 * listMargin : Infinity)
    popup.leftMargin: listMargin
    popup.rightMargin: listMargin
    popup.background: Rectangle {
        color: "white"
        radius: 2
        border.color: "#1F000000"
        border.width: 1
    }
    // A long list shows a bar whose thumb drags, and one wheel notch moves it as
    // far as it moves a column (Qt's flick moved it about one item).
    popup.contentItem: ListView {
        id: list
        objectName: "droplist"  // a touch beside it only closes it (input.cpp)
        clip: true
        implicitHeight: contentHeight
        model: root.delegateModel
        currentIndex: root.highlightedIndex
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            id: bar
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            contentItem: Rectangle {
                implicitWidth: bar.pressed ? 8 : 6
                radius: 3
                color: "#60000000"
            }
            background: Item {}  // the style fades it in and out
        }
        // A notch moves it at once: the entry the pointer comes over is kept in
        // view, which would cut a glide short.
        WheelScroll { view: list; glideMs: 0 }
        HoverHandler {
            onPointChanged: {
                const p = point.scenePosition
                if (root.pointerRest === null) root.pointerRest = p
                else if (Math.abs(p.x - root.pointerRest.x) + Math.abs(p.y - root.pointerRest.y) > 1)
                    root.pointerMoved = true
            }
        }
    }
}
