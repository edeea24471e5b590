// The "Basic Panel" model: which entries show, their labels, values and colours,
// the sum lines, and where the bar differs from its legend.
#include <gtest/gtest.h>

#include "calc/catalog/catalog.h"
#include "calc/format.h"
#include "stats_panels_support.h"
#include "view/panels/stats_basic.h"

using namespace stats_test;
using namespace view;
using panels_test::computed;
using panels_test::englishEnv;

namespace {

// Gives the panel's model the plain function shape that checkEntries takes, so the case tables
// below and the direct calls in the tests build their blocks the same way.
std::vector<StatBlock> model(const S& s, const Env& env) { return panels::basicPanelModel(s, env); }

// Returns an edit that can stand alone as a table cell or be called inside a longer edit, as the
// blackcliff rows do with weapon(...)(s) before they set stacks. The lambda keeps only the
// pointer, so pass a string literal or other text that outlives it.
auto weapon(const char* key, int ref = 1) {
    return [key, ref](S& s) {
        calc::weaponstatcontrol(s, key);
        // Set after weaponstatcontrol, so the refinement asked for is the one that stands when the
        // state is computed.
        s.weaponref = ref;
    };
}

// p is in percent points, not a fraction: with a basicatk of 1000, p = 24 gives 240. The base is
// basicatk, the first number in the ATK line, and not the level's share levelatk.
double ofBaseAtk(const S& s, double p) { return s.basicatk * p / 100; }
// HP percentages scale on lvlhp, the base printed in the HP line: 10000 with p = 20 gives 2000.
double ofBaseHp(const S& s, double p) { return s.lvlhp * p / 100; }
// DEF percentages scale on lvldef in the same way: 800 with p = 12 gives 96.
double ofBaseDef(const S& s, double p) { return s.lvldef * p / 100; }

}  // namespace

// Runs with no edit at all, so it pins the starting state that the case tables build on. The
// legend is compared as an ordered list, which is also what gives the indexes 0 to 2 further down
// their meaning.
TEST(StatsPanelsBasic, DefaultAtkBlockHasLevelWeaponItsAtkPercentPlumeAndSands) {
    const S s = computed();
    const auto blocks = model(s, englishEnv());
    // Ganyu's Amos' Bow has an ATK% sub stat; the default sands is ATK%.
    EXPECT_EQ(legendKeys(blockOf(blocks, "atk")),
              (std::vector<std::string>{"level", "weapon", "weaponpercent", "a2", "a3main"}));
    const StatBlock& atk = blockOf(blocks, "atk");
    EXPECT_EQ(atk.legend[0].valueText, calc::fmt::integer(s.levelatk));
    EXPECT_EQ(atk.legend[1].valueText, calc::fmt::integer(s.weaponatk));
    // The percentage sits in the label, in its shortest form, while the entry's value is the ATK
    // it yields. The expected text is made from the same state as the model, so a change in the
    // weapon's numbers does not break it.
    EXPECT_EQ(atk.legend[2].label, "weapon%(" + calc::fmt::shortest(s.weaponatkpercent) + ")");
    // Base and bonus are printed apart: the base as a whole number, the bonus and the total with
    // one decimal.
    EXPECT_EQ(atk.line, "ATK:" + calc::fmt::integer(s.basicatk) + " + " + calc::fmt::one(s.bonusatk) + " = " +
                            calc::fmt::one(s.allatk));
    // The bar kind belongs to the block: ATK and DEF share the flat kind, HP has its own and
    // Energy Recharge uses the percent one.
    EXPECT_EQ(atk.bar, panels::BarKind::Flat);
    EXPECT_EQ(blockOf(blocks, "hp").bar, panels::BarKind::Hp);
    EXPECT_EQ(blockOf(blocks, "def").bar, panels::BarKind::Flat);
    EXPECT_EQ(blockOf(blocks, "er").bar, panels::BarKind::Percent);
    // findBlock reports an absent block as nullptr, so it is the lookup to use when a block is
    // expected to be missing.
    EXPECT_EQ(findBlock(blocks, "shield"), nullptr) << "no shield strength, no shield block";
}

