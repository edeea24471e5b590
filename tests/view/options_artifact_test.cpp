// The artifact-set options: which chips the two slots bring out, their labels,
// selection and colours, and what a tap on each kind does.
#include <gtest/gtest.h>

#include <functional>

#include "calc/catalog/catalog.h"
#include "options_support.h"
#include "view/options/artifact.h"

using namespace options_test;
using view::options::ArtifactItem;
using view::options::Press;

namespace {

// Slots set through the catalog, then the edit, then the model (no further pass).
std::vector<ArtifactItem> itemsFor(const char* a, const char* b, int themeIndex = 0,
                                   const std::function<void(S&)>& edit = {}) {
    // The catalog calls run inside computed(), while the edit runs on its result. A case can
    // therefore set a total such as allER = 300 and have the model read exactly that number.
    S s = computed(
        [&](S& s) {
            // The same set in both slots brings out its 2-piece and 4-piece chips; two different
            // sets bring out one 2-piece chip each.
            calc::artifactstatcontrol(s, "A", a);
            calc::artifactstatcontrol(s, "B", b);
        },
        themeIndex);
    if (edit) edit(s);
    return view::options::artifactItems(s, englishEnv());
}

// "label" with "*" in front when selected; stacks as "[n]" / "[*n]".
std::vector<std::string> describe(const std::vector<ArtifactItem>& items) {
    // The order is part of what is compared: item by item, an item's chips before its stacks. With
    // one pale stack this gives the two chip labels, then "[*1]" and "[2]". Labels are taken as
    // they stand, including a space at their end.
    std::vector<std::string> out;
    for (const auto& item : items) {
        for (const auto& c : item.chips) out.push_back((c.selected ? "*" : "") + c.label);
        for (const auto& c : item.stacks) out.push_back("[" + std::string(c.selected ? "*" : "") + c.label + "]");
    }
    return out;
}

}  // namespace

