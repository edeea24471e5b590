// The four option sections on the real home tree: their order, headings and the
// shape of their rows.
#include <gtest/gtest.h>

#include "calc/catalog/catalog.h"
#include "options_support.h"

using namespace options_test;

namespace {

// Gaps are written as "|" in place of their own keys, so one list comparison checks both the order
// of the items and where the spacing falls. Just the direct children are read: a nested row counts
// as one entry under its own key.
std::vector<std::string> keysOf(const Node& n) {
    std::vector<std::string> out;
    for (const Node& c : n.children) out.push_back(c.kind == view::Kind::Gap ? "|" : c.key);
    return out;
}

}  // namespace

TEST(OptionsLayout, SectionsStartWithTheirHeadings) {
    Home home;
    const Node& weapon = home.at("section-weapon");
    EXPECT_TRUE(weapon.expanded);
    // This has to be an ASSERT: the lines below index children 0 and 1, and a shorter list would
    // be read past its end if the test went on.
    ASSERT_GE(weapon.children.size(), 2u);
    EXPECT_EQ(weapon.children[0].text, "Weapon bonus");
    EXPECT_FLOAT_EQ(weapon.children[0].fontSize, 15);
    EXPECT_FLOAT_EQ(weapon.children[1].height, 10);

    const Node& artifact = home.at("section-artifact");
    EXPECT_TRUE(artifact.expanded);
    EXPECT_EQ(keysOf(artifact), (std::vector<std::string>{"artifactbonus", "|", "setchips", "|"}));
    EXPECT_EQ(artifact.children[0].text, "Artifact Bonus");
    EXPECT_TRUE(artifact.children[0].selectable);

    EXPECT_FALSE(home.at("section-usualbuffs").expanded);
    EXPECT_FALSE(home.at("section-manualadjusts").expanded);
}

TEST(OptionsLayout, WeaponGroupIsAChipRowACountRowAndAGap) {
    Home home;
    // The weapon is set through the calculator rather than by pressing a control, and the section
    // is looked up only afterwards, so the nodes read here belong to the tree for the new weapon.
    home.edit([](S& s) { calc::weaponstatcontrol(s, "primordialjadewingedspear"); });
    const Node& weapon = home.at("section-weapon");
    EXPECT_EQ(keysOf(weapon), (std::vector<std::string>{"weaponbonus", "|", "primordialjadewingedspear",
                                                        "primordialjadewingedspear-counts", "|"}));
    // Positions 2 and 3 follow from the key list just checked: heading, gap, chip row, count row,
    // gap.
    const Node& chips = weapon.children[2];
    const Node& counts = weapon.children[3];
    EXPECT_EQ(chips.kind, view::Kind::Wrap);
    EXPECT_FLOAT_EQ(chips.spacing, 10);
    EXPECT_FLOAT_EQ(chips.runSpacing, 10);
    EXPECT_EQ(chipLabels(counts), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    for (const Node& c : counts.children) {
        EXPECT_TRUE(c.choice);
        EXPECT_TRUE(c.text2.empty()) << "count chips have no tooltip";
    }
    // An effect chip repeats its label in text2 as the tooltip, because the label is a long
    // sentence, while a count chip is a bare number and leaves text2 empty.
    for (const Node& c : chips.children) EXPECT_EQ(c.text2, c.text);

    // A weapon without passive options takes its whole group away, including the closing gap. The
    // heading and the gap under it must remain, so the section never becomes empty here.
    home.edit([](S& s) { calc::weaponstatcontrol(s, "favoniuslance"); });
    EXPECT_EQ(keysOf(home.at("section-weapon")), (std::vector<std::string>{"weaponbonus", "|"}));
}

TEST(OptionsLayout, FourPieceChipsAndStacksFormOneItem) {
    Home home;
    // Chips without stacks stand in the row themselves, however many a set has.
    const Node& start = home.at("section-artifact/setchips");
    // The keys carry the piece count after the set's name, and a set may have several 4-piece
    // chips, as "blizzard-4" and "blizzard-4b" show. Code that looks up a chip by key must not
    // expect one per count.
    EXPECT_EQ(keysOf(start), (std::vector<std::string>{"blizzard-2", "blizzard-4", "blizzard-4b"}));
    for (const Node& c : start.children) EXPECT_EQ(c.kind, view::Kind::Chip) << c.key;
    // Naming the same set in both slots, A and B, is what brings up the 4-piece entry beside the
    // 2-piece one. Both calls sit in one edit, so the row is read with the pair complete.
    home.edit([](S& s) {
        calc::artifactstatcontrol(s, "A", "husk");
        calc::artifactstatcontrol(s, "B", "husk");
    });
    const Node& row = home.at("section-artifact/setchips");
    EXPECT_EQ(keysOf(row), (std::vector<std::string>{"husk-2", "husk-4"}));
    // The second entry is the 4-piece item. Since it has stacks, it is a column holding a chip
    // row, a gap of 10 and a stack row, which keeps the stacks with their chip when the outer row
    // wraps.
    const Node& four = row.children[1];
    EXPECT_EQ(four.kind, view::Kind::Column);
    EXPECT_EQ(keysOf(four), (std::vector<std::string>{"chips", "|", "stacks"}));
    EXPECT_FLOAT_EQ(four.children[1].height, 10);
    EXPECT_EQ(chipLabels(four.children[2]), (std::vector<std::string>{"1", "2", "3", "4"}));
    // A 4-piece chip without stacks stands alone.
    home.edit([](S& s) {
        calc::artifactstatcontrol(s, "A", "echo");
        calc::artifactstatcontrol(s, "B", "echo");
    });
    EXPECT_EQ(home.at("section-artifact/setchips").children[1].kind, view::Kind::Chip);
}

TEST(OptionsLayout, UsualBuffsInOrder) {
    Home home;
    // clang-format off
    EXPECT_EQ(keysOf(home.at("section-usualbuffs")),
              (std::vector<std::string>{"resonance-caption", "resonance", "|", "characterbuffs-caption", "teammates",
                                        "|", "bennett", "|", "kujo", "|", "kazuha", "|", "mona", "|", "raiden", "|",
                                        "gorou", "|", "yunjin", "|", "shenhe", "|", "weaponbuffs-caption",
                                        "dragonslayerOn", "|", "elegyfortheendbuffOn", "elegyfortheendref-group", "|",
                                        "freedomswornbuffOn", "freedomswornref-group", "|"}));
    // clang-format on
    // A supporter's controls, 10 apart; Gorou's row spaces its own.
    std::vector<view::Kind> bennett;
    // Only the kinds are collected, so the list shows the alternation itself: four controls with
    // three gaps between them, and none before the first or after the last.
    for (const Node& c : home.at("section-usualbuffs/bennett").children) bennett.push_back(c.kind);
    using K = view::Kind;
    EXPECT_EQ(bennett, (std::vector<K>{K::Chip, K::Gap, K::Chip, K::Gap, K::Box, K::Gap, K::Box}));
    EXPECT_FLOAT_EQ(home.at("section-usualbuffs/bennetqlv-group").width, 210);
    const Node& gorou = home.at("section-usualbuffs/gorou");
    EXPECT_FLOAT_EQ(gorou.spacing, 10);
    EXPECT_EQ(gorou.children.size(), 4u);
    // In a number field text2 is the label and text is what the field holds. On a chip the same
    // two properties are the tooltip and the label.
    const Node& field = home.at("section-usualbuffs/shenheatk");
    EXPECT_EQ(field.text2, "Shenhe atk:");
    EXPECT_EQ(field.text, "2700");
}
