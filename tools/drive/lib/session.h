#pragma once
// The driver's session: the application, started at the first command that
// needs the window, and the commands of the README's table, each a method of
// its own that takes the words after the command's name. session.cpp holds
// the table that names them, the start, the waits and the commands that set
// the window up, type and dismiss; session_pointer.cpp those that press, move
// or turn (the mouse, the fingers, the wheel); session_reads.cpp those that
// read what the window shows.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/renderer.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"

class QObject;
class QQuickItem;

namespace app {
class QtServices;
}

namespace app::drive {

// Why a line cannot run.
struct Failure {
    std::string why;
};
[[noreturn]] void fail(std::string why);

// The first word of `rest`, which loses it and the blanks after it.
std::string word(std::string& rest);
int toInt(const std::string& w, const char* what);
double toDouble(const std::string& w, const char* what);
// A text on one output line.
std::string oneLine(QString t);
std::string oneLine(const std::string& t);

class Session {
public:
    Session(std::ostream& out, const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Application* application() const { return app_.get(); }
    // A signal has quit the application: the script goes no further.
    bool quitting() const { return app_ && app_->quitAsked(); }

    // Runs the command with the words after its name.
    void exec(const std::string& command, std::string rest);
    // What has come since the last line, delivered as the window's loop
    // delivers it: the answers of work on other threads, replies, timers due.
    void deliver();
    // A file dialog asked while no "file" answer was waiting.
    void checkDialogs();

private:
    // session.cpp: the start, the waits, the items a key names.
    Application& started();
    void watch(QtServices& s);
    void settle();
    std::vector<Renderer::Match> visibleMatches(const std::string& key, const std::function<bool(QQuickItem*)>& fits);
    std::vector<QQuickItem*> visibleItems(const std::string& key);
    QQuickItem* visibleItem(const std::string& key, const std::function<bool(QQuickItem*)>& fits = {});
    void bring(QQuickItem* it, QPointF local, const std::string& what, QRectF need = {});
    void reachable(QQuickItem* it, QPointF scene, const std::string& what);
    QObject* openList();

    // session.cpp: the window set up, keys, dismissing, waits, test hooks.
    void size(std::string rest);
    void locale(std::string rest);
    void theme(std::string rest);
    void platform(std::string rest);
    void setting(std::string rest);
    void clipboard(std::string rest);
    void file(std::string rest);
    void type(std::string rest);
    void back(std::string rest);
    void keys(std::string rest);
    void wait(std::string rest);
    void set(std::string rest);

    // session_pointer.cpp
    void tap(std::string rest);
    void slide(std::string rest);
    void pick(std::string rest);
    void drag(std::string rest);
    void swipe(std::string rest);
    void swipeAt(std::string rest);
    void finger2(std::string rest);
    void hold(std::string rest);
    void touch(std::string rest);
    void taps(std::string rest);
    void clicks(std::string rest);
    void wheel(std::string rest);
    void wheelAt(std::string rest);
    void down(std::string rest);
    void move(std::string rest);
    void up(std::string rest);
    void cancel(std::string rest);
    void restFingers(std::string rest);
    void press(std::string rest);
    void moveBy(std::string rest);
    void release(std::string rest);
    enum class Presser { Finger, Mouse };
    void quickPresses(std::string rest, Presser by);
    std::pair<QQuickItem*, std::vector<QPointF>> path(const char* command, std::string rest);
    void onScreen(const std::vector<QPointF>& scenePoints);
    void withSecondFinger(const std::function<void()>& swipe);
    int fingerNumber(std::string& rest);
    QPointF windowPoint(std::string& rest);

    // session_reads.cpp
    void texts(std::string rest);
    void where(std::string rest);
    void scroll(std::string rest);
    void focus(std::string rest);
    void get(std::string rest);
    void shot(std::string rest);
    void crop(std::string rest);
    void exportBuild(std::string rest);

    std::ostream& out_;
    QTemporaryDir dir_;
    QString settingsFile_;
    StartOptions opt_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<testing::Driver> driver_;
    std::deque<std::optional<QString>> answers_;
    bool unanswered_ = false;
    bool hoverWas_ = false;
    std::optional<testing::Driver::SecondFinger> second_;  // the resting finger of the next swipe
    bool mouseDown_ = false;                               // between press and release
};

}  // namespace app::drive
