// The "Crit Panel" and "Damageplus Panel" models: which entries show, their
// labels, values and colours, headings, gated sections and the bar's exceptions.
#include <gtest/gtest.h>

#include "calc/catalog/catalog.h"
#include "calc/format.h"
#include "stats_panels_support.h"
#include "view/panels/stats_crit.h"
#include "view/panels/stats_damage.h"

using namespace stats_test;
using namespace view;
using panels_test::computed;
using panels_test::englishEnv;

namespace {

// Fits the crit panel to the function shape checkEntries expects; damage does the same for the
// other panel, so one checker serves both tables.
std::vector<StatBlock> crit(const S& s, const Env& env) { return panels::critPanelModel(s, env); }
std::vector<StatBlock> damage(const S& s, const Env& env) { return panels::damageplusPanelModel(s, env); }

// Builds an edit that equips a weapon and then sets its refinement, r1 unless told otherwise. It
// sits in the unnamed namespace, so the helper of the same name in the basic panel's tests does
// not clash with it when both are linked into one program. The key is held as a bare pointer and
// must outlive the edit, which string literals do.
auto weapon(const char* key, int ref = 1) {
    return [key, ref](S& s) {
        calc::weaponstatcontrol(s, key);
        s.weaponref = ref;
    };
}

// Ganyu's own weapon passives, switched off so a case sees only its own entries.
void quiet(S& s) { s.amos1On = s.amos2On = false; }

}  // namespace

// Covers the cr, cd and catch blocks. The columns are the case name, the edit, the block and entry
// keys, whether the entry shows, then label, value text, colour and character number. The same
// entry key can look different per block: weapon is blue(700) under CRIT Rate and plain blue under
// CRIT DMG. Some switches depend on the character, others do not: Undivided Heart disappears for
// character 2, while Hu Tao's constellation gives its 100 to anyone.
TEST(StatsPanelsCrit, Entries) {
    // clang-format off
    const std::vector<EntryCase> cases = {
        {"the character's base rate", [](S&) {}, "cr", "character", true, "character", "5.0", red()},
        {"a CRIT Rate weapon", weapon("jadecutter"), "cr", "weapon", true, "weapon", "", blue(700), 2},
        {"a CRIT DMG weapon is plain blue", weapon("thunderingpulse"), "cd", "weapon", true, "weapon", "", blue()},
        {"a CRIT Rate circlet", [](S& s) { s.artifact5mainstatcat = 5; }, "cr", "a5main", true, "a5", "31.1",
         teal()},
        {"a CRIT DMG circlet", [](S&) {}, "cd", "a5main", true, "a5", "62.2", teal()},
        {"a CRIT Rate sub stat on the sands", [](S& s) { s.stat3CRpercentOn = true; s.stat3CRpercent = 3.9; },
         "cr", "a3", true, "a3", "3.9", blueGrey()},
        {"Undivided Heart is Ganyu's", [](S& s) { s.undividedheartOn = true; }, "cr", "undividedheart", true,
         "Undevided Heart", "20", amber()},
        {"Undivided Heart for another character", [](S& s) { s.undividedheartOn = true; }, "cr", "undividedheart",
         false, "", "", 0, 2},
        {"skyward blade at r1", weapon("skywardblade"), "cr", "skywardblade", true, "Sky-piercing Fang", "4",
         amber(), 2},
        {"skyward spine at r2", weapon("skywardspine", 2), "cr", "skywardspine", true, "Black Wing", "10", amber(),
         3},
        {"blizzard 4-piece, frozen", [](S& s) { s.blizzardfrozenOn = true; }, "cr", "blizzardfrozen", true,
         "Blizzard Strayer 4 set(frozen)", "20", blue(400)},
        {"two Cryo", [](S& s) { s.cryo2On = true; }, "cr", "cryo2", true, "2 Cryo", "15", blue(200)},
        {"Hu Tao's sixth constellation acts for anyone", [](S& s) { s.hutaoc6On = true; }, "cr", "hutaoc6", true,
         "hutao C6", "100", grey()},
        {"manual CRIT Rate", [](S& s) { s.manualCRpercentOn = true; s.manualCRpercent = 7; }, "cr", "manual", true,
         "Manual", "7.0", red(300)},
        {"skyward harp at r1", weapon("skywardharp"), "cd", "skywardharp", true, "Echoing Ballad1", "20",
         teal(0xA200)},
        {"manual CRIT DMG", [](S& s) { s.manualCDpercentOn = true; s.manualCDpercent = 30; }, "cd", "manual", true,
         "Manual", "30.0", red(300)},
        {"the Catch at r1", weapon("catch"), "catch", "catch", true, "The Catch", "6.0", lightBlue(), 3},
        {"no Catch, no entry", [](S&) {}, "catch", "catch", false},
    };
    // clang-format on
    checkEntries(crit, cases);
}

