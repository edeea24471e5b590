#pragma once
// The window's pointer gestures, mouse and touch alike, in one place. It watches
// every pointer event before the window hands it to an item, and keeps these
// rules (each in an input_*.cpp named for it: the table below; the made-up
// release that views are sent, which rests on Qt's internals, in
// input_qt_release.cpp):
//  - A drag is never a tap, and it scrolls one view at the pointer's pace: a
//    press that goes further than the drag distance ends on nothing, and moves
//    the nearest view around it that scrolls the drag's way (along its longer
//    side) and has room that way, whatever it started on, the point pressed
//    staying under the pointer. A control that takes taps (a button, a chip, a
//    tile, a card, a drop-down, a check box, a dialog's barrier) loses the
//    press to that view, or to nobody where no view scrolls that way, so its
//    release does nothing; a view that took the press itself is moved the same
//    way. What takes a drag for itself keeps it: a scroll bar's thumb or a
//    slider that the drag goes along, a text the mouse selects; a thumb or a
//    slider the drag goes across loses it as a control does (a slider then
//    takes back the value a click on its track gave it, and gives the
//    keyboard focus back where the press found it; a thumb what it followed
//    within the drag distance).
//  - As a phone's list does once it scrolls: a press inside what another
//    press drags (its view and the views around it and what floats over them,
//    such as the floating button, or the drawer, or a drag that moves no
//    view: the whole window) is cancelled, whether it came before the drag began or
//    after and whichever lifts first: it taps nothing, a slider keeps its
//    value, and it drags nothing more. One that lands while the drag goes on
//    belongs to the view whatever comes next, the dragging finger's pause or
//    lift (in the same event too): it never reaches the control under it.
//  - A finger's tap that lifts within the drag distance, off the small control
//    it pressed, taps it; a touch beside an open drop-down list only closes it:
//    no item takes it (nothing scrolls, the drawer's edge does not follow it),
//    and a press on the list (before it or while it is down) picks nothing.
//  - A tap on a modal dialog's barrier (press and lift beside the dialog on
//    top) closes it; nothing else there does.
//  - What a press kept from the items or cancelled went past on its way is told
//    it ended, so that every gesture leaves every view at rest: the pointer
//    handlers that watched it lose their grab of it as Qt takes one away, and
//    each view under a kept one (a column and the page around it alike) sees
//    a release once the window has handed it on. Every motion of a view has
//    an owner, a press that went past it or its own fling: when a press
//    ends, whatever took it, a view it went past that it leaves moving, with
//    no fling and no other press on it, is told it ended and comes to rest.
//  - A touch on a view that moves on its own (a fling, a wheel's glide) stops it
//    and does nothing else: it is no tap, and a drag from it scrolls. A click
//    stops a fling under it too, and clicks.
//  - Every tap counts: a finger's second tap soon after the first on a control
//    without a double-tap action is a tap of its own, as the mouse's is.
//  - A tap on what watches for taps without taking the press (a damage row's
//    heading, whose texts select and whose row scrolls): a press and release in
//    place, shorter than a long press, presses it; for a finger too, whose
//    release a view under it keeps for itself.
//  - A long press is a finger held within the drag distance for the hold time,
//    by the finger's own events' stamps: on a selectable text it selects the
//    word under it (the text's hold) once that time has passed with no move
//    read, and opens the copy menu as it lifts (letGo). A move past the drag
//    distance or the lift stamped before that time, read late by a window that
//    was busy, takes the hold back (unhold): the swipe or tap it was does what
//    a quick window makes of it. How long a press was, for a tap, goes by the
//    stamps too.
//  - One selection at a time, as in a browser: a press elsewhere, or a click
//    that does not drag (a double click aside, which selects a word), leaves
//    no text selected; a finger's touch elsewhere also closes the copy menu a
//    long press opened.
//  - A stroke area follows its drag (the hidden mode's pattern) from the
//    window's own events, whoever takes them, until a control keeps the drag.
//  - Shift turns a vertical wheel sideways, as a tilt wheel turns.
//  - An open drawer follows a sideways drag toward its edge that starts on it
//    or on its shade and that no control keeps, and closes once it is past
//    half its width (or flung that way); a click after a double click (a triple
//    click) keeps the selection it makes, as the double click's does. A drawer
//    opening from its edge after a finger (its own drag) is followed on by the
//    rule when another item takes that finger from it, and either way ends
//    open or shut when the finger lifts or is cancelled, its panel letting
//    go of the grab its drag kept: the next press there does what it means.
//
// Where each rule lives, and where the press's life (eventFilter() and
// pointer(): pressed(), moved(), lifted()) hands on to it:
//
//   rule                                    file                  entry points
//   a press's life; what a control lost     input.cpp             pointer(): pressed(), moved(), lifted();
//     goes to the sink                                            takeAway()
//   a drag scrolls one view and flings; a   input_drag.cpp        moved(): takesDrags(), viewToward(),
//     touch stops a glide; what loses a                           ViewDrag::follow(); lifted(): ViewDrag::fling();
//     drag across it gives it back                                pressed(): stopGlideAt(), stopFlingsAt();
//                                                                 takeAway(): takeBack()
//   the drawer's drag, and its settling     input_drawer.cpp      moved(): drawerToward(), followDrawersOwnDrag(),
//                                                                 DrawerDrag::follow(); lifted():
//                                                                 DrawerDrag::letGo(), settleDrawerLater()
//   a press in what another drags is        input_cancel.cpp      pressed(): dragHolds(); moved(): inDraggedView();
//     cancelled, or kept from the items                           eventFilter(): keepFromItems()
//   taps: off a small control, beside an    input_taps.cpp        pressed(): openListsBeside(), dialogBeside(),
//     open list, on a dialog's barrier,                           thirdClick(); lifted(): tapSlidOff(), tapped();
//     a second tap, a third click                                 eventFilter(): plainSecondTap()
//   a finger's long press on a text; one    input_hold.cpp        watcherGrabbed(), holdTimeUp(); moved() and
//     selection at a time                                         lifted(): endHold(); pressed():
//                                                                 clearSelectionUnless()
//   a view a press went past comes to       input_rest.cpp        pressed(): viewsUnder(); lifted(): restAfter()
//     rest when the press ends
//   the stroke area's drag                  input_stroke.cpp      strokeStarted(); pointer(): strokeMove(),
//                                                                 strokeEnd()
//   Shift turns the wheel sideways          input_wheel.cpp       eventFilter(): shiftWheel()
//   the made-up release a view is told      input_qt_release.cpp  sendMadeUpRelease(), letViewsGo(), viewsAt()
//     (Qt's internals)
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QPointingDevice>
#include <functional>
#include <optional>
#include <vector>