TEST(StatsPanelsBasic, SumLinesPrintTheBaseAsItIsAndTheRestWithOneDecimal) {
    // The s inside the lambda is the state being edited; the outer s is the computed result that
    // the expected texts are read from.
    const S s = computed([](S& s) {
        s.manualatkOn = true;
        s.manualatk = 100;
        // Needed for the last check: the default state has no shield strength, so without this
        // switch there would be no shield block to look up.
        s.tenacity4pOn = true;
    });
    const auto blocks = model(s, englishEnv());
    EXPECT_EQ(blockOf(blocks, "hp").line, "HP:" + calc::fmt::integer(s.lvlhp) + " + " + calc::fmt::one(s.bonusHP) +
                                              " = " + calc::fmt::one(s.allHP));
    EXPECT_EQ(blockOf(blocks, "def").line, "DEF:" + calc::fmt::integer(s.lvldef) + " + " +
                                               calc::fmt::one(s.bonusdef) + " = " + calc::fmt::one(s.alldef));
    // The base is written out as 100.0% because this character has no Energy Recharge of her own
    // from levels; the table further down shows a base of 132.0 for Raiden at level 90.
    EXPECT_EQ(blockOf(blocks, "er").line,
              "Energy Recharge:100.0% + " + calc::fmt::one(s.bonusER) + "% = " + calc::fmt::one(s.allER) + "%");
    // Shield strength has no base part, so the line holds the total alone, here the 30 of the
    // 4-piece set, without a sum.
    EXPECT_EQ(blockOf(blocks, "shield").line, "Shield Strength:30.0%");
}

