// The commands that press, move or turn: the mouse on an item or a window
// point, a finger's swipes, holds and taps, the numbered fingers, the wheel.
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "drive/lib/read_texts.h"
#include "drive/lib/session.h"

namespace app::drive {
namespace {

// Points from `start` through each move DX,DY in turn ("0,150 150,0").
std::vector<QPointF> movesFrom(QPointF start, std::string rest) {
    std::vector<QPointF> points{start};
    for (std::string w = word(rest); !w.empty(); w = word(rest)) {
        auto comma = w.find(',');
        if (comma == std::string::npos) fail("a move is DX,DY: " + w);
        points.push_back(points.back() +
                         QPointF(toDouble(w.substr(0, comma), "DX"), toDouble(w.substr(comma + 1), "DY")));
    }
    return points;
}

// Whether the moves end in `glide` (which they then lose).
bool glides(std::string& rest) {
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    const bool glide = rest == "glide" || (rest.size() >= 6 && rest.compare(rest.size() - 6, 6, " glide") == 0);
    if (glide) rest.resize(rest.size() - 5);
    return glide;
}

}  // namespace

void Session::tap(std::string rest) {
    const std::string key = word(rest);
    QQuickItem* it = visibleItem(key);
    bring(it, QPointF(it->width() / 2, it->height() / 2), key);
    driver_->click(it);
    settle();
}

void Session::slide(std::string rest) {
    std::string key = word(rest);
    double v = toDouble(word(rest), "the value");
    QQuickItem* it = visibleItem(key, [](QQuickItem* i) { return i->property("handle").isValid(); });
    double from = it->property("from").toDouble(), to = it->property("to").toDouble();
    if (v < std::min(from, to) || v > std::max(from, to))
        fail("the value lies outside the slider's range " + QString::number(from).toStdString() + " to " +
             QString::number(to).toStdString());
    if (auto* handle = it->property("handle").value<QQuickItem*>())
        bring(it, it->mapFromItem(handle, QPointF(handle->width() / 2, handle->height() / 2)), key + "'s handle");
    driver_->dragSliderTo(it, v);
    settle();
}

// Opens the drop-down's list with a tap and taps the item with the text.
void Session::pick(std::string rest) {
    std::string key = word(rest);
    if (key.empty() || rest.empty()) fail("pick needs a drop-down's key and an item's text");
    QQuickItem* box = visibleItem(key, [](QQuickItem* i) { return i->inherits("QQuickComboBox"); });
    const QStringList labels = box->property("model").toStringList();
    // As it reads, or else in any case ("pick filter yelan").
    const QString wanted = QString::fromStdString(rest);
    int index = labels.indexOf(wanted);
    for (int i = 0; index < 0 && i < labels.size(); ++i)
        if (labels[i].compare(wanted, Qt::CaseInsensitive) == 0) index = i;
    if (index < 0)
        fail("no item " + rest + " in the list of " + key + ": " + labels.join(QStringLiteral(", ")).toStdString());
    bring(box, QPointF(box->width() / 2, box->height() / 2), key);
    driver_->click(box);
    auto* popup = box->property("popup").value<QObject*>();
    if (!popup || !testing::waitUntil([&] { return popup->property("opened").toBool(); }, 10000))
        fail("the list of " + key + " did not open");
    auto* list = popup->property("contentItem").value<QQuickItem*>();
    if (list) QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* Contain */));
    testing::spin(10);
    QQuickItem* entry = list ? testing::findItem(list,
                                                 [&](QQuickItem* i) {
                                                     return i->property("index").isValid() &&
                                                            i->property("index").toInt() == index && i->isVisible() &&
                                                            i->property("text").toString() == labels[index];
                                                 })
                             : nullptr;
    if (!entry) fail("the item " + rest + " does not show in the list of " + key);
    reachable(entry, entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)), rest);
    driver_->click(entry);
    // Done once the list has gone: while it fades out it still takes presses.
    if (!testing::waitUntil([&] { return !popup->property("visible").toBool(); }, 10000))
        fail("the list of " + key + " did not close");
    settle();
}

// A path from the item's centre through each move in turn.
std::pair<QQuickItem*, std::vector<QPointF>> Session::path(const char* command, std::string rest) {
    std::string key = word(rest);
    QQuickItem* it = visibleItem(key);
    std::vector<QPointF> path = movesFrom(QPointF(it->width() / 2, it->height() / 2), rest);
    if (path.size() < 2) fail(std::string(command) + " needs a key and at least one move DX,DY");
    return {it, std::move(path)};
}

