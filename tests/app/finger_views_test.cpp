// A phone player's fingers over every view that scrolls, found by walking the
// screens (the home screen with its option sections open, both pickers, the
// drawer and its pages, every drop-down list, the dialogs): a swipe that starts
// on any kind of control moves the view under it and changes nothing; a touch
// on a view that glides only stops it; a list too short to scroll moves nothing
// behind it; a finger resting in a view that another finger drags taps nothing.
// The mouse's drag does in the pickers and the drawer what it does on the page.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <cmath>
#include <map>
#include <set>
#include <thread>

#include "fixtures/showcase.h"
#include "app/qt_services.h"
#include "calc/state/field_text.h"
#include "calc/state/registry.h"
#include "drive/lib/driver.h"
#include "fake_content_server.h"
#include "layout_window.h"
#include "view/home/slots.h"
#include "view/node.h"

namespace app {
namespace {

using testing::Driver;
using testing::waitUntil;

// The kind of control an item is, by the type it is made from; "" for none.
std::string kindOf(QQuickItem* it) {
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
bool takesTaps(const std::string& kind) { return kind != "text" && kind != "slider" && kind != "field"; }

bool across(QQuickItem* view) {
    const int direction = view->property("flickableDirection").toInt();
    if (direction == 1) return true;  // Flickable.HorizontalFlick
    if (direction == 2) return false;
    return view->property("contentWidth").toReal() > view->width() + 0.5 &&
           view->property("contentHeight").toReal() <= view->height() + 0.5;
}
double position(QQuickItem* view) { return view->property(across(view) ? "contentX" : "contentY").toReal(); }
// How far the content can still go towards its start and its end.
std::pair<double, double> room(QQuickItem* view) {
    const bool a = across(view);
    const double origin = view->property(a ? "originX" : "originY").toReal();
    const double last =
        origin + view->property(a ? "contentWidth" : "contentHeight").toReal() - (a ? view->width() : view->height());
    return {position(view) - origin, last - position(view)};
}

QRectF sceneRect(QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }

// Every view at or under the root that a player can scroll.
std::vector<QQuickItem*> scrollViews(QQuickItem* root) {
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
void PrintTo(const Phone& p, std::ostream* os) { *os << p.platform; }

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
};

class FingerViews : public ViewsWindow, public ::testing::WithParamInterface<Phone> {
protected:
    void SetUp() override {
        ViewsWindow::SetUp();
        platform = GetParam().value;
    }
    // What a dragging finger does once another finger is down.
    enum class Then { Moves, Pauses, Lifts, LiftsAsItLands };
    // The drag's first 12 px up: quick enough for a fling at a lift that
    // follows, or too slow for one (the view stays where the drag left it).
    void firstMove(bool flings) {
        if (flings) driver->touchMoveBy({0, -12});
        else driver->touchMoveBy({0, -12}, 2, 30);
    }
};

TEST_P(FingerViews, ASwipeFromAnyControlScrollsTheViewAndChangesNothing) {
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name);
        startPhone();
        s.open();
        swipeEveryView(s, true);
        application.reset();
    }
}

TEST_P(FingerViews, ATouchOnAGlidingViewOnlyStopsIt) {
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name);
        startPhone();
        s.open();
        touchEveryGlide(s);
        application.reset();
    }
}

