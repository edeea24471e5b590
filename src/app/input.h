#pragma once
// The window's pointer gestures, mouse and touch alike, in one place. It watches
// every pointer event before the window hands it to an item, and keeps these
// rules:
//  - A drag is never a tap: a press that goes further than the drag distance
//    ends on nothing. A control that takes taps (a button, a chip, a tile, a
//    card, a drop-down, a check box, a dialog's barrier) loses the press, so its
//    release does nothing; the controls that take a drag for themselves (views,
//    sliders, scroll bar thumbs, texts being selected) keep it, and a view
//    takes the drag over where it goes the view's way.
//  - A tap on what watches for taps without taking the press (a damage row's
//    heading, whose texts select and whose row scrolls): a press and release in
//    place, shorter than a long press, presses it; for a finger too, whose
//    release a view under it keeps for itself.
//  - One selection at a time, as in a browser: a press elsewhere, or a click
//    that does not drag (a double click aside, which selects a word), leaves
//    no text selected.
//  - A stroke area follows its drag (the hidden mode's pattern) from the
//    window's own events, whoever takes them, until a control keeps the drag.
//  - Shift turns a vertical wheel sideways, as a tilt wheel turns.
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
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

    // Whether what has the press keeps a drag that starts on it (it is no control that takes taps).
    bool takesDrags(const QObject* grabber) const;

public slots:
    // A press reached a stroke area (its `started` signal): where, and the touch
    // point's id (-1 for the mouse).
    void strokeStarted(QPointF at, int touchId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A press on its way: where it went down, whether it has gone past the drag
    // distance, and what it pressed.
    struct Press {
        int id = -1;        // the touch point's, or -1 for the mouse's left button
        QPointF at;         // in the window
        qint64 time = 0;    // when it went down
        bool moved = false;
        bool twice = false;  // a double click's second press
    };

    void pointer(QPointerEvent* e);
    void pressed(int id, QPointF at);
    // A press released where it went down (a tap, unless it was held long).
    void tapped(QPointerEvent* e, const QEventPoint& pt, const Press& press);
    Press* find(int id);
    void clearSelectionUnless(QPointF at);

    void strokeMove(QPointF scene);
    void strokeEnd();
    bool shiftWheel(QObject* watched, QEvent* e);

    QPointer<QQuickWindow> window_;
    PanSink pans_;
    QElapsedTimer clock_;
    QPointer<QQuickItem> sink_;  // takes what a control lost, to its end
    std::vector<Press> presses_;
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
