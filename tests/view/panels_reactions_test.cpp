// The two reaction cards: which sources show, their values, and the damage lines.
#include <gtest/gtest.h>

#include <functional>

#include "calc/catalog/catalog.h"
#include "panels_support.h"
#include "view/panels/reactions.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::panels::ReactionBlock;
using view::panels::SourceEntry;

namespace {

// Checks the models behind the two reaction cards, then the laid-out cards themselves. Most tests
// edit a state through computed(), build a model from it and compare source keys, value texts, bar
// lengths and finished lines. The key lists are compared whole, so they pin the order of the rows
// as well as their presence. The last two tests drive the real layout through the harness, to see
// that an enemy change and an Elemental Mastery change reach the nodes.
std::vector<std::string> keys(const std::vector<SourceEntry>& entries) {
    std::vector<std::string> out;
    for (const SourceEntry& e : entries) out.push_back(e.key);
    return out;
}

// Returns null when no entry has the key. The pointer leads into the given vector, so the model
// must outlive it.
const SourceEntry* findEntry(const std::vector<SourceEntry>& entries, const std::string& key) {
    for (const SourceEntry& e : entries)
        if (e.key == key) return &e;
    return nullptr;
}

}  // namespace

TEST(PanelsReactions, EmSourcesShowOnlyUnderTheirConditions) {
    struct Case {
        const char* name;
        std::function<void(S&)> edit;
        std::vector<std::string> keys;
        // Left empty, and not compared, when the case expects no sources.
        std::string value;  // value text of the last entry
        // Passed to computed() as the character's theme index. 0 is the default Ganyu, who gets no
        // level row; the level case uses 12 because that character does.
        int theme = 0;
    };
    // clang-format off
    const Case cases[] = {
        {"default Ganyu has none", [](S&) {}, {}, ""},
        {"a character with a level row shows it even at 0", [](S& s) { s.level = 40; }, {"baseEM"}, "0", 12},
        {"a weapon with an EM sub stat", [](S& s) { calc::weaponstatcontrol(s, "thestringless"); s.weaponlv = 1; },
         {"weapon"}, "36"},
        {"the flower's sub stat counts only while on",
         [](S& s) { s.stat1EM = 40; }, {}, ""},
        {"flower sub stat", [](S& s) { s.stat1EM = 40; s.stat1EMOn = true; }, {"a1"}, "40"},
        {"sands main stat EM", [](S& s) { s.artifact3mainstatcat = 4; }, {"a3main"}, "187"},
        {"troupe 2-set", [](S& s) { s.troupe2pOn = true; }, {"troupe"}, "80"},
        {"widsith only in its third song",
         [](S& s) { calc::weaponstatcontrol(s, "widsith"); s.widsithsong = 2; }, {}, ""},
        {"widsith third song at r2",
         [](S& s) { calc::weaponstatcontrol(s, "widsith"); s.widsithsong = 3; s.weaponref = 2; },
         {"widsith"}, "300"},
        {"manual EM with one decimal", [](S& s) { s.manualEMOn = true; s.manualEM = 120; }, {"manual"}, "120.0"},
        {"elegy team buff at r3", [](S& s) { s.elegyfortheendbuffOn = true; s.elegyfortheendref = 3; },
         {"elegy"}, "150"},
    };
    // clang-format on
    const view::Env env = englishEnv();
    for (const Case& c : cases) {
        const S s = computed(c.edit, c.theme);
        const auto m = view::panels::reactionPanelModel(s, env);
        EXPECT_EQ(keys(m.emSources), c.keys) << c.name;
        // back() needs a non-empty list, so the cases without sources stop at the key check.
        if (!c.keys.empty()) {
            EXPECT_EQ(m.emSources.back().valueText, c.value) << c.name;
        }
    }
}

