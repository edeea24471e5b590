// A community build card as the window draws it: its rounded corners cut the
// splash art above and the "Copy Panel" button below, in both forms, and the
// part of the art it leaves in sight tells whose build it is.
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/renderer.h"
#include "calc/data/characters.h"
#include "drive/lib/driver.h"
#include "glance.h"
#include "layout_window.h"
#include "view/pages/buildcards.h"

namespace app {
namespace {

view::pages::DBuild ganyuBuild() {
    view::pages::DBuild b;
    b.id = "7";
    b.character = "ganyu";
    b.cons = 2;
    b.weapon = "amos";
    b.weaponref = 1;
    b.artifactAselect = b.artifactBselect = "blizzard";
    b.cntitle = "title";
    b.cninfo = "info";
    return b;
}

class BuildCardWindow
    : public testing::LayoutWindowTest,
      public ::testing::WithParamInterface<view::Node (*)(const view::pages::DBuild&, const view::Env&)> {
protected:
    // Where the item at the node path stands in the window; empty while there is none.
    QRect rectOf(const std::string& path) {
        const auto found = application->renderer().itemsFor(path);
        if (found.empty()) return QRect();
        QQuickItem* it = found.front().item;
        return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())).toRect();
    }
};

// The light grey page, or the card's shadow on it: neither the art nor the button's colour.
bool pageLike(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return std::max({std::abs(r - g), std::abs(g - b), std::abs(r - b)}) < 12 && qGray(pixel) > 150;
}

TEST_P(BuildCardWindow, RoundedCornersCutTheArtAndTheLastButton) {
    auto form = GetParam();
    StartOptions o;
    o.width = 500;
    o.height = 900;
    start(
        [form](const calc::MyHomePageState&, const view::Env& env) {
            return view::page(view::appBar(view::text("cards"), view::kBlack),
                              view::box({.padding = view::Insets::all(40)}, form(ganyuBuild(), env)));
        },
        o);
    QQuickItem* content = item("content");
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(testing::waitUntil([&] { return content->height() > 0; }));
    ASSERT_TRUE(testing::Driver(*application).waitStill());  // laid out and drawn whole
    const QRectF at = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
    const QImage shot = application->window()->grabWindow();
    struct Corner {
        const char* where;
        double x, y;
    };
    // (The verified mark lies over the top right corner on purpose.)
    const Corner corners[] = {{"art, top left", at.left() + 1.5, at.top() + 1.5},
                              {"Copy Panel, bottom left", at.left() + 1.5, at.bottom() - 2.5},
                              {"Copy Panel, bottom right", at.right() - 2.5, at.bottom() - 2.5}};
    for (const Corner& c : corners) {
        const QRgb pixel = shot.pixel(QPoint(int(c.x), int(c.y)));
        EXPECT_TRUE(pageLike(pixel)) << c.where << ": " << QColor(pixel).name().toStdString();
    }
    // Inside the corners the art and the button show.
    EXPECT_FALSE(pageLike(shot.pixel(QPoint(int(at.left()) + 12, int(at.top()) + 100))));
    EXPECT_FALSE(pageLike(shot.pixel(QPoint(int(at.left()) + 12, int(at.bottom()) - 12))));
}

