#pragma once
// The wheel of a scroll view: a notch moves it a fixed step, with a short glide,
// and a touchpad moves it by its pixels. A turn the view cannot use (it stands
// at that end, or scrolls the other way) goes on to the view around it, as in a
// browser. The Flickable's own wheel handling is never reached: it turned a
// notch into a flick whose speed came from the time since the previous notch
// (slow for good once a press it never saw end kept the view "moving"), and its
// flicks stopped a fraction of a pixel short of the end, where it went on taking
// notches it could not use.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <utility>
#include <vector>

class QQuickItem;
class QVariantAnimation;
class QWheelEvent;

namespace app {

// How far a scroll view's content can go along the way (sideways when
// `across`), from its origin: the lowest and highest content position.
std::pair<double, double> contentRange(const QQuickItem& view, bool across);

class WheelScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Flickable; a `horizontal` one scrolls sideways.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool gliding READ gliding NOTIFY glidingChanged)
    // How long a notch glides; 0: it moves at once (a list that keeps its
    // highlighted entry in view would cut a glide short).
    Q_PROPERTY(int glideMs MEMBER glideMs_)
public:
    explicit WheelScroll(QObject* parent = nullptr);
    ~WheelScroll() override;

    // Every scroll view's wheel: the pointer rules look for a view that glides
    // under a new touch among them.
    static const std::vector<WheelScroll*>& all();

    QQuickItem* view() const;
    void setView(QQuickItem* view);
    bool gliding() const;
    // Whether the view moves on its own: a wheel's glide, or a fling.
    bool moving() const;
    // Ends a wheel's glide where the view stands.
    void stop();

    // Pixels one notch (120 eighths of a degree) moves: the platform's lines per
    // notch, 24 pixels a line.
    static double notchStep();
    // Moves the view `by` pixels along its way (towards its end when positive;
    // an infinite one to that end) with a notch's glide, as far as it can;
    // false when it stands at that end, so that the view around it may move.
    bool glideBy(double by);

signals:
    void viewChanged();
    void glidingChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Whether the view moved (or glides on) for the turn.
    bool turn(const QWheelEvent& e);
    // The same for a move of `by` pixels: at once, or gliding.
    bool move(double by, bool atOnce);
    void put(double at);

private slots:
    void onMoved();

private:
    QPointer<QQuickItem> view_;
    QVariantAnimation* glide_ = nullptr;
    bool across_ = false;  // the view scrolls sideways
    bool putting_ = false;
    int glideMs_ = 100;
};

}  // namespace app