TEST(PanelsReactions, EmSourcesFollowThePanelOrderAndAddUpToTheTotal) {
    const S s = computed(
        [](S& s) {
            s.level = 90;
            calc::weaponstatcontrol(s, "thestringless");
            // The pairs hold pointers to members, a switch and its amount for each piece. The
            // list's element type is deduced from the first entry alone, which is why that one
            // spells out std::pair and the others can be bare braces.
            for (auto [on, v] : {std::pair{&S::stat1EMOn, &S::stat1EM},
                                 {&S::stat2EMOn, &S::stat2EM},
                                 {&S::stat3EMOn, &S::stat3EM},
                                 {&S::stat4EMOn, &S::stat4EM},
                                 {&S::stat5EMOn, &S::stat5EM}}) {
                s.*on = true;
                s.*v = 21;
            }
            // Category 4 is the Elemental Mastery main stat on these three pieces, which brings
            // out the a3main, a4main and a5main rows.
            s.artifact3mainstatcat = s.artifact4mainstatcat = s.artifact5mainstatcat = 4;
            s.troupe2pOn = true;
            s.manualEMOn = true;
            s.manualEM = 7;
            s.elegyfortheendbuffOn = true;
        },
        12);
    const auto m = view::panels::reactionPanelModel(s, englishEnv());
    EXPECT_EQ(keys(m.emSources), (std::vector<std::string>{"baseEM", "weapon", "a1", "a2", "a3main", "a3", "a4main",
                                                           "a4", "a5main", "a5", "troupe", "manual", "elegy"}));
    // Here the bars carry plain Elemental Mastery without scaling, so their sum must equal allEM.
    // A source left out of the card, or counted twice, would break the equality.
    double sum = 0;
    for (const SourceEntry& e : m.emSources) sum += e.barValue;
    EXPECT_EQ(sum, s.allEM);
    EXPECT_EQ(findEntry(m.emSources, "baseEM")->valueText, "96");
    // Piece 3's two rows share their label and colour.
    EXPECT_EQ(findEntry(m.emSources, "a3main")->label, "a3");
    EXPECT_EQ(findEntry(m.emSources, "a3main")->color, findEntry(m.emSources, "a3")->color);
    // Only the troupe bar differs from its legend square.
    const SourceEntry* troupe = findEntry(m.emSources, "troupe");
    EXPECT_EQ(troupe->color, view::teal());
    EXPECT_EQ(troupe->barColor, view::green(400));
    // The level part is printed as a whole number, while the bonus and the total carry one
    // decimal.
    EXPECT_EQ(m.emLine, "Elemental Mastery:" + std::to_string(s.lvlEM) + " + " + std::to_string(s.bonusEM) +
                            ".0 = " + std::to_string(s.allEM) + ".0");
}

TEST(PanelsReactions, ReactionRowsAppearOnlyWithElementalMastery) {
    const view::Env env = englishEnv();
    // The unedited Ganyu state has no Elemental Mastery and no set bonus, so all seven blocks
    // exist but are empty.
    const auto none = view::panels::reactionPanelModel(computed(), env);
    ASSERT_EQ(none.blocks.size(), 7u);
    for (const ReactionBlock& b : none.blocks) {
        EXPECT_FALSE(b.showLine) << b.key;
        EXPECT_TRUE(b.sources.empty()) << b.key;
    }

    const S s = computed([](S& s) {
        s.manualEMOn = true;
        s.manualEM = 100;
    });
    // The percentages below hold for exactly 100 Elemental Mastery, so a different total stops the
    // test here.
    ASSERT_EQ(s.allEM, 100);
    const auto m = view::panels::reactionPanelModel(s, env);
    const char* order[] = {"vaporize", "melt", "superconduct", "overloaded", "electrocharged", "shattered", "swirl"};
    for (std::size_t i = 0; i < 7; ++i) {
        const ReactionBlock& b = m.blocks[i];
        EXPECT_EQ(b.key, order[i]);
        EXPECT_TRUE(b.showLine) << b.key;
        ASSERT_EQ(keys(b.sources), std::vector<std::string>{"EM"}) << b.key;
        // Vaporize and melt come first in the order and use the amplifying curve; the other five
        // use the transformative one.
        const bool amplifying = i < 2;
        // With 100 Elemental Mastery the amplifying bonus is 25 * 100 / (9 * (100 + 1400)) = 2500
        // / 13500, or 18.5%. The transformative one is 16 * 100 / (100 + 2000) = 1600 / 2100, or
        // 76.2%.
        EXPECT_EQ(b.sources[0].valueText, amplifying ? "18.5" : "76.2") << b.key;
        // The bar is a fifth of the unrounded percentage: about 3.70 for 18.5% and 15.24 for
        // 76.2%.
        EXPECT_DOUBLE_EQ(b.sources[0].barValue, (amplifying ? 2500.0 / 13500 : 1600.0 / 2100) * 100 / 5);
    }
    EXPECT_EQ(m.blocks[0].line, "Vaporize Damage Plus:18.5%");
    EXPECT_EQ(m.blocks[4].line, "Electro-Charge Damage Plus:76.2%");
}

