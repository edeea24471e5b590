#pragma once
// Drives the real window offscreen the way a user does: mouse presses, moves and
// releases, keys, hovering; scrolls views so that an item shows before it is
// touched, and waits on conditions with a bounded timeout instead of sleeping.
#include <QElapsedTimer>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QGuiApplication;
class QQuickItem;
class QQuickWindow;

namespace app {

class Application;

namespace testing {

// The process's one QGuiApplication (made on first use).
QGuiApplication& qtApp();

// Runs the event loop for about ms milliseconds.
void spin(int ms);
// Sleeps until something comes for the event loop (a post from another
// thread, a timer due, a descriptor it watches ready), and delivers it.
void waitForEvents();
// Runs the event loop until the condition holds or timeoutMs pass; the final answer.
// The bound is generous: a busy machine may take seconds for what is quick alone.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
// Until what is queued for the event loop now has been delivered (in its
// order); whether that came within timeoutMs.
bool waitQueued(int timeoutMs = 10000);
// Until the window has drawn a frame asked for now (a frame also brings the
// hover that an item moved under a resting pointer gets); whether it did.
bool waitForFrame(QQuickWindow* window, int timeoutMs = 10000);

// The first item at or under root (breadth first) for which the test holds.
QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& test);
// The first item at or under root whose `text` property equals text.
QQuickItem* findItemWithText(QQuickItem* root, const QString& text);

// What a press at a window point reaches first, asked from `root` down as the
// window asks: the target (or an item inside it), something else that takes the
// press (set in `other`), or nothing.
enum class Hit { None, Target, Other };
Hit pressAt(QQuickItem* root, QPointF scene, QQuickItem* target, QQuickItem*& other);

class Driver {
public:
    explicit Driver(Application& app) : app_(app) {}

    QQuickWindow* window() const;
    // Until nothing is on its way over a few rounds of events: no request or
    // file work in flight, no picture loading, no popup or list opening or
    // closing, no view gliding, no bar growing; whether that came within timeoutMs.
    bool waitStill(int timeoutMs = 10000);
    // The item of the node with the key (topmost open root first).
    QQuickItem* item(std::string_view key) const;

