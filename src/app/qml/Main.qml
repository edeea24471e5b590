import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The window: a stage the renderer fills, the snack bar and the shared tooltip.
ApplicationWindow {
    id: window
    width: 1280
    height: 800
    visible: false
    Material.theme: Material.Light
    Material.primary: primaryColor
    Material.accent: primaryColor
    property color primaryColor: "#2196F3"

    Item {
        id: stage
        objectName: "stage"
        anchors.fill: parent
    }

    // One tooltip for every chip and floating button, shown above its item.
    Rectangle {
        id: tip
        objectName: "tooltip"
        property alias text: tipText.text
        visible: false
        z: 1000
        color: "#E6616161"
        radius: 4
        width: tipText.implicitWidth + 16
        height: tipText.implicitHeight + 8
        Label { id: tipText; anchors.centerIn: parent; color: "white"; font.pixelSize: 12 }
    }

    // The copy menu of selectable texts, one for them all, made when first asked
    // for. Its labels are the current language's: the renderer sets them as it
    // opens.
    property string copyLabel: "Copy"
    property string selectAllLabel: "Select All"
    signal textMenuOpening()
    property var textMenu: null
    // One selection at a time: the text that holds it (the pointer rules clear
    // it on a press elsewhere).
    property TextEdit selecting: null
    function claimSelection(editor) {
        if (selecting && selecting !== editor) selecting.deselect()
        selecting = editor
    }
    function openTextMenu(editor, x, y) {
        textMenuOpening()
        if (!textMenu) textMenu = textMenuMaker.createObject(window)
        textMenu.show(editor, x, y)
    }
    Component {
        id: textMenuMaker
        Menu {
            id: menu
            objectName: "textmenu"
            property TextEdit editor: null
            function show(e, x, y) {
                if (editor) editor.menu = false
                editor = e
                e.menu = true
                popup(e, x, y)
            }
            // The text keeps its selection and takes the focus back.
            onClosed: {
                if (editor) {
                    editor.menu = false
                    editor.forceActiveFocus()
                }
                editor = null
            }
            MenuItem {
                objectName: "copy"
                text: window.copyLabel  // qmllint disable unqualified
                enabled: !!menu.editor && menu.editor.selectedText !== ""
                onTriggered: menu.editor.copy()
            }
            MenuItem {
                objectName: "selectall"
                text: window.selectAllLabel  // qmllint disable unqualified
                onTriggered: menu.editor.selectAll()
            }
        }
    }

    // The snack bar: never more than a third of the window, a longer text
    // scrolls inside it, and its × (a Tab stop; Escape presses it too when
    // nothing above takes the key) always lies in the window.
    Rectangle {
        id: snack
        objectName: "snackbar"
        property alias text: snackText.text
        property bool closable: false
        visible: false
        // The top page's drawer (the renderer sets it; null while a dialog is
        // over it). While it is open the bar stands in front of it and its shade,
        // just above the popups' layer: beside it or over its foot (VDrawer).
        property VDrawer drawer: null
        readonly property bool overDrawer: drawer !== null && drawer.visible
        parent: overDrawer ? Overlay.overlay.parent : window.contentItem
        z: overDrawer ? Overlay.overlay.z + 1 : 1001
        anchors {
            left: parent.left; right: parent.right; bottom: parent.bottom
            leftMargin: overDrawer && drawer.barBeside ? drawer.position * drawer.width : 0
        }
        height: Math.min(Math.max(48, snackText.implicitHeight + 28), Math.max(48, Math.floor(parent.height / 3)))
        color: "#323232"
        signal closeClicked()
        onVisibleChanged: snackScroll.contentY = 0
        // The bar is a surface: a press on it never reaches what lies under it.
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: (wheel) => { wheel.accepted = true } }
        // Its edge stands apart from whatever it covers, by 3:1 at least (a red
        // bar over the red tab of the outside sites, a dark one over a shade): a
        // white line outside a near-black one, so that one of the two always
        // contrasts with the page. Along its top, and its left side beside the
        // drawer; the other sides lie outside the window.
        Rectangle {
            id: snackEdge
            objectName: "snackedge"
            readonly property int line: 2
            anchors {
                fill: parent
                leftMargin: snack.anchors.leftMargin > 0 ? 0 : -2 * line
                rightMargin: -2 * line; bottomMargin: -2 * line
            }
            color: "transparent"
            border { width: line; color: "white" }
            Rectangle {
                anchors { fill: parent; margins: snackEdge.line }
                color: "transparent"
                border { width: snackEdge.line; color: "#212121" }
            }
        }
        Flickable {
            id: snackScroll
            objectName: "snackscroll"
            anchors {
                left: parent.left; leftMargin: 16
                right: snack.closable ? closeButton.left : parent.right; rightMargin: snack.closable ? 8 : 16
                top: parent.top; bottom: parent.bottom; topMargin: 14; bottomMargin: 14
            }
            clip: true
            contentWidth: width
            contentHeight: snackText.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            ScrollBar.vertical: ScrollBar { policy: snackScroll.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }
            Label {
                id: snackText
                objectName: "snacktext"
                width: snackScroll.width
                y: Math.max(0, (snackScroll.height - implicitHeight) / 2)
                color: "white"
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }
        Text {
            id: closeButton
            objectName: "snackclose"
            visible: snack.closable
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            text: "×"
            color: "white"
            font.pixelSize: 20
            activeFocusOnTab: true
            // A tap, or Space and Enter while it has the keyboard focus.
            function press() { snack.closeClicked() }
            MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: closeButton.press() }
        }
    }
}
