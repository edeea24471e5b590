// The number fields of the buff and manual sections: the text stays in the
// field's controller, the integer follows it by the number rule, and a field
// never holds more characters than it allows.
#include <gtest/gtest.h>

#include "options_support.h"

using namespace options_test;

namespace {

struct Field {
    const char* section;
    const char* key;
    int S::*value;
    calc::TextController S::*controller;
    std::size_t maxChars;
};

const Field kFields[] = {
    {"section-usualbuffs", "bennetbasicatk", &S::bennetbasicatk, &S::bennetbasicatkcontroller, 3},
    {"section-usualbuffs", "kujobasicatk", &S::kujobasicatk, &S::kujobasicatkcontroller, 3},
    {"section-usualbuffs", "kazuhaem", &S::kazuhaem, &S::kazuhaemcontroller, 4},
    {"section-usualbuffs", "yunjindef", &S::yunjindef, &S::yunjindefcontroller, 4},
    {"section-usualbuffs", "shenheatk", &S::shenheatk, &S::shenheatkcontroller, 4},
    {"section-manualadjusts", "manualatk", &S::manualatk, &S::manualatkcontroller, 4},
    {"section-manualadjusts", "manualCRpercent", &S::manualCRpercent, &S::manualCRpercentcontroller, 2},
    {"section-manualadjusts", "manualatkpercent", &S::manualatkpercent, &S::manualatkpercentcontroller, 3},
    {"section-manualadjusts", "manualCDpercent", &S::manualCDpercent, &S::manualCDpercentcontroller, 3},
    {"section-manualadjusts", "manualEM", &S::manualEM, &S::manualEMcontroller, 3},
    {"section-manualadjusts", "manualDMGpercent", &S::manualDMGpercent, &S::manualDMGpercentcontroller, 3},
    {"section-manualadjusts", "manualresdebuff", &S::manualresdebuff, &S::manualresdebuffcontroller, 2},
    {"section-manualadjusts", "manualbasicatk", &S::manualbasicatk, &S::manualbasicatkcontroller, 4},
    {"section-manualadjusts", "manualhppercent", &S::manualhppercent, &S::manualhppercentcontroller, 3},
    {"section-manualadjusts", "manualdefpercent", &S::manualdefpercent, &S::manualdefpercentcontroller, 3},
    {"section-manualadjusts", "manualERpercent", &S::manualERpercent, &S::manualERpercentcontroller, 3},
};

std::string path(const Field& f) { return std::string(f.section) + "/" + f.key; }

}  // namespace

TEST(OptionsNumbers, FieldsShowTheirControllersText) {
    Home home;
    for (const Field& f : kFields) {
        const Node& n = home.at(path(f));
        ASSERT_EQ(n.kind, view::Kind::NumberField) << f.key;
        EXPECT_EQ(n.text, (home.state().*f.controller).text) << f.key;
        EXPECT_EQ(n.text, std::to_string(home.state().*f.value)) << f.key << ": defaults agree";
    }
}

TEST(OptionsNumbers, TextStaysInTheControllerAndTheIntegerFollowsIt) {
    struct Case {
        std::string text;
        int value;               // -1: the integer keeps its value
        bool controllerTakesIt;  // else the controller keeps its text
    };
    // clang-format off
    const Case cases[] = {
        {"12", 12, true},
        {"07", 7, true},   // leading zeros: the number, while the field shows what was typed
        {"", 0, true},     // emptied: 0
        {"ab", 0, true},   // no number: 0
        {".5", -1, true},  // a fraction is refused: the integer keeps its value
    };
    // clang-format on
    for (const Field& f : kFields) {
        for (const Case& c : cases) {
            Home home;
            home.edit([&](S& s) {
                s.*f.value = 9;
                (s.*f.controller).text = "9";
            });
            EXPECT_EQ(home.press(path(f), c.text), 1u) << f.key;
            EXPECT_EQ(home.state().*f.value, c.value < 0 ? 9 : c.value) << f.key << " '" << c.text << "'";
            EXPECT_EQ((home.state().*f.controller).text, c.controllerTakesIt ? c.text : "9") << f.key;
            EXPECT_EQ(home.at(path(f)).text, (home.state().*f.controller).text) << f.key;
        }
    }
}

TEST(OptionsNumbers, AFieldHoldsNoMoreCharactersThanItAllows) {
    for (const Field& f : kFields) {
        const std::string full(f.maxChars, '7');
        const int fullValue = std::stoi(full);
        {
            // A digit typed into a full field is refused; the field shows the kept text again.
            Home home;
            home.press(path(f), full);
            EXPECT_EQ(home.state().*f.value, fullValue) << f.key;
            EXPECT_EQ(home.press(path(f), full + "1"), 1u) << f.key;
            EXPECT_EQ(home.state().*f.value, fullValue) << f.key;
            EXPECT_EQ((home.state().*f.controller).text, full) << f.key;
            EXPECT_EQ(home.at(path(f)).text, full) << f.key;
        }
        {
            // A longer paste into a field with room keeps its first characters.
            Home home;
            home.press(path(f), "1");
            home.press(path(f), "1234567");
            EXPECT_EQ((home.state().*f.controller).text, std::string("1234567").substr(0, f.maxChars)) << f.key;
            EXPECT_EQ(home.state().*f.value, std::stoi(std::string("1234567").substr(0, f.maxChars))) << f.key;
        }
    }
}
