#pragma once
// A fixture: the home window at a phone's size (or a desktop's), with a content
// server and a showcase service of its own, and the means to walk every view
// that scrolls: the screens a player opens, the views in them, the controls of
// each kind in a view, what a tap could change, what shows itself pressed.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "fixtures/showcase.h"
#include "app/qt_services.h"
#include "calc/state/field_text.h"
#include "calc/state/registry.h"
#include "drive/lib/driver.h"
#include "fake_content_server.h"
#include "layout_window.h"
#include "qt_warnings.h"
#include "view/home/slots.h"
#include "view/node.h"

namespace app::testing {

// The kind of control an item is, by the type it is made from; "" for none.
inline std::string kindOf(QQuickItem* it) {
    static const std::map<QString, std::string> kinds = {{"VChip", "chip"},           {"VCard", "card"},
                                                         {"VButton", "button"},       {"VIconButton", "icon button"},
                                                         {"VListTile", "tile"},       {"VCheck", "check box"},
                                                         {"VDropDown", "drop-down"},  {"VSlider", "slider"},
                                                         {"VNumberField", "field"},   {"VSelText", "text"},
                                                         {"QQuickMenuItem", "entry"}, {"VRect", "box"}};
    // A list's entry is the style's own type made from a menu item.
    const QString type =
        it->inherits("QQuickMenuItem")
            ? QStringLiteral("QQuickMenuItem")
            : QString::fromLatin1(it->metaObject()->className()).section(QLatin1String("_QML"), 0, 0);
    const auto k = kinds.find(type);
    if (k == kinds.end()) return {};
    // A card or a box without an action is only a surface.
    if ((k->second == "card" || k->second == "box") && !it->property("tappable").toBool()) return {};
    return k->second;
}

// Whether a control takes taps (what a touch during a glide must not press).
inline bool takesTaps(const std::string& kind) { return kind != "text" && kind != "slider" && kind != "field"; }

inline bool across(QQuickItem* view) {
    const int direction = view->property("flickableDirection").toInt();
    if (direction == 1) return true;  // Flickable.HorizontalFlick
    if (direction == 2) return false;
    return view->property("contentWidth").toReal() > view->width() + 0.5 &&
           view->property("contentHeight").toReal() <= view->height() + 0.5;
}
inline double position(QQuickItem* view) { return view->property(across(view) ? "contentX" : "contentY").toReal(); }
// How far the content can still go towards its start and its end.
inline std::pair<double, double> room(QQuickItem* view) {
    const bool a = across(view);
    const double origin = view->property(a ? "originX" : "originY").toReal();
    const double last =
        origin + view->property(a ? "contentWidth" : "contentHeight").toReal() - (a ? view->width() : view->height());
    return {position(view) - origin, last - position(view)};
}

inline QRectF sceneRect(QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }

// Every view at or under the root that a player can scroll.
inline std::vector<QQuickItem*> scrollViews(QQuickItem* root) {
    std::vector<QQuickItem*> out;
    std::vector<QQuickItem*> queue{root};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        QQuickItem* it = queue[i];
        if (!it->isVisible()) continue;
        if (it->inherits("QQuickFlickable") && it->property("interactive").toBool()) {
            const auto [back, ahead] = room(it);
            if (back + ahead > 60) out.push_back(it);
        }
        for (QQuickItem* c : it->childItems()) queue.push_back(c);
    }
    return out;
}

// A screen to try, and how it is opened from the home screen.
struct Screen {
    std::string name;
    std::function<void()> open;
    // Whether something in it scrolls at a phone's size (a dialog may fit whole).
    bool scrolls = true;
};

