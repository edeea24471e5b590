#include "drive/lib/driver.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QLineF>
#include <QPointingDevice>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/application.h"
#include "app/qt_services.h"
#include "app/renderer.h"

namespace app::testing {

QGuiApplication& qtApp() {
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* a = [] {
        prepareProcess();
        return new QGuiApplication(argc, argv);
    }();
    return *a;
}

namespace {

// One round of events as the window's loop runs them. Outside every event
// and loop (a test's or a script's own call: a theme changed, a field set),
// what is deleted later is deleted by no loop that comes after; the round
// deletes it, as a test's wait does.
void runEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void waitForEvents() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void spin(int ms) {
    QElapsedTimer t;
    t.start();
    do runEvents();
    while (t.elapsed() < ms);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs) return condition();
        runEvents();
    }
    return true;
}

bool waitQueued(int timeoutMs) {
    QObject marker;
    bool delivered = false;
    QMetaObject::invokeMethod(
        &marker, [&] { delivered = true; }, Qt::QueuedConnection);
    return waitUntil([&] { return delivered; }, timeoutMs);
}

bool waitForFrame(QQuickWindow* window, int timeoutMs) {
    bool drawn = false;
    QMetaObject::Connection c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
    window->update();
    const bool done = waitUntil([&] { return drawn; }, timeoutMs);
    QObject::disconnect(c);
    return done;
}

QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& test) {
    if (!root) return nullptr;
    std::vector<QQuickItem*> queue{root};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (test(queue[i])) return queue[i];
        for (QQuickItem* c : queue[i]->childItems()) queue.push_back(c);
    }
    return nullptr;
}

QQuickItem* findItemWithText(QQuickItem* root, const QString& text) {
    return findItem(root, [&](QQuickItem* it) { return it->property("text").toString() == text; });
}

namespace {

// An item that passes a press on to what lies under it: one whose only pointer
// handlers watch (a point handler grabs passively, a hover handler takes no
// press), and the window's layer for popups, whose own items take the presses
// on them (a modal dialog's barrier is checked apart).
bool passesPresses(QQuickItem* it) {
    if (it->inherits("QQuickOverlay")) return true;
    bool watcher = false;
    for (QObject* c : it->children()) {
        if (c->inherits("QQuickPointHandler") || c->inherits("QQuickHoverHandler")) watcher = true;
        else if (c->inherits("QQuickPointerHandler")) return false;
    }
    return watcher && !it->inherits("QQuickMouseArea") && !it->inherits("QQuickFlickable");
}

}  // namespace

Hit pressAt(QQuickItem* it, QPointF scene, QQuickItem* target, QQuickItem*& other) {
    if (it == target) return Hit::Target;
    if (!it->isVisible() || !it->isEnabled()) return Hit::None;
    const bool inside = it->contains(it->mapFromScene(scene));
    if (it->clip() && !inside) return Hit::None;
    // Children in the order they are drawn: the last drawn is the first asked.
    QList<QQuickItem*> children = it->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (auto c = children.rbegin(); c != children.rend(); ++c)
        if (Hit h = pressAt(*c, scene, target, other); h != Hit::None) return h;
    if (!inside || !(it->acceptedMouseButtons() & Qt::LeftButton) || passesPresses(it)) return Hit::None;
    if (it->isAncestorOf(target)) return Hit::Target;
    other = it;
    return Hit::Other;
}

QQuickWindow* Driver::window() const { return app_.window(); }

QQuickItem* Driver::item(std::string_view key) const { return app_.renderer().itemFor(key); }

bool Driver::waitStill(int timeoutMs) {
    auto moving = [](QQuickItem* i) {
        if (i->inherits("QQuickImageBase") && i->property("status").toInt() == 2 /* Image.Loading */) return true;
        if (i->property("gliding").toBool()) return true;
        auto* list = i->inherits("QQuickComboBox") ? i->property("popup").value<QObject*>() : nullptr;
        return list && list->property("visible").toBool() != list->property("opened").toBool();
    };
    int calm = 0;
    return waitUntil(
        [&] {
            const QtServices& s = app_.services();
            const bool busy = s.requestsInFlight() > 0 || s.fileWorkInFlight() > 0 ||
                              app_.renderer().animating(true) || findItem(window()->contentItem(), moving);
            calm = busy ? 0 : calm + 1;
            return calm >= 3;  // over a few rounds: what one delivers may start more
        },
        timeoutMs);
}

