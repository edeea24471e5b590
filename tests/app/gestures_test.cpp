// Seeded gestures over every view: one to three fingers and the mouse landing,
// moving, resting and lifting in random orders, late and early, flings, holds
// and cancels, with wheel bursts and keys between them, on the page, its
// columns, the drawer, the pickers, the sub-stat editor, the dialogs and an
// open list, at phone and desktop sizes on android, ios and linux. After each:
// the window at rest within a second of its own clock after the last lift, the
// drawer open or shut, no Qt warning, and nothing changed but by a gesture
// meant for it (a finger's tap while no other dragged, a click, a drag begun
// on a slider while no other dragged, a key).
// Everything is played by the driver's own lines, so a failing seed prints
// the script that replays it.
//
// VC_GESTURE_SEEDS=FIRST:COUNT runs those seeds instead of the fixed ones.
#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/renderer.h"
#include "app/wheel_scroll.h"
#include "calc/state/field_text.h"
#include "calc/state/registry.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "qt_warnings.h"
#include "views_window.h"

namespace app {
namespace {

using testing::kindOf;
using testing::sceneRect;

// The window's own clock: animations advance 16 ms a tick of a timer of the
// event loop, however late a busy machine runs it, and the clock goes on while
// nothing animates; time on it, not the wall's, tells how long the window took
// to come to rest.
class StepClock : public QAnimationDriver {
public:
    StepClock() {
        timer_.setInterval(16);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            now_ += 16;
            if (isRunning()) advance();
        });
        timer_.start();
        install();
    }
    ~StepClock() override { uninstall(); }
    qint64 elapsed() const override { return now_; }

private:
    QTimer timer_;
    qint64 now_ = 0;
};