    // Scrolls the views around the item, innermost first, only where `need`
    // (item coordinates; the whole item when empty) is not wholly in sight, and
    // only as far as that needs, as a user would; a need larger than a view is
    // brought in from its start. Where something floats over the item then (the
    // floating button at a view's foot), as revealAtTop does.
    void reveal(QQuickItem* it, QRectF need = {});
    // The same for a press at a point of the item: where something floats
    // over that point, as revealAtTop does.
    void revealAt(QQuickItem* it, QPointF local, QRectF need = {});
    // Scrolls every view around the item so that it stands 20 px below their
    // tops, clear of what floats at a view's foot.
    void revealAtTop(QQuickItem* it);
    // A press and release at a point of the item (its own coordinates).
    void click(QQuickItem* it, QPointF local);
    void click(QQuickItem* it);  // at its centre
    // A press at `from`, moves in steps to `to`, a release there (item coordinates).
    void drag(QQuickItem* it, QPointF from, QPointF to, int steps = 8);
    // One continuous drag through the points (item coordinates): a press at the
    // first, moves in steps of about `step` pixels, a release at the last.
    void dragPath(QQuickItem* it, const std::vector<QPointF>& points, double step = 10);
    // Moves the pointer over the item's centre without pressing.
    void hover(QQuickItem* it);
    // A double click at a point of the item (its own coordinates).
    void doubleClick(QQuickItem* it, QPointF local);
    // Drags a slider's handle to the position of value, the pointer moving a pixel
    // at a time in window coordinates fixed at the press (a slider that moves
    // under it is not followed).
    void dragSliderTo(QQuickItem* slider, double value);
    // The same in three steps, to look at the slider while it is held: a press on
    // the handle, moves to the position of value, and the release there.
    void pressSliderHandle(QQuickItem* slider);
    void holdSliderAt(QQuickItem* slider, double value);
    void releaseSlider();
    void key(int k, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A press and release of the right button at a point of the item.
    void rightClick(QQuickItem* it, QPointF local);
    // A wheel turn with the pointer at a point of the item, where it stands (no
    // view scrolls first): eighths of a degree, 120 a notch (y negative: towards
    // the user, down the page; x: a tilt wheel).
    void wheel(QQuickItem* it, QPointF local, QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The same at a window point, stamped `afterMs` after the previous event; a
    // touchpad's move when `pixels` is not null.
    void wheelAt(QPointF scenePos, QPoint angleDelta, Qt::KeyboardModifiers modifiers, int afterMs,
                 QPoint pixels = {});
    // A drag in parts, to look between them: a press at a point of the item
    // where it stands (no view scrolls first), moves from where the pointer is by
    // `by` (window pixels) in steps of about 5, and the release where it is.
    void press(QQuickItem* it, QPointF local);
    void moveBy(QPointF by);
    void release();

    // A finger on a touch screen, its events delivered as the window gets them
    // from the platform (each touch a new gesture, never a double tap's second): a swipe through the points (item coordinates, fixed in
    // the window at the touch), moving about `step` pixels every `stepMs`, and
    // the lift at the last; a touch held still for `ms` and lifted.
    void swipe(QQuickItem* it, const std::vector<QPointF>& points, double step = 10, int stepMs = 8);
    void hold(QQuickItem* it, QPointF local, int ms);
    // `n` taps of a finger on the item's centre where it stands, each touch
    // held 40 ms, `gapMs` from a lift to the next touch: the window sees taps
    // soon after each other as a player's quick taps (a double tap among them).
    void taps(QQuickItem* it, int n, int gapMs);
    // The same with the mouse's left button, each click's events as the window
    // gets them from the system (which makes a double click of two quick ones).
    void clicks(QQuickItem* it, int n, int gapMs);
    // A finger on a window point for `ms` and lifted, at once: no wait for a
    // double tap's time since the last touch.
    void touchAt(QPointF scene, int ms);
    // The same by hand: a touch at a point of the item, moves by `by` (window
    // pixels), and the lift where the finger is.
    void touch(QQuickItem* it, QPointF local);
    void touchMoveBy(QPointF by, double step = 10, int stepMs = 8);
    void lift();
    // A swipe through window points (fixed in the window), as `swipe` moves;
    // nothing scrolls first.
    void swipeAt(const std::vector<QPointF>& scenePoints, double step = 10, int stepMs = 8);
    // A second finger put down at a window point and held still there while
    // the first touches, moves and lifts, until liftSecond; either may come
    // while the first is on the screen.
    void touchSecond(QPointF scene);
    void liftSecond();
    // The first finger lifts in the very event in which a second lands at a
    // window point (one event of the screen holds both); the second rests
    // until liftSecond.
    void liftAsSecondLands(QPointF scene);
    // The same for the next swipe or swipeAt, at a window point: down before
    // its touch (`late`: after its first move), lifted after its lift
    // (`early`: after its last move, before the lift).
    struct SecondFinger {
        QPointF at;
        bool late = false, early = false;
    };
    void secondDuringSwipe(const SecondFinger& second) { plan_ = second; }

    // Fingers by number, each landing, moving and lifting in its own time:
    // every event of the screen holds every numbered finger on it, the others
    // still; `cancelPoints` is the system taking them all away (a call comes,
    // a gesture of its own). Apart from the fingers above: none of theirs is
    // down meanwhile.
    void pointDown(int n, QPointF scene);
    void pointMove(int n, QPointF by, double step = 10, int stepMs = 8);
    void pointUp(int n);
    void cancelPoints();
    // The numbered fingers stay as they are for ms, on their clock too.
    void restPoints(int ms);
    bool pointIsDown(int n) const;
    bool anyPointDown() const;
    // The mouse's left button pressed at a window point; moveBy and release go on from it.
    void mousePressAt(QPointF scene);

private:
    void send(int type, QPointF scenePos, int button, int buttons);
    // The finger down at a window point.
    void touchDown(QPointF scene);
    // The first finger's touch event (a press, a move or a lift at a window
    // point), with the second finger resting in it when one is down.
    void sendTouch(int state, QPointF scene);
    // A swipe's moves from its first point and its lift, with the second
    // finger's late touch and its lifts.
    void swipeMoves(const std::vector<QPointF>& points, double step, int stepMs,
                    const std::optional<SecondFinger>& second);
    // A touch at a window point, never a double tap's second: it waits out the
    // double-tap time after a touch near it.
    void touchAnew(QPointF scene);
    // The fingers stay as they are for ms, on the finger's clock too.
    void rest(int ms);
    // The stamp of the screen's next event: none for the touch that puts the
    // first finger down (its own, which starts the clock).
    std::optional<qint64> touchStamp() const;
    // Whether something else takes a press at the point of the item.
    bool covered(QQuickItem* it, QPointF local) const;
    // The pointer moved over a point of the item and the button pressed there;
    // returns the point in the window.
    QPointF pressOn(QQuickItem* it, QPointF local, Qt::MouseButton button);
    // Where the handle of a slider stands for a value, in the slider's coordinates.
    static QPointF sliderPoint(QQuickItem* slider, double value);

    Application& app_;
    QPointF pointer_;        // where the last mouse event was, in the window
    QPointF finger_;         // where the finger is, in the window
    QElapsedTimer touched_;  // since the finger last went down, and where
    QPointF touchedAt_;
    std::optional<QPointF> second_;    // where the second finger rests
    int fingerId_ = 0, secondId_ = 0;  // touch ids: the finger down first has 0
    bool fingerDown_ = false;
    // The finger's clock: each event of the screen while a finger is on it is
    // stamped from the stamp of the touch that put the first one down, as far
    // on as the gesture means (a move every stepMs, a hold's ms), however late
    // a busy machine sends it: the window tells a long press from a tap or a
    // swipe, and a fling's speed, by the stamps.
    qint64 touchBase_ = 0, touchAfter_ = 0;
    std::optional<SecondFinger> plan_;  // the second finger of the next swipe
    // The numbered fingers: touch ids 10 + n, where each is; their clock as the finger's.
    void sendPoint(int n, int state);
    std::vector<std::pair<int, QPointF>> points_;
    qint64 pointsBase_ = 0, pointsAfter_ = 0;
    static inline quint64 clock_ = 1000000;
};

}  // namespace testing
}  // namespace app