namespace {

bool isView(QQuickItem* it) { return it->property("flickableDirection").isValid(); }

// Moves the view's content by `by` along its way, within its ends.
void shift(QQuickItem* view, double by) {
    const bool across = view->property("horizontal").toBool();
    const char* name = across ? "contentX" : "contentY";
    const double room = view->property(across ? "contentWidth" : "contentHeight").toReal() -
                        (across ? view->width() : view->height());
    view->setProperty(name, std::clamp(view->property(name).toReal() + by, 0.0, std::max(0.0, room)));
}

}  // namespace

void Driver::reveal(QQuickItem* it, QRectF need) {
    if (need.isEmpty()) need = QRectF(0, 0, it->width(), it->height());
    for (QQuickItem* p = it->parentItem(); p; p = p->parentItem()) {
        if (!isView(p)) continue;
        const QRectF r = p->mapRectFromItem(it, need);
        const bool across = p->property("horizontal").toBool();
        const double low = across ? r.left() : r.top(), high = across ? r.right() : r.bottom();
        const double view = across ? p->width() : p->height();
        if (high - low > view || low < 0) shift(p, low);
        else if (high > view) shift(p, high - view);
    }
    // Its middle, where a press goes, and a slider's ends, where its handle
    // may stand. Another control's ends may lie under what stands beside them
    // (the grip of a list's scroll bar over a drawer tile's edge) where no
    // press goes.
    const double y = it->height() / 2;
    const bool slider = it->inherits("QQuickSlider");
    for (QPointF local : {QPointF(it->width() / 2, y), QPointF(4, y), QPointF(it->width() - 4, y)})
        if (covered(it, local)) return revealAtTop(it);
        else if (!slider) break;
    spin(10);
}

bool Driver::covered(QQuickItem* it, QPointF local) const {
    QQuickItem* other = nullptr;
    return pressAt(window()->contentItem(), it->mapToScene(local), it, other) == Hit::Other;
}

void Driver::revealAt(QQuickItem* it, QPointF local, QRectF need) {
    reveal(it, need);
    if (covered(it, local)) revealAtTop(it);
}

void Driver::revealAtTop(QQuickItem* it) {
    for (QQuickItem* p = it->parentItem(); p; p = p->parentItem()) {
        if (!isView(p)) continue;
        const QPointF at = p->mapFromItem(it, QPointF(0, 0));
        shift(p, (p->property("horizontal").toBool() ? at.x() : at.y()) - 20);
    }
    spin(10);
}

// Each event is made just before it is sent (it takes the pointer's state then),
// and a moment after the previous one, as a user's are.
void Driver::send(int type, QPointF p, int button, int buttons) {
    pointer_ = p;
    QQuickWindow* w = window();
    QMouseEvent e(static_cast<QEvent::Type>(type), p, w->mapToGlobal(p), static_cast<Qt::MouseButton>(button),
                  Qt::MouseButtons(buttons), {});
    e.setTimestamp(clock_ += 200);
    QCoreApplication::sendEvent(w, &e);
}

void Driver::click(QQuickItem* it, QPointF local) {
    revealAt(it, local);
    QPointF p = it->mapToScene(local);
    send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    spin(10);
}

void Driver::click(QQuickItem* it) { click(it, QPointF(it->width() / 2, it->height() / 2)); }

