// Drop-down lists and the driver around them: an open list stays inside the
// window with its names whole, broken between words, and its scroll bar in
// sight; a list opened by a key starts at the chosen entry whatever the pointer
// rests on; the driver's wheel, pick and texts give what the window gives.
#include <gtest/gtest.h>

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "calc/data/enemies.h"
#include "drive/lib/drive.h"
#include "layout_window.h"
#include "view/translator.h"
#include "word_breaks.h"

namespace app {
namespace {

using testing::waitUntil;

struct Script {
    int status = 0;
    std::vector<std::string> lines;
    std::string out;
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> v;
        for (const std::string& l : lines)
            if (l.starts_with(prefix)) v.push_back(l.substr(prefix.size()));
        return v;
    }
};

Script runScript(const std::string& script) {
    testing::qtApp();
    std::istringstream in(script);
    std::ostringstream out;
    Script r;
    r.status = drive::run(in, out, {});
    r.out = out.str();
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);) r.lines.push_back(l);
    return r;
}

struct Window {
    int width, height;
    const char* platform;
};
std::string PrintTo(const Window& w) {
    return std::to_string(w.width) + "x" + std::to_string(w.height) + "_" + w.platform;
}
void PrintTo(const Window& w, std::ostream* os) { *os << PrintTo(w); }

// A phone's window on each platform, and a small desktop's.
const Window kWindows[] = {{390, 844, "linux"}, {390, 844, "ios"}, {390, 844, "android"}, {1366, 768, "linux"}};

class DropListDrive : public ::testing::TestWithParam<Window> {
protected:
    std::string start() const {
        const Window& w = GetParam();
        return "size " + std::to_string(w.width) + " " + std::to_string(w.height) + "\nplatform " + w.platform + "\n";
    }
};

// The enemy that follows `type` in the list.
int nextEnemy(int type) {
    const auto menu = calc::data::enemymenu();
    const auto at = std::find_if(menu.begin(), menu.end(), [&](const auto& e) { return e.type == type; });
    return std::next(at)->type;
}

// With the pointer resting where the list opens (it opened there on a click and
// was closed by Escape), Space or Return opens it at the chosen enemy: one Down
// and Return take the next one.
TEST_P(DropListDrive, AListOpenedByAKeyStartsAtTheChosenEntry) {
    for (const char* opener : {"Space", "Return"}) {
        SCOPED_TRACE(opener);
        Script r = runScript(start() +
                             "set enemytype 50\n"
                             "tap enemytype\n"
                             "key Escape\n"
                             "focus\n"
                             "key " +
                             opener +
                             "\n"
                             "key Down Return\n"
                             "get enemytype\n");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.starting("focus: "), std::vector<std::string>{"enemytype"}) << r.out;
        EXPECT_EQ(r.starting("enemytype="), std::vector<std::string>{std::to_string(nextEnemy(50))}) << r.out;
    }
}

// Each notch moves the drawer as far as the window moves every view, 72 px.
TEST_P(DropListDrive, EachWheelNotchMovesTheDrawerAsInTheWindow) {
    Script r = runScript(start() +
                         "tap menu\n"
                         "wheel character-ganyu 0 -120\nscroll character-ganyu\n"
                         "wheel character-ganyu 0 -120\nscroll character-ganyu\n"
                         "wheel character-ganyu 0 -120\nscroll character-ganyu\n"
                         "wheel character-ganyu 0 120\nscroll character-ganyu\n");
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> ys;
    for (const std::string& l : r.starting("scroll: ")) ys.push_back(l.substr(0, l.find(" w=")));
    EXPECT_EQ(ys, (std::vector<std::string>{"x=0 y=72", "x=0 y=144", "x=0 y=216", "x=0 y=144"})) << r.out;
}

