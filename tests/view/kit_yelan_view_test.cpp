// Yelan's view: her option controls and what they write, her rows in the three damage
// panels (labels, colours, vaporize rows, rows behind her constellations), and that
// every text she shows is in the three tables.
#include <gtest/gtest.h>

#include "kit_view_support.h"

#include <set>

#include "panels_support.h"
#include "texts_support.h"
#include "view/kits/kit_view.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::DamageCard;
using view::kits::DamageRow;
using view::kits::PanelItem;

namespace {

// Index used for computed(), for calc::recompute() and for the store's theme, so all the tests
// here look at the same character.
constexpr int kYelan = 13;

// The edit is a plain function pointer, so a lambda passed here must not capture anything. Left
// out, the default one changes nothing.
S yelan(void (*edit)(S&) = [](S&) {}) { return computed(edit, kYelan); }

std::vector<PanelItem> items(DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, englishEnv());
}

// Keeps the panel's order and adds one key for each item whatever its kind, so a comparison checks
// which entries are there and in what order.
std::vector<std::string> keysOf(const std::vector<PanelItem>& v) {
    std::vector<std::string> out;
    for (const PanelItem& i : v) out.push_back(i.row.key);
    return out;
}

// Shared by the Barb tile, the charged shot and the vaporize rows checked below. The ordinary hits
// use greyBars() instead.
const view::kits::Shades kBlue = {view::blue(200), view::blue(400), view::blue(600)};

}  // namespace

TEST(KitYelanView, NormalAttackTileAndItsBody) {
    const S s = yelan();
    const auto normal = items(DamageCard::NormalAttack, s);
    // Comparing the whole key list also proves there is exactly one item, which makes normal[0]
    // valid below.
    ASSERT_EQ(keysOf(normal), std::vector<std::string>{"breakthroughbarb"});
    const PanelItem& barb = normal[0];
    EXPECT_EQ(barb.kind, PanelItem::Kind::Tile);
    EXPECT_EQ(barb.row.label, "Breakthrough Barb Damage:(18.52%)");
    EXPECT_EQ(barb.row.bars, kBlue);
    EXPECT_EQ(barb.row.nc, s.breakthroughbarbdmgnc);
    std::vector<std::string> labels;
    for (const DamageRow& r : barb.children) labels.push_back(r.label);
    // Two rows carry the same vaporize text, at index 0 and index 10. Labels cannot tell them
    // apart, so their values are compared with different base rows further down.
    const std::vector<std::string> want = {
        "Vaporize:(200.0%)",
        "1-Hit Damage:(69.53%)",
        "2-Hit Damage:(66.74%)",
        "3-Hit Damage:(88.2%)",
        "4-Hit Damage:(55.57%)",
        "Aim Shoot Damage:(74.97%)",
        "Plunge Damage:(97.14%)",
        "Low Plunge Damage:(194.23%)",
        "High Plunge Damage:(242.61%)",
        "Charged Aim Shoot Damage:(198.4%)",
        "Vaporize:(200.0%)",
    };
    EXPECT_EQ(labels, want);
    // Indexes 1 to 8 run from the 1-Hit row to the High Plunge row. Index 0 and the last two rows
    // are left out because they are not ordinary grey hits.
    for (std::size_t i = 1; i <= 8; ++i) EXPECT_EQ(barb.children[i].bars, view::kits::greyBars()) << labels[i];
    EXPECT_EQ(barb.children[9].bars, kBlue);
    EXPECT_EQ(barb.children[9].crit, s.yelancaimdmgc);
    // The last vaporize row belongs to the charged shot, the first to the Barb.
    EXPECT_DOUBLE_EQ(barb.children[0].exp, s.breakthroughbarbdmgexp * 2);
    // The factor 2 is the 200.0% of the label, which holds while no Elemental Mastery raises the
    // reaction.
    EXPECT_DOUBLE_EQ(barb.children[10].nc, s.yelancaimdmgnc * 2);
}

