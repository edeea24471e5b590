// The weapon passive options: which group shows for which weapon, its labels at
// each refinement, and what every kind of chip writes when pressed.
#include <gtest/gtest.h>

#include <functional>

#include "calc/catalog/catalog.h"
#include "options_support.h"
#include "view/options/weapon.h"

using namespace options_test;
using view::options::Press;
using view::options::WeaponGroup;

namespace {

// Builds the option groups straight from a state, without a home screen, so labels and handlers
// can be tested apart from layout and presses. The weapon and refinement are set first and the
// optional edit comes last, so the edit has the final word on the fields it touches.
std::vector<WeaponGroup> groupsFor(const char* weapon, int refinement, const std::function<void(S&)>& edit = {}) {
    // The lambda works on its own parameter s, which hides the outer s. The outer one is still
    // being initialised at this point and must not be captured and used here.
    S s = computed([&](S& s) {
        calc::weaponstatcontrol(s, weapon);
        s.weaponref = refinement;
    });
    // A case without an edit passes an empty std::function, which tests false. Calling it without
    // this test would throw std::bad_function_call.
    if (edit) edit(s);  // after the pass, so derived totals can be set too
    // The English environment is fixed here, so the expected labels can be written out as plain
    // English text.
    return view::options::weaponGroups(s, englishEnv());
}

// Keeps the order of the chips, so a comparison with an expected list also fails on swapped,
// missing or extra chips.
std::vector<std::string> labels(const std::vector<view::options::ChipEntry>& chips) {
    std::vector<std::string> out;
    for (const auto& c : chips) out.push_back(c.label);
    return out;
}
// Entry i belongs to entry i of labels() for the same list. Reading the two side by side tells
// which chip is selected.
std::vector<bool> selection(const std::vector<view::options::ChipEntry>& chips) {
    std::vector<bool> out;
    for (const auto& c : chips) out.push_back(c.selected);
    return out;
}

}  // namespace