TEST(StatsPanelsCrit, LinesAndTheBarsOwnOrder) {
    const S s = computed([](S& s) {
        // Both are cleared because the key lists below are exact, and the frozen bonus would add a
        // CRIT Rate entry of its own.
        s.blizzard4pOn = s.blizzardfrozenOn = false;
        // These are the two entries whose order differs between legend and bar, so both must be
        // present for the comparison to show it.
        s.hutaoc6On = s.manualCRpercentOn = true;
        s.manualCRpercent = 5;
        // Category 5 makes the circlet a CRIT Rate one. Together with the sub stat set next, the
        // same piece contributes twice, as a5main and as a5.
        s.artifact5mainstatcat = 5;
        s.stat5CRpercentOn = true;
        s.stat5CRpercent = 3.5;
    });
    const auto blocks = crit(s, englishEnv());
    const StatBlock& cr = blockOf(blocks, "cr");
    // The first number is the character's own rate of 5.0; what the edits add falls under the
    // bonus.
    EXPECT_EQ(cr.line, "Critical Rate:5.0% + " + calc::fmt::one(s.bonusCR) + "% = " + calc::fmt::one(s.allCR) + "%");
    // A CRIT Rate circlet with a CRIT Rate sub stat gives two teal "a5" entries.
    EXPECT_EQ(legendKeys(cr), (std::vector<std::string>{"character", "a5main", "a5", "hutaoc6", "manual"}));
    // The bar puts manual before hutaoc6 and the legend puts it after. Do not derive one order
    // from the other: both are checked as they stand.
    EXPECT_EQ(segmentKeys(cr), (std::vector<std::string>{"character", "a5main", "a5", "manual", "hutaoc6"}));
    // With no Catch equipped the burst block is still in the model and only its heading is off, so
    // blockOf can find it.
    EXPECT_FALSE(blockOf(blocks, "burstcr").showLine);
    EXPECT_TRUE(blockOf(blocks, "catch").showRows) << "the Catch rows are always there";

    // Uses the helper's default refinement, r1, for which the Catch adds 6.0 to the burst's CRIT
    // Rate.
    const S withCatch = computed(weapon("catch"), 3);
    const auto catchBlocks = crit(withCatch, englishEnv());
    const StatBlock& burst = blockOf(catchBlocks, "burstcr");
    // The counterpart of the hidden heading above: the same block turns its line on once the
    // weapon gives it a value.
    EXPECT_TRUE(burst.showLine);
    EXPECT_EQ(burst.line, "Elemental Burst Critical Rate:6.0%");
}