TEST(KitYelanView, VaporizeRowsInBlueFollowTheReactionPercent) {
    struct Case {
        int em;
        const char* label;
    };
    const Case cases[] = {{0, "Vaporize:(200.0%)"}, {100, "Vaporize:(237.0%)"}};
    for (const Case& c : cases) {
        // Each case starts from a fresh state, so the manual value of one case cannot reach the
        // next.
        S s;
        calc::recompute(s, kYelan);
        // For the case of 0 the manual switch stays off, so that case shows the plain reaction
        // without an override.
        s.manualEMOn = c.em != 0;
        s.manualEM = c.em;
        // Derived numbers are worked out again after the two manual fields change. Without this
        // second pass the reaction percent and the row values would still be those from before the
        // edit.
        calc::recompute(s, kYelan);
        // Turns the state's percent into the row's multiplier. A percent of 100 gives 2 * 100 /
        // 100 = 2, shown as 200.0%; the label 237.0% stands for a percent of about 118.5 and a
        // multiplier of about 2.37.
        const double k = 2 * s.vaporizeDMGpercent / 100;
        const auto skill = items(DamageCard::Skill, s);
        // The vaporize row is the last child of the tile. The reference points into skill, so
        // skill has to stay alive while vap is used.
        const DamageRow& vap = skill[0].children.back();
        EXPECT_EQ(vap.label, c.label);
        EXPECT_EQ(vap.labelColor, view::blue());
        EXPECT_EQ(vap.bars, kBlue);
        // The expected value is the unreacted number from the state times k, so it follows any
        // change in her stats; only the label is a fixed text.
        EXPECT_DOUBLE_EQ(vap.nc, s.lingeringlifelinedmgnc * k);
        EXPECT_DOUBLE_EQ(vap.crit, s.lingeringlifelinedmgc * k);
    }
}

TEST(KitYelanView, ConstellationRowsShowOnlyWithTheirFlags) {
    // An edit of the state with the full key lists expected in the three panels. Full lists also
    // catch a row that turns up in a panel where it does not belong.
    struct Case {
        void (*edit)(S&);
        std::vector<std::string> normal, skill, burst;
    };
    // The first case is the baseline without flags. yelanc6On adds the same key to the normal and
    // skill panels and leaves burst alone, while yelanc2On adds a row to burst only.
    const Case cases[] = {
        {[](S&) {}, {"breakthroughbarb"}, {"lingeringlifeline"}, {"depthclariondice", "exquisitethrow"}},
        {[](S& s) { s.yelanc6On = true; },
         {"breakthroughbarb", "spbreakthroughbarb"},
         {"lingeringlifeline", "spbreakthroughbarb"},
         {"depthclariondice", "exquisitethrow"}},
        {[](S& s) { s.yelanc2On = true; },
         {"breakthroughbarb"},
         {"lingeringlifeline"},
         {"depthclariondice", "exquisitethrow", "addtionalexquisitethrow"}},
    };
    for (const Case& c : cases) {
        // The state is built anew for each case, so the flags do not add up from one case to the
        // next.
        const S s = yelan(c.edit);
        EXPECT_EQ(keysOf(items(DamageCard::NormalAttack, s)), c.normal);
        EXPECT_EQ(keysOf(items(DamageCard::Skill, s)), c.skill);
        EXPECT_EQ(keysOf(items(DamageCard::Burst, s)), c.burst);
    }
}

