// Every slider of the window, found by walking the screens (the home screen of
// each character with every option section open, and the sub-stat editor), under
// the keys a player presses on it: each key leaves the slider on one of its own
// values (those its drag gives), moved as the key says. A level of 80 went to 89
// under Right, which no table holds.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <QTemporaryDir>
#include <set>
#include <sstream>

#include "calc/data/characters.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::waitUntil;
using view::Kind;
using view::Node;

void collect(const Node& n, Kind kind, std::vector<const Node*>& out) {
    if (n.kind == kind) out.push_back(&n);
    for (const Node& c : n.children) collect(c, kind, out);
}

const Node* findNode(const Node& n, const std::string& key) {
    if (n.key == key) return &n;
    for (const Node& c : n.children)
        if (const Node* hit = findNode(c, key)) return hit;
    return nullptr;
}

class SliderKeys : public testing::HomeWindow {
protected:
    const Node* node(const std::string& key) {
        for (auto r = store().roots().rbegin(); r != store().roots().rend(); ++r)
            if (const Node* n = findNode(r->tree, key)) return n;
        return nullptr;
    }

    // The values the slider gives: at each of its divisions' places, what its
    // action stores there; without divisions, the whole numbers (or tenths) of
    // its range. The slider is put back where it was.
    std::vector<double> ownValues(const std::string& key) {
        const Node* n = node(key);
        const double before = n->value;
        const int root = store().roots().back().id;
        std::set<double> out;
        if (n->divisions > 0) {
            const double lo = n->min, hi = n->max;
            const int d = n->divisions;
            for (int k = 0; k <= d; ++k) {
                store().dispatch(root, node(key)->action, lo + (hi - lo) * k / d);
                out.insert(node(key)->value);
            }
            store().dispatch(root, node(key)->action, before);
        } else {
            const double unit = n->tenths ? 10 : 1;
            for (long i = long(std::ceil(n->min * unit - 1e-6)); i <= long(std::floor(n->max * unit + 1e-6)); ++i)
                out.insert(double(i) / unit);
        }
        EXPECT_EQ(node(key)->value, before) << key << " was not put back";
        return {out.begin(), out.end()};
    }

    // Presses the keys on the slider, each checked against where it should land.
    void tryKeys(const std::string& key) {
        SCOPED_TRACE(key);
        QQuickItem* it = item(key);
        ASSERT_NE(it, nullptr);
        const std::vector<double> own = ownValues(key);
        ASSERT_FALSE(own.empty());
        const double tenth = double(own.size() - 1) / 10;
        const std::size_t pageLow = std::max<std::size_t>(1, std::size_t(std::floor(tenth)));
        const std::size_t pageHigh = std::max<std::size_t>(1, std::size_t(std::ceil(tenth)));
        const Qt::Key keys[] = {Qt::Key_Right, Qt::Key_Left,   Qt::Key_PageUp, Qt::Key_PageDown,
                                Qt::Key_End,   Qt::Key_Right,  Qt::Key_Left,   Qt::Key_Home,
                                Qt::Key_Left,  Qt::Key_PageUp, Qt::Key_Up,     Qt::Key_Down};
        for (Qt::Key k : keys) {
            it = item(key);
            ASSERT_NE(it, nullptr);
            it->forceActiveFocus(Qt::TabFocusReason);
            const double before = node(key)->value;
            driver->key(k);
            const double after = node(key)->value;
            const QString name = QKeySequence(k).toString();
            SCOPED_TRACE(name.toStdString() + " from " + std::to_string(before) + " to " + std::to_string(after));
            ASSERT_TRUE(std::binary_search(own.begin(), own.end(), after)) << "not one of its values";
            // Where `before` stands among them: the first value above it, the last below.
            const auto above = std::upper_bound(own.begin(), own.end(), before);
            const auto below = std::lower_bound(own.begin(), own.end(), before);
            const auto at = std::find(own.begin(), own.end(), after);
            switch (k) {
            case Qt::Key_Right:
            case Qt::Key_Up: EXPECT_EQ(after, above == own.end() ? before : *above); break;
            case Qt::Key_Left:
            case Qt::Key_Down: EXPECT_EQ(after, below == own.begin() ? before : *(below - 1)); break;
            case Qt::Key_Home: EXPECT_EQ(after, own.front()); break;
            case Qt::Key_End: EXPECT_EQ(after, own.back()); break;
            case Qt::Key_PageUp: {
                // About a tenth of the values up, at least one, within the end.
                const std::size_t moved = std::size_t(at - above) + 1, room = std::size_t(own.end() - above);
                if (room == 0) {
                    EXPECT_EQ(after, before);
                } else {
                    EXPECT_TRUE(moved >= std::min(pageLow, room) && moved <= std::min(pageHigh, room)) << moved;
                }
                break;
            }
            case Qt::Key_PageDown: {
                const std::size_t moved = std::size_t(below - at), room = std::size_t(below - own.begin());
                if (room == 0) {
                    EXPECT_EQ(after, before);
                } else {
                    EXPECT_TRUE(moved >= std::min(pageLow, room) && moved <= std::min(pageHigh, room)) << moved;
                }
                break;
            }
            default: break;
            }
            // The slider shows what is stored.
            EXPECT_DOUBLE_EQ(item(key)->property("value").toDouble(),
                             std::clamp(after, node(key)->min, node(key)->max));
        }
    }