// A content server with a page of builds and of videos, and a showcase
// service with the real reply, on 127.0.0.1.
class Services {
public:
    Services() {
        for (int i = 0; i < 24; ++i) {
            nlohmann::json text{{"character", "ganyu"}, {"weapon", "amos"}, {"weaponref", 1}};
            content.builds.push_back({{"id", 100 - i},
                                      {"attributes",
                                       {{"character", "ganyu"},
                                        {"buildinfo", text.dump()},
                                        {"verified", i % 2 == 0},
                                        {"official", false},
                                        {"CNtitle", "t" + std::to_string(i)},
                                        {"CNinfo", "i"}}}});
            content.videos.push_back({{"id", i},
                                      {"attributes",
                                       {{"title", "t" + std::to_string(i)},
                                        {"videolink", "https://example.org/v" + std::to_string(i)},
                                        {"dbuildlink", "https://example.org/b" + std::to_string(i)}}}});
        }
        const std::string reply = fixtures::showcaseReply();
        showcase_.Get(R"(/u/(\d*)/__data\.json)", [reply](const httplib::Request&, httplib::Response& res) {
            res.set_content(reply, "application/json");
        });
        port_ = showcase_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { showcase_.listen_after_bind(); });
        while (!showcase_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~Services() {
        showcase_.stop();
        thread_.join();
    }
    void writeTo(const QString& settingsFile) {
        QSettings s(settingsFile, QSettings::IniFormat);
        s.setValue("services/contentServer", QString::fromStdString(content.address()));
        s.setValue("services/uploadToken", QString::fromStdString(content.token));
        s.setValue("services/showcaseServer", QStringLiteral("http://127.0.0.1:%1").arg(port_));
        s.setValue("services/showcaseKey", QStringLiteral("k"));
        s.setValue("services/website", QStringLiteral("https://example.org"));
    }

    testing::FakeContentServer content;

private:
    httplib::Server showcase_;
    int port_ = 0;
    std::thread thread_;
};

struct Phone {
    const char* platform;
    view::Platform value;
};
inline void PrintTo(const Phone& p, std::ostream* os) { *os << p.platform; }

class ViewsWindow : public testing::HomeWindow {
protected:
    void startPhone(int width = 390, int height = 844) {
        services.writeTo(settingsFile());
        testing::qtApp();
        StartOptions o;
        o.maximize = false;
        o.width = width;
        o.height = height;
        o.settingsFile = settingsFile();
        o.platform = platform;
        application = std::make_unique<Application>(o);
        ASSERT_TRUE(application->start());
        driver = std::make_unique<Driver>(*application);
        ASSERT_TRUE(waitUntil([&] { return application->window()->isExposed(); }));
        settle();
    }

    // Until nothing moves, opens or fades, and no request is on its way.
    void settle() {
        testing::spin(20);
        waitUntil([&] { return application->services().requestsInFlight() == 0; }, 15000);
        waitUntil([&] { return !application->renderer().animating(false) && !anyViewMoving(); }, 15000);
    }
    // The pointer handlers that watch a point now (a finger, the mouse): their
    // items' keys, or their own names.
    std::vector<std::string> activeHandlers() {
        std::vector<std::string> out;
        std::vector<QQuickItem*> queue{application->window()->contentItem()};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            for (QObject* o : queue[i]->children())
                if (o->inherits("QQuickPointerHandler") && o->property("active").toBool())
                    out.push_back(std::string(o->metaObject()->className()) + " " + o->objectName().toStdString() +
                                  " in " + queue[i]->metaObject()->className());
            for (QQuickItem* c : queue[i]->childItems()) queue.push_back(c);
        }
        return out;
    }
    // Qt's pointer bookkeeping agrees with the rules: no handler was left
    // holding a finger they took.
    void TearDown() override {
        EXPECT_EQ(pointerWarnings.seen(), std::vector<std::string>{});
        HomeWindow::TearDown();
    }
    bool anyViewMoving() {
        for (QQuickItem* v : scrollViews(application->window()->contentItem()))
            if (v->property("moving").toBool()) return true;
        return false;
    }

