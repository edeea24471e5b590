// Every picture the catalogs name tells its item from every other of its kind at
// a glance: no two keys share a picture, and any two of a kind stand further
// apart than kApart (glance.h).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <set>
#include <string>
#include <vector>

#include "calc/data/characters.h"
#include "glance.h"
#include "view/pages/app_icon_page.h"
#include "view/testing/harness.h"
#include "view/home/home.h"

namespace app {
namespace {

using testing::difference;
using testing::glance;
using testing::Glance;
using testing::kApart;
using testing::kCells;

struct Picture {
    std::string key, path;
};
struct Kind {
    std::string name;
    std::vector<Picture> pictures;
};

std::vector<Kind> catalogKinds() {
    Kind portraits{"portraits", {}}, splashes{"splash art", {}}, elements{"element icons", {}},
        weapons{"weapons", {}}, sets{"artifact sets", {}}, pieces{"artifact pieces", {}}, icons{"launcher icons", {}};
    for (const auto& c : calc::data::characterinfo()) {
        portraits.pictures.push_back({std::string(c.key), std::string(c.iconimage)});
        splashes.pictures.push_back({std::string(c.key), std::string(c.splashimage)});
    }
    for (const auto& e : calc::data::elementiconmap())
        elements.pictures.push_back({std::string(e.key), std::string(e.path)});
    for (const auto& w : calc::data::weaponimagemap())
        weapons.pictures.push_back({std::string(w.key), std::string(w.path)});
    for (const auto& s : calc::data::artifactsetimagemap())
        sets.pictures.push_back({std::string(s.key), std::string(s.path)});
    // The pieces' pictures as the home screen's piece cards show them.
    view::testing::Harness home(view::buildHome);
    for (int n = 1; n <= 5; ++n) {
        const std::string key = "piece" + std::to_string(n) + "icon";
        const view::Node* card = home.find(key);
        const view::Node* picture = card && !card->children.empty() ? &card->children.front() : nullptr;
        pieces.pictures.push_back({key, picture ? picture->image : ""});
    }
    for (const auto& i : view::appiconmap) icons.pictures.push_back({std::string(i.key), std::string(i.image)});
    return {portraits, splashes, elements, weapons, sets, pieces, icons};
}

TEST(PicturesApart, EveryTwoPicturesOfAKindDifferAtAGlance) {
    for (const Kind& kind : catalogKinds()) {
        SCOPED_TRACE(kind.name);
        ASSERT_GT(kind.pictures.size(), 1u);
        std::set<std::string> paths;
        std::vector<Glance> seen;
        for (const Picture& p : kind.pictures) {
            EXPECT_TRUE(paths.insert(p.path).second) << p.key << " shares " << p.path;
            const QImage image(QString::fromStdString(std::string(VC_SOURCE_DIR) + "/" + p.path));
            ASSERT_GE(std::min(image.width(), image.height()), kCells) << p.key << ": " << p.path;
            seen.push_back(glance(image));
        }
        for (std::size_t i = 0; i < seen.size(); ++i)
            for (std::size_t j = i + 1; j < seen.size(); ++j) {
                const double d = difference(seen[i], seen[j]);
                EXPECT_GT(d, kApart) << kind.pictures[i].key << " and " << kind.pictures[j].key << " differ by " << d;
            }
    }
}

}  // namespace
}  // namespace app