// Every drop-down of the home screen, its list open: a list that scrolls does
// under a swipe from its entries; one too short to scroll moves nothing, the
// page behind it neither, and its entries stay by their box.
TEST_P(FingerViews, EveryDropDownListScrollsOrHoldsStill) {
    startPhone();
    openEverySection();
    std::set<std::string> seen;
    int scrolled = 0, still = 0;
    for (QQuickItem* box : findAll([](QQuickItem* i) { return i->inherits("QQuickComboBox") && i->isEnabled(); })) {
        const std::string key = application->renderer().keyOf(box);
        if (key.empty() || !seen.insert(key).second) continue;
        SCOPED_TRACE(key);
        driver->click(box);
        auto* popup = box->property("popup").value<QObject*>();
        ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        settle();
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(list, nullptr);
        if (!scrollViews(list).empty()) {
            for (QQuickItem* view : scrollViews(list)) {
                const auto found = controls(view);
                ASSERT_TRUE(found.count("entry")) << "no entry in sight";
                QQuickItem* entry = nullptr;
                std::optional<QPointF> by;
                for (QQuickItem* e : found.at("entry"))
                    if (!by && (by = swipeFor(view, e, 120))) entry = e;
                if (!by) continue;
                const std::string before = snapshot();
                const double at = position(view);
                const QPointF c(entry->width() / 2, entry->height() / 2);
                driver->swipe(entry, {c, c + *by});
                const double moved = position(view) - at;
                QMetaObject::invokeMethod(view, "cancelFlick");
                EXPECT_GE(std::abs(moved), 60) << "the list did not follow";
                EXPECT_TRUE(popup->property("visible").toBool()) << "the list closed";
                EXPECT_EQ(snapshot(), before);
                ++scrolled;
            }
        } else {
            QQuickItem* page = nullptr;
            for (QQuickItem* p = box->parentItem(); p && !page; p = p->parentItem())
                if (p->inherits("QQuickFlickable")) page = p;
            const double pageAt = page ? position(page) : 0;
            const QRectF boxAt = sceneRect(box);
            QQuickItem* entry = nullptr;
            for (QQuickItem* e :
                 findAll([&](QQuickItem* i) { return kindOf(i) == "entry" && list->isAncestorOf(i); }))
                entry = entry ? entry : e;
            ASSERT_NE(entry, nullptr);
            const std::string before = snapshot();
            const QPointF c(entry->width() / 2, entry->height() / 2);
            const QRectF window(0, 0, application->window()->width(), application->window()->height());
            const QPointF by =
                window.contains(entry->mapToScene(c) + QPointF(0, -100)) ? QPointF(0, -100) : QPointF(0, 100);
            driver->swipe(entry, {c, c + by});
            settle();
            if (page) {
                EXPECT_EQ(position(page), pageAt) << "the page behind the list moved";
            }
            EXPECT_EQ(sceneRect(box), boxAt);
            EXPECT_TRUE(popup->property("visible").toBool()) << "the list closed";
            EXPECT_EQ(snapshot(), before);
            ++still;
        }
        driver->key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }));
        settle();
    }
    EXPECT_GT(scrolled, 0) << "no list that scrolls (the enemy's does)";
    EXPECT_GT(still, 0) << "no list too short to scroll (the sands' is)";
}