    std::vector<std::string> sliderKeys() {
        std::vector<const Node*> found;
        collect(store().roots().back().tree, Kind::Slider, found);
        std::vector<std::string> keys;
        for (const Node* n : found) keys.push_back(n->key);
        return keys;
    }

    void openEverySection() {
        std::vector<const Node*> sections;
        collect(store().home(), Kind::Expansion, sections);
        std::vector<std::string> keys;
        for (const Node* s : sections)
            if (s->key.rfind("section-", 0) == 0) keys.push_back(s->key);
        for (const std::string& k : keys) {
            QQuickItem* s = item(k);
            if (!s || s->property("open").toBool()) continue;
            driver->click(s, QPointF(s->width() - 24, 24));
        }
    }
};

TEST_F(SliderKeys, EveryKeyLeavesEverySliderOnOneOfItsOwnValues) {
    start(1366, 768);
    std::set<std::string> tried;
    for (int theme = 0; theme < calc::data::kThemeCount; ++theme) {
        SCOPED_TRACE("character " + std::to_string(theme));
        store().setThemeIndex(theme);
        openEverySection();
        for (const std::string& key : sliderKeys())
            if (tried.insert(key).second) tryKeys(key);
    }
    // Sliders of every kind were met: the character's, the kits', the enemy's, the tools'.
    for (const char* key : {"level", "weaponlv", "flv", "cons", "enemylv", "enemydefinput", "statscale",
                            "resolvestacks", "resonantwavesstacks", "namisenstacks", "sesshousakuralv"})
        EXPECT_TRUE(tried.count(key)) << key;

    // The sub-stat editor of each piece: rows of tenths and of whole numbers.
    for (const char* piece : {"piece1summary", "piece3summary", "piece5summary"}) {
        SCOPED_TRACE(piece);
        QQuickItem* summary = item(piece);
        ASSERT_NE(summary, nullptr);
        driver->click(summary);
        ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
        const std::vector<std::string> keys = sliderKeys();
        EXPECT_EQ(keys.size(), 10u);
        for (const std::string& key : keys) tryKeys(key);
        driver->key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));
    }
}

// The driver's keys, as a player presses them: the level goes from stop to stop
// and the build with it comes back in; the enemy's level, a slider of whole
// numbers without divisions (a tap on its middle gives 50), goes up by one, and
// Page Up, Home and End reach far.
TEST(SliderKeysDriven, ALevelMovesStopToStopAndItsBuildComesBackIn) {
    testing::qtApp();
    QTemporaryDir dir;
    const std::string file = dir.filePath("lv.txt").toStdString();
    std::istringstream in(
        "size 1366 768\n"
        "key Tab Tab\n"
        "focus\n"
        "key Right\n"
        "get level allatk\n"
        "key Left Left\n"
        "get level\n"
        "export " +
        file +
        "\n"
        "set level 90\n"
        "file " +
        file +
        "\n"
        "tap importdata\n"
        "get level\n"
        "tap enemylv\n"
        "get enemylv\n"
        "key Right\n"
        "get enemylv\n"
        "key PgUp\n"
        "get enemylv\n"
        "key Home\n"
        "get enemylv\n"
        "key End Left\n"
        "get enemylv\n");
    std::ostringstream out;
    ASSERT_EQ(drive::run(in, out, {}), 0) << out.str();
    std::vector<std::string> lines;
    std::istringstream read(out.str());
    for (std::string l; std::getline(read, l);)
        if (l.rfind("focus:", 0) == 0 || l.find('=') != std::string::npos) lines.push_back(l);
    const std::vector<std::string> want = {"focus: levelrow/level",
                                           "level=90",
                                           "allatk=1974.7730000000001",
                                           "level=70",
                                           "level=70",
                                           "enemylv=50",
                                           "enemylv=51",
                                           "enemylv=61",
                                           "enemylv=1",
                                           "enemylv=99"};
    EXPECT_EQ(lines, want) << out.str();
    EXPECT_EQ(out.str().find("snack error"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace app
