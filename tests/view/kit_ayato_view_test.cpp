// Ayato's and Xingqiu's damage rows, vaporize rows and option controls.
#include <gtest/gtest.h>

#include "kit_view_support.h"

#include <memory>
#include <set>

#include "calc/format.h"
#include "panels_support.h"
#include "texts_support.h"
#include "view/kits/kit_view.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::DamageCard;
using view::kits::DamageRow;
using view::kits::PanelItem;

namespace {

// Covers two kits that share the blue bars and the vaporize rows, each selected by its theme
// index. Panel tests fix talent levels where a label depends on them, compute a state and compare
// the resulting items with literal labels and with fields of that same state. Control tests fire
// events through a Harness and then read both the store and the laid-out nodes, since one event
// has to change both. The last test looks up the texts of both kits in the language tables.
constexpr int kAyato = 10;
constexpr int kXingqiu = 11;

std::vector<PanelItem> items(DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, englishEnv());
}

std::vector<std::string> labels(const std::vector<DamageRow>& rows) {
    std::vector<std::string> out;
    for (const DamageRow& r : rows) out.push_back(r.label);
    return out;
}

// The shades expected on water damage rows, from light to dark; the tests for both characters
// compare against this one definition.
view::kits::Shades blueBars() { return {view::blue(200), view::blue(400), view::blue(600)}; }

// The theme has to be set before a test looks for controls, because the layout shows the kit of
// the current theme only. The caller owns the harness.
std::unique_ptr<view::testing::Harness> harness(int theme) {
    auto h = std::make_unique<view::testing::Harness>(panelsLayout);
    h->store.setThemeIndex(theme);
    return h;
}

}  // namespace

TEST(KitAyatoView, NormalAttackTileHeadAndGenericRows) {
    // Level 1 is fixed because the multipliers in the labels below change with the talent level.
    const S s = computed([](S& s) { s.normalatklv = 1; }, kAyato);
    const auto normal = items(DamageCard::NormalAttack, s);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].kind, PanelItem::Kind::Tile);
    EXPECT_EQ(normal[0].row.label, "Normal Attack Damage/per loop:(100%)");
    EXPECT_EQ(normal[0].row.exp, s.natkalldmgexp);
    const std::vector<std::string> want = {
        "1-Hit Damage:(44.96%)",     "2-Hit Damage:(47.16%)",       "3-Hit Damage:(58.61%)",
        "4-Hit Damage:(29.45% × 2)", "5-Hit Damage:(75.6%)",        "Charged Attack Damage:(129.53%)",
        "Plunge Damage:(63.93%)",    "Low Plunge Damage:(127.84%)", "High Plunge Damage:(159.68%)",
    };
    EXPECT_EQ(labels(normal[0].children), want);
    for (const DamageRow& r : normal[0].children) EXPECT_EQ(r.bars, view::kits::greyBars()) << r.label;
    EXPECT_EQ(normal[0].children[3].nc, s.hit4dmgnc);  // one strike's value under the × 2
}

TEST(KitAyatoView, SkillTilesAndTheExtraStrikeOnlyWithC6) {
    // Both settings run through the same checks, so the extra strike is shown to be absent without
    // the constellation as well as present with it.
    for (bool c6 : {false, true}) {
        const S s = computed(
            [&](S& s) {
                s.eskilllv = 1;
                s.ayatoc6On = c6;
            },
            kAyato);
        const auto skill = items(DamageCard::Skill, s);
        std::vector<std::string> heads;
        for (const PanelItem& it : skill) {
            heads.push_back(it.row.label);
            EXPECT_EQ(it.kind, PanelItem::Kind::Tile);
            EXPECT_EQ(it.row.bars, blueBars());
            ASSERT_EQ(it.children.size(), 1u);
            // The child's key is derived from the key of its tile, which keeps the vaporize rows
            // of different strikes apart.
            EXPECT_EQ(it.children[0].key, it.row.key + "-vaporize");
        }
        std::vector<std::string> want = {"Shunsuiken 1-Hit Damage:(52.89%)", "Shunsuiken 2-Hit Damage:(58.91%)",
                                         "Shunsuiken 3-Hit Damage:(64.93%)"};
        // The extra strike goes between the third hit and the water illusion, so the list grows
        // from four tiles to five and WaterIllusion moves from index 3 to 4.
        if (c6) want.push_back("Shunsuiken Extra Damage:(450% × 2)");
        want.push_back("WaterIllusion Damage:(101.48%)");
        EXPECT_EQ(heads, want);
        if (c6) {
            // Index 3 is the extra strike only in this branch; without the constellation the water
            // illusion sits there.
            EXPECT_EQ(skill[3].row.crit, s.shunsuikenextradmgc);
        }
    }
}