void Driver::drag(QQuickItem* it, QPointF from, QPointF to, int steps) {
    revealAt(it, from);
    QPointF a = it->mapToScene(from), b = it->mapToScene(to);
    send(QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, a + (b - a) * (double(i) / steps), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    spin(10);
}

void Driver::dragPath(QQuickItem* it, const std::vector<QPointF>& points, double step) {
    if (points.empty()) return;
    revealAt(it, points.front());
    QPointF at = it->mapToScene(points.front());
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Scene points fixed at the press: a view scrolling under the pointer does not move them.
        QPointF to = at + (points[i] - points[i - 1]);
        int steps = std::max(1, static_cast<int>(std::ceil(QLineF(at, to).length() / step)));
        for (int k = 1; k <= steps; ++k)
            send(QEvent::MouseMove, at + (to - at) * (double(k) / steps), Qt::NoButton, Qt::LeftButton);
        at = to;
    }
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    spin(10);
}

void Driver::hover(QQuickItem* it) {
    reveal(it);
    send(QEvent::MouseMove, it->mapToScene(QPointF(it->width() / 2, it->height() / 2)), Qt::NoButton, Qt::NoButton);
    spin(10);
}

void Driver::doubleClick(QQuickItem* it, QPointF local) {
    click(it, local);
    QPointF p = it->mapToScene(local);
    send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    spin(10);
}

QPointF Driver::sliderPoint(QQuickItem* slider, double value) {
    auto* handle = slider->property("handle").value<QQuickItem*>();
    double from = slider->property("from").toDouble(), to = slider->property("to").toDouble();
    double left = slider->property("leftPadding").toDouble();
    double avail = slider->property("availableWidth").toDouble();
    double hw = handle ? handle->width() : 0;
    return {left + hw / 2 + (avail - hw) * (value - from) / (to - from), slider->height() / 2};
}

void Driver::dragSliderTo(QQuickItem* slider, double value) {
    // As a hand drags: a pixel at a time, through window points fixed at the press,
    // so the pointer ends where the value's place was, whatever moved meanwhile.
    const QPointF from = sliderPoint(slider, slider->property("value").toDouble()), to = sliderPoint(slider, value);
    drag(slider, from, to, std::max(1, static_cast<int>(std::ceil(QLineF(from, to).length()))));
}

void Driver::pressSliderHandle(QQuickItem* slider) {
    revealAt(slider, sliderPoint(slider, slider->property("value").toDouble()));
    QPointF p = slider->mapToScene(sliderPoint(slider, slider->property("value").toDouble()));
    send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    spin(10);
}

void Driver::holdSliderAt(QQuickItem* slider, double value) {
    const QPointF from = pointer_;
    QPointF to = slider->mapToScene(sliderPoint(slider, value));
    for (int i = 1; i <= 4; ++i)
        send(QEvent::MouseMove, from + (to - from) * (i / 4.0), Qt::NoButton, Qt::LeftButton);
    // The slider may have moved meanwhile (its caption changed width): follow it.
    for (int i = 0; i < 3 && slider->mapToScene(sliderPoint(slider, value)) != to; ++i) {
        to = slider->mapToScene(sliderPoint(slider, value));
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    }
    spin(10);
}

void Driver::releaseSlider() {
    send(QEvent::MouseButtonRelease, pointer_, Qt::LeftButton, Qt::NoButton);
    spin(10);
}

void Driver::key(int k, const QString& text, Qt::KeyboardModifiers modifiers) {
    QQuickWindow* w = window();
    QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
    spin(10);
}

QPointF Driver::pressOn(QQuickItem* it, QPointF local, Qt::MouseButton button) {
    QPointF p = it->mapToScene(local);
    send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, p, button, button);
    return p;
}

void Driver::rightClick(QQuickItem* it, QPointF local) {
    revealAt(it, local);
    send(QEvent::MouseButtonRelease, pressOn(it, local, Qt::RightButton), Qt::RightButton, Qt::NoButton);
    spin(10);
}

void Driver::wheel(QQuickItem* it, QPointF local, QPoint angleDelta, Qt::KeyboardModifiers modifiers) {
    wheelAt(it->mapToScene(local), angleDelta, modifiers, 200);
}