// Uses the same columns as the crit table, with a section of the damage panel as the block. Runs
// of rows pin stack tables that are not linear: thundering pulse gives 12, 24 and 40, and
// mistsplitter 8, 16 and 28. Crimson witch goes from 15 alone to 37.5 at three stacks. The emblem
// 4-piece takes a quarter of total Energy Recharge up to 75: 100 + 42 gives 35.5, printed as 36,
// and 100 + 200 reaches 75. Kagura at zero stacks still shows under skill, since that section does
// not hide its rows.
TEST(StatsPanelsDamage, Entries) {
    // clang-format off
    const std::vector<EntryCase> cases = {
        {"amos at r1", [](S&) {}, "normal", "amos1", true, "Strong Willed1", "12", purple(300)},
        {"amos stacks", [](S& s) { s.amosstacks = 4; }, "charged", "amos2", true, "Strong Willed2", "32", blue(300)},
        {"thundering pulse, one stack", [](S& s) { weapon("thunderingpulse")(s); s.thunderingpulsestacks = 1; },
         "normal", "thunderingpulse2", true, "Rule by Thunder2", "12", amber()},
        {"thundering pulse, two stacks", [](S& s) { weapon("thunderingpulse")(s); s.thunderingpulsestacks = 2; },
         "normal", "thunderingpulse2", true, "Rule by Thunder2", "24", amber()},
        {"thundering pulse, three stacks", [](S& s) { weapon("thunderingpulse")(s); s.thunderingpulsestacks = 3; },
         "normal", "thunderingpulse2", true, "Rule by Thunder2", "40", amber()},
        {"rust adds to normal attacks", weapon("rust"), "normal", "rust", true, "Rapid Firing", "40", teal(300)},
        {"gladiator 4-piece gives a bow no normal bonus", [](S& s) { s.gladiator4pOn = true; }, "normal",
         "gladiator4", false},
        {"gladiator 4-piece for a sword", [](S& s) { s.gladiator4pOn = true; }, "normal", "gladiator4", true,
         "Gladiator4", "35", red(), 2},
        {"troupe 4-piece for anyone's charged attack", [](S& s) { s.troupe4pOn = true; }, "charged", "troupe4",
         true, "Troupe's Dawnlight 4 set", "35", green(400)},
        {"Bane of All Evil for Xiao", [](S& s) { s.baneofallevilOn = true; }, "plunge", "baneofallevil", true,
         "Bane of All Evil", "", green(700), 7},
        {"Bane of All Evil left on for another character", [](S& s) { s.baneofallevilOn = true; }, "plunge",
         "baneofallevil", false},
        {"Conqueror of Evil left on for another character", [](S& s) { s.baneofallevilOn = true; }, "all",
         "conqueror", false},
        {"Conqueror of Evil for Xiao", [](S& s) { s.baneofallevilOn = true; }, "all", "conqueror", true,
         "Conqueror of Evil", "", green(), 7},
        {"pale flame 2-piece, one stack", [](S& s) { s.pale2pOn = s.pale4pOn = true; s.palestacks = 1; },
         "physical", "pale2", true, "pale2", "25", blueGrey(300)},
        {"pale flame 2-piece, two stacks", [](S& s) { s.pale2pOn = s.pale4pOn = true; s.palestacks = 2; },
         "physical", "pale2", true, "pale2", "50", blueGrey(300)},
        {"Eula's first constellation", [](S& s) { s.eulac1On = true; }, "physical", "eulac1", true,
         "Constellation1", "30", grey(), 5},
        {"a physical goblet", [](S& s) { s.artifact4mainstatcat = 5; }, "physical", "a4", true, "a4", "58.3",
         purple()},
        {"mistsplitter emblem, one stack, own element",
         [](S& s) { weapon("mistsplitterreforged")(s); s.mistsplitterstacks = 1; }, "cryo", "mistsplitter2", true,
         "mistsplitteredge2", "8", amber(), 2},
        {"mistsplitter emblem, two stacks",
         [](S& s) { weapon("mistsplitterreforged")(s); s.mistsplitterstacks = 2; }, "cryo", "mistsplitter2", true,
         "mistsplitteredge2", "16", amber(), 2},
        {"mistsplitter emblem, three stacks",
         [](S& s) { weapon("mistsplitterreforged")(s); s.mistsplitterstacks = 3; }, "cryo", "mistsplitter2", true,
         "mistsplitteredge2", "28", amber(), 2},
        {"mistsplitter emblem is not another element's",
         [](S& s) { weapon("mistsplitterreforged")(s); s.mistsplitterstacks = 3; }, "pyro", "mistsplitter2", false,
         "", "", 0, 2},
        {"mistsplitter's first switch adds to every element", weapon("mistsplitterreforged"), "anemo",
         "mistsplitter1", true, "mistsplitteredge1", "12", purple(), 2},
        {"haran in an element", weapon("haran"), "geo", "haran", true, "Haran Geppaku Futsu", "12", indigo(300), 2},
        {"crimson witch 2-piece alone", [](S& s) { s.witch2pOn = true; s.witch4pOn = false; }, "pyro", "witch2",
         true, "witch2", "15", red(600)},
        {"crimson witch with 3 stacks", [](S& s) { s.witch2pOn = s.witch4pOn = true; s.witchstacks = 3; }, "pyro",
         "witch2", true, "witch2", "37.5", red(600)},
        {"Yoimiya's Trouble-Maker without stacks", [](S& s) { s.troublemakerstacks = 0; }, "pyro", "troublemaker",
         false, "", "", 0, 1},
        {"Yoimiya's Trouble-Maker", [](S& s) { s.troublemakerstacks = 4; }, "pyro", "troublemaker", true,
         "Tricks of the Trouble-Maker", "8", red(), 1},
        {"Kazuha's passive", [](S& s) { s.kazuhatOn = true; s.kazuhaem = 801; }, "hydro", "kazuha", true,
         "Kazuha(talent)", "32.0", green()},
        {"Tartaglia's Hydro ascension", [](S& s) { s.level = 90; }, "hydro", "character", true, "character",
         "28.8", red(), 14},
        {"Raiden's Enlightened One", [](S&) {}, "electro", "enlightenedone", true, "Enlightened One", "", purple(400),
         3},
        {"husk 4-piece without stacks adds no Geo", [](S& s) { s.husk4pOn = true; s.huskstacks = 0; }, "geo",
         "husk4", false},
        {"Gorou's three-geo skill", [](S& s) { s.goroue3On = true; }, "geo", "gorou3", true, "Gorou(skill:3 geo)",
         "15", yellow(800)},
        {"Yae's skill bonus from EM", [](S& s) { s.manualEMOn = true; s.manualEM = 100; }, "skill",
         "enlightenedblessing", true, "Enlightened Blessing", "15.0", purple(300), 9},
        {"kagura without stacks still shows in its ungated section",
         [](S& s) { weapon("kagura")(s); s.kagurastacks = 0; }, "skill", "kagura", true, "Kagura's Verity", "0",
         purple(200), 9},
        {"kagura's full stacks add to all damage", [](S& s) { weapon("kagura")(s); s.kagurastacks = 3; }, "all",
         "kagura", true, "Kagura's Verity", "12", purple(200), 9},
        {"emblem 4-piece caps at 75", [](S& s) { s.tsuba4pOn = true; s.manualERpercentOn = true; s.manualERpercent = 200; },
         "burst", "tsuba4", true, "Emblem of Severed Fate", "75", deepPurple()},
        {"emblem 4-piece below the cap, no decimals", [](S& s) { s.tsuba4pOn = true; s.manualERpercentOn = true; s.manualERpercent = 42; },
         "burst", "tsuba4", true, "Emblem of Severed Fate", "36", deepPurple()},
        {"the Catch in the burst section", weapon("catch"), "burst", "catch", true, "The Catch", "16", lightBlue(), 3},
        {"Raiden's own burst bonus", [](S&) {}, "burst", "transcendence", true, "Transcendence", "", purple(), 3},
        {"Raiden's skill on a teammate", [](S& s) { s.raideneOn = true; }, "burst", "raidenskill", true,
         "Raiden(skill)", "", purple()},
        {"Raiden's skill on a teammate is not her own", [](S& s) { s.raideneOn = true; }, "burst", "raidenskill",
         false, "", "", 0, 3},
        {"Mona's burst with one decimal", [](S& s) { s.monaqOn = true; }, "all", "mona", true, "Mona(burst)", "",
         purple(300)},
        {"thundersoother 4-piece in its own colour", [](S& s) { s.thundersoother4pOn = true; }, "all",
         "thundersoother4", true, "Thundersoother 4 Set", "35", rgba(100, 128, 255, 1)},
        {"serpent spine without stacks", [](S& s) { weapon("serpent")(s); s.serpentstacks = 0; }, "all", "serpent",
         false, "", "", 0, 6},
        {"manual damage bonus", [](S& s) { s.manualDMGpercentOn = true; s.manualDMGpercent = 10; }, "all", "manual",
         true, "Manual", "10.0", red(300)},
        {"Yelan's Adapt With Ease", [](S& s) { s.adaptwitheaseOn = true; s.adaptwitheasedmgpercent = 4.5; }, "all",
         "adaptwithease", true, "Adapt With Ease", "4.5", blue(300), 13},
    };
    // clang-format on
    checkEntries(damage, cases);
}

