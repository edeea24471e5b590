// The "Usual Buffs" section: which rows show for which character, and what each
// chip and drop-down writes.
#include <gtest/gtest.h>

#include <set>

#include "calc/state/registry.h"
#include "options_support.h"
#include "texts_support.h"

using namespace options_test;

namespace {

// The names of the boolean fields whose values differ.
std::set<std::string> changedFlags(const S& a, const S& b) {
    // Walks the field registry, so a boolean field is compared as soon as it is registered. Fields
    // of other types are passed over: a changed level or stack count does not show up in the
    // result.
    std::set<std::string> out;
    for (const calc::FieldInfo& f : calc::fieldRegistry())
        if (const auto* m = std::get_if<bool S::*>(&f.member))
            if (a.**m != b.**m) out.insert(std::string(f.name));
    return out;
}

const std::string kSection = "section-usualbuffs/";

}  // namespace

TEST(OptionsBuffs, RaidenRowOnlyWhileAnotherCharacterIsShown) {
    // Every theme is tried, so the raiden row is checked both hidden and shown. The gorou and
    // shenhe rows must be there for each character.
    for (int theme = 0; theme < 15; ++theme) {
        Home home(theme);
        const bool raiden = home.state().currentcharacter == "raiden";
        EXPECT_EQ(home.has(kSection + "raiden"), !raiden) << home.state().currentcharacter;
        EXPECT_EQ(home.has(kSection + "raidenelv"), !raiden);
        EXPECT_TRUE(home.has(kSection + "gorou"));
        EXPECT_TRUE(home.has(kSection + "shenhe"));
    }
    // The hidden row's values are kept and shown again.
    Home home;
    // Theme 0 shows the row and theme 3 is raiden's own screen. The flag is set on the first, must
    // survive in the state while the chip is gone, and must select the chip again on the way back.
    home.press(kSection + "raideneOn", true);
    home.h.store.setThemeIndex(3);
    EXPECT_FALSE(home.has(kSection + "raideneOn"));
    EXPECT_TRUE(home.state().raideneOn);
    home.h.store.setThemeIndex(0);
    EXPECT_TRUE(home.at(kSection + "raideneOn").selected);
}

// The chip of goroue3On is left out of the list because it also writes goroue1On; the next test
// covers it.
TEST(OptionsBuffs, EachSwitchChipWritesOnlyItsFlag) {
    // clang-format off
    const char* flags[] = {"pyro2On", "cryo2On", "geo2On", "zhonglieOn", "vsetOn",
                           "superconductOn", "tena4pOn", "nob4pOn", "bennetqOn", "bennetc1On",
                           "kujoeOn", "kazuhatOn", "monaqOn", "raideneOn", "goroue1On",
                           "goroutalentOn", "yunjinqOn", "yunjinc2On", "shenheepressOn", "shenheeholdOn",
                           "shenheqOn", "dragonslayerOn", "elegyfortheendbuffOn", "freedomswornbuffOn"};
    // clang-format on
    Home home;
    for (const char* flag : flags) {
        const std::string path = kSection + flag;
        // On comes before off for a reason: the flags start out off, so each press is a real
        // change. Pressing a value the flag already has would give an empty set of changes and
        // fail.
        for (bool v : {true, false}) {
            // A copy, not a reference, since the press changes the state that it is compared with.
            const S before = home.state();
            EXPECT_EQ(home.press(path, v), 1u) << flag;
            EXPECT_EQ(home.at(path).selected, v) << flag;
            const std::set<std::string> changed = changedFlags(before, home.state());
            // Compares the whole set of changed flags, so a chip that writes a second flag fails
            // as surely as one that writes the wrong flag.
            EXPECT_EQ(changed, std::set<std::string>{flag}) << flag << " -> " << v;
            EXPECT_EQ(home.at(path).text2, home.at(path).text) << "tooltip of " << flag;
        }
    }
}

// The link works in one direction only. Switching three on also sets one, but switching three off
// leaves one on, switching one off leaves three on, and switching one on does not touch three.
TEST(OptionsBuffs, GorouThreeGeoAlsoSwitchesOneGeoOn) {
    struct Case {
        bool one, three;
        const char* key;
        bool value;
        bool oneAfter, threeAfter;
    };
    const Case cases[] = {
        {false, false, "goroue3On", true, true, true},
        {true, true, "goroue3On", false, true, false},  // switching 3 geo off leaves 1 geo
        {true, true, "goroue1On", false, false, true},  // and the other way round
        {false, false, "goroue1On", true, true, false},
    };
    for (const Case& c : cases) {
        Home home;
        // Both flags are written straight into the state, because pressing the chips to get there
        // would already run the rule under test.
        home.edit([&](S& s) {
            s.goroue1On = c.one;
            s.goroue3On = c.three;
        });
        home.press(kSection + c.key, c.value);
        EXPECT_EQ(home.state().goroue1On, c.oneAfter) << c.key << " " << c.value;
        EXPECT_EQ(home.state().goroue3On, c.threeAfter) << c.key << " " << c.value;
        // The chip has to follow as well, even when the press was on the other chip.
        EXPECT_EQ(home.at(kSection + "goroue1On").selected, c.oneAfter);
    }
}