TEST(PanelsReactions, SetBonusRowsPerReaction) {
    const S s = computed([](S& s) {
        // The same set in both slots A and B is what turns on the 4-piece flag, confirmed by the
        // assertion after the pass.
        calc::artifactstatcontrol(s, "A", "witch");
        calc::artifactstatcontrol(s, "B", "witch");
        s.thunderbird4pOn = true;  // both 4-sets at once only by hand; the rows still follow the flags
    });
    ASSERT_TRUE(s.witch4pOn);
    const auto m = view::panels::reactionPanelModel(s, englishEnv());
    // Keys and values run in parallel: values[k] is the text of the source named keys[k].
    struct Want {
        const char* block;
        std::vector<std::string> keys;
        std::vector<std::string> values;
    };
    const Want wants[] = {
        {"vaporize", {"witch"}, {"15"}},
        {"melt", {"witch"}, {"15"}},
        {"superconduct", {"thunderbird"}, {"40"}},
        {"overloaded", {"thunderbird", "witch"}, {"40", "40"}},
        {"electrocharged", {"thunderbird"}, {"40"}},
        {"shattered", {}, {}},
        {"swirl", {}, {}},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        const ReactionBlock& b = m.blocks[i];
        // Stops at the first block out of order, since the wants are matched to the blocks by
        // position.
        ASSERT_EQ(b.key, wants[i].block);
        EXPECT_EQ(keys(b.sources), wants[i].keys) << b.key;
        for (std::size_t k = 0; k < b.sources.size(); ++k) EXPECT_EQ(b.sources[k].valueText, wants[i].values[k]);
    }
    // Set bonuses use the same scale of a fifth: 15% gives 3 and 40% gives 8.
    EXPECT_EQ(m.blocks[0].sources[0].barValue, 3.0);
    EXPECT_EQ(m.blocks[3].sources[1].barValue, 8.0);
    // There is no Elemental Mastery in this state, so a set bonus alone is enough to bring up the
    // line.
    EXPECT_EQ(m.blocks[0].line, "Vaporize Damage Plus:15.0%");
    EXPECT_FALSE(m.blocks[5].showLine);  // shattered never gains a set bonus
}

TEST(PanelsReactions, TransformativeLines) {
    const S s = computed([](S& s) { s.level = 90; });
    const auto blocks = view::panels::transformativeModel(s, englishEnv());
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].header, "Superconduct:(100.0%)");
    EXPECT_EQ(blocks[1].header, "Overloaded:(400.0%)");
    EXPECT_EQ(blocks[2].header, "Electro-Charged:(240.0% × 2)");
    EXPECT_EQ(blocks[3].header, "Shattered:(100.0%)");
    EXPECT_EQ(blocks[4].header, "Swirl:(100.0%)");
    // Level 90 base 723, resistance 10 everywhere (multiplier 0.9).
    EXPECT_EQ(blocks[1].lines[0].label, "DMG:");
    // 723 * 4.00 * 0.9 = 2602.8.
    EXPECT_EQ(blocks[1].lines[0].valueText, "2602.8");
    // One hit is 723 * 2.40 * 0.9 = 1561.68, shown as 1561.7. The second hit stays a "× 2" in the
    // text and is not multiplied in.
    EXPECT_EQ(blocks[2].lines[0].valueText, "1561.7 × 2");
    // Swirl has a line per element where the other reactions checked here are read from their
    // first line.
    ASSERT_EQ(blocks[4].lines.size(), 4u);
    EXPECT_EQ(blocks[4].lines[0].label, "DMG on Cryo:");
    EXPECT_EQ(blocks[4].lines[3].label, "DMG on Electro:");
    EXPECT_EQ(blocks[4].lineGap, 5);
}

TEST(PanelsReactions, ImmuneEnemyShowsZeroAndAnEmptyBar) {
    view::testing::Harness h(panelsLayout);
    ASSERT_TRUE(h.fire("enemytype", 10));  // Cryo Slime: immune to cryo
    const view::Node* cryo = h.find("reactionspanel/superconduct/dmg");
    ASSERT_NE(cryo, nullptr);
    // allText joins the label and the value without a separator, hence no space after the colon.
    EXPECT_EQ(allText(*cryo), "DMG:0.0");
    const view::Node* bar = h.find("reactionspanel/superconduct/dmgbar");
    ASSERT_NE(bar, nullptr);
    // The bar node stays in the tree with no width, so the row keeps its shape when the damage is
    // zero.
    EXPECT_EQ(bar->width, 0);
}

TEST(PanelsReactions, CardShowsReactionLinesOnceEmIsThere) {
    view::testing::Harness h(panelsLayout);
    // The line node is absent, not blank, until there is a bonus to show.
    EXPECT_EQ(h.find("reactionpanel/vaporize/line"), nullptr);
    EXPECT_NE(h.find("reactionpanel/vaporize/sources"), nullptr);  // present even without a line
    h.store.update([](S& s) {
        s.manualEMOn = true;
        s.manualEM = 100;
    });
    const view::Node* line = h.find("reactionpanel/vaporize/line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "Vaporize Damage Plus:18.5%");
    EXPECT_NE(h.find("reactionpanel/emsources/manual"), nullptr);
}