// Every character's card, in each form: between its "#" line and its equipment,
// left of the first set's picture, the art shows the character's mark (white, as
// the card's own lines are), and no two characters' cards look alike there, the
// theme colours several of them share notwithstanding.
TEST_P(BuildCardWindow, TheArtLeftInSightTellsWhoseBuildItIs) {
    auto form = GetParam();
    const auto characters = calc::data::characterinfo();
    constexpr std::size_t kPerRow = 5;
    StartOptions o;
    o.width = 1700;
    o.height = 2100;
    start(
        [&](const calc::MyHomePageState&, const view::Env& env) {
            std::vector<view::Node> rows, cards;
            for (const auto& c : characters) {
                view::pages::DBuild b = ganyuBuild();
                b.character = std::string(c.key);
                cards.push_back(view::box({}, form(b, env)).keyed(std::string(c.key)));
                if (cards.size() == kPerRow) rows.push_back(view::row(std::exchange(cards, {})));
            }
            return view::page(view::appBar(view::text("cards"), view::kBlack), view::column(std::move(rows)));
        },
        o);
    const std::string last(characters.back().key);
    ASSERT_TRUE(testing::waitUntil([&] { return rectOf(last + "/weapon").height() > 0; }));
    ASSERT_TRUE(testing::Driver(*application).waitStill());  // laid out and drawn whole
    const QImage shot = application->window()->grabWindow();
    std::vector<testing::Glance> seen;
    for (const auto& c : characters) {
        const std::string key(c.key);
        SCOPED_TRACE(key);
        const QRect content = rectOf(key + "/content"), id = rectOf(key + "/id"), weapon = rectOf(key + "/weapon"),
                    setA = rectOf(key + "/setA");
        const QRect inSight(QPoint(content.left(), id.bottom() + 1), QPoint(setA.left() - 1, weapon.top() - 1));
        ASSERT_GT(inSight.width(), 100);
        ASSERT_GT(inSight.height(), 100);
        const QImage part = shot.copy(inSight);
        int white = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const QRgb p = part.pixel(x, y);
                white += std::min({qRed(p), qGreen(p), qBlue(p)}) >= 230;
            }
        EXPECT_GT(white, 200) << "no mark in sight";
        seen.push_back(testing::glance(part));
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const double d = testing::difference(seen[i], seen[j]);
            EXPECT_GT(d, testing::kApart) << characters[i].key << " and " << characters[j].key << ": " << d;
        }
}

INSTANTIATE_TEST_SUITE_P(BothForms, BuildCardWindow,
                         ::testing::Values(&view::pages::buildPanelCard, &view::pages::buildvPanelCard));

// A server's title or info of one letter under a thousand stacked accents draws
// nothing outside its own box: not over the art, not over the title bar.
TEST_F(BuildCardWindow, StackedAccentsStayInTheTitleBarAndTheInfoBox) {
    std::string stacked = "a";
    for (int i = 0; i < 999; ++i) stacked += "\u0301";
    struct Form {
        const char* key;
        std::string title, info;
    };
    const Form forms[] = {{"plain", "a", "b"}, {"title", stacked, "b"}, {"both", stacked, stacked}};
    StartOptions o;
    o.width = 1100;
    o.height = 900;
    start(
        [&](const calc::MyHomePageState&, const view::Env& env) {
            std::vector<view::Node> cards;
            for (const Form& f : forms) {
                view::pages::DBuild b = ganyuBuild();
                b.cntitle = f.title;
                b.cninfo = f.info;
                cards.push_back(view::box({}, view::pages::buildvPanelCard(b, env)).keyed(f.key));
            }
            return view::page(view::appBar(view::text("cards"), view::kBlack), view::row(std::move(cards)));
        },
        o);
    ASSERT_TRUE(testing::waitUntil([&] { return rectOf("both/info").height() > 0; }));
    ASSERT_TRUE(testing::Driver(*application).waitStill());  // laid out and drawn whole
    const QImage shot = application->window()->grabWindow();
    // The part of a card above one of its boxes, as drawn by two forms.
    auto above = [&](const char* form, const char* box) {
        const QRect card = rectOf(std::string(form) + "/content"), under = rectOf(std::string(form) + "/" + box);
        return shot.copy(QRect(card.left(), card.top(), card.width(), under.top() - card.top()));
    };
    EXPECT_TRUE(above("title", "title") == above("plain", "title")) << "the title's accents reach the art";
    EXPECT_TRUE(above("both", "info") == above("title", "info")) << "the info's accents reach the title bar";
}

}  // namespace
}  // namespace app