// Several labels carry numbers worked out from the state. Witch shows 15% x (1 + 0.5 x stacks):
// 30.0% at 2 stacks and 37.5% at 3. Husk at 3 stacks shows 3 x 6 = 18%, and pale shows 9% for each
// stack. Tsuba shows a quarter of allER: 300 gives 75%, and 150 gives 37.5, shown as 38%.
TEST(OptionsArtifact, ChipsPerSlots) {
    struct Case {
        const char* a;
        const char* b;
        // Changes the state after the slots are set; when empty, the case shows the stacks and
        // flags as choosing the set leaves them. Pale then stands at 2 stacks and vermillion at 4,
        // while witch has no stack selected.
        std::function<void(S&)> edit;
        std::vector<std::string> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"blizzard", "blizzard", {},
         {"*2 set: Cryo DMG +15%", "*4 set: Crit Rate +20%(cryo)", "*4 set: Crit Rate +20%(frozen)"}},
        // Two sets: their 2-piece chips in display order, whatever slot holds which.
        {"witch", "tsuba", {}, {"*2 set: Energy Recharge +20% ", "*2 set: Pyro Damage +15% "}},
        {"tsuba", "witch", {}, {"*2 set: Energy Recharge +20% ", "*2 set: Pyro Damage +15% "}},
        {"witch", "witch", {},
         {"*2 set: Pyro Damage +15.0% ", "*4 set: Overloaded and Burning Damage + 40% ",
          "*4 set: Vaporize and Melt Damage + 15% ", "*2-Piece Set Bonus +50% of its starting value (Max 3 stacks)",
          "[1]", "[2]", "[3]"}},
        {"witch", "witch", [](S& s) { s.witchstacks = 2; },
         {"*2 set: Pyro Damage +30.0% ", "*4 set: Overloaded and Burning Damage + 40% ",
          "*4 set: Vaporize and Melt Damage + 15% ", "*2-Piece Set Bonus +50% of its starting value (Max 3 stacks)",
          "[1]", "[*2]", "[3]"}},
        {"witch", "witch", [](S& s) { s.witchstacks = 3; },
         {"*2 set: Pyro Damage +37.5% ", "*4 set: Overloaded and Burning Damage + 40% ",
          "*4 set: Vaporize and Melt Damage + 15% ", "*2-Piece Set Bonus +50% of its starting value (Max 3 stacks)",
          "[1]", "[2]", "[*3]"}},
        {"pale", "pale", {}, {"*2 set: Physical Damage +50% ", "*4 set: ATK + 18% ", "[1]", "[*2]"}},
        {"pale", "pale", [](S& s) { s.palestacks = 1; },
         {"*2 set: Physical Damage +25% ", "*4 set: ATK + 9% ", "[*1]", "[2]"}},
        {"pale", "blood", {}, {"*2 set: Physical DMG +25%", "*2 set: Physical Damage +25% "}},
        {"husk", "husk", [](S& s) { s.huskstacks = 3; },
         {"*2 set: DEF +30% ", "*4 set: DEF + 18% & Geo Damage +18%", "[1]", "[2]", "[*3]", "[4]"}},
        {"vermillion", "vermillion", {},
         {"*2 set: ATK +18% ", "*4 set: ATK + 48%", "[1]", "[2]", "[3]", "[*4]"}},
        {"tsuba", "tsuba", [](S& s) { s.allER = 300; },
         {"*2 set: Energy Recharge +20% ", "*4 set: Elemental Burst Damage + 75% "}},
        {"tsuba", "tsuba", [](S& s) { s.allER = 150; },
         {"*2 set: Energy Recharge +20% ", "*4 set: Elemental Burst Damage + 38% "}},
        {"heartofdepth", "heartofdepth", {},
         {"*2 set: Hydro Damage +15% ", "*4 set:Normal Attack DMG/Charged Attack DMG+30%"}},
        {"maiden", "thundersoother", {},
         {"2 set: Character Healing Effectiveness +15%", "2 set: Electro RES +40% "}},
        {"maiden", "maiden", {}, {"2 set: Character Healing Effectiveness +15%", "4 set: Healing Received +20%"}},
        {"thundersoother", "thundersoother", {},
         {"2 set: Electro RES +40% ", "*4 set: DMG Against Opponents Affected By Electro +35%"}},
        {"tenacity", "bolide", {}, {"*2 set: HP +20%", "*2 set: Shield Strength +35%"}},
        {"tenacity", "tenacity", {}, {"*2 set: HP +20%", "*4 set: ATK +20% Shield Strength +30%"}},
        {"bolide", "bolide", {}, {"*2 set: Shield Strength +35%", "*4 set: Normal and Charged Attack DMG +40% "}},
        {"viridescent", "archaic", {}, {"*2 set: Anemo DMG +15%", "*2 set: Geo DMG +15%"}},
        {"troupe", "troupe", {}, {"*2 set: EM +80 ", "*4 set: Charged ATK +35% "}},
        {"royal", "royal", {},
         {"*2 set: Elemental Burst DMG +20% ",
          "*4 set: Using an Elemental Burst increases all party members' ATK by 20% for 12s"}},
        {"gladiator", "gladiator", {},
         {"*2 set: ATK +18% ", "*4 set: Increase Normal Attack DMG by 35% (Using sword/claymore/poleram)"}},
        {"thunderbird", "thunderbird", {},
         {"*2 set: Electro DMG Bonus +15%", "*4 set: Superconduct DMG + 40% "}},
        {"reminiscenceofshime", "reminiscenceofshime", {},
         {"*2 set: ATK +18% ", "*4 set: Normal/Charged/ Plunging Attack DMG +50%"}},
        {"echo", "echo", {}, {"*2 set: ATK +18% ", "*4 set: Normal Attack DMG +70% of Atk(probably)"}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(describe(itemsFor(c.a, c.b, 0, c.edit)), c.expected) << c.a << " + " << c.b;
}

// The same set goes into both slots, so its 2-piece and 4-piece chips can both be reached by
// index. What a tap does can depend on the character: gladiator's chips toggle for the sword of
// theme 2 but do nothing for the bow of theme 0 or the catalyst of theme 9.
TEST(OptionsArtifact, TapKindsAndColours) {
    struct Case {
        const char* set;
        int themeIndex;
        // Stacks are not counted. For blizzard, index 0 is the 2-piece chip, 1 the cryo chip and 2
        // the frozen chip.
        std::size_t chip;  // over all chips of both items, in order
        // toggle() names the one flag a tap flips. rebuild() and nothing() both leave the flags
        // alone, but on the home screen the first costs a pass and the second does not, as the
        // blood and tsuba cases of the next test show.
        Press press;
        // The colours of the chip when selected and when not; maiden has the same grey for both,
        // so its chip looks alike either way.
        view::Color selected, background;
    };
    const Case cases[] = {
        {"blood", 0, 0, Press::rebuild(), view::grey(300), view::grey(200)},
        {"blizzard", 0, 2, Press::toggle(&S::blizzardfrozenOn), view::blue(400), view::blue(300)},
        {"royal", 0, 1, Press::toggle(&S::royal4pOn), view::blue(), view::blue(200)},
        {"gladiator", 0, 0, Press::nothing(), view::red(400), view::red(300)},                  // Ganyu: a bow
        {"gladiator", 9, 1, Press::nothing(), view::red(400), view::red(300)},                  // Yae: a catalyst
        {"gladiator", 2, 0, Press::toggle(&S::gladiator2pOn), view::red(400), view::red(300)},  // Ayaka: a sword
        {"gladiator", 2, 1, Press::toggle(&S::gladiator4pOn), view::red(400), view::red(300)},
        {"maiden", 0, 0, Press::nothing(), view::grey(), view::grey()},
        {"thundersoother", 0, 1, Press::toggle(&S::thundersoother4pOn), view::rgba(100, 70, 230, 1),
         view::rgba(100, 128, 255, 1)},
        {"reminiscenceofshime", 0, 0, Press::nothing(), view::red(400), view::red(300)},
        {"reminiscenceofshime", 0, 1, Press::toggle(&S::reminiscenceofshime4pOn), view::red(400), view::red(300)},
        {"tsuba", 0, 1, Press::nothing(), view::deepPurple(300), view::deepPurple(200)},
        {"husk", 0, 1, Press::nothing(), view::yellow(900), view::yellow(700)},
        {"echo", 0, 1, Press::rebuild(), view::lightGreen(400), view::lightGreen(300)},
        {"vermillion", 0, 0, Press::nothing(), view::purple(400), view::purple(300)},
        {"vermillion", 0, 1, Press::nothing(), view::deepPurple(400), view::deepPurple(300)},
    };
    for (const Case& c : cases) {
        // Flattens the items into one list in display order, which is what the index in each case
        // refers to.
        std::vector<view::options::ChipEntry> chips;
        for (const auto& item : itemsFor(c.set, c.set, c.themeIndex))
            for (const auto& chip : item.chips) chips.push_back(chip);
        // Has to be an ASSERT: it leaves the test before chips[c.chip] could read past the end
        // when a set brings out fewer chips than expected.
        ASSERT_LT(c.chip, chips.size()) << c.set;
        const auto& chip = chips[c.chip];
        EXPECT_EQ(chip.press, c.press) << chip.label << " theme " << c.themeIndex;
        EXPECT_EQ(chip.selectedColor, c.selected) << chip.label;
        EXPECT_EQ(chip.background, c.background) << chip.label;
        EXPECT_FALSE(chip.choice);
    }
}

// Goes through the whole screen instead of the model alone: the keys are looked up in the built
// tree, and the result is read back from the stored state.
TEST(OptionsArtifact, TapsOnTheHomeScreen) {
    struct Case {
        const char* set;
        int themeIndex;
        // The order matters, because each press starts from what the one before it left. Pressing
        // "witch-n2" twice selects 2 stacks and then clears them to 0, while "pale-n2" followed by
        // "pale-n1" ends at 1.
        std::vector<std::string> keys;  // under the artifact section, pressed in turn
        // Zero means the press changed nothing that needs computing, as for gladiator with a bow.
        // Blood's chip takes one pass although its flag stays on.
        unsigned passes;                // of the last press
        std::function<bool(const S&)> after;
    };
    // clang-format off
    const Case cases[] = {
        {"blizzard", 0, {"blizzard-4b"}, 1,
         [](const S& s) { return !s.blizzardfrozenOn && s.blizzard4pOn && s.blizzard2pOn; }},
        {"witch", 0, {"witch-n2"}, 1, [](const S& s) { return s.witchstacks == 2; }},
        {"witch", 0, {"witch-n2", "witch-n2"}, 1, [](const S& s) { return s.witchstacks == 0; }},
        {"pale", 0, {"pale-n2", "pale-n1"}, 1, [](const S& s) { return s.palestacks == 1; }},
        {"husk", 0, {"husk-n4"}, 1, [](const S& s) { return s.huskstacks == 0; }},
        {"vermillion", 0, {"vermillion-n1"}, 1, [](const S& s) { return s.vermillionstacks == 1; }},
        {"troupe", 0, {"troupe-2"}, 1, [](const S& s) { return !s.troupe2pOn && s.troupe4pOn; }},
        {"thunderbird", 0, {"thunderbird-4"}, 1, [](const S& s) { return !s.thunderbird4pOn; }},
        {"gladiator", 2, {"gladiator-2", "gladiator-4"}, 1,
         [](const S& s) { return !s.gladiator2pOn && !s.gladiator4pOn; }},
        {"gladiator", 0, {"gladiator-2", "gladiator-4"}, 0,
         [](const S& s) { return s.gladiator2pOn && s.gladiator4pOn; }},
        {"blood", 0, {"blood-2"}, 1, [](const S& s) { return s.blood2pOn; }},
        {"tsuba", 0, {"tsuba-4"}, 0, [](const S& s) { return s.tsuba4pOn; }},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new screen for each case, so that flags and stacks from one set cannot leak into the
        // next.
        Home home(c.themeIndex);
        home.edit([&](S& s) {
            calc::artifactstatcontrol(s, "A", c.set);
            calc::artifactstatcontrol(s, "B", c.set);
        });
        unsigned passes = 0;
        for (const std::string& key : c.keys) {
            const std::string path = "section-artifact/" + key;
            // Sends the opposite of what the chip shows now, as a real tap would. The state is
            // read anew for every key, since the press before may have changed it. "husk-n4"
            // starts out selected, so its single press sends false and leaves 0 stacks.
            passes = home.press(path, !home.at(path).selected);
        }
        EXPECT_EQ(passes, c.passes) << c.set;
        EXPECT_TRUE(c.after(home.state())) << c.set << " theme " << c.themeIndex;
    }
}

// Flags and stacks are treated differently when a slot is written: the set's flags are switched on
// again, whereas the stack count is left as the user set it.
TEST(OptionsArtifact, ChoosingTheSetAgainSwitchesAFlagBackOnAndKeepsStacks) {
    Home home;
    home.press("section-artifact/blizzard-4b", false);
    EXPECT_FALSE(home.at("section-artifact/blizzard-4b").selected);
    // Only slot A is written, and with the set it already holds; that alone is enough to bring the
    // flag back.
    home.edit([](S& s) { calc::artifactstatcontrol(s, "A", "blizzard"); });
    EXPECT_TRUE(home.at("section-artifact/blizzard-4b").selected);

    home.edit([](S& s) {
        calc::artifactstatcontrol(s, "A", "witch");
        calc::artifactstatcontrol(s, "B", "witch");
    });
    home.press("section-artifact/witch-n3");
    home.edit([](S& s) { calc::artifactstatcontrol(s, "B", "pale"); });
    // With one witch piece slot left there is no 4-piece bonus, so the stack chips go away.
    EXPECT_FALSE(home.has("section-artifact/witch-n3"));
    // The count of 3 is still stored but must not leak into the 2-piece label: it reads 15%, not
    // the 37.5% that three stacks would give.
    EXPECT_EQ(home.at("section-artifact/witch-2").text, "2 set: Pyro Damage +15% ");
    home.edit([](S& s) { calc::artifactstatcontrol(s, "B", "witch"); });
    // Nothing pressed the chip again, so the selection can only come from the count kept while the
    // chips were hidden.
    EXPECT_TRUE(home.at("section-artifact/witch-n3").selected);
}