TEST(OptionsWeapon, GroupLabelsAndSelectionPerWeapon) {
    // An empty edit leaves the state as the pass made it, and an empty list of counts means that
    // the group has no count row. The two selection lists must be as long as their label lists,
    // since whole vectors are compared.
    struct Case {
        const char* weapon;
        int r;
        std::function<void(S&)> edit;
        std::vector<std::string> chips;
        std::vector<bool> chipsSelected;
        std::vector<std::string> counts;
        std::vector<bool> countsSelected;
    };
    // clang-format off
    const Case cases[] = {
        {"amos", 1, {},
         {"Strong-Willed1: Normal and Charged Attack DMG + 12%",
          "Strong-Willed2: 8% every 0.1s the arrow is in the air for up to 5 times."},
         {true, true}, {"0.1s", "0.2s", "0.3s", "0.4s", "0.5s"}, {true, false, false, false, false}},
        {"skywardharp", 1, {},
         {"Echoing Ballad1: Crit DMG + 20%", "Echoing Ballad2: 60% chance get a 125% Physical ATK AoE DMG every 4.0s"},
         {true, true}, {}, {}},
        {"skywardharp", 5, {},
         {"Echoing Ballad1: Crit DMG + 40%", "Echoing Ballad2: 100% chance get a 125% Physical ATK AoE DMG every 2.0s"},
         {true, true}, {}, {}},
        {"prototypecrescent", 2, {},
         {"Unreturning: Charged Attack hits on weak points + 10% Movement SPD & 45% ATK for 10s"}, {true}, {}, {}},
        {"jadecutter", 3, {}, {"Protector's Virtue: HP +30% & ATK + 1.8% of Max HP"}, {true}, {}, {}},
        {"rust", 1, [](S& s) { s.rustOn = false; }, {"Rapid Firing: Normal ATK DMG + 40% & Charged ATK DMG - 10%"},
         {false}, {}, {}},
        {"thunderingpulse", 1, {},
         {"Rule by thunder1: ATK + 20%", "Rule-by-thunder2: Normal ATK DMG +24% Thunder Seal stack lv2"},
         {true, true}, {"1", "2", "3"}, {false, true, false}},
        {"thunderingpulse", 1, [](S& s) { s.thunderingpulsestacks = 1; },
         {"Rule by thunder1: ATK + 20%", "Rule-by-thunder2: Normal ATK DMG +12% Thunder Seal stack lv1"},
         {true, true}, {"1", "2", "3"}, {true, false, false}},
        {"mistsplitterreforged", 1, {},
         {"Mistsplitter's Edge1: Element DMG + 12%",
          "Mistsplitter's Edge2: Character Element DMG +28% Mistsplitter's Emblem lv3"},
         {true, true}, {"1", "2", "3"}, {false, false, true}},
        {"haran", 1, [](S& s) { s.haranstacks = 0; },
         {"Honed Flow1: Element DMG + 12%", "Honed Flow2: Normal Atk DMG +0% Wavespike stack0"}, {true, true},
         {"1", "2"}, {false, false}},
        {"skywardblade", 1, [](S& s) { s.skywardblade2On = false; },
         {"Sky-Piercing Fang1: Crit Rate + 4%",
          "Sky-Piercing Fang2: Movement/ATK SPD + 10% & Normal/Charged hit deal additional DMG equal to 20% ATK for "
          "12s after Elemental Burst"},
         {true, false}, {}, {}},
        {"hamayumi", 1, {}, {"Normal Attack DMG +32% &Charged Attack DMG +24%", "Energy reaches 100%"}, {true, true},
         {}, {}},
        {"hamayumi", 1, [](S& s) { s.hamayumiOn = false; },
         {"Normal Attack DMG +16% &Charged Attack DMG +12%", "Energy reaches 100%"}, {true, false}, {}, {}},
        {"homa", 1, {},
         {"Reckless Cinnabar1: HP + 20% ATK + 0.8% of Max HP",
          "Reckless Cinnabar2: When HP is less than 50%, ATK + 1.0% of Max HP"},
         {true, false}, {}, {}},
        {"amenomakageuchi", 1, {},
         {"Iwakura Succession: Gain 1 Succession Seed by Elemental Skill up to 3.After Elmental Burst regenerates "
          "6.0Energy for each Seed."},
         {true}, {}, {}},
        {"theblacksword", 1, {}, {"Justice: Normal and Charged Attacks DMG + 20%"}, {true}, {}, {}},
        {"whitetassel", 1, {}, {"Normal Attack DMG +24%"}, {true}, {}, {}},
        {"thestringless", 1, {}, {"Elemental Skill DMG&Elemental Burst DMG +24%"}, {true}, {}, {}},
        {"blackclifflongsword", 1, [](S& s) { s.blackcliffstacks = 2; }, {"Press the Advantage: ATK + 24%"}, {true},
         {"1", "2", "3"}, {false, true, false}},
        {"widsith", 1, {}, {}, {}, {"ATK + 60%", "DMG + 48%", "EM + 240"}, {true, false, false}},
        {"kagura", 1, {}, {"Elemental Skill DMG + 36%", "DMG + 12%"}, {true, true}, {"1", "2", "3"},
         {false, false, true}},
        {"kagura", 1, [](S& s) { s.kagurastacks = 2; }, {"Elemental Skill DMG + 24%", "DMG + 12%"}, {true, false},
         {"1", "2", "3"}, {false, true, false}},
        {"engulfinglightning", 1, [](S& s) { s.allER = 200; },
         {"Timeless Dream-Eternal Stove1: ATK+28.0% (MAX 80%)",
          "Timeless Dream-Eternal Stove2: ER +30% after Elemental Burst"},
         {true, true}, {}, {}},
        {"engulfinglightning", 1, [](S& s) { s.allER = 400; },
         {"Timeless Dream-Eternal Stove1: ATK+80.0% (MAX 80%)",
          "Timeless Dream-Eternal Stove2: ER +30% after Elemental Burst"},
         {true, true}, {}, {}},
        {"skywardspine", 1, [](S& s) { s.skywardspine1On = false; },
         {"Black Wing1: Crit Rate + 8% & Normal ATK SPD + 10%",
          "Black Wing2: Normal/Charged hit have 50% chance to deal additional AoE DMG equal to 40% ATK"},
         {false, true}, {}, {}},
        {"catch", 1, {}, {"Elemental Burst Damage + 16%", "Elemental Burst Critical Rate + 6.0%"}, {true, true}, {},
         {}},
        {"deathmatch", 1, {},
         {"Gladiator1: At least 2 opponents nearby,ATK & DEF increased by  + 16%",
          "Gladiator2: Fewer than 2 opponents nearby,ATK increased by  + 24%"},
         {true, false}, {}, {}},
        {"dragonsbane", 1, {},
         {"Bane of Flame and Water: Increased DMG against opponents affected by Hydro or Pyro by 20%"}, {true}, {}, {}},
        {"primordialjadewingedspear", 1, {},
         {"Eagle Spear of Justice1: on hit increases ATK by3.2% for 6s",
          "Eagle Spear of Justice2: While in maximum stacks, DMG increased by12%"},
         {true, false}, {"1", "2", "3", "4", "5", "6", "7"}, {true, false, false, false, false, false, false}},
        {"primordialjadewingedspear", 3, {},
         {"Eagle Spear of Justice1: on hit increases ATK by4.6% for 6s",
          "Eagle Spear of Justice2: While in maximum stacks, DMG increased by18%"},
         {true, false}, {"1", "2", "3", "4", "5", "6", "7"}, {true, false, false, false, false, false, false}},
        {"brokenpines", 1, {}, {"Rebel's Banner-Hymn1: ATK + 16% ", "Rebel's Banner-Hymn2: Normal ATK SPD + 12% & ATK +20%"},
         {true, true}, {}, {}},
        {"redhorn", 1, [](S& s) { s.alldef = 1000; },
         {"Gokadaiou Otogibanashi: DEF + 28% ",
          "Gokadaiou Otogibanashi:Normal and Charged Attack DMG +40% of DEF(400.0)"},
         {true, true}, {}, {}},
        {"aqua", 1, {}, {"HP + 16% ", "DMG + 20%"}, {true, true}, {}, {}},
        {"wolf", 1, {}, {"Wolfish Tracker1: ATK + 20% ", "Wolfish Tracker2:Party Attack +40%"}, {true, false}, {}, {}},
        {"skywardpride", 1, {},
         {"Sky-ripping Dragon Spine1: DMG + 8%", "Sky-ripping Dragon Spine2: vacuum blade DMG equal to 80% ATK"},
         {true, true}, {}, {}},
        {"skywardatlas", 1, {}, {"DMG + 12%"}, {true}, {}, {}},
        {"unforged", 1, {},
         {"Golden Majesty: on hit increases ATK by4%",
          "Golden Majesty: While protected by a shield, this ATK increase effect + 100%"},
         {true, true}, {"1", "2", "3", "4", "5"}, {false, false, false, false, true}},
        {"memoryofdust", 1, [](S& s) { s.unforgedstacks = 2; },
         {"Golden Majesty: on hit increases ATK by4%",
          "Golden Majesty: While protected by a shield, this ATK increase effect + 100%"},
         {true, true}, {"1", "2", "3", "4", "5"}, {false, true, false, false, false}},
        {"vortex", 1, {},
         {"Golden Majesty: on hit increases ATK by4%Shield Strength20%",
          "Golden Majesty: While protected by a shield, this ATK increase effect + 100%"},
         {true, true}, {"1", "2", "3", "4", "5"}, {false, false, false, false, true}},
        {"polarstar", 1, {}, {"ATK+48%", "Elemental Skill Damage&Elemental Burst Damage +12%"}, {true, true},
         {"1", "2", "3", "4"}, {false, false, false, true}},
        {"polarstar", 1, [](S& s) { s.polarstarstacks = 3; },
         {"ATK+30.0%", "Elemental Skill Damage&Elemental Burst Damage +12%"}, {true, true}, {"1", "2", "3", "4"},
         {false, false, true, false}},
        {"polarstar", 1, [](S& s) { s.polarstarstacks = 1; },
         {"ATK+10.0%", "Elemental Skill Damage&Elemental Burst Damage +12%"}, {true, true}, {"1", "2", "3", "4"},
         {true, false, false, false}},
        {"lostprayer", 2, [](S& s) { s.lostprayerstacks = 3; }, {"DMG+30%"}, {true}, {"1", "2", "3", "4"},
         {false, false, true, false}},
        {"whiteblind", 1, {}, {"ATK&DEF+24.0%"}, {true}, {"1", "2", "3", "4"}, {false, false, false, true}},
        {"serpent", 1, {}, {"Wavesplitter: (per stack)Deal DMG +6%"}, {true}, {"1", "2", "3", "4", "5"},
         {false, false, false, false, true}},
        {"sealord", 1, {}, {"Oceanic Victory:Elemental Burst DMG + 12%"}, {true}, {}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Edits here can reach derived totals. For "redhorn" the edit sets alldef to 1000, and 40%
        // of that gives the 400.0 in the label; for "engulfinglightning" an allER of 200 shows
        // 28.0%, while 400 stops at the maximum of 80%.
        const auto groups = groupsFor(c.weapon, c.r, c.edit);
        // Exactly one group is expected, and the ASSERT stops the test before groups[0] is read
        // from an empty list. It also guards against a flag of another weapon being left on, which
        // would add a second group.
        ASSERT_EQ(groups.size(), 1u) << c.weapon;
        // Labels depend on the stacks as well as on the refinement, and not always in equal steps:
        // "polarstar" shows 10.0% for one stack and 30.0% for three, but 48% for four. An empty
        // list is valid too, as "widsith" has counts only.
        EXPECT_EQ(labels(groups[0].chips), c.chips) << c.weapon << " r" << c.r;
        // A selected chip may follow from a stack count: the second "kagura" chip is selected at
        // three stacks and not at two.
        EXPECT_EQ(selection(groups[0].chips), c.chipsSelected) << c.weapon << " r" << c.r;
        EXPECT_EQ(labels(groups[0].counts), c.counts) << c.weapon;
        // At most one count is selected in these cases, and none at zero: "haran" with 0 stacks
        // expects false for both counts, while its effect label still shows "+0%".
        EXPECT_EQ(selection(groups[0].counts), c.countsSelected) << c.weapon;
        // The two lists hold the same entry type and differ in their flags. Effect chips are not
        // choices and carry a tooltip; counts are choices, since they pick one number out of a
        // row.
        for (const auto& chip : groups[0].chips) {
            EXPECT_FALSE(chip.choice) << chip.label;
            EXPECT_TRUE(chip.tooltip) << chip.label;  // an effect text is its own tooltip
        }
        for (const auto& count : groups[0].counts) EXPECT_TRUE(count.choice) << count.label;
    }
}

// The whole list must be empty. A group with no chips in it would not do, because the section
// would then still lay out a row and a gap for it.
TEST(OptionsWeapon, CustomWeaponsAndWeaponsWithoutPassiveOptionsShowNoGroup) {
    for (const char* w :
         {"bow", "sword", "claymore", "polearm", "catalyst", "theviridescenthunt", "elegyfortheend", "favoniuswarbow",
          "sacrificialbow", "sacrificial", "snowtomb", "favoniuslance", "blacktassel", "dragonspine", "crescentpike"})
        EXPECT_TRUE(groupsFor(w, 1).empty()) << w;
}

TEST(OptionsWeapon, FlagTestedGroupsShowWhateverTheWeapon) {
    // An imported build may leave a flag of another weapon on: its group shows, first.
    const auto groups = groupsFor("polarstar", 1, [](S& s) {
        // Both flags are written after the weapon and the pass, so the selected weapon is still
        // "polarstar" when the groups are built. The result must hold its group and two others.
        s.amos1On = true;
        s.mistsplitter1On = true;
    });
    std::vector<std::string> keys;
    for (const auto& g : groups) keys.push_back(g.key);
    // One state can give several groups, so code that uses weaponGroups() must not take the first
    // one for the selected weapon's. Here that group comes last, behind the two shown because of
    // their flags.
    EXPECT_EQ(keys, (std::vector<std::string>{"amos", "mistsplitterreforged", "polarstar"}));
}

// Compares the handler stored in each chip without running it. What the handlers do to the state
// is tested through real presses further down, so a failure here points at the wiring of a chip
// and not at the handler itself.
TEST(OptionsWeapon, EachChipKindHasItsHandler) {
    struct Case {
        const char* weapon;
        const char* key;
        // Presses are plain values that compare by kind, field and number, so a chip wired to the
        // wrong stack field fails even if its number is right.
        Press press;
    };
    // The kinds differ in what a second press does. A set count stays, so "amos-n3" pressed twice
    // leaves 3; a stack count clears, so pressing the selected "haran-n2" gives 0. A rebuild runs
    // a pass without changing a field, while nothing does not even run a pass. Moving a weapon
    // from set to stack therefore changes what its users see.
    const Case cases[] = {
        {"amos", "amos-1", Press::rebuild()},
        {"amos", "amos-n3", Press::set(&S::amosstacks, 3)},
        {"thunderingpulse", "thunderingpulse-n1", Press::set(&S::thunderingpulsestacks, 1)},
        {"mistsplitterreforged", "mistsplitterreforged-n2", Press::set(&S::mistsplitterstacks, 2)},
        {"blackclifflongsword", "blackclifflongsword-n3", Press::set(&S::blackcliffstacks, 3)},
        {"kagura", "kagura-n1", Press::set(&S::kagurastacks, 1)},
        {"haran", "haran-n1", Press::stack(&S::haranstacks, 1)},
        {"widsith", "widsith-n3", Press::stack(&S::widsithsong, 3)},
        {"unforged", "unforged-n4", Press::stack(&S::unforgedstacks, 4)},
        {"vortex", "vortex-n4", Press::stack(&S::vortexstacks, 4)},
        {"polarstar", "polarstar-n2", Press::stack(&S::polarstarstacks, 2)},
        {"lostprayer", "lostprayer-n2", Press::stack(&S::lostprayerstacks, 2)},
        {"whiteblind", "whiteblind-n2", Press::stack(&S::whiteblindstacks, 2)},
        {"serpent", "serpent-n2", Press::stack(&S::serpentstacks, 2)},
        {"primordialjadewingedspear", "primordialjadewingedspear-n7", Press::jadeSpear(7)},
        {"deathmatch", "deathmatch-2", Press::deathmatch(false)},
        {"homa", "homa-2", Press::toggle(&S::lowhpOn)},
        {"aqua", "aqua-1", Press::nothing()},
        {"jadecutter", "jadecutter-1", Press::rebuild()},
    };
    for (const Case& c : cases) {
        // Without this flag a misspelt or removed key would pass unnoticed, because the comparison
        // inside the loops would never run.
        bool found = false;
        // Effect chips and counts are searched alike, since a key such as "amos-1" sits in one
        // list and "amos-n3" in the other. The lists are reached through pointers, so neither is
        // copied.
        for (const auto& g : groupsFor(c.weapon, 1))
            for (const auto* list : {&g.chips, &g.counts})
                for (const auto& chip : *list)
                    if (chip.key == c.key) {
                        found = true;
                        // The search does not stop at the first match, so if a key occurred twice,
                        // both chips would have to carry the expected handler.
                        EXPECT_EQ(chip.press, c.press) << c.key;
                    }
        EXPECT_TRUE(found) << c.key;
    }
}

// Pressing the chips of the real home screen.
TEST(OptionsWeapon, PressesWriteTheirFields) {
    // The check is a function of the whole state, so a case can also prove what must not change:
    // pressing "unforged-n2" with "memoryofdust" sets unforgedstacks to 2 and must leave
    // vortexstacks at 5.
    struct Case {
        const char* weapon;
        std::function<void(S&)> before;
        std::vector<std::string> keys;  // pressed in turn (a filter chip gets its new selection)
        std::function<bool(const S&)> after;
        // Extra words for the failure message, used where several cases share a weapon. It may be
        // empty, but not null, as it is streamed as text.
        const char* what;
    };
    // clang-format off
    const Case cases[] = {
        {"amos", {}, {"amos-n3"}, [](const S& s) { return s.amosstacks == 3; }, "set 3"},
        {"amos", {}, {"amos-n3", "amos-n3"}, [](const S& s) { return s.amosstacks == 3; }, "set keeps 3"},
        {"thunderingpulse", {}, {"thunderingpulse-n3"}, [](const S& s) { return s.thunderingpulsestacks == 3; }, ""},
        {"kagura", {}, {"kagura-n3"}, [](const S& s) { return s.kagurastacks == 3; }, "selected set chip keeps"},
        {"haran", {}, {"haran-n2"}, [](const S& s) { return s.haranstacks == 0; }, "selected stack clears"},
        {"serpent", {}, {"serpent-n5", "serpent-n2"}, [](const S& s) { return s.serpentstacks == 2; }, ""},
        {"widsith", {}, {"widsith-n1"}, [](const S& s) { return s.widsithsong == 0; }, "song cleared"},
        {"widsith", {}, {"widsith-n2"}, [](const S& s) { return s.widsithsong == 2; }, ""},
        {"memoryofdust", {}, {"unforged-n2"},
         [](const S& s) { return s.unforgedstacks == 2 && s.vortexstacks == 5; }, "shared with unforged only"},
        {"vortex", {}, {"vortex-n1", "vortex-2"},
         [](const S& s) { return s.vortexstacks == 1 && !s.vortexshieldOn && s.unforgedstacks == 5; }, ""},
        {"primordialjadewingedspear", {}, {"primordialjadewingedspear-n7"},
         [](const S& s) { return s.primordialjadewingedspearstacks == 7 && s.primordialjadewingedspear2On; }, "7"},
        {"primordialjadewingedspear", {}, {"primordialjadewingedspear-n7", "primordialjadewingedspear-n6"},
         [](const S& s) { return s.primordialjadewingedspearstacks == 6 && !s.primordialjadewingedspear2On; }, "6"},
        {"primordialjadewingedspear", {}, {"primordialjadewingedspear-1"},
         [](const S& s) { return !s.primordialjadewingedspear1On; }, ""},
        {"deathmatch", {}, {"deathmatch-2"}, [](const S& s) { return !s.deathmatch1On && s.deathmatch2On; }, ""},
        {"deathmatch", {}, {"deathmatch-2", "deathmatch-2"},
         [](const S& s) { return s.deathmatch1On && !s.deathmatch2On; }, "pressing the selected mode"},
        {"deathmatch", {}, {"deathmatch-1"}, [](const S& s) { return !s.deathmatch1On && s.deathmatch2On; }, ""},
        {"prototypecrescent", {}, {"prototypecrescent-1"}, [](const S& s) { return !s.prototypecrescentOn; }, ""},
        {"rust", {}, {"rust-1"}, [](const S& s) { return !s.rustOn; }, ""},
        {"thunderingpulse", {}, {"thunderingpulse-2"}, [](const S& s) { return !s.thunderingpulse2On; }, ""},
        {"mistsplitterreforged", {}, {"mistsplitterreforged-2"}, [](const S& s) { return !s.mistsplitter2On; }, ""},
        {"hamayumi", {}, {"hamayumi-2"}, [](const S& s) { return !s.hamayumiOn; }, ""},
        {"homa", {}, {"homa-2"}, [](const S& s) { return s.lowhpOn; }, ""},
        {"blackclifflongsword", {}, {"blackclifflongsword-1"}, [](const S& s) { return !s.blackcliffOn; }, ""},
        {"engulfinglightning", {}, {"engulfinglightning-2"}, [](const S& s) { return !s.engulfing2On; }, ""},
        {"dragonsbane", {}, {"dragonsbane-1"}, [](const S& s) { return !s.dragonsbaneOn; }, ""},
        {"brokenpines", {}, {"brokenpines-2"}, [](const S& s) { return !s.brokenpinesOn; }, ""},
        {"wolf", {}, {"wolf-2"}, [](const S& s) { return s.wolfOn; }, ""},
        {"unforged", {}, {"unforged-2"}, [](const S& s) { return !s.unforgedshieldOn; }, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new home for each case keeps counts and flags written by one case out of the next.
        // Stacks outlive a change of weapon, so a shared home would make the results depend on the
        // order of the table.
        Home home;
        // The weapon comes first and the case's own set-up second, so the set-up can override what
        // choosing the weapon wrote.
        home.edit([&](S& s) {
            calc::weaponstatcontrol(s, c.weapon);
            if (c.before) c.before(s);
        });
        for (const std::string& key : c.keys) {
            const std::string path = "section-weapon/" + key;
            // The chip is looked up anew for each key, because the press before it may have
            // changed the selection. With "deathmatch-2" listed twice, the first press sends true
            // and the second sends false, which brings the first mode back.
            const Node& chip = home.at(path);
            // One press must cost exactly one pass, also when it writes the value already there,
            // as the second "amos-n3" does, and when it writes two fields, as
            // "primordialjadewingedspear-n7" does with the stacks and the second flag.
            EXPECT_EQ(home.press(path, !chip.selected), 1u) << key;
        }
        // Checked once after the last key, so a case with two keys proves the end state only. For
        // the jade spear, 7 and then 6 must leave 6 stacks with the second effect off again.
        EXPECT_TRUE(c.after(home.state())) << c.weapon << " " << c.what;
    }
}

// Some chips only display an effect. Pressing them sends a new selection, which must be ignored,
// so that the chip keeps showing what the state says.
TEST(OptionsWeapon, EffectChipsRebuildUnchangedAndAquaChipsDoNothing) {
    // clang-format off
    struct Case { const char* weapon; const char* key; unsigned passes; };
    // The last column is the number of passes: 1 for chips that ask for a rebuild, 0 for the
    // "aqua" chips. Comparing trees alone could not tell the two apart, since the screen stays the
    // same for both.
    const Case cases[] = {
        {"amos", "amos-2", 1},          {"skywardblade", "skywardblade-1", 1}, {"kagura", "kagura-2", 1},
        {"polarstar", "polarstar-2", 1}, {"primordialjadewingedspear", "primordialjadewingedspear-2", 1},
        {"aqua", "aqua-1", 0},          {"aqua", "aqua-2", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        Home home;
        home.edit([&](S& s) { calc::weaponstatcontrol(s, c.weapon); });
        // This must be a copy and not a reference. A reference could follow the tree through the
        // rebuild, and the comparison below would then hold the new screen against itself.
        const Node before = home.h.home();
        const std::string path = std::string("section-weapon/") + c.key;
        // The selection is read while the arguments are built, before the press runs, so the value
        // sent is the opposite of what the chip shows at that moment.
        EXPECT_EQ(home.press(path, !home.at(path).selected), c.passes) << c.key;
        // The whole home screen is compared, not just the chip, so a change in another section
        // would be caught too. Actions are left out of the comparison.
        EXPECT_TRUE(sameTree(before, home.h.home())) << c.key << ": the screen changed";
    }
}

// Stack counts belong to the state and not to the selected weapon: going from "lostprayer" to
// "amos" and back must find the count as it was left.
TEST(OptionsWeapon, CountsAreKeptAcrossWeaponChanges) {
    Home home;
    home.edit([](S& s) { calc::weaponstatcontrol(s, "lostprayer"); });
    // No value is passed, since a count chip carries its own number in its handler, here 2.
    home.press("section-weapon/lostprayer-n2");
    home.edit([](S& s) { calc::weaponstatcontrol(s, "amos"); });
    // Absence is tested with has(), because at() throws when there is no node at the path.
    EXPECT_FALSE(home.has("section-weapon/lostprayer-n2"));
    home.edit([](S& s) { calc::weaponstatcontrol(s, "lostprayer"); });
    EXPECT_TRUE(home.at("section-weapon/lostprayer-n2").selected);
    // The label is worked out again from the kept count: two stacks of 8% each give 16%. This
    // shows that the number is used again, and not merely that the chip is drawn as selected.
    EXPECT_EQ(home.at("section-weapon/lostprayer-1").text, "DMG+16%");
}