void Driver::wheelAt(QPointF p, QPoint angleDelta, Qt::KeyboardModifiers modifiers, int afterMs, QPoint pixels) {
    send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    QQuickWindow* w = window();
    // A touchpad's moves come in phases, made by the system from its strokes.
    const bool pad = !pixels.isNull();
    QWheelEvent e(p, w->mapToGlobal(p), pixels, angleDelta, Qt::NoButton, modifiers,
                  pad ? Qt::ScrollUpdate : Qt::NoScrollPhase, false,
                  pad ? Qt::MouseEventSynthesizedBySystem : Qt::MouseEventNotSynthesized);
    e.setTimestamp(clock_ += afterMs);
    QCoreApplication::sendEvent(w, &e);
    spin(10);
}

void Driver::press(QQuickItem* it, QPointF local) {
    pressOn(it, local, Qt::LeftButton);
    spin(10);
}

void Driver::moveBy(QPointF by) {
    const QPointF from = pointer_;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(by.x(), by.y()) / 5)));
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + by * (double(i) / steps), Qt::NoButton, Qt::LeftButton);
    spin(10);
}

void Driver::release() {
    send(QEvent::MouseButtonRelease, pointer_, Qt::LeftButton, Qt::NoButton);
    spin(10);
}

namespace {
// The touch screen the finger is on, registered as the platform's are.
QPointingDevice* touchScreen() {
    static QPointingDevice* screen = QTest::createTouchDevice();
    return screen;
}

// While it lives, the window's touch events take the stamp `at`, or with none
// keep their own and give it to `base`. Put on last, it sees them first.
class TouchStamp : public QObject {
public:
    TouchStamp(QWindow* window, std::optional<qint64> at, qint64& base) : window_(window), at_(at), base_(base) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TouchStamp() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (watched != window_ || !(t == QEvent::TouchBegin || t == QEvent::TouchUpdate || t == QEvent::TouchEnd))
            return false;
        auto* touch = static_cast<QPointerEvent*>(e);
        if (at_) touch->setTimestamp(quint64(*at_));
        else base_ = qint64(touch->timestamp());
        return false;
    }

private:
    QWindow* window_;
    std::optional<qint64> at_;
    qint64& base_;
};
}  // namespace

std::optional<qint64> Driver::touchStamp() const {
    if (!fingerDown_ && !second_) return std::nullopt;
    return touchBase_ + touchAfter_;
}

void Driver::rest(int ms) {
    spin(ms);
    if (fingerDown_ || second_) touchAfter_ += ms;
}

void Driver::touchAt(QPointF scene, int ms) {
    touchDown(scene);
    rest(ms);
    lift();
}

void Driver::taps(QQuickItem* it, int n, int gapMs) {
    reveal(it);
    const QPointF at = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    for (int i = 0; i < n; ++i) {
        if (i) spin(gapMs);
        touchAt(at, 40);
    }
}

void Driver::clicks(QQuickItem* it, int n, int gapMs) {
    reveal(it);
    const QPointF at = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    QQuickWindow* w = window();
    // Through the system's way in, stamped on the driver's mouse clock as far
    // apart as asked: the window tells a double click by the stamps.
    auto mouse = [&](QEvent::Type type, Qt::MouseButtons buttons, Qt::MouseButton button, int afterMs) {
        qt_handleMouseEvent(w, at, w->mapToGlobal(at), buttons, button, type, Qt::NoModifier, int(clock_ += afterMs));
    };
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, 200);
    for (int i = 0; i < n; ++i) {
        if (i) spin(gapMs);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, i ? gapMs : 200);
        spin(40);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, 40);
    }
    pointer_ = at;
    spin(10);
}

void Driver::touch(QQuickItem* it, QPointF local) {
    touchAnew(it->mapToScene(local));
    rest(10);
}

void Driver::touchAnew(QPointF at) {
    // A new gesture, not the second tap of a double tap: the window would take
    // a touch this soon after the last one, and where that one went down, as one.
    const int apart = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
    const double near = 2.0 * std::max(QGuiApplication::styleHints()->touchDoubleTapDistance(), 10);
    if (touched_.isValid() && touched_.elapsed() < apart && QLineF(at, touchedAt_).length() <= near)
        rest(int(apart - touched_.elapsed()));
    touchDown(at);
}