TEST(KitAyatoView, VaporizeRowsDoubleTheVaporizePercent) {
    struct Case {
        int theme;
        DamageCard card;
        double S::*nc;
        double S::*c;
        const char* label;
    };
    const Case cases[] = {
        {kAyato, DamageCard::Burst, &S::bloomwaterbladedmgnc, &S::bloomwaterbladedmgc,
         "Bloomwater Blade DMG:(66.46%)"},
        {kXingqiu, DamageCard::Burst, &S::raincutterdmgnc, &S::raincutterdmgc,
         "Guhua Sword:Raincutter rain sword Damage:(54.27%)"},
    };
    for (const Case& c : cases) {
        const S s = computed([](S& s) { s.eburstlv = 1; }, c.theme);
        const PanelItem burst = items(c.card, s).at(0);
        EXPECT_EQ(burst.row.label, c.label);
        EXPECT_EQ(burst.row.bars, blueBars());
        const DamageRow& v = burst.children.at(0);
        // The expected text is built from the computed state, so it holds for whatever bonus the
        // state carries; one() gives a single decimal, as in 200.0.
        EXPECT_EQ(v.label, "Vaporize:(" + calc::fmt::one(2 * s.vaporizeDMGpercent) + "%)");
        EXPECT_EQ(v.labelColor, view::blue());
        EXPECT_EQ(v.bars, blueBars());
        // The row scales the figure of its own tile: with vaporizeDMGpercent at 100 the factor is
        // 2 * 100 / 100 = 2, for the crit value likewise.
        EXPECT_DOUBLE_EQ(v.nc, s.*c.nc * 2 * s.vaporizeDMGpercent / 100);
        EXPECT_DOUBLE_EQ(v.crit, s.*c.c * 2 * s.vaporizeDMGpercent / 100);
    }
    const S s = computed([](S&) {}, kAyato);
    EXPECT_EQ(s.vaporizeDMGpercent, 100.0);  // no EM: 2 x 100 shows as 200.0
    EXPECT_EQ(items(DamageCard::Burst, s)[0].children[0].label, "Vaporize:(200.0%)");
}

TEST(KitAyatoView, NamisenChipSliderAndSuiyuu) {
    auto h = harness(kAyato);
    const view::Node* namisen = h->find("namisen");
    ASSERT_NE(namisen, nullptr);
    // The chip quotes a figure from the state, so the expected label is put together from the
    // store and not written out.
    EXPECT_EQ(namisen->text, "Namisen:Shunsuiken DMG +" + calc::fmt::one(h->store.state().namisendmgbonuspercent) +
                                 "% Max HP/Stack");
    EXPECT_EQ(namisen->text2, namisen->text);
    EXPECT_TRUE(namisen->selected);
    EXPECT_EQ(namisen->bg, view::blue(300));
    // A copy and not a reference, as the comparison below needs the values from before the event.
    const S before = h->store.state();
    ASSERT_TRUE(h->fire("namisen", false));
    EXPECT_TRUE(h->find("namisen")->selected);  // display only
    EXPECT_EQ(h->store.state().namisenstacks, before.namisenstacks);
    EXPECT_EQ(h->store.state().suiyuuOn, before.suiyuuOn);

    const view::Node* slider = h->find("namisenstacks");
    ASSERT_NE(slider, nullptr);
    // Four equal steps up to 4 put the stops on whole stacks; this is the range without the second
    // constellation.
    EXPECT_EQ(slider->max, 4);
    EXPECT_EQ(slider->divisions, 4);
    // 2.7 lies between two stops and is stored as 2: the handler truncates, where rounding would
    // give 3.
    ASSERT_TRUE(h->fire("namisenstacks", 2.7));
    EXPECT_EQ(h->store.state().namisenstacks, 2);
    EXPECT_NE(allText(*h->find("namisenstackrow")).find("Namisen Stack: 2"), std::string::npos);

    ASSERT_TRUE(h->fire("suiyuu", true));
    EXPECT_TRUE(h->store.state().suiyuuOn);
    // The text is read after the event, so both the label and the figure it quotes come from the
    // updated state.
    EXPECT_EQ(h->find("suiyuu")->text, "Kamisato Art:Suiyuu:Chara within Normal ATK DMG +" +
                                           calc::fmt::one(h->store.state().suiyuunormalatkdmgbonuspercent) + "%");
}

TEST(KitAyatoView, SecondConstellationResetsStacksAndWidensTheSlider) {
    auto h = harness(kAyato);
    // On comes first and off second, on the same harness, so the second pass also proves that the
    // slider shrinks back from 5 to 4.
    for (bool on : {true, false}) {
        // Moving away from 4 first makes the reset visible; without this step the second pass
        // would find the 4 left by the first.
        ASSERT_TRUE(h->fire("namisenstacks", 2.0));
        ASSERT_TRUE(h->fire("ayatoc2", on));
        EXPECT_EQ(h->store.state().ayatoc2On, on);
        // The reset goes to 4 in both directions, even when the slider now reaches 5.
        EXPECT_EQ(h->store.state().namisenstacks, 4);
        EXPECT_EQ(h->find("namisenstacks")->max, on ? 5 : 4);
        EXPECT_EQ(h->find("namisenstacks")->divisions, on ? 5 : 4);
    }
}