// Separates two flags. The heading follows the total and is off at zero in every section tried
// here. The rows go with it only in gated sections such as normal, charged, pyro and all, while
// plunge and hydro keep theirs at zero.
TEST(StatsPanelsDamage, HeadingsShowForNonZeroTotalsAndGatedSectionsHideTheirRows) {
    struct Case {
        const char* name;
        // Takes both plain functions such as quiet and lambdas, so a case can name the shared edit
        // directly.
        std::function<void(S&)> edit;
        const char* section;
        // The expected showLine and showRows. In the cases below line is never true without rows,
        // but rows can be true alone.
        bool line, rows;
    };
    const Case cases[] = {
        {"normal attack total 0: gated, nothing", quiet, "normal", false, false},
        {"normal attack with amos", [](S&) {}, "normal", true, true},
        {"charged total 0", quiet, "charged", false, false},
        {"plunge total 0 keeps its rows", quiet, "plunge", false, true},
        {"pyro total 0", quiet, "pyro", false, false},
        {"pyro with the witch", [](S& s) { s.witch2pOn = true; }, "pyro", true, true},
        {"hydro total 0 keeps its rows", quiet, "hydro", false, true},
        {"all attacks total 0", quiet, "all", false, false},
        {"all attacks with two geo",
         [](S& s) {
             // Clears the weapon passives first, so two Geo is what the case adds to the total for
             // all attacks.
             quiet(s);
             s.geo2On = true;
         },
         "all", true, true},
        {"cryo from the default blizzard 2-piece", quiet, "cryo", true, true},
    };
    const Env env = englishEnv();
    for (const Case& c : cases) {
        const S s = computed(c.edit);
        const auto blocks = damage(s, env);
        const StatBlock& b = blockOf(blocks, c.section);
        EXPECT_EQ(b.showLine, c.line) << c.name;
        EXPECT_EQ(b.showRows, c.rows) << c.name;
        // Checked in one direction only: hidden rows must mean an empty legend, but shown rows may
        // also have no entries, as a section that keeps its rows at a zero total can.
        if (!c.rows) {
            EXPECT_TRUE(b.legend.empty()) << c.name;
        }
    }
    // With only the 2-piece bonus added, the Pyro total is that set's 15, which the heading prints
    // with one decimal.
    const S s = computed([](S& s) { s.witch2pOn = true; });
    EXPECT_EQ(blockOf(damage(s, env), "pyro").line, "Pyro Damage:15.0%");
    std::vector<std::string> keys;
    // The vector returned by damage lives until the loop ends, so reading its blocks by reference
    // is fine here, and the keys are copied out.
    for (const StatBlock& b : damage(s, env)) keys.push_back(b.key);
    // All thirteen sections are present, in display order, although Hydro and others have nothing
    // to add in this state. Sections are hidden by their flags and not removed, so code that looks
    // one up by key can count on finding it.
    EXPECT_EQ(keys, (std::vector<std::string>{"normal", "charged", "plunge", "physical", "pyro", "hydro", "cryo",
                                              "electro", "anemo", "geo", "skill", "burst", "all"}));
}