// The same numbers from a seed on every machine and library.
class Random {
public:
    // Seeds next to each other start far apart (not one step of the other).
    explicit Random(std::uint64_t seed) : state_(seed) { state_ = next() ^ 0x5DEECE66Dull; }
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 1 ? 0 : int(next() % std::uint64_t(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T>
    const T& of(const std::vector<T>& v) {
        return v[std::size_t(below(int(v.size())))];
    }

private:
    std::uint64_t state_;
};

struct Config {
    const char* platform;
    int width, height;
};

// A view a seed plays in, opened from the home screen by the driver's lines.
struct Scene {
    const char* name;
    std::vector<std::string> open;
};
const std::vector<Scene>& scenes() {
    static const std::vector<Scene> all = {
        {"the page", {}},
        {"the drawer", {"tap menu"}},
        {"the weapon picker", {"tap weaponcard"}},
        {"the set picker", {"tap setA"}},
        {"the sub-stat editor", {"tap piece2summary"}},
        {"Panel Analysis", {"tap panelanalysis"}},
        {"the enemy list", {"tap enemytype"}},
        {"the uid dialog", {"tap importfromuid"}},
        {"the page, scrolled", {"wheel weaponcard 0 -360"}},
    };
    return all;
}

// A seed's run: its lines, what they printed, the window they play.
class Run {
public:
    Run(const Config& config, std::uint64_t seed) : config_(config), rnd_(seed), lines_(out_) {
        script_ = {"# gestures seed " + std::to_string(seed), std::string("platform ") + config.platform,
                   "size " + std::to_string(config.width) + " " + std::to_string(config.height)};
        // File dialogs a tap opens are answered as cancelled.
        for (int i = 0; i < 30; ++i) script_.push_back("file cancel");
        for (const std::string& l : script_) expectRan(l);
        expectRan("wait");
        script_.push_back("wait");
        warnings_.take();
    }

    // Plays its scenes; the first fault found, as the script that
    // replays it and what went wrong, or empty.
    std::string play(int scenesCount, int stepsPerScene) {
        for (int s = 0; s < scenesCount && failure_.empty(); ++s) {
            const Scene& scene = rnd_.of(scenes());
            scene_ = scene.name;
            home();
            bool opened = true;
            for (const std::string& l : scene.open) opened = opened && tryLine(l);
            if (!opened) continue;
            if (!rest("opening " + scene_)) break;
            for (int i = 0; i < stepsPerScene && failure_.empty(); ++i) step();
        }
        if (failure_.empty()) return {};
        std::string text;
        for (const std::string& l : script_) text += l + "\n";
        return text + "wait 3000\n# " + failure_ + "\n";
    }
    int steps() const { return steps_; }

private:
    Application& app() { return *lines_.application(); }

    void expectRan(const std::string& line) {
        const std::string why = lines_.line(line);
        if (!why.empty() && failure_.empty()) failure_ = "the line did not run: " + why;
    }
    // A line kept in the script when it ran.
    bool tryLine(const std::string& line) {
        const std::string why = lines_.line(line);
        script_.push_back(why.empty() ? line : "# " + line + " (did not run: " + why + ")");
        return why.empty();
    }
    // A line of a gesture: it must run (the generator makes only such).
    void must(const std::string& line) {
        script_.push_back(line);
        const std::string why = lines_.line(line);
        if (!why.empty() && failure_.empty()) failure_ = "the line did not run: " + why;
    }

    // Back to the home screen: every list, drawer, dialog and page closed.
    void home() {
        for (int i = 0; i < 6 && (app().store().roots().size() > 1 || app().renderer().topPopup() || openList()); ++i)
            if (!tryLine("back")) break;
        tryLine("wait");
    }
    QObject* openList() {
        QQuickItem* box = testing::findItem(app().window()->contentItem(), [](QQuickItem* i) {
            auto* popup = i->inherits("QQuickComboBox") ? i->property("popup").value<QObject*>() : nullptr;
            return popup && popup->property("visible").toBool();
        });
        return box ? box->property("popup").value<QObject*>() : nullptr;
    }
    QQuickItem* topSurface() {
        if (QObject* list = openList()) return list->property("contentItem").value<QQuickItem*>();
        if (QObject* popup = app().renderer().topPopup()) {
            auto* content = popup->property("contentItem").value<QQuickItem*>();
            return content && content->parentItem() ? content->parentItem() : content;
        }
        if (QQuickItem* page = app().renderer().topPageItem()) return page;
        return app().window()->contentItem();
    }

    // What a gesture not meant for anything must leave as it was: every
    // field, the screens open, an open list.
    std::string snapshot() {
        std::string s;
        for (const calc::FieldInfo& f : calc::fieldRegistry())
            s += std::string(f.name) + "=" + calc::fieldText(app().store().state(), f.name).value_or("") + "\n";
        s += "screens " + std::to_string(app().store().roots().size()) + "\n";

        if (QObject* popup = app().renderer().topPopup())
            if (popup != app().renderer().drawerPopup()) s += "dialog " + app().renderer().keyOf(topSurface()) + "\n";
        return s;
    }

    // Whether nothing moves: no animation, no view moving or gliding, no list
    // opening or closing, the drawer at one of its ends.
    bool still() {
        if (app().renderer().animating(true)) return false;
        for (WheelScroll* w : WheelScroll::all())
            if (w->view() && w->view()->window() == app().window() && w->moving()) return false;
        for (QQuickItem* v : testing::scrollViews(app().window()->contentItem()))
            if (v->property("moving").toBool()) return false;
        if (testing::findItem(app().window()->contentItem(), [](QQuickItem* i) {
                auto* list = i->inherits("QQuickComboBox") ? i->property("popup").value<QObject*>() : nullptr;
                return list && list->property("visible").toBool() != list->property("opened").toBool();
            }))
            return false;
        return drawerAtAnEnd();
    }
    bool drawerAtAnEnd() {
        QObject* drawer = app().renderer().drawerPopup();
        if (!drawer || !drawer->property("visible").toBool()) return true;
        const double p = drawer->property("position").toDouble();
        return p < 0.001 || p > 0.999;
    }

    // After the last lift: at rest within a second of the window's clock, the
    // drawer open or shut, nothing printed; false with the fault kept.
    bool rest(const std::string& after) {
        const qint64 from = clock_.elapsed();
        int calm = 0;
        while (calm < 3) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            calm = still() ? calm + 1 : 0;
            if (calm == 0 && clock_.elapsed() - from > 1000) {
                failure_ = "not at rest a second after " + after + " (" + restWords() + ")";
                break;
            }
            QThread::msleep(1);
        }
        for (const std::string& w : warnings_.take())
            if (failure_.empty()) failure_ = "Qt printed after " + after + ": " + w;
        script_.push_back("wait 3000");
        return failure_.empty();
    }
    std::string restWords() {
        std::string w;
        if (!drawerAtAnEnd())
            w += "the drawer stands at " +
                 std::to_string(app().renderer().drawerPopup()->property("position").toDouble()) + "; ";
        if (app().renderer().animating(true)) w += "an animation runs; ";
        for (QQuickItem* v : testing::scrollViews(app().window()->contentItem()))
            if (v->property("moving").toBool()) w += "a view " + app().renderer().keyOf(v) + " moves; ";
        return w.empty() ? std::string("a list or a wheel's glide moves") : w;
    }

    // ---- Where fingers land ----

    // The centres of the controls in sight on the top surface, by kind.
    std::map<std::string, std::vector<QPointF>> controls() {
        std::map<std::string, std::vector<QPointF>> out;
        const QRectF window(2, 2, config_.width - 4, config_.height - 4);
        std::vector<QQuickItem*> queue{topSurface()};
        for (std::size_t i = 0; i < queue.size() && queue[i]; ++i) {
            for (QQuickItem* c : queue[i]->childItems()) {
                if (!c->isVisible() || c->opacity() <= 0) continue;
                queue.push_back(c);
                const std::string kind = kindOf(c);
                const QPointF centre = c->mapToScene(QPointF(c->width() / 2, c->height() / 2));
                if (!kind.empty() && window.contains(centre)) out[kind].push_back(centre);
            }
        }
        // The floating button and the app bar's button float over the page.
        if (!openList() && !app().renderer().topPopup())
            for (const char* name : {"menubutton", "fab"})
                if (auto* b = app().window()->findChild<QQuickItem*>(QString::fromLatin1(name)); b && b->isVisible())
                    out["floating"].push_back(b->mapToScene(QPointF(b->width() / 2, b->height() / 2)));
        return out;
    }
    QPointF landing() {
        const int r = rnd_.below(100);
        if (r < 55) {
            const auto found = controls();
            if (!found.empty()) {
                auto it = found.begin();
                std::advance(it, rnd_.below(int(found.size())));
                const QPointF c = rnd_.of(it->second);
                return clamp(c + QPointF(rnd_.between(-6, 6), rnd_.between(-4, 4)));
            }
        }
        if (r < 70) return clamp(QPointF(rnd_.between(1, 8), rnd_.between(60, config_.height - 60)));
        return clamp(QPointF(rnd_.between(2, config_.width - 3), rnd_.between(2, config_.height - 3)));
    }
    // On the screen, in whole pixels as the script gives them.
    QPointF clamp(QPointF p) const {
        return {std::round(std::clamp(p.x(), 1.0, config_.width - 2.0)),
                std::round(std::clamp(p.y(), 1.0, config_.height - 2.0))};
    }
    // A move from a point that keeps the finger on the screen: mostly along
    // one way, short (a tremor a tap allows) or long.
    QPointF moveFrom(QPointF at) {
        double length = rnd_.chance(15) ? rnd_.between(1, 4) : rnd_.between(30, 420);
        QPointF by;
        // From the left edge, mostly the drawer's opening swipe.
        switch (at.x() < 10 && rnd_.chance(60) ? 2 : rnd_.below(5)) {
        case 0: by = {0, -length}; break;
        case 1: by = {0, length}; break;
        case 2: by = {length, 0}; break;
        case 3: by = {-length, 0}; break;
        default: by = QPointF(rnd_.between(-200, 200), rnd_.between(-200, 200)); break;
        }
        return clamp(at + by) - at;
    }
    static std::string num(double v) { return std::to_string(int(std::lround(v))); }

    // ---- The steps ----

    void step() {
        ++steps_;
        const int r = rnd_.below(100);
        if (r < 72) return gesture();
        if (r < 86) return wheelBurst();
        return keys();
    }

    // Something that lands, moves and lifts: a finger or the mouse.
    struct Actor {
        int finger = 0;  // 1 to 3; 0 for the mouse
        enum { Waiting, Down, Gone } state = Waiting;
        QPointF at;
        QPointF landed;
        int moves = 0;
        double reach = 0;       // how far it went from where it landed, along x or y
        bool free = false;      // nothing else dragged at its landing
        bool crossed = false;   // something else dragged while it was down
        bool onSlider = false;  // it landed on a slider
    };

    // How far a finger goes and still taps, as the window has it.
    static double slop() { return QGuiApplication::styleHints()->startDragDistance(); }

    bool sliderAt(QPointF p) {
        return testing::findItem(topSurface(), [&](QQuickItem* i) {
                   return i->isVisible() && kindOf(i) == "slider" && sceneRect(i).contains(p);
               }) != nullptr;
    }

    void gesture() {
        const std::string before = snapshot();
        const bool listBefore = openList() != nullptr;
        std::vector<Actor> actors;
        const int fingers = rnd_.chance(45) ? 1 : rnd_.chance(60) ? 2 : 3;
        for (int f = 1; f <= fingers; ++f) actors.push_back(Actor{f});
        if (rnd_.chance(12)) actors.insert(actors.begin() + rnd_.below(int(actors.size()) + 1), Actor{0});
        auto down = [&] {
            int n = 0;
            for (const Actor& a : actors) n += a.state == Actor::Down;
            return n;
        };
        bool meant = false;
        // A drag begun on a slider while no other dragged moves it, and the
        // mouse's always does, however it ends.
        auto slid = [&](const Actor& a) {
            if ((a.free || !a.finger) && a.onSlider) meant = true;
        };
        auto land = [&](Actor& a) {
            a.at = a.landed = landing();
            for (const Actor& o : actors)
                if (o.state == Actor::Down && o.reach > slop()) a.crossed = true;
            a.free = !a.crossed;
            a.onSlider = sliderAt(a.at);
            a.state = Actor::Down;
            must(a.finger ? "down " + std::to_string(a.finger) + " " + num(a.at.x()) + " " + num(a.at.y())
                          : "press " + num(a.at.x()) + " " + num(a.at.y()));
        };
        auto lift = [&](Actor& a) {
            a.state = Actor::Gone;
            // A still touch is a tap unless another finger dragged during it,
            // and a still click is one whatever the fingers do.
            if ((a.finger ? !a.crossed : true) && a.reach <= slop()) meant = true;
            slid(a);
            must(a.finger ? "up " + std::to_string(a.finger) : std::string("release"));
        };
        land(actors.front());
        for (int round = 0; round < 14 && down() > 0 && failure_.empty(); ++round) {
            std::vector<Actor*> waiting, active;
            for (Actor& a : actors) {
                if (a.state == Actor::Waiting) waiting.push_back(&a);
                if (a.state == Actor::Down) active.push_back(&a);
            }
            const int r = rnd_.below(100);
            if (!waiting.empty() && r < 25) {
                land(*waiting.front());
            } else if (r < 62) {
                Actor& a = *rnd_.of(active);
                if (a.moves >= 2) continue;  // two strokes at most: three draw the hidden mode's pattern
                const QPointF by = moveFrom(a.at);
                if (std::abs(by.x()) + std::abs(by.y()) < 1) continue;
                ++a.moves;
                a.at += by;
                a.reach = std::max({a.reach, std::abs(a.at.x() - a.landed.x()), std::abs(a.at.y() - a.landed.y())});
                if (a.reach > slop())
                    for (Actor& o : actors)
                        if (&o != &a && o.state == Actor::Down) o.crossed = true;
                const std::string move = num(by.x()) + "," + num(by.y());
                if (a.finger)
                    must("move " + std::to_string(a.finger) + " " + move + (rnd_.chance(20) ? " slow" : ""));
                else must("moveby " + move);
            } else if (r < 72) {
                must("rest " + std::to_string(rnd_.chance(15) ? rnd_.between(500, 800) : rnd_.between(20, 200)));
            } else if (r < 75 && std::none_of(active.begin(), active.end(), [](Actor* a) { return !a->finger; })) {
                for (Actor* a : active) {
                    a->state = Actor::Gone;
                    slid(*a);
                }
                must("cancel");
            } else {
                lift(*rnd_.of(active));
            }
        }
        // The rest lift, in a random order.
        for (int left = down(); left > 0 && failure_.empty(); left = down()) {
            int pick = rnd_.below(left);
            for (Actor& a : actors)
                if (a.state == Actor::Down && pick-- == 0) {
                    lift(a);
                    break;
                }
        }
        if (!failure_.empty() || !rest("a gesture in " + scene_)) return;
        if (meant) return;
        if (snapshot() != before) failure_ = "a gesture meant for nothing changed " + diff(before, snapshot());
        // A touch beside an open list closes it; none opens one.
        else if (openList() && !listBefore) failure_ = "a gesture meant for nothing opened a list";
    }

    void wheelBurst() {
        const std::string before = snapshot();
        const QPointF at = landing();
        const bool shift = rnd_.chance(20);
        const int notches = rnd_.between(1, 6);
        for (int i = 0; i < notches; ++i)
            must("wheelat " + num(at.x()) + " " + num(at.y()) + " 0 " + (rnd_.chance(60) ? "-120" : "120") +
                 (shift ? " shift" : ""));
        if (!rest("a wheel burst in " + scene_)) return;
        if (snapshot() != before) failure_ = "a wheel burst changed " + diff(before, snapshot());
    }

    void keys() {
        static const std::vector<std::string> names = {"PgDown", "PgUp", "Home", "End",
                                                       "Down",   "Up",   "Tab",  "Escape"};
        std::string line = "key";
        for (int i = rnd_.between(1, 3); i > 0; --i) line += " " + rnd_.of(names);
        must(line);
        rest("keys in " + scene_);
    }

    static std::string diff(const std::string& a, const std::string& b) {
        std::istringstream x(a), y(b);
        std::string l, m, out;
        for (int n = 0; std::getline(x, l) && std::getline(y, m);)
            if (l != m && n++ < 4) out += "[" + l + " -> " + m + "] ";
        return out.empty() ? "what is open" : out;
    }

    Config config_;
    Random rnd_;
    StepClock clock_;
    testing::QtWarnings warnings_;
    std::ostringstream out_;
    drive::Lines lines_;
    std::vector<std::string> script_;
    std::string scene_, failure_;
    int steps_ = 0;
};

// Which seeds a case plays: VC_GESTURE_SEEDS=FIRST:COUNT, else its fixed ones.
std::vector<std::uint64_t> seeds(std::vector<std::uint64_t> fixed) {
    const char* env = std::getenv("VC_GESTURE_SEEDS");
    if (!env || !*env) return fixed;
    const std::string text(env);
    const auto colon = text.find(':');
    std::uint64_t first = 0, count = 0;
    try {
        first = std::stoull(text.substr(0, colon));
        count = colon == std::string::npos ? 1 : std::stoull(text.substr(colon + 1));
    } catch (const std::exception&) {
        ADD_FAILURE() << "VC_GESTURE_SEEDS is FIRST:COUNT, not " << text;
        return {};
    }
    std::vector<std::uint64_t> out;
    for (std::uint64_t s = first; s < first + count; ++s) out.push_back(s);
    return out;
}

void play(const Config& config, const std::vector<std::uint64_t>& fixed) {
    testing::qtApp();
    int steps = 0;
    for (std::uint64_t seed : seeds(fixed)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Run run(config, seed);
        const std::string failed = run.play(5, 8);
        steps += run.steps();
        EXPECT_EQ(failed, "") << "seed " << seed << " at " << config.platform << " " << config.width << "x"
                              << config.height << " fails; its script:\n"
                              << failed;
    }
    ::testing::Test::RecordProperty("steps", steps);
}

// Past the first of each, seeds that found faults since mended (the pointer
// handlers' warning: android 4, ios 3, linux 992x700 1 and 1920x1080 3).
TEST(Gestures, AndroidPhone) { play({"android", 390, 844}, {2, 1, 4}); }
TEST(Gestures, IosPhone) { play({"ios", 390, 844}, {6, 4, 6910004, 3}); }
TEST(Gestures, LinuxTouchSmallDesktop) { play({"linux", 992, 700}, {2, 1}); }
TEST(Gestures, LinuxTouchLaptop) { play({"linux", 1366, 768}, {1, 3}); }
TEST(Gestures, LinuxTouchWide) { play({"linux", 1920, 1080}, {1, 4, 6910005, 3}); }

// Gestures that seeds found wrong, as the lines that replay them at
// 1366x768, and how many screens are open after each; none prints a Qt
// warning or leaves a view moving.
TEST(Gestures, FoundBySeeds) {
    testing::qtApp();
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::size_t screens;
    };
    // The weapon picker's barrier lies at (79, 124), its second row at (835,
    // 267); on the home screen, the weapon card at (512, 155) opens it, and a
    // sideways drag at (170, 480) moves nothing.
    const std::string picker = "tap weaponcard";
    // clang-format off
    const std::vector<Case> cases = {
        {"a finger swiping from the barrier after another tapped in the dialog",
         {picker, "wait", "down 1 79 124", "down 2 835 267", "up 2", "move 1 100,0 slow", "move 1 81,0", "up 1"}, 2},
        {"a finger swiping from the barrier while another rests in the dialog",
         {picker, "wait", "down 1 79 124", "down 2 835 267", "move 2 -4,-8", "move 1 100,0 slow", "up 2", "move 1 81,0", "up 1"}, 2},
        {"a finger on the barrier cancelled", {picker, "wait", "down 1 79 124", "cancel"}, 2},
        {"a finger on the barrier while the mouse drags in the dialog, lifted after it",
         {picker, "wait", "down 2 79 124", "press 700 400", "moveby 0,202", "release", "up 2"}, 2},
        {"a tap on the barrier", {picker, "wait", "down 1 79 124", "up 1"}, 1},
        {"a long press on the barrier", {picker, "wait", "down 1 79 124", "rest 900", "up 1"}, 1},
        {"a click on the barrier", {picker, "wait", "press 79 124", "release"}, 1},
        {"a finger landing on a card while another drags, moving nothing",
         {"down 1 170 480", "move 1 150,0", "down 2 512 155", "up 2", "move 1 100,0", "up 1"}, 1},
        {"a finger resting on a card while another drags, moving nothing",
         {"down 2 512 155", "down 1 170 480", "move 1 150,0", "up 2", "up 1"}, 1},
        {"a finger landing on a card while another moves, kept from the items by the mouse's drag",
         {"press 170 480", "moveby 150,0", "down 1 700 400", "release", "move 1 0,137", "down 2 512 155", "up 2",
          "up 1"}, 1},
        {"a tap on the card", {"down 2 512 155", "up 2"}, 2},
        {"the mouse held on a damage row's heading while a finger drags the page",
         {"press 1100 140", "down 1 700 400", "move 1 0,137", "up 1", "release"}, 1},
        {"the mouse held on the stroke area while a finger drags the page",
         {"press 170 300", "down 1 700 400", "move 1 0,137", "up 1", "release"}, 1},
        // The popups' layer takes the second finger from the slider it
        // pressed; the list saw the press too.
        {"a finger on the barrier while another drags the sub-stat editor's list from a slider",
         {"tap piece2summary", "wait", "down 1 8 536", "down 2 676 432", "move 2 0,-114", "up 2", "up 1"}, 2},
        // The uid dialog leaves the page scrolled to its foot; the text
        // keeps the mouse it presses.
        {"a click on a damage row's text while the page flings",
         {"tap importfromuid", "wait", "back", "wait", "down 1 850 300", "move 1 0,88", "up 1", "press 1100 240",
          "release"}, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StepClock clock;
        std::ostringstream out;
        const testing::QtWarnings warnings;
        drive::Lines lines(out);
        std::vector<std::string> all = {"platform linux", "size 1366 768", "wait"};
        all.insert(all.end(), c.lines.begin(), c.lines.end());
        all.push_back("wait 3000");
        for (const std::string& l : all) ASSERT_EQ(lines.line(l), "") << l;
        EXPECT_EQ(lines.application()->store().roots().size(), c.screens);
        EXPECT_EQ(*calc::fieldText(lines.application()->store().state(), "weapon"), "amos");
        EXPECT_EQ(warnings.seen(), std::vector<std::string>{});
        // Within a second of the window's clock, as after any gesture.
        auto moving = [&] {
            const auto views = testing::scrollViews(lines.application()->window()->contentItem());
            return std::count_if(views.begin(), views.end(),
                                 [](QQuickItem* v) { return v->property("moving").toBool(); });
        };
        for (const qint64 from = clock.elapsed(); moving() > 0 && clock.elapsed() - from < 1000;)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(moving(), 0) << "views moving a second after the last lift";
    }
}

}  // namespace
}  // namespace app
