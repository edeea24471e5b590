#pragma once
// The keyboard on a desktop: the control that holds the focus shows a ring and
// comes into view when Tab brought it there, and Space or Enter press it as a
// tap does (the window's buttons, chips, tiles, cards and checkboxes; a closed
// drop-down opens its list). On a pushed page Escape, Alt+Left and Backspace
// (outside a text field) press its back arrow; where nothing above takes
// Escape, it closes the snack bar. A control that gets the focus
// back once what covered it has gone shows it as it did before, and one the
// keyboard is on comes clear of a snack bar that comes up over it.
// A click gives the focus to the control it presses, with
// no ring and without moving the page, so that what it opens gives the focus
// back there; the ring shows once a key is pressed. After the window is
// resized, the focused control is brought back into sight. Up, Down, Page Up,
// Page Down, Home and End that the focused control does not use move the
// nearest view around it that can go that way, as its wheel does; in an open
// drop-down's list Page Up and Page Down move the highlight by the entries
// that show, and the list follows it.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

class QKeyEvent;
class QMouseEvent;
class QQmlEngine;

namespace app {

class KeyboardFocus : public QObject {
    Q_OBJECT
public:
    // The ring is the window's child "focusring", visible while it marks a
    // control (its parent item).
    KeyboardFocus(QQuickWindow* window, QQmlEngine& engine, QObject* parent = nullptr);
    ~KeyboardFocus() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusMoved();
    void crossHid();
    void snackMoved();
    // The control a press that ends as a tap on it pressed: it takes the focus.
    void tapped(QMouseEvent* release);
    // The control a left button's release clicks, if it should take the focus.
    QQuickItem* clickedControl(QMouseEvent* release) const;
    // A key pressed while the pointer gave the focus: the ring shows from now on.
    void keyPressed(const QKeyEvent* k);
    void revealAfterResize();
    // A key that no control used moves the nearest view around the focus
    // that can move that way; whether one did.
    bool moveViews(const QKeyEvent* k);
    // Page Up or Down in an open drop-down's list: its highlight moves by the
    // entries that show; whether it was one.
    bool pageOpenList(const QKeyEvent* k);
    bool arrivedByKeys(QQuickItem* focus) const;

    QPointer<QQuickWindow> window_;
    QPointer<QQuickItem> ring_;
    QPointer<QQuickItem> focus_;  // what has the focus, and whether the keyboard gave it
    bool focusByKeys_ = false;
    QPointer<QQuickItem> beforeSnack_;  // what had the focus before the snack bar's ×
    int swallowRelease_ = 0;            // a key whose release is not passed on
    bool clicking_ = false;             // the focus moves to what a tap pressed
    bool tabbing_ = false;              // a Tab key is on its way
    bool resized_ = false;              // a reveal is queued after a resize
};

// Scrolls every view around the item just so far that all of it shows.
void scrollIntoView(QQuickItem* item);

// Gives the focus that `took` has back to `had`, the way `had` had it (with its
// ring when the keyboard gave it); where nothing had it, `took` and the scopes
// around it let it go.
void giveFocusBackTo(QQuickItem* had, QQuickItem* took);

// Gives the focus back inside `scope` (a page that something covered) to what
// had it there, the way it had it: with its ring when the keyboard gave it.
void giveFocusBack(QQuickItem* scope);

}  // namespace app