// A pick is over once its list has gone: the box it covered takes the next tap.
TEST_P(DropListDrive, APickReturnsOnceTheListHasGone) {
    Script r = runScript(start() +
                         "pick enemytype Azhdaha\n"
                         "tap enemytype\n"
                         "texts\n"
                         "back\n"
                         "pick artifact4mainstatcat Elemental Mastery\n"
                         "tap artifact4mainstatcat\n"
                         "get enemytype artifact4mainstatcat\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "text: Azhdaha"), r.lines.end()) << r.out;
    EXPECT_EQ(r.starting("artifact4mainstatcat="), std::vector<std::string>{"4"}) << r.out;
}

// A damage row's header text under the pointer shows once (its editor's glyphs
// over the text's own, hidden ones) and reads once. Two taps open and close the
// row again, and leave the pointer on its title.
TEST_P(DropListDrive, AHoveredHeaderTextReadsOnce) {
    Script r = runScript(start() +
                         "texts frostflake\n"
                         "tap frostflake/title\n"
                         "tap frostflake/title\n"
                         "texts frostflake\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto texts = r.starting("text: ");
    ASSERT_EQ(texts.size() % 2, 0u) << r.out;
    const std::vector<std::string> before(texts.begin(), texts.begin() + texts.size() / 2),
        after(texts.begin() + texts.size() / 2, texts.end());
    EXPECT_EQ(after, before) << r.out;
    EXPECT_EQ(std::count(before.begin(), before.end(), "Expectation:"), 1) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Windows, DropListDrive, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return PrintTo(info.param); });

const char* const kLocales[] = {"en", "zh-Hans-CN", "ja-JP"};

view::Translator translator(const std::string& tag) {
    QFile f(QStringLiteral(VC_SOURCE_DIR "/langs/") + QString::fromStdString(tag) + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return view::Translator::fromJson(f.readAll().toStdString());
}

QString withoutBlanks(QString t) {
    t.remove(QLatin1Char(' '));
    return t;
}

class EnemyListDrive : public ::testing::TestWithParam<Window> {};

// The list opened at every tenth enemy in turn, read through the driver: no name
// is cut, each reads whole and is broken only between words, so all 113 can be
// told apart.
TEST_P(EnemyListDrive, EveryNameShowsWholeInsideTheWindowInEveryLanguage) {
    const Window& w = GetParam();
    const auto menu = calc::data::enemymenu();
    ASSERT_EQ(menu.size(), 113u);
    for (const char* locale : kLocales) {
        SCOPED_TRACE(locale);
        const view::Translator tr = translator(locale);
        ASSERT_GT(tr.size(), 0u);
        std::map<QString, QString> names;  // by their letters
        for (const auto& e : menu) {
            const QString name = QString::fromStdString(tr.tr(e.label));
            names[withoutBlanks(name)] = name;
        }
        ASSERT_EQ(names.size(), menu.size());
        std::string script = "size " + std::to_string(w.width) + " " + std::to_string(w.height) + "\nplatform " +
                             w.platform + "\nlocale " + locale + "\n";
        for (std::size_t i = 0; i < menu.size();
             i += std::min<std::size_t>(10, std::max<std::size_t>(1, menu.size() - 1 - i)))
            script += "set enemytype " + std::to_string(menu[i].type) + "\ntap enemytype\ntexts\nback\n";
        Script r = runScript(script);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(r.starting("cut: ").empty()) << r.out;
        std::set<QString> seen;
        for (const std::string& t : r.starting("text: ")) {
            const QStringList lines = QString::fromStdString(t).split(QStringLiteral("\\n"));
            const auto name = names.find(withoutBlanks(lines.join(QString())));
            if (name == names.end()) {
                ADD_FAILURE() << "not a whole name: " << t;
                continue;
            }
            EXPECT_TRUE(testing::wholeBetweenWords(name->second, lines)) << t;
            seen.insert(name->second);
        }
        EXPECT_EQ(seen.size(), menu.size()) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EnemyListDrive,
                         ::testing::Values(Window{390, 844, "linux"}, Window{390, 844, "ios"},
                                           Window{390, 844, "android"}, Window{992, 700, "linux"},
                                           Window{1366, 768, "linux"}, Window{1920, 1080, "linux"}),
                         [](const auto& info) { return PrintTo(info.param); });

QRectF sceneRect(QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }

class DropLists : public testing::HomeWindow {};
struct ListCase {
    int width, height, theme;
};
std::string PrintTo(const ListCase& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + "_theme" + std::to_string(c.theme);
}
class EveryDropList : public testing::HomeWindow, public ::testing::WithParamInterface<ListCase> {};

// Every drop-down of the home screen (Yelan's kit has pickers, the usual buffs
// level pickers): its open list lies inside the window, no entry's text is
// elided or reaches past the list, and a list longer than its view shows its
// scroll bar inside the window.
TEST_P(EveryDropList, StaysInsideTheWindowWithItsBar) {
    start(GetParam().width, GetParam().height, GetParam().theme);
    QQuickWindow* window = application->window();
    const QRectF inside = QRectF(0, 0, window->width(), window->height()).adjusted(-0.5, -0.5, 0.5, 0.5);
    driver->click(item("section-usualbuffs"));
    ASSERT_TRUE(waitUntil([&] { return item("section-usualbuffs")->property("open").toBool(); }));
    ASSERT_TRUE(driver->waitStill());
    std::vector<QQuickItem*> boxes;
    testing::findItem(window->contentItem(), [&](QQuickItem* i) {
        if (i->inherits("QQuickComboBox") && i->isVisible() && i->width() > 0) boxes.push_back(i);
        return false;
    });
    ASSERT_GE(boxes.size(), 10u);
    for (QQuickItem* box : boxes) {
        SCOPED_TRACE(application->renderer().keyOf(box));
        driver->click(box);
        auto* popup = box->property("popup").value<QObject*>();
        ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(list, nullptr);
        const QRectF surface = sceneRect(list->parentItem());
        EXPECT_TRUE(inside.contains(surface)) << "the list at " << surface.left() << " to " << surface.right();
        const QRectF listRect = sceneRect(list).adjusted(-0.5, -0.5, 0.5, 0.5);
        const int count = list->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 1 /* Contain */));
            QQuickItem* entry = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
            ASSERT_NE(entry, nullptr);
            auto* text = entry->property("contentItem").value<QQuickItem*>();
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->property("truncated").toBool()) << i;
            const QRectF drawn = text->mapRectToScene(
                QRectF(0, 0, text->property("contentWidth").toReal(), text->property("contentHeight").toReal()));
            EXPECT_LE(drawn.right(), listRect.right()) << text->property("text").toString().toStdString();
            EXPECT_GE(drawn.left(), listRect.left()) << i;
        }
        if (list->property("contentHeight").toReal() > list->height() + 0.5) {
            QQuickItem* bar = testing::findItem(list, [](QQuickItem* i) { return i->inherits("QQuickScrollBar"); });
            ASSERT_NE(bar, nullptr);
            auto* thumb = bar->property("contentItem").value<QQuickItem*>();
            ASSERT_TRUE(bar->isVisible() && thumb && thumb->isVisible());
            EXPECT_TRUE(inside.contains(sceneRect(bar)));
        }
        driver->key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryDropList,
                         ::testing::Values(ListCase{390, 844, 13}, ListCase{992, 700, 0}, ListCase{1366, 768, 13}),
                         [](const auto& info) { return PrintTo(info.param); });