// Follows a negative bonus through every part of a section: value text, amount, bar, spacing and
// heading.
TEST(StatsPanelsDamage, RustIsALegendOnlyMinusTenUnderChargedAttacksWithAGapWhenNegative) {
    const S s = computed([](S& s) {
        calc::weaponstatcontrol(s, "rust");
        // The Amos passives add to charged attacks as well, so leaving them on could lift the
        // total above the -10 that this test needs.
        s.amos1On = s.amos2On = false;
    });
    // A precondition for the rest: if the total were not negative, the gap and heading checks
    // below would be testing a different situation, so the test stops here.
    ASSERT_LT(s.bonusChargedATKDMGpercent, 0);
    const auto blocks = damage(s, englishEnv());
    const StatBlock& charged = blockOf(blocks, "charged");
    const StatEntry* e = entryOf(charged, "rust");
    ASSERT_NE(e, nullptr);
    // The text has no decimals and keeps its minus sign, while the heading below prints the same
    // figure as -10.0%.
    EXPECT_EQ(e->valueText, "-10");
    EXPECT_EQ(e->amount, -10);
    // The penalty is listed in the legend but gets no segment in the bar, so the bar cannot be
    // rebuilt by copying the legend's entries.
    EXPECT_EQ(segmentOf(charged, "rust"), nullptr);
    // The extra space of 20 appears only for a total below zero; the second state below, with a
    // positive total, expects 0.
    EXPECT_EQ(charged.gapAfter, 20);
    // The charged section hides its rows at a total of zero. A negative total is not zero, so the
    // rows have to stay, or the penalty would go unexplained.
    EXPECT_TRUE(charged.showRows);
    EXPECT_EQ(charged.line, "Charged Attack Damage:-10.0%");

    // The troupe set's 35 outweighs the -10, giving at least 25, so the same weapon now leaves the
    // section with a positive total.
    const S positive = computed([](S& s) {
        calc::weaponstatcontrol(s, "rust");
        s.troupe4pOn = true;
    });
    EXPECT_EQ(blockOf(damage(positive, englishEnv()), "charged").gapAfter, 0);
}