    // What a tap could change: every state field, the open roots, the popups
    // shown, the rows and sections open.
    std::string snapshot() {
        std::string out;
        for (const calc::FieldInfo& f : calc::fieldRegistry())
            out += calc::fieldText(store().state(), f.name).value_or("") + ";";
        out += " roots " + std::to_string(store().roots().size());
        std::vector<QQuickItem*> queue{application->window()->contentItem()};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            QQuickItem* it = queue[i];
            if (it->inherits("QQuickOverlay"))
                for (QQuickItem* p : it->childItems()) out += p->isVisible() ? " popup" : "";
            if (it->property("open").toBool()) out += " open:" + application->renderer().keyOf(it);
            for (QQuickItem* c : it->childItems()) queue.push_back(c);
        }
        return out;
    }

    // The kind and key of an item under the window point that shows itself
    // pressed, "" for none.
    std::string pressedAt(QPointF at) {
        std::vector<QQuickItem*> queue{application->window()->contentItem()};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            QQuickItem* it = queue[i];
            if (!it->isVisible()) continue;
            if (it->property("pressed").toBool() && sceneRect(it).contains(at))
                return it->metaObject()->className() + std::string(" ") + application->renderer().keyOf(it);
            for (QQuickItem* c : it->childItems()) queue.push_back(c);
        }
        return {};
    }

    QQuickItem* topSurface() {
        if (QObject* popup = application->renderer().topPopup()) {
            auto* content = popup->property("contentItem").value<QQuickItem*>();
            return content && content->parentItem() ? content->parentItem() : content;
        }
        if (QQuickItem* page = application->renderer().topPageItem()) return page;
        return application->window()->contentItem();
    }

    // The controls of each kind inside the view (not inside a view of theirs
    // that scrolls the same way), whole in sight and pressable at their centre.
    std::map<std::string, std::vector<QQuickItem*>> controls(QQuickItem* view) {
        std::map<std::string, std::vector<QQuickItem*>> out;
        const QRectF shown = sceneRect(view);
        std::vector<QQuickItem*> queue{view};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            for (QQuickItem* c : queue[i]->childItems()) {
                if (!c->isVisible()) continue;
                if (c->inherits("QQuickFlickable") && c != view && across(c) == across(view) &&
                    c->property("interactive").toBool())
                    continue;
                queue.push_back(c);
                const std::string kind = kindOf(c);
                if (kind.empty() || !shown.adjusted(-1, -1, 1, 1).contains(sceneRect(c))) continue;
                if (kind == "slider" && across(view)) continue;  // a slider takes a sideways drag
                QQuickItem* other = nullptr;
                const QPointF centre = c->mapToScene(QPointF(c->width() / 2, c->height() / 2));
                if (testing::pressAt(application->window()->contentItem(), centre, c, other) != testing::Hit::Target)
                    continue;
                out[kind].push_back(c);
            }
        }
        return out;
    }

    // A swipe of `length` from the control's centre along the view's way, the
    // way the view has room to go, kept inside the view; none when it does not fit.
    std::optional<QPointF> swipeFor(QQuickItem* view, QQuickItem* control, double length) {
        const bool a = across(view);
        const auto [back, ahead] = room(view);
        const QRectF shown = sceneRect(view).adjusted(4, 4, -4, -4);
        const QPointF from = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
        // A finger going up (or left) moves the content towards its end.
        for (double sign : {-1.0, 1.0}) {
            if ((sign < 0 ? ahead : back) < length / 2 + 2) continue;
            const QPointF by = a ? QPointF(sign * length, 0) : QPointF(0, sign * length);
            if (shown.contains(from + by)) return by;
        }
        return std::nullopt;
    }

    // Every view of the screen, by a swipe from each kind of control in it.
    void swipeEveryView(const Screen& screen, bool finger) {
        int tried = 0;
        for (QQuickItem* view : scrollViews(topSurface())) {
            for (auto& [kind, list] : controls(view)) {
                // A mouse's drag moves a slider and selects words, as on a desktop.
                if (!finger && !takesTaps(kind)) continue;
                for (QQuickItem* control : list) {
                    const double length = across(view) ? 80 : 160;
                    const auto by = swipeFor(view, control, length);
                    if (!by) continue;
                    SCOPED_TRACE(screen.name + ": a " + (finger ? "finger" : "mouse") + " on a " + kind + " (" +
                                 application->renderer().keyOf(control) + ") in a " +
                                 (across(view) ? "row" : "view") + " of " + std::to_string(int(view->width())) + "x" +
                                 std::to_string(int(view->height())));
                    const std::string before = snapshot();
                    const double at = position(view);
                    const QPointF c(control->width() / 2, control->height() / 2);
                    if (finger) driver->swipe(control, {c, c + *by});
                    else driver->dragPath(control, {c, c + *by});
                    // Read as the finger lifts: the fling after it is no part of the swipe.
                    const double moved = position(view) - at;
                    QMetaObject::invokeMethod(view, "cancelFlick");
                    settle();
                    EXPECT_GE(-moved * ((by->x() + by->y()) > 0 ? 1 : -1), length / 2) << "moved " << moved;
                    EXPECT_EQ(snapshot(), before);
                    ++tried;
                    break;
                }
            }
        }
        if (screen.scrolls) {
            EXPECT_GT(tried, 0) << screen.name << ": no view that scrolls";
        }
    }

    // Every view of the screen glides (flung), and a finger touches a control
    // in it within a few milliseconds: the view stops, and nothing else happens.
    void touchEveryGlide(const Screen& screen) {
        int tried = 0;
        for (QQuickItem* view : scrollViews(topSurface())) {
            QQuickItem* target = nullptr;
            std::string kind;
            // A control that takes taps if one is in sight, else a text (a damage
            // row's words open the row).
            const auto found = controls(view);
            for (bool taps : {true, false})
                for (auto& [k, list] : found)
                    if (!target && (taps ? takesTaps(k) : k == "text") && !list.empty())
                        target = list.front(), kind = k;
            if (!target) continue;
            SCOPED_TRACE(screen.name + ": a touch on a " + kind + " (" + application->renderer().keyOf(target) +
                         ") of a gliding " + (across(view) ? "row" : "view"));
            const QPointer<QQuickItem> guard(view);
            const auto [back, ahead] = room(view);
            const double speed = ahead > back ? -2500 : 2500;
            const std::string before = snapshot();
            QMetaObject::invokeMethod(view, "flick", Q_ARG(qreal, across(view) ? speed : 0.0),
                                      Q_ARG(qreal, across(view) ? 0.0 : speed));
            ASSERT_TRUE(waitUntil([&] { return view->property("moving").toBool(); }, 2000)) << "no glide";
            testing::spin(20);
            ASSERT_TRUE(view->property("moving").toBool()) << "the glide ended before the touch";
            const QRectF shown = sceneRect(view);
            const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
            // Where the control is as the finger comes; inside the view.
            driver->touchAt(QPointF(std::clamp(centre.x(), shown.left() + 4, shown.right() - 4),
                                    std::clamp(centre.y(), shown.top() + 4, shown.bottom() - 4)),
                            40);
            if (!guard) {
                ADD_FAILURE() << "the touch closed the view";
                return;
            }
            const double stopped = position(view);
            testing::spin(150);
            EXPECT_NEAR(position(view), stopped, 1.0) << "the view glided on";
            EXPECT_FALSE(view->property("moving").toBool());
            settle();
            EXPECT_EQ(snapshot(), before);
            ++tried;
        }
        if (screen.scrolls) {
            EXPECT_GT(tried, 0) << screen.name << ": no view that scrolls";
        }
    }

    // The screens a phone player scrolls, each opened from the home screen.
    std::vector<Screen> screens() {
        auto tap = [this](const char* key) {
            return [this, key] {
                driver->click(item(key));
                settle();
            };
        };
        auto onHome = [this](void (*action)(view::Context&)) {
            return [this, action] {
                store().dispatch(store().roots().front().id,
                                 [action](view::Context& c, const view::Value&) { action(c); }, {});
                settle();
            };
        };
        return {
            {"the home screen", [this] { openEverySection(); }},
            {"the weapon picker", tap("weaponcard")},
            {"the set picker", tap("setA")},
            {"the drawer",
             [this] {
                 QMetaObject::invokeMethod(application->renderer().drawerPopup(), "open");
                 settle();
             }},
            {"Panel Analysis", tap("panelanalysis"), false},
            {"the showcase dialog",
             [this, tap] {
                 tap("importfromuid")();
                 fire("uid", std::string("800000001"));
                 fire("import");
                 ASSERT_TRUE(waitUntil([&] { return item("showcaseslot3") != nullptr; }, 10000));
                 settle();
             },
             false},
            {"the share dialog",
             [this, tap] {
                 tap("sharebuild")();
                 ASSERT_TRUE(waitUntil([&] { return item("sharelink") != nullptr; }, 10000));
                 settle();
             },
             false},
            {"Panel Dojo", onHome(view::home::openpaneldojo)},
            {"the video page", onHome(view::home::openvideopage)},
            {"the sub-stat editor", tap("piece2summary"), false},
        };
    }

    void openEverySection() {
        for (int round = 0; round < 2; ++round)
            for (QQuickItem* s : findAll([](QQuickItem* i) {
                     return i->property("open").isValid() && i->inherits("QQuickItem") &&
                            QString::fromLatin1(i->metaObject()->className()).startsWith(QLatin1String("VExpansion"));
                 })) {
                if (s->property("open").toBool()) continue;
                driver->click(s, QPointF(s->width() - 24, 24));
            }
        settle();
    }
    std::vector<QQuickItem*> findAll(const std::function<bool(QQuickItem*)>& test) {
        std::vector<QQuickItem*> out, queue{application->window()->contentItem()};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            if (test(queue[i]) && queue[i]->isVisible()) out.push_back(queue[i]);
            for (QQuickItem* c : queue[i]->childItems()) queue.push_back(c);
        }
        return out;
    }

    Services services;
    view::Platform platform = view::Platform::Linux;
    QtWarnings pointerWarnings{&QtWarnings::isPointerWarning};
};

}  // namespace app::testing