#include "view/node.h"

class QEventPoint;
class QPointerEvent;
class QQuickItem;
class QQuickWindow;

namespace app {

class PointerInput : public QObject {
    Q_OBJECT
public:
    // `pans` gets a stroke area's drag: its start, each move, its end.
    using PanSink = std::function<void(QObject* area, const view::Pan& pan)>;
    PointerInput(QQuickWindow* window, PanSink pans, QObject* parent = nullptr);
    ~PointerInput() override;

    // Whether what has the press keeps a drag that starts on it and goes along
    // (`across`: sideways) or across: it is no control that takes taps.
    bool takesDrags(const QObject* grabber, bool across, bool touch) const;

public slots:
    // A press reached a stroke area (its `started` signal): where, and the touch
    // point's id (-1 for the mouse).
    void strokeStarted(QPointF at, int touchId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A drag's last points (time, place along its way), whose speed a fling
    // takes.
    class Track {
    public:
        void add(qint64 time, double along);
        // The speed of its last moments, 0 when it rested before `time`.
        double speed(qint64 time) const;

    private:
        std::vector<std::pair<qint64, double>> points_;
    };

    // The view a drag moves for a control that lost it (input_drag.cpp): the
    // point pressed stays under the pointer, and the view flings on at the lift.
    struct ViewDrag {
        QPointer<QQuickItem> view;  // null until a control loses the drag
        bool across = false;        // it moves sideways
        QPointF anchor;             // where the drag took it over
        double start = 0;           // where the view stood then
        Track track;
        void begin(QQuickItem* taken, bool sideways, QPointF from);
        void follow(QPointF at, qint64 time);
        void fling(qint64 time);
    };

    // The drawer a drag moves (input_drawer.cpp): an open one that a sideways
    // drag takes toward its edge, or one that opens from its edge after the
    // finger by its own drag (Qt's), which the rule follows on where another
    // item takes the finger from its panel. Either settles at the lift.
    struct DrawerDrag {
        QPointer<QObject> drawer;  // null until it moves one
        bool own = false;          // its own drag, not the rule's
        bool held = false;         // and its panel held the finger
        QPointF anchor;            // where the rule took it over
        double start = 0;          // where it stood then
        Track track;
        void begin(QObject* taken, QPointF from);
        void follow(QPointF at, qint64 time);
        // Open or shut, by where it stands and how it was flung (`time` -1:
        // cancelled, not flung).
        void letGo(qint64 time);
    };

    // A press on its way: where it went down, whether it has gone past the drag
    // distance, and what it pressed.
    struct Press {
        // What it may still do. A press taps, unless it stopped a view that moved
        // on its own (it drags and holds, but taps nothing), closed the open lists
        // beside it (it does nothing else), or lies in a view another press drags
        // (it does nothing more).
        enum class Fate { Taps, StopsAGlide, ClosesAList, Cancelled };
        int id = -1;       // the touch point's, or -1 for the mouse's left button
        QPointF at;        // in the window
        qint64 stamp = 0;  // when it went down, by the event's own clock
        Fate fate = Fate::Taps;
        bool moved = false;
        bool across = false;  // the drag went sideways first
        bool twice = false;   // a double click's second press
        // Where it taps nothing whatever comes next: the views other presses
        // dragged as it landed, the lists a touch beside closed.
        std::vector<QPointer<QQuickItem>> lost;
        std::vector<QPointer<QQuickItem>> closes;  // the lists it closed, a finger beside them
        // The modal dialog on top that it landed beside (its popup item): a tap
        // there closes it.
        QPointer<QQuickItem> beside;
        // Kept from the items it landed on (in a view another press dragged,
        // or all of them beside an open list): the window hands it to the sink
        // alone.
        bool keptFromItems = false;
        ViewDrag drag;
        DrawerDrag drawer;
        // The selectable text under a finger (its watcher took the press), and
        // whether the finger's hold selected a word there.
        QPointer<QQuickItem> text;
        bool held = false;
        // What had the keyboard focus as it went down: a control that gives
        // back what the press did gives the focus back there.
        QPointer<QQuickItem> focus;
        // The first item that took a finger's press: the views around it saw
        // the press through their filters, whatever took it from it after.
        QPointer<QQuickItem> first;
        // The views it went past as it landed (each saw it through its filter,
        // or took it): it holds their motion until it ends.
        std::vector<QPointer<QQuickItem>> owns;
        quint64 serial = 0;  // tells this press from a later one with its id
        // Whether it does nothing but what its fate left it: no tap, no hold, no drag.
        bool idle() const { return fate == Fate::ClosesAList || fate == Fate::Cancelled; }
    };

    void pointer(QPointerEvent* e);
    // What a point of the event is to the rules: a press, a move or a lift (of
    // a finger, or of the mouse's left button), or none of them.
    enum class Step { None, Down, Move, Up };
    Step stepOf(QPointerEvent* e, const QEventPoint& pt, bool touch);
    void pressed(int id, QPointF at, qint64 stamp);
    // A move of the press (the lift's last position too), and its lift.
    void moved(QPointerEvent* e, const QEventPoint& pt, Press& p, qint64 stamp, bool touch);
    void lifted(QPointerEvent* e, const QEventPoint& pt, Press& p, qint64 stamp, bool touch);
    // The pointer handlers that watch a lifting finger are told their watch
    // ended before the lift reaches them. Qt 6.4's single-point handlers read
    // a finger's lift as a mouse's (the buttons it holds from the touch
    // event's memory), and some kept the lifted finger as theirs: at the next
    // touch without it, Qt warned that it was neither cancelled nor released.
    static void endWatches(QPointerEvent* e, const QEventPoint& pt);
    // A finger's long press: the text whose watcher took it, the hold once its
    // time has passed, and its end. The first item that took a finger's press.
    void watcherGrabbed(QObject* grabber, QPointingDevice::GrabTransition transition, const QPointerEvent* e,
                        const QEventPoint& pt);
    void holdTimeUp(quint64 serial);
    // Its end (a move past the drag distance, the lift) stamped `stamp`:
    // letGo once held for the hold's time, unhold sooner.
    void endHold(Press& p, qint64 stamp);
    static int holdMs();
    // The nearest view around what has the press that scrolls the drag's way.
    static QQuickItem* viewFor(QObject* grabber, bool across);
    // Whether the view can scroll that way (sideways when `across`).
    static bool movesAlong(const QQuickItem* view, bool across);
    // The nearest of those views that has room the drag's way (`by`: the
    // drag along it so far); the nearest of them all when none has.
    static QQuickItem* viewToward(QObject* grabber, bool across, double by);
    // The same under the window point, in the popup on top there: the popups'
    // layer takes a finger's press beside another's (a drawer's drag).
    static QQuickItem* popupViewAt(QQuickItem* layer, QPointF at, bool across, double by);
    // Whether the rule moves the view that took the press itself: a view's
    // own drag ran beside the rule's (a watcher's filter showed it to the
    // page around it), a page took it from its column, and it followed only
    // the first point of an event (a resting finger's).
    static bool takesViewsDrag(QObject* grabber);
    // What lost a drag across it takes back what it did with the press: a
    // slider the value a click on its track gave it, and the keyboard focus
    // the press gave it; a scroll bar's thumb what it followed within the
    // drag distance.
    static void takeBack(QObject* grabber, const Press& p);
    // The press of the point goes to the sink, its control's and views' as
    // a cancel (a slider's track click undone), and with `watchers` from the
    // pointer handlers that watch it too. The views around the first item
    // that took it are told it ended as well: the popups' layer takes a
    // finger from a control in a modal dialog while another rests beside it.
    void takeAway(QPointerEvent* e, const QEventPoint& pt, const Press& p, QPointF at, bool watchers);
    // What another press's drag holds for a finger: its view or drawer
    // (draggedItem), or, for a drag that moves neither (along a slider, on
    // the stroke area, on nothing), the whole window; null before it drags.
    // For a finger `landing`, a press that drags nothing more (cancelled) and
    // moves holds the whole window too: no new touch taps while one moves.
    QQuickItem* dragHolds(const Press& other, bool landing = false) const;
    // Whether what the point presses (or watches it) lies in a view or a
    // drawer that another press drags or that it lost, or is the shade of the
    // popup it is in.
    bool inDraggedView(QPointerEvent* e, const QEventPoint& pt, const Press& self) const;
    // The modal dialog on top (its popup item) when the point lies beside it,
    // on its barrier; else null.
    QQuickItem* dialogBeside(QPointF at) const;
    // The open drop-down lists (their popups) that the point lies beside.
    std::vector<QPointer<QQuickItem>> openListsBeside(QPointF at) const;
    // A finger that lifts within the drag distance of where it went down (it
    // made no drag), off the small control it pressed, still taps it, as on
    // a phone: whether it did. `at`: where it lifted, in the window.
    bool tapSlidOff(QPointerEvent* e, const QEventPoint& pt, QPointF at, const Press& p);
    // The drawer that shows, when a sideways drag by `d` goes toward its edge.
    QObject* drawerToward(QPointF d) const;
    // The drawer's own drag of the press (Qt's): found by the grab its panel
    // takes, and taken over by the rule once another item has the finger.
    void followDrawersOwnDrag(QPointerEvent* e, const QEventPoint& pt, Press& p);
    // After the window has handed a lift on: a drawer its drag left part open
    // with nothing moving it settles, open or shut.
    void settleDrawerLater(QObject* drawer);
    // The drawer that shows, open or part open; else null.
    QObject* shownDrawer() const;
    // Every view under the window point, which a press there goes past.
    std::vector<QPointer<QQuickItem>> viewsUnder(QPointF at) const;
    // Once the press has ended: each view it went past that it leaves
    // "moving", with no fling of its own and no other press on it, is told
    // the press ended and comes to rest.
    void restAfter(const Press& press);
    // A press soon after a double click, where it was: its third click.
    bool thirdClick(QPointF at) const;
    // A view under the point that moves on its own, stopped.
    bool stopGlideAt(QPointF at) const;
    // The flings under a click, stopped before it goes on to what it clicks:
    // a view that saw it go to a text, which keeps the mouse, stopped but
    // stayed "moving" for good.
    void stopFlingsAt(QPointF at) const;
    // A finger's second tap on a control that has no double-tap action.
    bool plainSecondTap(QObject* watched, QEvent* e) const;
    // A finger's press on its way to an item in what it lost as it landed, or
    // to any item when it closes a list: it goes to the sink instead, and the
    // item never sees it; the pointer handlers that saw it on its way and the
    // views it went past are told it ended.
    bool keepFromItems(QObject* watched, QEvent* e);
    // A press released where it went down (a tap, unless it was held long).
    void tapped(QPointerEvent* e, const QEventPoint& pt, const Press& press);
    Press* find(int id);
    void clearSelectionUnless(QPointF at, bool touch);

    void strokeMove(QPointF scene);
    void strokeEnd();
    bool shiftWheel(QObject* watched, QEvent* e);

    QPointer<QQuickWindow> window_;
    PanSink pans_;
    QElapsedTimer clock_;
    QPointer<QQuickItem> sink_;  // takes what a control lost, to its end
    qint64 doubleAt_ = -1;       // when and where the last double click was
    QPointF doublePoint_;
    std::vector<Press> presses_;
    quint64 serial_ = 0;  // the last press's
    // The drag a stroke area follows since its press (a touch point's, or the
    // mouse's: -1), and where it was last.
    struct StrokeDrag {
        QPointer<QObject> area;
        int touchId = -1;
        QPointF last;
    };
    std::optional<StrokeDrag> stroke_;
};

}  // namespace app
