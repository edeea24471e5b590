// Hu Tao's option chips and damage rows: labels, colours, the Pyro-only reaction rows
// and the texts of the three tables.
#include <gtest/gtest.h>

#include <functional>

#include "kit_view_support.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::DamageCard;
using view::kits::DamageRow;
using view::kits::PanelItem;
using view::kits::Shades;

namespace {

// Checks one character's view against a computed state: each damage test sets flags or levels, has
// the state computed, asks for the items of one card and compares their text, colours and numbers
// with fields of that same state. The chip test goes the other way, pressing chips in a live
// harness and reading the store. Expected damage is read from the state, so what is pinned here is
// the wiring of rows to fields and the wording, not the damage formula.
constexpr int kHutao = 4;

S hutao(const std::function<void(S&)>& edit = [](S&) {}) { return computed(edit, kHutao); }

using kit_view_test::items;

// Flattens rows to their texts, so that one comparison of vectors checks wording, order and count
// together.
std::vector<std::string> labels(const std::vector<DamageRow>& rows) {
    std::vector<std::string> out;
    for (const DamageRow& r : rows) out.push_back(r.label);
    return out;
}

const Shades kRed = {view::red(200), view::red(400), view::red(600)};

}  // namespace

// Runs the same checks with the flag off and on. Off expects grey bars and just the hits; on
// expects red bars and two reaction rows ahead of the hits.
TEST(KitHutaoView, NormalAttackTileFollowsParamitaPapilio) {
    struct Case {
        bool on;
        Shades bars;
        std::vector<std::string> before;
    };
    const Case cases[] = {
        {false, view::kits::greyBars(), {}},
        {true, kRed, {"Vaporize:(150.0%)", "Melt:(200.0%)"}},
    };
    for (const Case& c : cases) {
        // The lambda's parameter s hides the outer s, which is still being initialised at this
        // point; the edit works on the state it is handed.
        const S s = hutao([&](S& s) { s.paramitapapilioOn = c.on; });
        const auto normal = items(DamageCard::NormalAttack, s);
        // Has to stop the test on failure, because normal[0] is read next.
        ASSERT_EQ(normal.size(), 1u);
        const PanelItem& tile = normal[0];
        EXPECT_EQ(tile.kind, PanelItem::Kind::Tile);
        EXPECT_EQ(tile.row.label, "Charged Attack Damage:(214.76% )");
        EXPECT_EQ(tile.row.labelColor, view::kBlack);
        EXPECT_EQ(tile.row.bars, c.bars);
        EXPECT_EQ(tile.row.crit, s.hutaochargedatkdmgc);
        // Starts from a copy, as the case is const, and appends the eight plain rows: 0 + 8 labels
        // with the flag off, 2 + 8 with it on.
        std::vector<std::string> want = c.before;
        for (const char* l : {"1-Hit Damage:(74.06%)", "2-Hit Damage:(76.22%)", "3-Hit Damage:(96.43%)",
                              "4-Hit Damage:(103.68% × 3)", "5-Hit Damage:(108.16%)", "Plunge Damage:(103.33%)",
                              "Low Plunge Damage:(206.62%)", "High Plunge Damage:(258.08%)"})
            want.push_back(l);
        EXPECT_EQ(labels(tile.children), want);  // no sixth hit
        // Index of the 1-hit row, which moves with the reaction rows before it: 0 when off, 2 when
        // on.
        const std::size_t first = c.before.size();
        EXPECT_EQ(tile.children[first].bars, c.bars);
        EXPECT_EQ(tile.children[first].labelColor, view::kBlack);
        EXPECT_EQ(tile.children[first].nc, s.hutaohit1dmgnc);
        EXPECT_EQ(tile.children.back().exp, s.hutaohplungedmgexp);
    }
}

TEST(KitHutaoView, ReactionRowsScaleTheirAttack) {
    const S s = hutao([](S& s) { s.paramitapapilioOn = true; });
    // The plain factors 1.5 and 2 below hold just for a percentage of 100: 1.5 × 100 / 100 = 1.5.
    // Another default would break the expected numbers, so the test stops here first.
    ASSERT_EQ(s.vaporizeDMGpercent, 100);
    ASSERT_EQ(s.meltDMGpercent, 100);
    // Copied by value, since items() returns a temporary vector and a reference into it would
    // dangle after this statement.
    const PanelItem charged = items(DamageCard::NormalAttack, s)[0];
    const PanelItem soother = items(DamageCard::Burst, s)[0];
    struct Case {
        // Refers into charged or soother, so both must outlive the cases.
        const DamageRow& row;
        double k;
        double nc, exp, c;
    };
    const Case cases[] = {
        {charged.children[0], 1.5, s.hutaochargedatkdmgnc, s.hutaochargedatkdmgexp, s.hutaochargedatkdmgc},
        {charged.children[1], 2, s.hutaochargedatkdmgnc, s.hutaochargedatkdmgexp, s.hutaochargedatkdmgc},
        {soother.children[0], 1.5, s.spiritsootherdmgnc, s.spiritsootherdmgexp, s.spiritsootherdmgc},
        {soother.children[1], 2, s.spiritsootherdmgnc, s.spiritsootherdmgexp, s.spiritsootherdmgc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.label);
        EXPECT_EQ(c.row.labelColor, view::red());
        EXPECT_EQ(c.row.bars, kRed);
        // Compared with a small tolerance, as the view may multiply in another order and differ in
        // the last bits.
        EXPECT_DOUBLE_EQ(c.row.nc, c.nc * c.k);
        EXPECT_DOUBLE_EQ(c.row.exp, c.exp * c.k);
        EXPECT_DOUBLE_EQ(c.row.crit, c.c * c.k);
    }
    EXPECT_EQ(labels(soother.children), (std::vector<std::string>{"Vaporize:(150.0%)", "Melt:(200.0%)"}));
}