// A finger that rests on a control while another finger drags the view it is
// in (a column inside the page counts as the page), or the drawer's tiles
// while it rests on the drawer's shade, taps nothing: whichever lifts first,
// whether it came before the drag began or after, and whatever the dragging
// finger does after it landed (moves on, pauses, lifts at once, lifts in the
// very event it lands in). One that lands during the drag never reaches the
// control: nothing under it is pressed while it rests. Alone, the same touch
// taps the control (the slider takes the value under it, the card and the
// set box open their pickers, the chip turns on, the shade closes the drawer,
// the tile picks its character).
TEST_P(FingerViews, AFingerInAViewAnotherDragsTapsNothing) {
    struct Control {
        const char* name;
        int width, height;
        const char* key;   // where the finger rests: the item, at a fraction of its size
        QPointF fraction;  // (none: the window's point `rest`)
        QPointF rest;
        QPointF from;  // where the other finger's drag starts
        bool drawer;
    };
    // clang-format off
    const Control controls[] = {
        {"the Lv slider",        390,  844,  "level",          {0.3, 0.2},  {},         {40, 800},  false},
        {"the weapon card",      390,  844,  "weaponcard",     {0.5, 0.15}, {},         {40, 800},  false},
        {"set A",                390,  844,  "setA",           {0.5, 0.3},  {},         {40, 800},  false},
        {"a chip",               390,  844,  "ganyuc1",        {0.5, 0.5},  {},         {40, 700},  false},
        {"the drawer's shade",   390,  844,  nullptr,          {},          {350, 300}, {200, 600}, true},
        {"a drawer's tile",      390,  844,  "character-xiao", {0.5, 0.2},  {},         {200, 600}, true},
        // The slider in the page, the drag in the weapon column inside it.
        {"the Lv slider",        1366, 768,  "level",          {0.3, 0.2},  {},         {600, 600}, false},
        {"the weapon card",      1366, 768,  "weaponcard",     {0.5, 0.15}, {},         {600, 600}, false},
    };
    // clang-format on
    const struct Timing {
        const char* name;
        bool late, first;  // the resting finger lands after the drag began; it lifts before the other
        Then then;
        bool flings;  // the drag goes fast enough for the view to glide on after the lift
    } timings[] = {
        {"down first, lifted last", false, false, Then::Moves, true},
        {"down first, lifted first", false, true, Then::Moves, true},
        {"down late, lifted last", true, false, Then::Moves, true},
        {"down late, lifted first", true, true, Then::Moves, true},
        {"down late, the other pausing, then lifting", true, false, Then::Pauses, false},
        {"down late, the other lifting at once", true, false, Then::Lifts, false},
        {"down late, the other lifting at once, the view gliding on", true, false, Then::Lifts, true},
        {"down in the event that lifts the other", true, false, Then::LiftsAsItLands, false},
        {"down in the event that lifts the other, the view gliding on", true, false, Then::LiftsAsItLands, true}};
    for (const Control& c : controls) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.width));
        startPhone(c.width, c.height);
        QObject* drawer = application->renderer().drawerPopup();
        if (c.drawer) {
            QMetaObject::invokeMethod(drawer, "open");
            ASSERT_TRUE(waitUntil([&] { return drawer->property("opened").toBool(); }));
            settle();
        }
        QQuickItem* control = c.key ? item(c.key) : nullptr;
        if (c.key) {
            ASSERT_NE(control, nullptr);
        }
        // Where the item stands as the finger lands.
        auto restPoint = [&] {
            return control ? control->mapToScene(
                                 QPointF(control->width() * c.fraction.x(), control->height() * c.fraction.y()))
                           : c.rest;
        };
        QQuickItem* root = application->window()->contentItem();
        for (const Timing& t : timings) {
            SCOPED_TRACE(t.name);
            if (control) driver->reveal(control);
            const std::string before = snapshot();
            // Short moves: the resting finger stays on its control as the view moves.
            if (!t.late) driver->touchSecond(restPoint());
            driver->touch(root, c.from);
            firstMove(t.flings);
            switch (t.then) {
            case Then::Moves:
                if (t.late) driver->touchSecond(restPoint());
                driver->touchMoveBy({0, -12});
                if (t.first) driver->liftSecond();
                driver->lift();
                break;
            case Then::Pauses: {
                const QPointF at = restPoint();
                driver->touchSecond(at);
                testing::spin(300);
                EXPECT_EQ(snapshot(), before) << "the landing finger pressed the control";
                EXPECT_EQ(pressedAt(at), "") << "the landing finger pressed the control";
                driver->lift();
                break;
            }
            case Then::Lifts:
                driver->touchSecond(restPoint());
                driver->lift();
                break;
            case Then::LiftsAsItLands: driver->liftAsSecondLands(restPoint()); break;
            }
            driver->liftSecond();
            settle();
            EXPECT_EQ(snapshot(), before);
        }
        if (control) driver->reveal(control);
        const std::string before = snapshot();
        driver->touchAt(restPoint(), 50);
        settle();
        EXPECT_NE(snapshot(), before) << "alone, the touch taps nothing either";
        application.reset();
    }
}