// Columns are the case name, the edit, the block key, the entry key, whether the entry shows, its
// label, value text, colour, the character number and a function giving the expected amount from
// the computed state. Amounts follow different bases: most percentages use base ATK, while the
// homa rows take 0.8% or 1.0% of total HP. Stacks need not be linear: polar star gives 30 at three
// and 48 at four. Engulfing lightning gets 270 extra Energy Recharge to reach its ceiling of 80.
// The unforged and memory of dust share an entry key but differ at zero stacks.
TEST(StatsPanelsBasic, AtkEntries) {
    using namespace view;
    // clang-format off
    const std::vector<EntryCase> cases = {
        {"a flat ATK sub stat on the flower is yellow", [](S& s) { s.stat1atkOn = true; s.stat1atk = 19; },
         "atk", "a1", true, "a1", "19.0", yellow()},
        {"the plume's flat ATK sub stat is not counted", [](S& s) { s.stat2atkOn = true; s.stat2atk = 19; },
         "atk", "a2flat", false},
        {"ATK% sub stat of the flower", [](S& s) { s.stat1atkpercentOn = true; s.stat1atkpercent = 5.8; },
         "atk", "a1percent", true, "a1%(5.8)", "", yellow(700), 0,
         [](const S& s) { return ofBaseAtk(s, 5.8); }},
        {"ATK% circlet main stat", [](S& s) { s.artifact5mainstatcat = 2; }, "atk", "a5main", true, "a5%(46.6)", "",
         teal(), 0, [](const S& s) { return ofBaseAtk(s, 46.6); }},
        {"flat ATK sub stat of the goblet", [](S& s) { s.stat4atkOn = true; s.stat4atk = 33; }, "atk", "a4", true,
         "a4", "33.0", purple(700)},
        {"manual base ATK", [](S& s) { s.manualbasicatkOn = true; s.manualbasicatk = 100; }, "atk", "basicatk",
         true, "Basic ATK", "100", pink(900)},
        {"Xingqiu's ATK% from his level", [](S& s) { s.level = 90; }, "atk", "levelpercent", true, "level%(24.0)",
         "", red(), 11, [](const S& s) { return ofBaseAtk(s, 24); }},
        {"two Pyro team buff", [](S& s) { s.pyro2On = true; }, "atk", "pyro2", true, "2 Pyro%(25)", "", red(), 0,
         [](const S& s) { return ofBaseAtk(s, 25); }},
        {"Vermillion 4-piece with 4 stacks", [](S& s) { s.vermillion4pOn = true; s.vermillionstacks = 4; }, "atk",
         "vermillion4", true, "Vermillion4%(48)", "", deepPurple(400), 0,
         [](const S& s) { return ofBaseAtk(s, 48); }},
        {"Noblesse 4-piece set is named like the team buff", [](S& s) { s.royal4pOn = true; }, "atk", "royal4", true,
         "Noblesse4%(20)", "", blue()},
        {"Bennett's burst", [](S& s) { s.bennetqOn = true; s.bennetc1On = true; }, "atk", "bennett", true,
         "Bennet(burst)", "", red(), 0,
         [](const S& s) { return s.bennetbasicatk * (*s.bennetqmap.find(s.bennetqlv) + 20) / 100.0; }},
        {"manual flat ATK", [](S& s) { s.manualatkOn = true; s.manualatk = 311; }, "atk", "manualatk", true,
         "Manual:ATK", "311.0", red(300)},
        {"manual ATK%", [](S& s) { s.manualatkpercentOn = true; s.manualatkpercent = 12; }, "atk",
         "manualatkpercent", true, "Manual:ATK%(12)", "", red(300), 0, [](const S& s) { return ofBaseAtk(s, 12); }},
        {"blackcliff with two stacks at r1",
         [](S& s) { weapon("blackclifflongsword")(s); s.blackcliffstacks = 2; }, "atk", "blackcliff", true,
         "Press the Advantage%(24.0)", "", kBlack, 2, [](const S& s) { return ofBaseAtk(s, 24); }},
        {"blackcliff without stacks", [](S& s) { weapon("blackclifflongsword")(s); s.blackcliffstacks = 0; }, "atk",
         "blackcliff", false, "", "", 0, 2},
        {"engulfing lightning capped at 80 at r1",
         [](S& s) { weapon("engulfinglightning")(s); s.manualERpercentOn = true; s.manualERpercent = 270; }, "atk",
         "engulfing", true, "Timeless Dream%(80.0)", "", purple(300), 3,
         [](const S& s) { return ofBaseAtk(s, 80); }},
        {"homa", weapon("homa"), "atk", "homa", true, "Reckless Cinnabar1", "", red(), 4,
         [](const S& s) { return s.allHP * 0.8 / 100; }},
        {"homa below half HP", [](S& s) { weapon("homa")(s); s.lowhpOn = true; }, "atk", "homalowhp", true,
         "Reckless Cinnabar2", "", amber(), 4, [](const S& s) { return s.allHP * 1.0 / 100; }},
        {"vortex with 5 stacks and a shield at r1",
         [](S& s) { weapon("vortex")(s); s.vortexstacks = 5; s.vortexshieldOn = true; s.unforgedstacks = 0; },
         "atk", "vortex", true, "Golden Majesty%(40.0)", "", yellow(), 12,
         [](const S& s) { return ofBaseAtk(s, 40); }},
        {"the unforged shows even without stacks", [](S& s) { weapon("unforged")(s); s.unforgedstacks = 0; }, "atk",
         "unforged", true, "Golden Majesty%(0.0)", "0.0", yellow(), 6},
        {"memory of dust without stacks does not", [](S& s) { weapon("memoryofdust")(s); s.unforgedstacks = 0; },
         "atk", "unforged", false, "", "", 0, 9},
        {"polar star with 4 stacks at r1", [](S& s) { weapon("polarstar")(s); s.polarstarstacks = 4; }, "atk",
         "polarstar", true, "Polar Star%(48.0)", "", blue(300), 0, [](const S& s) { return ofBaseAtk(s, 48); }},
        {"polar star with 3 stacks at r1", [](S& s) { weapon("polarstar")(s); s.polarstarstacks = 3; }, "atk",
         "polarstar", true, "Polar Star%(30.0)", "", blue(300)},
        {"pale flame 4-piece without stacks", [](S& s) { s.pale4pOn = true; s.palestacks = 0; }, "atk", "pale4",
         false},
        {"wolf's gravestone at r2", weapon("wolf", 2), "atk", "wolf", true, "Wolfish Tracker1%(25.0)", "",
         red(300), 6},
        {"Hu Tao's Paramita Papilio", [](S& s) { s.paramitapapilioOn = true; }, "atk", "paramita", true,
         "Paramita Papilio", "", red(), 4},
        {"Paramita Papilio is Hu Tao's alone", [](S& s) { s.paramitapapilioOn = true; }, "atk", "paramita", false},
        {"Xiangling's Super Hot", [](S& s) { s.superhotOn = true; }, "atk", "superhot", true,
         "Beware,It's Super Hot%(10)", "", red(), 12},
        {"widsith's first song", [](S& s) { weapon("widsith")(s); s.widsithsong = 1; }, "atk", "widsith", true,
         "The Widsith", "", grey(), 9, [](const S& s) { return ofBaseAtk(s, 60); }},
        {"widsith's other songs add no ATK", [](S& s) { weapon("widsith")(s); s.widsithsong = 2; }, "atk",
         "widsith", false, "", "", 0, 9},
    };
    // clang-format on
    checkEntries(model, cases);

    // Itto's Royal Descent prints its amount in the label too.
    const S s = computed([](S& s) { s.royaldescentOn = true; }, 6);
    // Kept out of the table because the table holds labels as fixed text, while this label
    // contains a number known only once the state is computed.
    const auto blocks = model(s, englishEnv());
    const StatEntry* e = entryOf(blockOf(blocks, "atk"), "royaldescent");
    // Stops the test here if the entry is missing, since the checks below read through the
    // pointer.
    ASSERT_NE(e, nullptr);
    // The amount comes from total DEF, not base ATK: with 2000 DEF and a percentage of 50 it would
    // be 1000.
    const double d = s.alldef * s.royaldescentbeholdittotheevildef2atkpercent / 100;
    // Without this, a computed amount of zero would let the label and value checks agree on 0.0
    // and prove nothing.
    EXPECT_GT(d, 0);
    EXPECT_EQ(e->label, "Royal Descent:Behold, Itto the Evil(" + calc::fmt::one(d) + ")");
    EXPECT_EQ(e->valueText, calc::fmt::one(d));
    EXPECT_EQ(e->color, yellow());
}