void Session::drag(std::string rest) {
    // A finger and the mouse at once is no gesture the driver makes: the
    // finger would wait, unsaid, for the next swipe.
    if (second_) fail("drag is the mouse's: the finger2 before it rests during a swipe or swipeat only");
    auto [it, points] = path("drag", std::move(rest));
    driver_->dragPath(it, points);
    settle();
}

// A finger cannot go past the screen's edge.
void Session::onScreen(const std::vector<QPointF>& scenePoints) {
    const QRectF window(0, 0, app_->window()->width(), app_->window()->height());
    for (const QPointF& p : scenePoints)
        if (!window.contains(p)) fail("the swipe leaves the window: a finger cannot go past the screen's edge");
}

// The first finger's swipe, with the second finger of `finger2` resting
// on the screen from before its touch (or its first move) until after its
// lift (or its last move).
void Session::withSecondFinger(const std::function<void()>& swipe) {
    if (const auto second = std::exchange(second_, std::nullopt)) driver_->secondDuringSwipe(*second);
    swipe();
}

// The same as drag with a finger on a touch screen, and the fling after it
// (with `glide` last: back as the finger lifts, the view still gliding). The
// finger stays on the screen: every point of the path lies in the window.
void Session::swipe(std::string rest) {
    const std::string key = rest.substr(0, rest.find(' '));
    const bool glide = glides(rest);
    auto [it, points] = path("swipe", std::move(rest));
    QRectF need(0, 0, it->width(), it->height());
    for (const QPointF& p : points) need |= QRectF(p, QSizeF(1, 1));
    bring(it, points.front(), key, need);
    std::vector<QPointF> scene;
    for (const QPointF& p : points) scene.push_back(it->mapToScene(p));
    onScreen(scene);
    withSecondFinger([&] { driver_->swipe(it, points); });
    if (!glide) settle();
}

// A finger's swipe from the window's point X,Y through the moves (and
// `glide`), as swipe makes it, where the views stand: nothing scrolls first.
void Session::swipeAt(std::string rest) {
    const bool glide = glides(rest);
    const double x = toDouble(word(rest), "X"), y = toDouble(word(rest), "Y");
    const std::vector<QPointF> points = movesFrom(QPointF(x, y), rest);
    if (points.size() < 2) fail("swipeat needs X Y and at least one move DX,DY");
    started();
    onScreen(points);
    withSecondFinger([&] { driver_->swipeAt(points); });
    if (!glide) settle();
}

// A second finger that rests on the window's point X,Y during the next
// swipe: down before its touch (`late`: after its first move), lifted
// after its lift (`early`: after its last move, before the lift).
void Session::finger2(std::string rest) {
    const double x = toDouble(word(rest), "X"), y = toDouble(word(rest), "Y");
    testing::Driver::SecondFinger second{QPointF(x, y)};
    for (std::string w = word(rest); !w.empty(); w = word(rest)) {
        if (w == "late") second.late = true;
        else if (w == "early") second.early = true;
        else fail("finger2 takes X Y and then only late or early, not " + w);
    }
    started();
    onScreen({second.at});
    second_ = second;
}

// The numbered fingers: each lands, moves and lifts on its own line, the
// others resting meanwhile; nothing is waited for (`wait` does that).
int Session::fingerNumber(std::string& rest) {
    const int n = toInt(word(rest), "the finger's number");
    if (n < 1 || n > 3) fail("a finger's number is 1, 2 or 3");
    return n;
}

QPointF Session::windowPoint(std::string& rest) {
    const double x = toDouble(word(rest), "X"), y = toDouble(word(rest), "Y");
    started();
    onScreen({QPointF(x, y)});
    return {x, y};
}

void Session::down(std::string rest) {
    const int n = fingerNumber(rest);
    const QPointF at = windowPoint(rest);
    if (driver_->pointIsDown(n)) fail("finger " + std::to_string(n) + " is down already");
    driver_->pointDown(n, at);
}

// `slow`: 10 px every 30 ms, too slow for a fling at the lift.
void Session::move(std::string rest) {
    const int n = fingerNumber(rest);
    if (!app_ || !driver_->pointIsDown(n)) fail("finger " + std::to_string(n) + " is not down");
    const bool slow = rest.size() >= 4 && rest.compare(rest.size() - 4, 4, "slow") == 0;
    if (slow) rest.resize(rest.size() - 4);
    for (std::string w = word(rest); !w.empty(); w = word(rest)) {
        const std::vector<QPointF> by = movesFrom(QPointF(), w);
        driver_->pointMove(n, by.back(), 10, slow ? 30 : 8);
    }
}

void Session::up(std::string rest) {
    const int n = fingerNumber(rest);
    if (!app_ || !driver_->pointIsDown(n)) fail("finger " + std::to_string(n) + " is not down");
    driver_->pointUp(n);
}