TEST(KitHutaoView, SkillAndBurstLabels) {
    struct Case {
        bool lowhp;
        int burst;
        const char* soother;
    };
    // The first two cases differ in the low HP flag alone, which lifts 493.95 to 617.44, about
    // 1.25 times; the third differs from the first in the level.
    const Case cases[] = {
        {false, 10, "Spirit Soother DMG:(493.95%)"},
        {true, 10, "Spirit Soother DMG:(617.44%)"},
        {false, 8, "Spirit Soother DMG:(446.74%)"},
    };
    for (const Case& c : cases) {
        const S s = hutao([&](S& s) { s.lowhpOn = c.lowhp, s.eburstlv = c.burst; });
        const auto burst = items(DamageCard::Burst, s);
        ASSERT_EQ(burst.size(), 1u);
        EXPECT_EQ(burst[0].kind, PanelItem::Kind::Tile);
        EXPECT_EQ(burst[0].row.label, c.soother);
        EXPECT_EQ(burst[0].row.bars, kRed);
        EXPECT_EQ(burst[0].row.nc, s.spiritsootherdmgnc);
    }
    const S s = hutao();
    const auto skill = items(DamageCard::Skill, s);
    ASSERT_EQ(skill.size(), 1u);
    EXPECT_EQ(skill[0].kind, PanelItem::Kind::Row);
    EXPECT_EQ(skill[0].row.label, "Blood Blossom DMG:(102.4%)");
    EXPECT_EQ(skill[0].row.bars, kRed);
    EXPECT_EQ(skill[0].row.exp, s.bloodblossomdmgexp);
}

// Presses each chip on and off, and checks that the flag in the store follows both ways.
TEST(KitHutaoView, ChipsWriteTheirFlags) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kHutao);
    // Guards the theme number: were it to select someone else, the chip lookups below would fail
    // for a misleading reason.
    ASSERT_EQ(h.store.state().currentcharacter, "hutao");
    struct Case {
        const char* key;
        const char* panel;
        const char* label;
        // A pointer to member lets the one loop read a different flag of the state for each case.
        bool S::*flag;
        view::Color selected, fill;
    };
    const Case cases[] = {
        {"lowhp", "talents", "Sanguine Rouge:When HP is less than 50%, Pyro DMG +33%", &S::lowhpOn, view::amber(),
         view::amber(200)},
        {"paramitapapilio", "talents", "Paramita Papilio:ATK increase based on Max HP", &S::paramitapapilioOn,
         view::red(), view::red(200)},
        {"hutaoc2", "constellation", "Constellation2: Blood Blossom DMG +10% Max HP", &S::hutaoc2On, 0, 0},
        {"hutaoc6", "constellation", "Constellation6: Crit Rate + 100%", &S::hutaoc6On, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The path with the panel in front proves where the chip stands; the later lookups use the
        // key alone.
        const view::Node* chip = h.find(std::string(c.panel) + "/" + c.key);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->text, c.label);
        EXPECT_EQ(chip->text2, c.label);
        EXPECT_EQ(chip->bg, c.selected);
        EXPECT_EQ(chip->fg2, c.fill);
        ASSERT_TRUE(h.fire(c.key, true));
        EXPECT_TRUE(h.store.state().*c.flag);
        // Looked up again after the press instead of going through the earlier pointer, so the
        // check reads the tree as it is now.
        EXPECT_TRUE(h.find(c.key)->selected);
        ASSERT_TRUE(h.fire(c.key, false));
        EXPECT_FALSE(h.store.state().*c.flag);
    }
    // Both talent chips share one wrap with spacing 10.
    const view::Node* talents = h.find("talents");
    ASSERT_NE(talents, nullptr);
    const auto wraps = view::findAll(*talents, view::Kind::Wrap);
    ASSERT_EQ(wraps.size(), 1u);
    EXPECT_EQ(wraps[0]->children.size(), 2u);
    EXPECT_EQ(wraps[0]->spacing, 10);
}

TEST(KitHutaoView, EveryShownTextIsInEachTable) {
    // The second state brings in texts that show just when a flag is on, such as the reaction
    // rows; the first covers the defaults.
    const std::vector<kit_view_test::Edit> edits = {
        [](S&) {},
        [](S& s) { s.paramitapapilioOn = s.lowhpOn = s.hutaoc2On = s.hutaoc6On = true; },
    };
    kit_view_test::expectTextsInEachTable(kHutao, edits);
}
