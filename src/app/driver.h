#pragma once
// Drives the real window offscreen the way a user does: mouse presses, moves and
// releases, keys, hovering; scrolls views so that an item shows before it is
// touched, and waits on conditions with a bounded timeout instead of sleeping.
#include <QPointF>
#include <QString>
#include <functional>
#include <string_view>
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
// Runs the event loop until the condition holds or timeoutMs pass; the final answer.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000);

// The first item at or under root (breadth first) for which the test holds.
QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& test);
// The first item at or under root whose `text` property equals text.
QQuickItem* findItemWithText(QQuickItem* root, const QString& text);

class Driver {
public:
    explicit Driver(Application& app) : app_(app) {}

    QQuickWindow* window() const;
    // The item of the node with the key (topmost open root first).
    QQuickItem* item(std::string_view key) const;

    // Scrolls every view around the item so that it shows, as the user would.
    void reveal(QQuickItem* it);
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
    // Drags a slider's handle to the position of value.
    void dragSliderTo(QQuickItem* slider, double value);
    void key(int k, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

private:
    void send(int type, QPointF scenePos, int button, int buttons);

    Application& app_;
    static inline quint64 clock_ = 1000000;
};

}  // namespace testing
}  // namespace app