// Items count from 1 to the number given, and the stored field holds the picked number itself, not
// an index from 0. Talent levels go to 13, refinements to 5 and the party's elemental types to 4.
TEST(OptionsBuffs, DropDownsOfferTheirLevelsAndStoreThePick) {
    struct Case {
        const char* key;
        int S::*field;
        int items;
        std::string caption;
    };
    const Case cases[] = {
        {"bennetqlv", &S::bennetqlv, 13, "Bennet Burst lv:"},
        {"kujoelv", &S::kujoelv, 13, "Kujo Skill lv:"},
        {"monaqlv", &S::monaqlv, 13, "Mona Burst lv:"},
        {"raidenelv", &S::raidenelv, 13, "Raiden skill lv:"},
        {"gorouelv", &S::gorouelv, 13, "Gorou skill lv:"},
        {"yunjinqlv", &S::yunjinqlv, 13, "Yun Jin Burst lv:"},
        {"yunjinpartynum", &S::yunjinpartynum, 4, "Party Elemental Types:"},
        {"shenheelv", &S::shenheelv, 13, "Shenhe Skill lv:"},
        {"shenheqlv", &S::shenheqlv, 13, "Shenhe Burst lv:"},
        {"elegyfortheendref", &S::elegyfortheendref, 5, "Refinement:"},
        {"freedomswornref", &S::freedomswornref, 5, "Refinement:"},
    };
    Home home;
    for (const Case& c : cases) {
        const std::string path = kSection + c.key;
        const Node& pick = home.at(path);
        // Checked before the items and the value, which mean something here only for a drop-down.
        ASSERT_EQ(pick.kind, view::Kind::DropDown);
        ASSERT_EQ(pick.items.size(), static_cast<std::size_t>(c.items)) << c.key;
        // Items at size 15 beside a 20-px arrow.
        EXPECT_EQ(pick.items.front(), (view::Item{1, "1", 15}));
        EXPECT_EQ(pick.items.back(), (view::Item{c.items, std::to_string(c.items), 15}));
        EXPECT_FLOAT_EQ(pick.fontSize, 20) << c.key;
        EXPECT_FLOAT_EQ(pick.width, 50);
        // Before any pick the drop-down already shows what the state holds.
        EXPECT_EQ(pick.value, home.state().*c.field) << c.key;
        // The caption is the first text inside the group that wraps the drop-down, so it has to
        // come before any other text there.
        EXPECT_EQ(view::findAll(home.at(path + "-group"), view::Kind::Text).front()->text, c.caption);
        home.press(path, c.items);
        EXPECT_EQ(home.state().*c.field, c.items) << c.key;
        // Looked up again instead of using `pick`, so that the value is the one shown after the
        // press.
        EXPECT_EQ(home.at(path).value, c.items);
    }
}

// With refinement r, Elegy gives EM 25r + 75 and ATK 5r + 15, so r = 1 shows 100 and 20%, and r =
// 5 shows 200 and 40%. Freedom-Sworn gives 4r + 12 and the same ATK: r = 3 shows 24% and 30%.
TEST(OptionsBuffs, LabelsFollowTheRefinementsPicked) {
    Home home;
    EXPECT_EQ(home.at(kSection + "elegyfortheendbuffOn").text, "Elegy for the End: EM +100 ATK +20%");
    EXPECT_EQ(home.at(kSection + "freedomswornbuffOn").text,
              "Freedom-Sworn: Normal Attack/Charged Attack/Plunge Attack +16% ATK +20%");
    home.press(kSection + "elegyfortheendref", 5);
    home.press(kSection + "freedomswornref", 3);
    EXPECT_EQ(home.at(kSection + "elegyfortheendbuffOn").text, "Elegy for the End: EM +200 ATK +40%");
    EXPECT_EQ(home.at(kSection + "freedomswornbuffOn").text,
              "Freedom-Sworn: Normal Attack/Charged Attack/Plunge Attack +24% ATK +30%");
    EXPECT_EQ(chipLabels(home.at(kSection + "resonance")),
              (std::vector<std::string>{"2 Pyro: ATK + 25%", "2 Cryo: Crit Rate +15%",
                                        "2 Geo: DMG +15% Enemy GEO res -20%"}));
}

TEST(OptionsBuffs, WeaponChipsKeepTheirNumbersApartFromTheNextWordInEveryLanguage) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        SCOPED_TRACE(tag);
        const nlohmann::json table = texts_test::langTable(tag);
        std::map<std::string, std::string, std::less<>> words;
        for (auto it = table.begin(); it != table.end(); ++it) words[it.key()] = it.value().get<std::string>();
        // at() throws for a key the table lacks, so a missing translation fails the test instead
        // of passing as the key itself.
        auto tr = [&words](const std::string& key) { return words.at(key); };
        // `words` is handed over without a move because `tr` goes on reading it.
        view::testing::Harness h(view::buildHome, 1280, 800, view::Translator(words));
        auto label = [&h](const std::string& key) { return h.find(kSection + key)->text; };
        // The lowest and the highest refinement, so the numbers shown have two and three digits:
        // EM is 100 and then 200, Freedom-Sworn's first bonus 16% and then 32%.
        for (int r : {1, 5}) {
            ASSERT_TRUE(h.fire(kSection + "elegyfortheendref", r));
            ASSERT_TRUE(h.fire(kSection + "freedomswornref", r));
            // The colon and the spaces are written out here and not taken from the translations. A
            // label that ran a number into the next word, as in "100ATK", would differ in every
            // language.
            EXPECT_EQ(label("elegyfortheendbuffOn"), tr("Elegy for the End") + ": " + tr("EM") + " +" +
                                                         std::to_string(25 * r + 75) + " " + tr("ATK") + " +" +
                                                         std::to_string(5 * r + 15) + "%");
            EXPECT_EQ(label("freedomswornbuffOn"),
                      tr("Freedom-Sworn") + ": " + tr("Normal Attack/Charged Attack/Plunge Attack") + " +" +
                          std::to_string(4 * r + 12) + "% " + tr("ATK") + " +" + std::to_string(5 * r + 15) + "%");
        }
    }
}