// The refinements follow 15 + 5 x refinement: 20, 25, 30 and 35 percent at r1 to r4. The legend
// uses the refinement of the buff that is switched on, while the bar uses the greater of the two
// even if that buff is off. In the first case the legend therefore says 20 (r1) and the bar 30
// (r3).
TEST(StatsPanelsBasic, TeamWeaponBuffNamesItsSwitchButTheBarCountsTheGreaterRefinement) {
    struct Case {
        const char* name;
        bool elegy, sworn;
        // Set in each case whether or not the matching switch is on, because the bar's percentage
        // depends on both.
        int elegyRef, swornRef;
        // The keys of the shared buff's legend entries, in order. An empty list means that neither
        // an entry nor a bar segment may appear.
        std::vector<std::string> keys;
        std::string label;
        // Both are percentages of base ATK and are kept apart because legend and bar can differ.
        double legendPercent, barPercent;
    };
    // clang-format off
    const Case cases[] = {
        {"elegy alone at r1 beside a freedom-sworn r3 that is off", true, false, 1, 3, {"elegy"},
         "Elegy for the End%(20)", 20, 30},
        {"freedom-sworn alone", false, true, 1, 2, {"freedomsworn"}, "Freedom-Sworn%(25)", 25, 25},
        {"both give one entry at the greater refinement", true, true, 4, 2, {"millennial"},
         "Millennial Movement%(35)", 35, 35},
        {"neither", false, false, 5, 5, {}, "", 0, 0},
    };
    // clang-format on
    const Env env = englishEnv();
    for (const Case& c : cases) {
        // Captures the case by reference, which holds because c lives for the whole pass of the
        // loop.
        const S s = computed([&](S& s) {
            s.elegyfortheendbuffOn = c.elegy;
            s.freedomswornbuffOn = c.sworn;
            s.elegyfortheendref = c.elegyRef;
            s.freedomswornref = c.swornRef;
        });
        const auto blocks = model(s, env);
        const StatBlock& atk = blockOf(blocks, "atk");
        std::vector<std::string> keys;
        // Picks the buff's entries by colour instead of by key, so a second entry left beside the
        // merged one would be caught too. This depends on no other entry of this setup using
        // blue(600).
        for (const StatEntry& e : atk.legend)
            if (e.color == blue(600)) keys.push_back(e.key);
        EXPECT_EQ(keys, c.keys) << c.name;
        // The segment has one key whichever switch is on, unlike the legend, whose key is elegy,
        // freedomsworn or millennial.
        const StatSegment* g = segmentOf(atk, "millennial");
        if (c.keys.empty()) {
            EXPECT_EQ(g, nullptr) << c.name;
            // The rest of the loop reads keys[0], which does not exist for an empty list.
            continue;
        }
        const StatEntry* e = entryOf(atk, c.keys[0]);
        EXPECT_EQ(e->label, c.label) << c.name;
        // Compared with a tolerance because the amount is a floating-point product. With a base
        // ATK of 1000, the first case expects 200 here and 300 for the segment below.
        EXPECT_NEAR(e->amount, ofBaseAtk(s, c.legendPercent), 1e-9) << c.name;
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_NEAR(g->value, ofBaseAtk(s, c.barPercent), 1e-9) << c.name;
        EXPECT_EQ(segmentKeys(atk).back(), "millennial") << "the shared segment closes the bar";
    }
}