// A finger on an entry of the open enemy list taps nothing when another
// finger touches or swipes beside the list (the list closes), whether it
// rested there first or landed as the other went down, and whichever lifts
// first; nor while another finger drags the list, whatever that finger does
// after the landing (the list stays open). Alone, the touch picks its entry.
TEST_P(FingerViews, AFingerOnAnOpenListPicksNothingWhenAnotherTouchesBesideOrDragsIt) {
    enum class Other { TouchesBeside, SwipesBeside, DragsTheList };
    const struct Timing {
        const char* name;
        Other other;
        bool late, first;  // the finger on the list lands after the other; it lifts before the other
        Then then;
    } timings[] = {
        {"resting, a touch beside", Other::TouchesBeside, false, false, Then::Lifts},
        {"resting, a swipe beside", Other::SwipesBeside, false, false, Then::Moves},
        {"resting and lifted first, a swipe beside", Other::SwipesBeside, false, true, Then::Moves},
        {"landing as a swipe beside goes", Other::SwipesBeside, true, false, Then::Moves},
        {"landing as a swipe beside goes, lifted first", Other::SwipesBeside, true, true, Then::Moves},
        {"landing in the list's drag, the drag going on", Other::DragsTheList, true, false, Then::Moves},
        {"landing in the list's drag, the drag pausing", Other::DragsTheList, true, false, Then::Pauses},
        {"landing in the list's drag, the drag lifting", Other::DragsTheList, true, false, Then::Lifts},
        {"landing as the list's drag lifts, in one event", Other::DragsTheList, true, false, Then::LiftsAsItLands},
    };
    startPhone();
    QQuickItem* box = item("enemytype");
    ASSERT_NE(box, nullptr);
    auto* popup = box->property("popup").value<QObject*>();
    QQuickItem* root = application->window()->contentItem();
    auto openList = [&] {
        driver->click(box);
        EXPECT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        settle();
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        return list ? sceneRect(list) : QRectF();
    };
    for (const Timing& t : timings) {
        SCOPED_TRACE(t.name);
        const std::string before = snapshot();
        const QRectF list = openList();
        ASSERT_FALSE(list.isEmpty());
        // An entry near the list's top; beside it, the window's corner below.
        const QPointF entry(list.center().x(), list.top() + list.height() * 0.3);
        const QPointF beside(application->window()->width() - 5, application->window()->height() - 6);
        ASSERT_FALSE(list.contains(beside));
        const bool drags = t.other == Other::DragsTheList;
        const QPointF from = drags ? QPointF(list.center().x(), list.bottom() - 40) : beside;
        if (!t.late) driver->touchSecond(entry);
        driver->touch(root, from);
        if (t.other == Other::TouchesBeside) driver->touchMoveBy({0, -3});
        else firstMove(t.then == Then::Moves);
        switch (t.then) {
        case Then::Moves:
            if (t.late) driver->touchSecond(entry);
            driver->touchMoveBy({0, -12});
            if (t.first) driver->liftSecond();
            driver->lift();
            break;
        case Then::Pauses:
            driver->touchSecond(entry);
            testing::spin(300);
            EXPECT_EQ(pressedAt(entry), "") << "the landing finger pressed the entry";
            driver->lift();
            break;
        case Then::Lifts:
            if (t.late) driver->touchSecond(entry);
            driver->lift();
            break;
        case Then::LiftsAsItLands: driver->liftAsSecondLands(entry); break;
        }
        driver->liftSecond();
        settle();
        if (drags) {
            EXPECT_TRUE(popup->property("visible").toBool()) << "the list closed";
            driver->key(Qt::Key_Escape);
        }
        EXPECT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); })) << "the list stays";
        settle();
        EXPECT_EQ(snapshot(), before);
    }
    const std::string before = snapshot();
    const QRectF list = openList();
    driver->touchAt(QPointF(list.center().x(), list.top() + list.height() * 0.3), 50);
    settle();
    EXPECT_NE(snapshot(), before) << "alone, the touch picks nothing either";
}

// On a desktop, a mouse's drag from an entry of a picker or a tile of the
// drawer scrolls it as a drag on the page does, and picks nothing.
TEST_F(ViewsWindow, AMouseDragScrollsThePickersAndTheDrawerAsItDoesThePage) {
    for (const Screen& s : screens()) {
        if (s.name != "the home screen" && s.name != "the weapon picker" && s.name != "the set picker" &&
            s.name != "the drawer")
            continue;
        SCOPED_TRACE(s.name);
        startPhone(1366, 768);
        s.open();
        swipeEveryView(s, false);
        application.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, FingerViews,
                         ::testing::Values(Phone{"linux", view::Platform::Linux}, Phone{"ios", view::Platform::IOS},
                                           Phone{"android", view::Platform::Android}),
                         [](const auto& info) { return std::string(info.param.platform); });

}  // namespace
}  // namespace app