TEST(KitAyatoView, ConstellationAndTalentChipsWriteTheirFlags) {
    struct Case {
        int theme;
        const char* key;
        bool S::*flag;
    };
    const Case cases[] = {
        {kAyato, "ayatoc1", &S::ayatoc1On},       {kAyato, "ayatoc6", &S::ayatoc6On},
        {kXingqiu, "raindrops", &S::raindropsOn}, {kXingqiu, "xingqiuc2", &S::xingqiuc2On},
        {kXingqiu, "xingqiuc4", &S::xingqiuc4On},
    };
    for (const Case& c : cases) {
        // Each case gets its own harness, because the rows belong to different themes and no flag
        // should carry over.
        auto h = harness(c.theme);
        const view::Node* chip = h->find(c.key);
        ASSERT_NE(chip, nullptr) << c.key;
        EXPECT_EQ(chip->text2, chip->text);
        EXPECT_EQ(chip->bg, view::blue(300));
        ASSERT_TRUE(h->fire(c.key, true));
        EXPECT_TRUE(h->store.state().*c.flag) << c.key;
        EXPECT_TRUE(h->find(c.key)->selected);
        ASSERT_TRUE(h->fire(c.key, false));
        EXPECT_FALSE(h->store.state().*c.flag) << c.key;
    }
    // Full paths check the section as well as the key, and the last check makes sure that the
    // other character's chips are absent.
    auto h = harness(kXingqiu);
    EXPECT_NE(h->find("talents/raindrops"), nullptr);
    EXPECT_NE(h->find("constellation/xingqiuc4"), nullptr);
    EXPECT_EQ(h->find("ayatoc1"), nullptr);
}

TEST(KitXingqiuView, NormalAttackLabelsWithTheChargedMultiplierToOneDecimal) {
    struct Case {
        int level;
        const char* charged;
    };
    // The charged figure keeps one decimal even when it is zero, as in 260.0 at level 13, while
    // the other rows show up to two, such as 46.61.
    const Case cases[] = {{4, "Charged Attack Damage:(132.3%)"},
                          {13, "Charged Attack Damage:(260.0%)"},
                          {1, "Charged Attack Damage:(103.5%)"}};
    for (const Case& c : cases) {
        const S s = computed([&](S& s) { s.normalatklv = c.level; }, kXingqiu);
        const auto normal = items(DamageCard::NormalAttack, s);
        ASSERT_EQ(normal.size(), 1u);
        EXPECT_EQ(normal[0].row.label, "Normal Attack Damage/per loop:(100%)");
        EXPECT_EQ(normal[0].children.at(5).label, c.charged);
    }
    const S s = computed([](S& s) { s.normalatklv = 1; }, kXingqiu);
    // Labels are compared character by character: here no space stands before the × sign, unlike
    // in Ayato's 4-Hit row.
    const std::vector<std::string> want = {
        "1-Hit Damage:(46.61%)",  "2-Hit Damage:(47.64%)",       "3-Hit Damage:(28.55%× 2)",
        "4-Hit Damage:(55.99%)",  "5-Hit Damage:(35.86%× 2)",    "Charged Attack Damage:(103.5%)",
        "Plunge Damage:(63.93%)", "Low Plunge Damage:(127.84%)", "High Plunge Damage:(159.68%)",
    };
    EXPECT_EQ(labels(items(DamageCard::NormalAttack, s)[0].children), want);
}

TEST(KitXingqiuView, SkillPanelHasBothRainscreenStrikes) {
    // Both percentages belong to skill level 2, so the level has to be set before the state is
    // computed.
    const S s = computed([](S& s) { s.eskilllv = 2; }, kXingqiu);
    const auto skill = items(DamageCard::Skill, s);
    ASSERT_EQ(skill.size(), 2u);
    EXPECT_EQ(skill[0].row.label, "Guhua Sword:Fatal Rainscreen 1hit Damage:(180.6%)");
    EXPECT_EQ(skill[1].row.label, "Guhua Sword:Fatal Rainscreen 2hit Damage:(205.54%)");
    EXPECT_EQ(skill[1].row.exp, s.fatalrainscreen2hitdmgexp);
    EXPECT_EQ(skill[0].children.at(0).key, "fatalrainscreen1-vaporize");
}

TEST(KitAyatoView, EveryShownTextIsInTheThreeTables) {
    texts_test::expectEnglishIsIdentity(texts_test::langTable("en"));
    // The extra strike's row exists only with ayatoc6On, so the setup switches it on to bring that
    // label into the lookup.
    kit_view_test::expectTextsInEachTable(kAyato, {[](S& s) { s.ayatoc6On = true; }});
    kit_view_test::expectTextsInEachTable(kXingqiu, {[](S& s) { s.ayatoc6On = true; }});
}