TEST(StatsPanelsBasic, WeaponAtkPercentSegmentStaysInTheBarWithoutAnEntry) {
    // Only the weapon changes. The jade cutter brings no ATK% stat, which is what leaves the
    // segment at zero.
    const S s = computed([](S& s) { calc::weaponstatcontrol(s, "jadecutter"); }, 2);
    const auto blocks = model(s, englishEnv());
    const StatBlock& atk = blockOf(blocks, "atk");
    EXPECT_EQ(entryOf(atk, "weaponpercent"), nullptr);
    const StatSegment* g = segmentOf(atk, "weaponpercent");
    // The segment has to exist even though its value is 0, so a zero value alone must not be used
    // as a reason to drop it from the bar.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->value, 0);
    // Index 2 is also where weaponpercent stands in the default legend, after level and weapon.
    EXPECT_EQ(segmentKeys(atk)[2], "weaponpercent") << "in the entry's place, after the base parts";
}

// Goes through the HP, DEF, Energy Recharge and shield blocks in turn, with the same columns as
// the ATK table. HP and DEF percentages appear in the label, while Energy Recharge and shield
// entries carry the number as their value text. Pairs of rows mark thresholds: Ayato's
// constellation is absent at two stacks and gives 50 at three, and husk is absent at zero and
// gives 12.0 at two. Number formats are part of the contract, as in Yelan's 12.0 against a plain
// 30.
TEST(StatsPanelsBasic, HpDefErAndShieldEntries) {
    // clang-format off
    const std::vector<EntryCase> cases = {
        {"the flower's HP main stat always shows, plain", [](S&) {}, "hp", "a1main", true, "a1", "", yellow()},
        {"a flat HP sub stat on the plume is pink",
         [](S& s) { s.stat2hpOn = true; s.stat2hp = 299; }, "hp", "a2", true, "a2", "299.0", pink()},
        {"an HP% sub stat on the plume is pink 700",
         [](S& s) { s.stat2hppercentOn = true; s.stat2hppercent = 5.3; }, "hp", "a2percent", true, "a2%(5.3)", "",
         pink(700), 0, [](const S& s) { return ofBaseHp(s, 5.3); }},
        {"HP% goblet", [](S& s) { s.artifact4mainstatcat = 1; }, "hp", "a4main", true, "a4%(46.6)", "", purple()},
        {"jade cutter's HP at r1", weapon("jadecutter"), "hp", "jadecutter", true, "Protector's Virtue%(20.0)", "",
         green(), 2, [](const S& s) { return ofBaseHp(s, 20); }},
        {"Ayato's second constellation needs three stacks",
         [](S& s) { s.ayatoc2On = true; s.namisenstacks = 2; }, "hp", "ayatoc2", false, "", "", 0, 10},
        {"Ayato's second constellation with three stacks",
         [](S& s) { s.ayatoc2On = true; s.namisenstacks = 3; }, "hp", "ayatoc2", true, "Ayato Constellation2%(50)",
         "", blue(300), 10, [](const S& s) { return ofBaseHp(s, 50); }},
        {"Yelan with two party elements", [](S& s) { s.yelanpartynum = 2; }, "hp", "turncontrol", true,
         "Turn Control%(12.0)", "", blue(300), 13, [](const S& s) { return ofBaseHp(s, 12); }},
        {"Yelan with four party elements", [](S& s) { s.yelanpartynum = 4; }, "hp", "turncontrol", true,
         "Turn Control%(30)", "", blue(300), 13, [](const S& s) { return ofBaseHp(s, 30); }},
        {"manual HP%", [](S& s) { s.manualhppercentOn = true; s.manualhppercent = 20; }, "hp", "manual", true,
         "Manual:HP%(20)", "", red(300)},
        {"husk 4-piece without stacks", [](S& s) { s.husk4pOn = true; s.huskstacks = 0; }, "def", "husk4", false},
        {"husk 4-piece with two stacks", [](S& s) { s.husk4pOn = true; s.huskstacks = 2; }, "def", "husk4", true,
         "husk4%(12.0)", "", yellow(900), 0, [](const S& s) { return ofBaseDef(s, 12); }},
        {"Grimheart acts for any character", [](S& s) { s.grimheart2On = true; s.grimheartstacks = 2; }, "def",
         "grimheart", true, "Grimheart%(60.0)", "", yellow(900)},
        {"redhorn at r1", weapon("redhorn"), "def", "redhorn", true, "Gokadaiou Otogibanashi%(28.0)", "",
         brown(200), 6},
        {"Gorou's skill is flat DEF", [](S& s) { s.goroue1On = true; }, "def", "gorou", true, "Gorou(skill:1 geo)",
         "", yellow(800), 0, [](const S& s) { return double(*s.gorouemap.find(s.gorouelv)); }},
        {"a DEF% sub stat on the sands", [](S& s) { s.stat3defpercentOn = true; s.stat3defpercent = 7.3; }, "def",
         "a3percent", true, "a3%(7.3)", "", blueGrey()},
        {"manual DEF%", [](S& s) { s.manualdefpercentOn = true; s.manualdefpercent = 15; }, "def", "manual", true,
         "Manual:DEF%(15)", "", red(300)},
        {"base Energy Recharge", [](S&) {}, "er", "baseER", true, "baseER%", "100.0", red()},
        {"Raiden's base Energy Recharge from her level", [](S& s) { s.level = 90; }, "er", "baseER", true,
         "baseER%", "132.0", red(), 3},
        {"an ER sub stat on the flower", [](S& s) { s.stat1ERpercentOn = true; s.stat1ERpercent = 6.5; }, "er",
         "a1", true, "a1%", "6.5", yellow(700)},
        {"an ER sands", [](S& s) { s.artifact3mainstatcat = 5; }, "er", "a3main", true, "a3%", "51.8", blueGrey()},
        {"emblem 2-piece", [](S& s) { s.tsuba2pOn = true; }, "er", "tsuba2", true, "Emblem of Severed Fate%", "20",
         deepPurple()},
        {"engulfing lightning after the burst", weapon("engulfinglightning"), "er", "engulfing2", true,
         "Timeless Dream", "30", amber(), 3},
        {"manual ER", [](S& s) { s.manualERpercentOn = true; s.manualERpercent = 25; }, "er", "manual", true,
         "Manual", "25.0", red(300)},
        {"tenacity 4-piece shield", [](S& s) { s.tenacity4pOn = true; }, "shield", "tenacity4", true, "Tenacity4",
         "30", yellow(300)},
        {"vortex shield at r2", weapon("vortex", 2), "shield", "vortex", true, "Golden Majesty", "25", yellow(),
         12},
        {"Zhongli's Resonant Waves", [](S& s) { s.zhonglieOn = true; s.resonantwavesstacks = 5; }, "shield",
         "resonantwaves", true, "Resonant Waves", "25", amber(), 8},
    };
    // clang-format on
    checkEntries(model, cases);
}

TEST(StatsPanelsBasic, ShieldBlockShowsInItsOwnOrderWhateverExplainsIt) {
    const S s = computed(
        [](S& s) {
            // Switched on in a different order from the expected legend, which shows that the
            // order comes from the model and not from the edit.
            s.tenacity4pOn = s.geo2On = s.bolide2pOn = true;
            calc::weaponstatcontrol(s, "vortex");
            s.zhonglieOn = true;
            // Two stacks give 10, in line with the 25 expected for five stacks in the table above.
            s.resonantwavesstacks = 2;
        },
        8);
    const auto blocks = model(s, englishEnv());
    const StatBlock& shield = blockOf(blocks, "shield");
    // The weapon's entry stands between the artifact sets and the team's two Geo buff. Comparing
    // whole lists also fails on an extra or repeated entry.
    EXPECT_EQ(legendKeys(shield),
              (std::vector<std::string>{"tenacity4", "bolide2", "vortex", "geo2", "resonantwaves"}));
    // The total adds up all five sources: 30 from tenacity and 10 from Resonant Waves, with the
    // other three making up the remaining 70.
    EXPECT_EQ(shield.line, "Shield Strength:110.0%");
}