TEST(KitYelanView, LabelsOfTheIrregularRows) {
    // Both flags are needed: the normal panel has an index 1 only with yelanc6On, and burst has an
    // index 2 only with yelanc2On.
    const S s = yelan([](S& s) { s.yelanc2On = s.yelanc6On = true; });
    // Taken by value on purpose of lifetime: items() returns a temporary vector, and a reference
    // to its element would dangle after this line.
    const PanelItem special = items(DamageCard::NormalAttack, s)[1];
    // The text must match to the character. This label joins its factors with an asterisk, the
    // Exquisite Throw label uses a multiplication sign, and the 14% below has no decimal place.
    EXPECT_EQ(special.row.label, "Special Breakthrough Barb Damage:(18.52% * 156%)");
    EXPECT_EQ(special.row.crit, s.spbreakthroughbarbdmgc);
    const auto burst = items(DamageCard::Burst, s);
    EXPECT_EQ(burst[0].row.label, "Depth-Clarion Dice Damage:(11.69%)");
    EXPECT_EQ(burst[1].row.label, "Exquisite Throw Damage:(7.8% × 3)");
    EXPECT_EQ(burst[1].row.exp, s.exquisitethrowdmgexp);  // one arrow
    EXPECT_EQ(burst[2].row.label, "Addtional Exquisite Throw Damage:(14%)");
    EXPECT_EQ(burst[2].row.nc, s.addtionalexquisitethrowdmgnc);
    EXPECT_EQ(burst[2].children.back().label, "Vaporize:(200.0%)");
    EXPECT_EQ(items(DamageCard::Skill, s)[0].row.label, "Lingering Lifeline Damage:(36.18%)");
}

TEST(KitYelanView, ChipsWriteTheirFlagsAndTurnControlStaysSelected) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kYelan);
    // Names the chip's key, the section it must stand in and the flag it writes, so that one loop
    // covers the talent and constellation chips alike.
    struct Case {
        const char* key;
        const char* section;
        bool S::*flag;
    };
    const Case cases[] = {
        {"adaptwithease", "talents", &S::adaptwitheaseOn},
        {"yelanc2", "constellation", &S::yelanc2On},
        {"yelanc4", "constellation", &S::yelanc4On},
        {"yelanc6", "constellation", &S::yelanc6On},
    };
    for (const Case& c : cases) {
        const view::Node* chip = h.find(std::string(c.section) + "/" + c.key);
        ASSERT_NE(chip, nullptr) << c.key;
        EXPECT_EQ(chip->text, chip->text2);  // the tooltip repeats the label
        EXPECT_EQ(chip->bg, view::blue(300));
        // The chip has to start unselected, otherwise the selected state after firing true would
        // prove nothing.
        EXPECT_FALSE(chip->selected);
        ASSERT_TRUE(h.fire(c.key, true));
        EXPECT_TRUE(h.store.state().*c.flag) << c.key;
        // The flag is checked in the state and again on the chip, which covers both ways: the
        // event reaches the store, and the tree shows what the store holds.
        EXPECT_TRUE(h.find(c.key)->selected);
        ASSERT_TRUE(h.fire(c.key, false));
        EXPECT_FALSE(h.store.state().*c.flag) << c.key;
    }
    const view::Node* turn = h.find("talents/turncontrol");
    ASSERT_NE(turn, nullptr);
    EXPECT_TRUE(turn->selected);
    // A copy of the whole state, not a reference, so the party count from before the event is
    // still there to compare with.
    const S before = h.store.state();
    // The event is accepted but changes neither the chip nor the party count.
    ASSERT_TRUE(h.fire("turncontrol", false));
    EXPECT_TRUE(h.find("turncontrol")->selected);
    EXPECT_EQ(h.store.state().yelanpartynum, before.yelanpartynum);
}

TEST(KitYelanView, DropDownsPickTheirCounts) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kYelan);
    struct Case {
        const char* key;
        int S::*field;
    };
    for (const Case& c : {Case{"yelanpartynum", &S::yelanpartynum}, Case{"yelanc4stacks", &S::yelanc4stacks}}) {
        const view::Node* d = h.find(c.key);
        ASSERT_NE(d, nullptr) << c.key;
        EXPECT_EQ(d->kind, view::Kind::DropDown);
        // The count is asserted because items[3] is read next. Index 3 is the last entry and
        // carries the label "4".
        ASSERT_EQ(d->items.size(), 4u);
        EXPECT_EQ(d->items[3].label, "4");
        EXPECT_EQ(d->items[3].fontSize, 15);
        EXPECT_EQ(d->value, 1);
        // The starting value is 1, so 3 is a visible change. The number is stored as fired, with
        // no shift to or from an item index.
        ASSERT_TRUE(h.fire(c.key, 3));
        EXPECT_EQ(h.store.state().*c.field, 3);
        EXPECT_EQ(h.find(c.key)->value, 3);
    }
}

