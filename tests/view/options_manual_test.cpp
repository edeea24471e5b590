// The "Manual Adjusts" section: eleven chip and field pairs on six lines.
#include <gtest/gtest.h>

#include "options_support.h"

using namespace options_test;

namespace {
// The trailing slash lets a key be appended directly: with "manualatk" and "On" the path becomes
// "section-manualadjusts/manualatkOn".
const std::string kSection = "section-manualadjusts/";
}

TEST(OptionsManual, PairsShowTheirLabelsAndSwitchTheirFlags) {
    // The amount key is the stem of three nodes: "manualatk" is the number field, "manualatkOn"
    // the chip and "manualatk-box" the box around the field. A renamed key must keep these
    // endings, or the lookups below throw.
    struct Case {
        const char* amount;
        std::string chip, field;
        // A pointer to member lets one loop read a different flag of the state in each case,
        // through state().*c.flag.
        bool S::*flag;
        float width;
    };
    const Case cases[] = {
        {"manualatk", "ATK", "Bonus atk:", &S::manualatkOn, 100},
        {"manualCRpercent", "Crit Rate%", "Bonus Crit Rate%:", &S::manualCRpercentOn, 100},
        {"manualatkpercent", "ATK%", "Bonus atk%:", &S::manualatkpercentOn, 100},
        {"manualCDpercent", "Crit Damage%", "Bonus Crit Damage%:", &S::manualCDpercentOn, 120},
        {"manualEM", "EM", "Bonus EM:", &S::manualEMOn, 100},
        {"manualDMGpercent", "Damage Bonus%", "Damage Bonus%:", &S::manualDMGpercentOn, 100},
        {"manualresdebuff", "RES debuff", "Enemy Res Decrease:", &S::manualresdebuffOn, 120},
        {"manualbasicatk", "Basic ATK", "Bonus basic atk:", &S::manualbasicatkOn, 100},
        {"manualhppercent", "HP%", "Bonus hp%:", &S::manualhppercentOn, 120},
        {"manualdefpercent", "DEF%", "Bonus def%:", &S::manualdefpercentOn, 100},
        {"manualERpercent", "Energy Recharge%", "Bonus ER%:", &S::manualERpercentOn, 120},
    };
    // One home serves all the cases, so what they write adds up. Each flag is switched off again
    // before the next case, while the typed amounts stay for the checks after the loop.
    Home home;
    for (const Case& c : cases) {
        const std::string chipPath = kSection + c.amount + "On";
        const Node& chip = home.at(chipPath);
        EXPECT_EQ(chip.text, c.chip);
        EXPECT_EQ(chip.text2, c.chip);
        EXPECT_FALSE(chip.selected);
        EXPECT_EQ(chip.bg, view::red(300));
        EXPECT_EQ(chip.fg2, view::red(200));
        const Node& field = home.at(kSection + c.amount);
        EXPECT_EQ(field.text2, c.field);
        EXPECT_EQ(field.text, "0");
        const Node& box = home.at(kSection + c.amount + "-box");
        EXPECT_FLOAT_EQ(box.width, c.width) << c.amount;
        EXPECT_FLOAT_EQ(box.height, 50);

        // An amount typed while the chip is off is kept; the chip writes only its flag.
        home.press(kSection + c.amount, "42");
        // The value passed is the selection the chip should take, so true must set the flag and
        // false must clear it.
        home.press(chipPath, true);
        EXPECT_TRUE(home.state().*c.flag) << c.amount;
        home.press(chipPath, false);
        EXPECT_FALSE(home.state().*c.flag);
        // The field is looked up again by its path, so the text comes from the tree after the
        // three presses and not from the reference taken before them.
        EXPECT_EQ(home.at(kSection + c.amount).text, "42");
    }
    // The first and the last amount are read once more at the end, which shows that working the
    // other pairs did not disturb them and that the text also reached the integer.
    EXPECT_EQ(home.state().manualatk, 42);
    EXPECT_EQ(home.state().manualERpercent, 42);
}

TEST(OptionsManual, SixLinesTwoPairsEachButTheLast) {
    Home home;
    struct Line {
        std::vector<std::string> chips;
        view::Align align;
    };
    const Line lines[] = {
        {{"manualatkOn", "manualCRpercentOn"}, view::Align::Center},
        {{"manualatkpercentOn", "manualCDpercentOn"}, view::Align::Center},
        {{"manualEMOn", "manualDMGpercentOn"}, view::Align::Center},
        {{"manualresdebuffOn", "manualbasicatkOn"}, view::Align::Start},
        {{"manualhppercentOn", "manualdefpercentOn"}, view::Align::Start},
        {{"manualERpercentOn"}, view::Align::Start},
    };
    const Node& section = home.at("section-manualadjusts");
    std::vector<std::string> order;
    for (const Node& c : section.children) order.push_back(c.kind == view::Kind::Gap ? "gap" : c.key);
    EXPECT_EQ(order, (std::vector<std::string>{"line1", "line2", "line3", "line4", "gap", "line5", "gap", "line6"}));
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // The line keys count from 1 while the table counts from 0, so entry 0 is checked against
        // "line1".
        const Node& line = home.at("section-manualadjusts/line" + std::to_string(i + 1));
        EXPECT_EQ(line.kind, view::Kind::Wrap);
        std::vector<std::string> chips;
        // The search goes down through nested nodes, so it finds the chip of the second pair
        // inside its group as well, after the first pair's chip.
        for (const Node* c : view::findAll(line, view::Kind::Chip)) chips.push_back(c->key);
        EXPECT_EQ(chips, lines[i].chips) << "line " << i + 1;
        EXPECT_EQ(line.mainAlign, lines[i].align) << "line " << i + 1;
        // The last line has a single pair and therefore no second group to measure.
        if (lines[i].chips.size() == 2) {
            // The second pair sits in a centred group 280 wide.
            const Node& group = line.children.back();
            EXPECT_FLOAT_EQ(group.width, 280);
            EXPECT_EQ(group.align, view::Align::Center);
            EXPECT_NE(view::find(group, lines[i].chips[1]), nullptr);
        }
    }
}