// Switches on many sources at once so that their order can be read from one list, then checks
// under Cryo which of them reach another element.
TEST(StatsPanelsDamage, PyroListsYoimiyasRowsBeforeTheMistsplitter) {
    const S s = computed(
        [](S& s) {
            calc::weaponstatcontrol(s, "mistsplitterreforged");
            s.mistsplitter2On = true;
            // Any count above zero would do for the order; at zero stacks the entry would not be
            // listed.
            s.troublemakerstacks = 2;
            s.processionofbonfiresOn = s.witch2pOn = s.kazuhatOn = true;
            // Category 6 turns the goblet's main stat into Pyro damage, which is why a4 opens the
            // Pyro list and is absent from the Cryo one.
            s.artifact4mainstatcat = 6;
        },
        1);
    const auto blocks = damage(s, englishEnv());
    // Yoimiya's own element is Pyro, so both mistsplitter entries belong here: the first counts
    // for every element, the second only for the wielder's.
    EXPECT_EQ(legendKeys(blockOf(blocks, "pyro")),
              (std::vector<std::string>{"a4", "troublemaker", "bonfires", "mistsplitter1", "mistsplitter2", "witch2",
                                        "kazuha"}));
    // Under Cryo the second mistsplitter entry drops out and the first stays, as does Kazuha's
    // bonus. The blizzard2 entry comes from the default artifacts, which this edit leaves on.
    EXPECT_EQ(legendKeys(blockOf(blocks, "cryo")),
              (std::vector<std::string>{"blizzard2", "mistsplitter1", "kazuha"}));
}