void Session::cancel(std::string) {
    if (!app_ || !driver_->anyPointDown()) fail("cancel needs a finger down");
    driver_->cancelPoints();
}

void Session::restFingers(std::string rest) {
    const int ms = toInt(word(rest), "MS");
    started();
    driver_->restPoints(std::max(0, ms));
}

// The mouse's left button at the window's point X,Y, its moves, its release.
void Session::press(std::string rest) {
    const QPointF at = windowPoint(rest);
    if (mouseDown_) fail("the mouse's button is down already");
    mouseDown_ = true;
    driver_->mousePressAt(at);
}

void Session::moveBy(std::string rest) {
    if (!mouseDown_) fail("moveby needs the mouse's button down (press X Y)");
    for (std::string w = word(rest); !w.empty(); w = word(rest)) driver_->moveBy(movesFrom(QPointF(), w).back());
}

void Session::release(std::string) {
    if (!mouseDown_) fail("release needs the mouse's button down (press X Y)");
    mouseDown_ = false;
    driver_->release();
}

// A wheel turn over the item's centre (scrolled into view first if it is out
// of it), and its glide to the end.
void Session::wheel(std::string rest) {
    const std::string key = word(rest);
    const int dx = toInt(word(rest), "DX"), dy = toInt(word(rest), "DY");
    const std::string mod = word(rest);
    if (!mod.empty() && mod != "shift") fail("wheel takes KEY DX DY and, after them, only shift: " + mod);
    QQuickItem* it = visibleItem(key);
    const QPointF centre(it->width() / 2, it->height() / 2);
    // Scrolled into view only when it is out of it: the views stay where they are.
    for (QQuickItem* p = it->parentItem(); p; p = p->parentItem())
        if (isScrollView(p) && !p->contains(p->mapFromItem(it, centre))) {
            driver_->reveal(it);
            break;
        }
    reachable(it, it->mapToScene(centre), key);
    driver_->wheel(it, centre, QPoint(dx, dy), mod.empty() ? Qt::NoModifier : Qt::ShiftModifier);
    settle();
}

// A wheel notch (or turn) at the window's point X,Y; its glide goes on.
void Session::wheelAt(std::string rest) {
    const QPointF at = windowPoint(rest);
    const int dx = toInt(word(rest), "DX"), dy = toInt(word(rest), "DY");
    const std::string mod = word(rest);
    if (!mod.empty() && mod != "shift") fail("wheelat takes X Y DX DY and, after them, only shift: " + mod);
    driver_->wheelAt(at, QPoint(dx, dy), mod.empty() ? Qt::NoModifier : Qt::ShiftModifier, 40);
}

// A finger held still on the item's centre for MS milliseconds (1000, a long
// press; 50 is a tap), then lifted.
void Session::hold(std::string rest) {
    const std::string key = word(rest);
    QQuickItem* it = visibleItem(key);
    const std::string ms = word(rest);
    const QPointF centre(it->width() / 2, it->height() / 2);
    bring(it, centre, key);
    driver_->hold(it, centre, ms.empty() ? 1000 : toInt(ms, "MS"));
    settle();
}

// A finger on the window's point X,Y for MS milliseconds (50), at once:
// nothing is waited for first, nothing scrolls.
void Session::touch(std::string rest) {
    const double x = toDouble(word(rest), "X"), y = toDouble(word(rest), "Y");
    const std::string ms = word(rest);
    QQuickWindow* w = started().window();
    if (!QRectF(0, 0, w->width(), w->height()).contains(QPointF(x, y))) fail("the point lies outside the window");
    driver_->touchAt(QPointF(x, y), ms.empty() ? 50 : toInt(ms, "MS"));
    settle();
}

void Session::taps(std::string rest) { quickPresses(std::move(rest), Presser::Finger); }
void Session::clicks(std::string rest) { quickPresses(std::move(rest), Presser::Mouse); }

// N finger taps of 40 ms (or N clicks of the mouse's left button) on the
// item's centre, GAP ms from a lift to the next touch.
void Session::quickPresses(std::string rest, Presser by) {
    const std::string key = word(rest);
    const int n = toInt(word(rest), "N"), gap = toInt(word(rest), "GAP");
    if (n < 1 || gap < 0)
        fail(std::string(by == Presser::Finger ? "taps" : "clicks") +
             " takes a key, a count of at least 1 and a gap in ms");
    QQuickItem* it = visibleItem(key);
    bring(it, QPointF(it->width() / 2, it->height() / 2), key);
    if (by == Presser::Finger) driver_->taps(it, n, gap);
    else driver_->clicks(it, n, gap);
    settle();
}

}  // namespace app::drive