TEST(KitYelanView, AdaptWithEaseSliderWritesSecondsAndPercent) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kYelan);
    const view::Node* group = h.find("adaptwitheaseseconds-group");
    ASSERT_NE(group, nullptr);
    // Read before any event, so this is the caption of the starting state. The search is limited
    // to the slider's own group, since "caption" is not a distinctive name.
    EXPECT_EQ(view::find(*group, "caption")->text, "DMG Bonus: 1.0%");
    const view::Node* sl = h.find("adaptwitheaseseconds");
    EXPECT_EQ(sl->kind, view::Kind::Slider);
    EXPECT_EQ(sl->max, 14);
    // Over a range from 0 to 14, 14 divisions give one stop for each whole second.
    EXPECT_EQ(sl->divisions, 14);
    EXPECT_EQ(sl->fg, view::blue());
    EXPECT_EQ(sl->fg2, view::blue(300));
    // The slider's own value label reads the percentage too, not the seconds.
    struct Case {
        double value;
        int seconds;
        double percent;
        const char* caption;
        const char* label;
    };
    // The cases fit 1 + 3.5 * seconds: 14 gives 1 + 49 = 50, 1 gives 4.5 and 0 gives 1. The last
    // one comes after nonzero values, so it also shows that the slider gets back to the starting
    // percentage.
    const Case cases[] = {{14, 14, 50.0, "DMG Bonus: 50.0%", "50.0"},
                          {1, 1, 4.5, "DMG Bonus: 4.5%", "4.5"},
                          {0, 0, 1.0, "DMG Bonus: 1.0%", "1.0"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(h.fire("adaptwitheaseseconds", c.value));
        EXPECT_EQ(h.store.state().adaptwitheaseseconds, c.seconds);
        // An exact comparison is fine here, because 50, 4.5 and 1 have exact binary forms.
        EXPECT_EQ(h.store.state().adaptwitheasedmgpercent, c.percent);
        EXPECT_EQ(h.find("adaptwitheaseseconds")->value, c.seconds);
        EXPECT_EQ(h.find("adaptwitheaseseconds")->text, c.label);
        EXPECT_EQ(view::find(*h.find("adaptwitheaseseconds-group"), "caption")->text, c.caption);
    }
}

TEST(KitYelanView, AnotherCharacterHidesHerControlsAndRows) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kYelan);
    // Her second constellation is switched on first so that the extra burst row exists. Without
    // that, finding no such row after the switch would prove nothing.
    ASSERT_TRUE(h.fire("yelanc2", true));
    ASSERT_NE(h.find("burstpanel/addtionalexquisitethrow"), nullptr);
    h.store.setThemeIndex(0);
    EXPECT_EQ(h.find("yelanc2"), nullptr);
    EXPECT_EQ(h.find("turncontrol"), nullptr);
    EXPECT_EQ(h.find("burstpanel/addtionalexquisitethrow"), nullptr);
    h.store.setThemeIndex(kYelan);
    // The flag outlives the change of character: coming back shows the chip still selected without
    // a new event.
    EXPECT_TRUE(h.find("yelanc2")->selected);
}

TEST(KitYelanView, EveryShownTextIsInEachTable) {
    // Both flags are on because the rows behind them are absent by default, and their texts would
    // then go unchecked.
    kit_view_test::expectEveryTextInTables(yelan([](S& s) { s.yelanc2On = s.yelanc6On = true; }));
}
