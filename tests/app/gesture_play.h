#pragma once
// Gesture scripts played on the real window and judged line by line: the
// driver's numbered fingers, the mouse, wheel turns and keys, and at each
// `wait 3000` the window against what the gestures since the last one meant.
// The seeded gesture test draws its scripts through it and replays a script
// (a shrunk one, or a file) through it alike, so a script fails the same way
// wherever it runs.
//
// What a `wait 3000` checks, after the lines since the one before:
//  - the window at rest within a second of its own clock, the drawer open or
//    shut, and Qt printed nothing;
//  - a control fired only where a press meant for it pressed it: a finger's
//    tap (it moved no further than the drag distance and no other press
//    dragged while it was down; one that another's drag cancelled drags
//    nothing itself; one on a gliding view may only stop it), a click, a
//    drag begun on a slider while nothing dragged; a tap beside the dialog on
//    top closes it; nothing else changes a field, closes a screen or opens a
//    list; a press that landed while a popup opened or closed, or on a
//    gliding view, may tap or drag any control near where it landed, the
//    window moving under it on the press's way;
//  - a gesture that is one tap or click on a control, on a window at rest,
//    does what it means: the control fires, a drop-down opens its list, an
//    entry closes it;
//  - a slider whose drag the page took (it went across first) leaves the
//    keyboard focus where it was.
// Keys and the driver's own commands (tap, back, wait) are not judged but for
// the rest after them.
#include <QAnimationDriver>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drive/lib/drive.h"
#include "qt_warnings.h"

class QQuickItem;

namespace app {
class Application;
}

namespace app::testing {

// The window's own clock: animations advance 16 ms a tick of a timer of the
// event loop, however late a busy machine runs it, and the clock goes on while
// nothing animates; time on it, not the wall's, tells how long the window took
// to come to rest.
class StepClock : public QAnimationDriver {
public:
    StepClock();
    ~StepClock() override;
    qint64 elapsed() const override { return now_; }

private:
    QTimer timer_;
    qint64 now_ = 0;
};

// What went wrong: two faults are the same when their kinds are.
struct Fault {
    std::string kind, detail;
    bool empty() const { return kind.empty(); }
    std::string text() const { return detail.empty() ? kind : kind + " " + detail; }
};

// The controls that fired (their signals of a tap, a pick, a slider's move).
class FireWatch;

class Player {
public:
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Plays a line and judges it; false once a fault is found, by this line
    // or an earlier one (later lines are not played).
    bool line(const std::string& text);
    // A line of the driver's own that may not run (a `back` with nothing to
    // close): why it did not, and no fault.
    std::string tryLine(const std::string& text);
    const Fault& fault() const { return fault_; }
    Application& app() const;

    // What the draw asks of the window.
    // The open drop-down list, if one shows.
    QObject* openList() const;
    // The list, the popup on top, or the page: where presses go.
    QQuickItem* topSurface() const;
    // The centres of the controls in sight on the top surface, by kind.
    std::map<std::string, std::vector<QPointF>> controls() const;
    // What a press at the window point reaches first.
    QQuickItem* pressedAt(QPointF p) const;
    // The control that takes taps a press at the window point reaches, if any.
    QQuickItem* tapControlAt(QPointF p) const;
    bool sliderAt(QPointF p) const;
    bool still() const;

private:
    // A finger's or the mouse's press, from its landing to its lift.
    struct Press {
        bool mouse = false;
        QPointF landed, at;
        double reach = 0;         // how far it went from where it landed, along x or y
        bool free = true;         // no drag went on as it landed
        bool crossed = false;     // another's drag went on while it was down: it taps and drags nothing
        bool glide = false;       // a finger that landed on a view moving by itself
        bool beside = false;      // it landed beside the dialog on top
        bool besideList = false;  // a finger beside an open list: it only closes it
        // It landed while a popup opened or closed: what its press reaches
        // moves under it, so any control near the point may take it.
        bool unsettled = false;
        // What it pressed, and every item around that; what watched it there.
        std::vector<const QObject*> around;
        // The control that takes taps it pressed: where it stands in `around`.
        std::optional<std::size_t> control;
        QPointer<QQuickItem> controlItem;
        std::string controlName;
        QPointer<QQuickItem> slider;  // the slider it pressed
        double sliderWas = 0;
        std::optional<QPointF> firstDrag;  // its way once past the drag distance
        bool tapped = false;               // it lifted as a tap
    };
    struct Fired {
        const QObject* sender;
        std::string name;
        bool gone;  // no longer in the window as it fired (a row its list dropped)
    };
    // The lines since the last `wait 3000`.
    struct Chain {
        bool open = false;
        bool began = false;     // the window was at rest as it began
        bool unjudged = false;  // keys, or the driver's own commands
        bool wheel = false;
        std::vector<std::string> lines;  // its gestures' lines
        std::string before;              // the window as it began
        QObject* listBefore = nullptr;
        QPointer<QQuickItem> focusBefore;
        std::set<const QObject*> allowed;  // what its meant presses pressed
        bool closesDialog = false;         // a tap beside the dialog on top
        bool unsettled = false;            // a tap of an unsettled press: a control its list dropped may fire
        std::vector<Press> presses;        // each press once it ended
    };

    void start();
    void land(int id, QPointF at, bool mouse);
    void arrived(int id);
    void moved(int id, const std::vector<QPointF>& by);
    void lifted(int id, bool cancelled);
    void checkpoint();
    bool rest();
    bool drawerAtAnEnd() const;
    std::string restWords() const;
    void judge();
    std::string snapshot() const;
    void setFault(std::string kind, std::string detail = {});
    std::string nameOf(const QObject* item) const;

    StepClock clock_;
    QtWarnings warnings_;
    std::ostringstream out_;
    std::unique_ptr<drive::Lines> lines_;
    std::unique_ptr<FireWatch> fires_;
    std::vector<Fired> fired_;   // since the chain began
    std::map<int, Press> down_;  // by finger number; 0 for the mouse
    Chain chain_;
    Fault fault_;
};

// The lines played in a fresh window until a fault: it, and how many lines
// were played (the last found it).
struct Replay {
    Fault fault;
    std::size_t played = 0;
};
Replay replay(const std::vector<std::string>& lines);

}  // namespace app::testing