void Driver::touchDown(QPointF scene) {
    finger_ = touchedAt_ = scene;
    touched_.start();
    // After a resting finger, it takes the other id.
    fingerId_ = second_ ? 1 - secondId_ : 0;
    fingerDown_ = true;
    sendTouch(int(QEventPoint::State::Pressed), finger_);
}

void Driver::sendTouch(int state, QPointF scene) {
    const TouchStamp stamp(window(), touchStamp(), touchBase_);
    if (!fingerDown_ && !second_) touchAfter_ = 0;
    auto seq = QTest::touchEvent(window(), touchScreen());
    // Every event of the screen holds each finger on it, the first down
    // first; the resting finger unmoved.
    if (second_) seq.move(secondId_, second_->toPoint(), window()).stationary(secondId_);
    switch (QEventPoint::State(state)) {
    case QEventPoint::State::Pressed: seq.press(fingerId_, scene.toPoint(), window()); break;
    case QEventPoint::State::Released: seq.release(fingerId_, scene.toPoint(), window()); break;
    default: seq.move(fingerId_, scene.toPoint(), window()); break;
    }
    if (state == int(QEventPoint::State::Released)) fingerDown_ = false;
}

void Driver::touchSecond(QPointF scene) {
    const TouchStamp stamp(window(), touchStamp(), touchBase_);
    if (!fingerDown_) touchAfter_ = 0;
    second_ = scene;
    secondId_ = fingerDown_ ? 1 - fingerId_ : 0;
    {
        auto seq = QTest::touchEvent(window(), touchScreen());
        if (fingerDown_) seq.move(fingerId_, finger_.toPoint(), window()).stationary(fingerId_);
        seq.press(secondId_, scene.toPoint(), window());
    }
    rest(30);
}

void Driver::liftAsSecondLands(QPointF scene) {
    second_ = scene;
    secondId_ = 1 - fingerId_;
    {
        const TouchStamp stamp(window(), touchStamp(), touchBase_);
        auto seq = QTest::touchEvent(window(), touchScreen());
        seq.release(fingerId_, finger_.toPoint(), window());
        seq.press(secondId_, scene.toPoint(), window());
    }
    fingerDown_ = false;
    rest(10);
}

void Driver::liftSecond() {
    if (!second_) return;
    {
        const TouchStamp stamp(window(), touchStamp(), touchBase_);
        auto seq = QTest::touchEvent(window(), touchScreen());
        if (fingerDown_) seq.move(fingerId_, finger_.toPoint(), window()).stationary(fingerId_);
        seq.release(secondId_, second_->toPoint(), window());
    }
    second_.reset();
    rest(10);
}

void Driver::swipeMoves(const std::vector<QPointF>& points, double step, int stepMs,
                        const std::optional<SecondFinger>& second) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        touchMoveBy(points[i] - points[i - 1], step, stepMs);
        if (i == 1 && second && second->late) touchSecond(second->at);
    }
    if (second && second->early) liftSecond();
    lift();
    if (second) liftSecond();
}

void Driver::touchMoveBy(QPointF by, double step, int stepMs) {
    const QPointF from = finger_;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(by.x(), by.y()) / step)));
    for (int i = 1; i <= steps; ++i) {
        // In real time too: what moves on its own goes on meanwhile.
        QThread::msleep(static_cast<unsigned long>(stepMs));
        touchAfter_ += stepMs;
        finger_ = from + by * (double(i) / steps);
        sendTouch(int(QEventPoint::State::Updated), finger_);
        QCoreApplication::processEvents();
    }
}

void Driver::lift() {
    sendTouch(int(QEventPoint::State::Released), finger_);
    rest(10);
}

void Driver::swipeAt(const std::vector<QPointF>& points, double step, int stepMs) {
    const std::optional<SecondFinger> second = std::exchange(plan_, std::nullopt);
    if (points.empty()) return;
    if (second && !second->late) touchSecond(second->at);
    touchAnew(points.front());
    rest(10);
    swipeMoves(points, step, stepMs, second);
}