// The entry under a pointer that rests where the list opens is not taken for
// the player's; once the pointer moves, the entry under it is the current one.
TEST_F(DropLists, TheHoveredEntryBecomesCurrentOnlyWhenThePointerMoves) {
    start(1366, 768);
    QQuickItem* box = item("enemytype");
    ASSERT_NE(box, nullptr);
    box->setProperty("hoverEnabled", true);  // as on a desktop
    store().update([](calc::MyHomePageState& s) { s.enemytype = 50; });
    const int chosen = box->property("currentIndex").toInt();
    auto* popup = box->property("popup").value<QObject*>();
    driver->click(box);
    ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
    driver->key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }));
    driver->key(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
    // A frame brings the hover of the entry that came under the resting pointer.
    ASSERT_TRUE(testing::waitForFrame(application->window()));
    EXPECT_EQ(box->property("highlightedIndex").toInt(), chosen);
    // The pointer moves onto another entry.
    auto* list = popup->property("contentItem").value<QQuickItem*>();
    QQuickItem* other = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, other), Q_ARG(int, chosen + 2));
    ASSERT_NE(other, nullptr);
    // A pointer moves in many small steps: the first one is seen at its place.
    driver->hover(other);
    testing::spin(50);
    driver->hover(other);
    EXPECT_TRUE(waitUntil([&] { return box->property("highlightedIndex").toInt() == chosen + 2; }));
    driver->key(Qt::Key_Escape);
}

}  // namespace
}  // namespace app