void Driver::swipe(QQuickItem* it, const std::vector<QPointF>& points, double step, int stepMs) {
    const std::optional<SecondFinger> second = std::exchange(plan_, std::nullopt);
    if (points.empty()) return;
    if (second && !second->late) touchSecond(second->at);
    revealAt(it, points.front());
    touch(it, points.front());
    swipeMoves(points, step, stepMs, second);
}

void Driver::hold(QQuickItem* it, QPointF local, int ms) {
    revealAt(it, local);
    touch(it, local);
    rest(ms);
    lift();
}

// The numbered fingers. The first to land starts their clock with its own
// stamp; every later event is stamped from it as far on as the gesture means.
void Driver::sendPoint(int n, int state) {
    const auto self = std::find_if(points_.begin(), points_.end(), [n](const auto& p) { return p.first == n; });
    const bool first = state == int(QEventPoint::State::Pressed) && points_.size() == 1;
    if (first) pointsAfter_ = 0;
    const TouchStamp stamp(window(), first ? std::nullopt : std::optional<qint64>(pointsBase_ + pointsAfter_),
                           pointsBase_);
    {
        auto seq = QTest::touchEvent(window(), touchScreen());
        for (const auto& [other, at] : points_)
            if (other != n) seq.move(10 + other, at.toPoint(), window()).stationary(10 + other);
        const QPoint at = self->second.toPoint();
        switch (QEventPoint::State(state)) {
        case QEventPoint::State::Pressed: seq.press(10 + n, at, window()); break;
        case QEventPoint::State::Released: seq.release(10 + n, at, window()); break;
        default: seq.move(10 + n, at, window()); break;
        }
    }
    if (state == int(QEventPoint::State::Released)) points_.erase(self);
}

void Driver::pointDown(int n, QPointF scene) {
    points_.emplace_back(n, scene);
    sendPoint(n, int(QEventPoint::State::Pressed));
    restPoints(10);
}

void Driver::pointMove(int n, QPointF by, double step, int stepMs) {
    const auto self = std::find_if(points_.begin(), points_.end(), [n](const auto& p) { return p.first == n; });
    if (self == points_.end()) return;
    const QPointF from = self->second;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(by.x(), by.y()) / step)));
    for (int i = 1; i <= steps; ++i) {
        QThread::msleep(static_cast<unsigned long>(stepMs));
        pointsAfter_ += stepMs;
        // Found again: the vector may not move, but the lookup keeps it plain.
        for (auto& p : points_)
            if (p.first == n) p.second = from + by * (double(i) / steps);
        sendPoint(n, int(QEventPoint::State::Updated));
        QCoreApplication::processEvents();
    }
}

void Driver::pointUp(int n) {
    if (!pointIsDown(n)) return;
    sendPoint(n, int(QEventPoint::State::Released));
    restPoints(10);
}

void Driver::cancelPoints() {
    if (points_.empty()) return;
    // As the platform's cancel reaches the window: one event of the screen,
    // every finger on it.
    QList<QEventPoint> fingers;
    for (const auto& [n, at] : points_)
        fingers.append(QEventPoint(10 + n, QEventPoint::State::Released, at, window()->mapToGlobal(at)));
    QTouchEvent cancel(QEvent::TouchCancel, touchScreen(), Qt::NoModifier, fingers);
    cancel.setTimestamp(quint64(pointsBase_ + pointsAfter_));
    QCoreApplication::sendEvent(window(), &cancel);
    points_.clear();
    spin(10);
}

void Driver::restPoints(int ms) {
    spin(ms);
    if (!points_.empty()) pointsAfter_ += ms;
}

bool Driver::pointIsDown(int n) const {
    return std::any_of(points_.begin(), points_.end(), [n](const auto& p) { return p.first == n; });
}

bool Driver::anyPointDown() const { return !points_.empty(); }

void Driver::mousePressAt(QPointF scene) {
    send(QEvent::MouseMove, scene, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, scene, Qt::LeftButton, Qt::LeftButton);
    spin(10);
}

}  // namespace app::testing
