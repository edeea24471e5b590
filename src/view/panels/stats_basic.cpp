/*
 * Builds the panel that splits ATK, HP, DEF, Energy Recharge and, when there is any, shield
 * strength into their sources. Each stat has a static table whose rows name an engine term by
 * label, piece and part; makeBlock looks the terms up and turns those that apply into legend
 * entries and bar segments, in table order. The tables hold no state: their callbacks read the
 * state and translations handed in on each call, so one table serves every redraw. basicPanelModel
 * gathers the blocks and adds the shared team weapon buff to ATK by hand, and basicPanel lays them
 * out in a card.
 */
#include "view/panels/stats_basic.h"

#include <algorithm>

#include "calc/format.h"
#include "view/home/frame.h"
#include "view/home/slots.h"

namespace view::panels {
namespace {

using namespace detail;
using calc::engine::Stat;
namespace fmt = calc::fmt;

// The expression given to SUFFIX can use only `s`, `env` and names at namespace scope, because Row
// stores a plain function pointer and the lambda therefore captures nothing. Commas are fine
// inside parentheses, as in a call, but a bare one would be taken for a second macro argument.
#define SUFFIX STATS_SUFFIX
// The same holds for WHEN, which has `s` but no `env`. Both short names are undefined again after
// the last table.
#define WHEN STATS_WHEN

// Refinement of the equipped weapon, as a double so that the formulas below work in floating
// point. Those formulas only feed the percentages shown in labels; the value and the bar width
// come from the engine's term. A changed weapon formula must therefore be changed in both places,
// or the label will disagree with the amount next to it.
double r(const S& s) { return s.weaponref; }
// For a percentage that is already text: pct("25") gives "%(25)", which addRows appends to the
// translated name, so the label reads like "2 Pyro%(25)".
std::string pct(std::string_view inner) { return percentSuffix(inner); }
// For percentages computed from refinement or stacks, with one decimal: 4 * r + 12 at refinement 1
// prints as "%(16.0)".
std::string pctOne(double v) { return percentSuffix(fmt::one(v)); }
// For percentages read straight from a state field, printed in their shortest form so that no
// digit of the field is rounded away.
std::string pctPlain(double v) { return percentSuffix(fmt::shortest(v)); }
// For whole percentages only: a fractional argument would lose its fraction in the conversion to
// long long before it is printed.
std::string pctInt(long long v) { return percentSuffix(fmt::integer(v)); }

// Engulfing Lightning's ATK share of Energy Recharge, in percent, with its cap.
double engulfingPercent(const S& s) {
    // Only the recharge above 100 counts, so exactly 100 gives 0. At refinement 1 the factor is
    // 28, so 200 recharge gives (200 - 100) * 28 / 100 = 28 percent.
    const double e = (s.allER - 100) * (7 * r(s) + 21) / 100;
    // The cap grows with refinement too: 80 at refinement 1, 120 at refinement 5. At refinement 1
    // it is reached at about 385.7 recharge, since 285.7 * 0.28 is 80.
    const double cap = 10 * r(s) + 70;
    return e >= cap ? cap : e;
}

// ATK percentage of the stacks, doubled under a shield: at refinement 1, five stacks give (1 + 3)
// * 5 = 20, or 40 with the shield. The unforged and vortex rows share it, each passing its own
// stack count and shield switch, while the refinement is that of the equipped weapon in both
// cases.
double goldenMajesty(int stacks, bool shield, const S& s) { return (r(s) + 3) * stacks * (shield ? 2 : 1); }

// ATK percentage for the current stack count, which isn't linear at the top, hence the separate
// case for four.
double polarStar(const S& s) {
    // At refinement 1 each stack is worth 10, so one to three stacks give 10, 20 and 30, but four
    // give 48 instead of 40. At refinement 5 the steps are 20, 40 and 60, then 96.
    return s.polarstarstacks == 4 ? 12 * r(s) + 36 : (7.5 + 2.5 * r(s)) * s.polarstarstacks;
}

// The three rows of an artifact piece (main stat, percent sub stat, flat sub
// stat) in one stat; `mainSuffix` and `subSuffix` print the percentages.
// clang-format off
#define PIECE_ROWS(n, mainLabel, subLabel, mainColor, flatColor)                                       \
    Row{.key = "a" #n "main", .label = Label::MainStat, .piece = n, .name = "a" #n, .suffix = mainLabel, \
        .color = mainColor},                                                                          \
        Row{.key = "a" #n "percent", .label = Label::SubPercent, .piece = n, .name = "a" #n,           \
            .suffix = subLabel, .color = mainColor},                                                   \
        Row{.key = "a" #n, .label = Label::SubFlat, .piece = n, .name = "a" #n, .color = flatColor}
// clang-format on

const std::vector<Row>& atkRows() {
    // clang-format off
    static const std::vector<Row> rows = {
        {.key = "level", .label = Label::Level, .part = Part::Base, .name = "level", .color = red(),
         .format = Format::Int},
        {.key = "weapon", .label = Label::Weapon, .part = Part::Base, .name = "weapon", .color = blue(),
         .format = Format::Int},
        {.key = "levelpercent", .label = Label::LevelPercent, .name = "level",
         .suffix = SUFFIX(pctPlain(s.levelatkpercent)), .color = red()},
        {.key = "basicatk", .label = Label::ManualBasicAtk, .part = Part::Base, .name = "Basic ATK",
         .color = pink(900), .format = Format::Int},
        // Its segment stays in the bar, 0 wide for a weapon without ATK%.
        {.key = "weaponpercent", .label = Label::Weapon, .name = "weapon",
         .suffix = SUFFIX(pctPlain(s.weaponatkpercent)), .color = green(), .when = WHEN(s.weaponatkpercent != 0),
         .segmentWhen = WHEN(true)},
        {.key = "a1", .label = Label::SubFlat, .piece = 1, .name = "a1", .color = yellow()},
        {.key = "a1percent", .label = Label::SubPercent, .piece = 1, .name = "a1",
         .suffix = SUFFIX(pctPlain(s.stat1atkpercent)), .color = yellow(700)},
        {.key = "a2", .label = Label::MainStat, .piece = 2, .name = "a2", .color = pink(), .format = Format::Int},
        {.key = "a2percent", .label = Label::SubPercent, .piece = 2, .name = "a2",
         .suffix = SUFFIX(pctPlain(s.stat2atkpercent)), .color = pink(700)},
        PIECE_ROWS(3, SUFFIX(pctPlain(s.a3atkpercentMain)), SUFFIX(pctPlain(s.stat3atkpercent)), blueGrey(),
                   blueGrey(700)),
        PIECE_ROWS(4, SUFFIX(pctPlain(s.a4atkpercentMain)), SUFFIX(pctPlain(s.stat4atkpercent)), purple(),
                   purple(700)),
        PIECE_ROWS(5, SUFFIX(pctPlain(s.a5atkpercentMain)), SUFFIX(pctPlain(s.stat5atkpercent)), teal(),
                   teal(700)),
        {.key = "pyro2", .label = Label::Pyro2, .name = "2 Pyro", .suffix = SUFFIX(pct("25")), .color = red()},
        {.key = "tena4", .label = Label::Tenacity4Team, .name = "Tenacity4", .suffix = SUFFIX(pct("20")),
         .color = yellow(400)},
        {.key = "nob4", .label = Label::Noblesse4Team, .name = "Noblesse4", .suffix = SUFFIX(pct("20")),
         .color = blue(400)},
        {.key = "gladiator2", .label = Label::Gladiator2, .name = "Gladiator2", .suffix = SUFFIX(pct("18")),
         .color = red()},
        {.key = "echo2", .label = Label::Echo2, .name = "Echoes2", .suffix = SUFFIX(pct("18")),
         .color = lightGreen(400)},
        {.key = "vermillion2", .label = Label::Vermillion2, .name = "Vermillion2", .suffix = SUFFIX(pct("18")),
         .color = purple(400)},
        {.key = "vermillion4", .label = Label::Vermillion4, .name = "Vermillion4",
         .suffix = SUFFIX(pctInt(10LL * s.vermillionstacks + 8)), .color = deepPurple(400)},
        {.key = "reminiscence2", .label = Label::Reminiscence2, .name = "Reminiscence2",
         .suffix = SUFFIX(pct("18")), .color = red()},
        // The set's own 4-piece bonus, under the team buff's name.
        {.key = "royal4", .label = Label::Royal4, .name = "Noblesse4", .suffix = SUFFIX(pct("20")), .color = blue()},
        {.key = "prototypecrescent", .label = Label::PrototypeCrescent, .name = "Unreturning",
         .suffix = SUFFIX(pctOne(9 * r(s) + 27)), .color = tealAccent()},
        {.key = "deathmatch1", .label = Label::Deathmatch1, .name = "Gladiator",
         .suffix = SUFFIX(pctOne(4 * r(s) + 12)), .color = tealAccent()},
        {.key = "deathmatch2", .label = Label::Deathmatch2, .name = "Gladiator",
         .suffix = SUFFIX(pctOne(6 * r(s) + 18)), .color = tealAccent()},
        {.key = "jadespear", .label = Label::JadeWingedSpear, .name = "Eagle Spear of Justice",
         .suffix = SUFFIX(pctOne(2.5 + 0.7 * r(s))), .color = tealAccent()},
        {.key = "dragonslayer", .label = Label::DragonSlayers, .name = "Dragon Slayers",
         .suffix = SUFFIX(pct("48")), .color = grey()},
        {.key = "bennett", .label = Label::BennettBurst, .name = "Bennet(burst)", .color = red()},
        {.key = "kujo", .label = Label::KujoSkill, .name = "Kujo(skill)", .color = purple()},
        {.key = "manualatk", .label = Label::ManualFlat, .name = "Manual", .suffix = SUFFIX(":" + env.tr("ATK")),
         .color = red(300)},
        {.key = "manualatkpercent", .label = Label::Manual, .name = "Manual",
         .suffix = SUFFIX(":" + env.tr("ATK") + pctInt(s.manualatkpercent)), .color = red(300)},
        {.key = "thunderingpulse1", .label = Label::ThunderingPulse1, .name = "Rule by Thunder1",
         .suffix = SUFFIX(pctOne(5 * r(s) + 15)), .color = purple()},
        {.key = "blackcliff", .label = Label::Blackcliff, .name = "Press the Advantage",
         .suffix = SUFFIX(pctOne((3 * r(s) + 9) * s.blackcliffstacks)), .color = kBlack,
         .when = WHEN(s.blackcliffstacks >= 1)},
        {.key = "jadecutter", .label = Label::JadeCutter, .name = "Protector's Virtue", .color = green()},
        {.key = "engulfing", .label = Label::Engulfing, .name = "Timeless Dream%(",
         .suffix = SUFFIX(fmt::one(engulfingPercent(s)) + ")"), .color = purple(300)},
        {.key = "homa", .label = Label::Homa, .name = "Reckless Cinnabar1", .color = red()},
        {.key = "homalowhp", .label = Label::HomaLowHp, .name = "Reckless Cinnabar2", .color = amber()},
        {.key = "paramita", .label = Label::Paramita, .name = "Paramita Papilio", .color = red()},
        {.key = "brokenpines", .label = Label::BrokenPines, .name = "Rebel's Banner-Hymn1",
         .suffix = SUFFIX(pctOne(4 * r(s) + 12)), .color = lightBlueAccent()},
        {.key = "brokenpinesswitch", .label = Label::BrokenPinesSwitch, .name = "Rebel's Banner-Hymn2",
         .suffix = SUFFIX(pctOne(5 * r(s) + 15)), .color = tealAccent()},
        {.key = "pale4", .label = Label::Pale4, .name = "pale4", .color = blueGrey(300),
         .when = WHEN(s.palestacks >= 1)},
        {.key = "wolf", .label = Label::Wolf, .name = "Wolfish Tracker1", .suffix = SUFFIX(pctOne(5 * r(s) + 15)),
         .color = red(300)},
        {.key = "wolfswitch", .label = Label::WolfSwitch, .name = "Wolfish Tracker2",
         .suffix = SUFFIX(pctOne(10 * r(s) + 30)), .color = red(400)},
        {.key = "whiteblind", .label = Label::Whiteblind, .name = "Whiteblind",
         .suffix = SUFFIX(pctOne((4.5 + 1.5 * r(s)) * s.whiteblindstacks)), .color = blue(300)},
        // The unforged shows even without stacks; the memory of dust only with some.
        {.key = "unforged", .label = Label::GoldenMajesty, .name = "Golden Majesty",
         .suffix = SUFFIX(pctOne(goldenMajesty(s.unforgedstacks, s.unforgedshieldOn, s))), .color = yellow(),
         .when = WHEN(s.weapon == "unforged" || s.unforgedstacks != 0)},
        {.key = "vortex", .label = Label::GoldenMajestyVortex, .name = "Golden Majesty",
         .suffix = SUFFIX(pctOne(goldenMajesty(s.vortexstacks, s.vortexshieldOn, s))), .color = yellow(),
         .when = WHEN(s.vortexstacks != 0)},
        {.key = "polarstar", .label = Label::PolarStar, .name = "Polar Star", .suffix = SUFFIX(pctOne(polarStar(s))),
         .color = blue(300), .when = WHEN(s.polarstarstacks != 0)},
        {.key = "royaldescent", .label = Label::RoyalDescent, .name = "Royal Descent:Behold, Itto the Evil",
         .suffix = SUFFIX("(" + fmt::one(s.alldef * s.royaldescentbeholdittotheevildef2atkpercent / 100) + ")"),
         .color = yellow()},
        {.key = "widsith", .label = Label::Widsith, .name = "The Widsith", .color = grey()},
        {.key = "superhot", .label = Label::SuperHot, .name = "Beware,It's Super Hot", .suffix = SUFFIX(pct("10")),
         .color = red()},
    };
    // clang-format on
    return rows;
}

// Pieces 1 and 2 are written out because PIECE_ROWS expects a percentage main stat: piece 1 has a
// flat one, printed whole, and piece 2 has no main stat row here. The weapon's entry and segment
// test different fields, so either can appear without the other. The two "turncontrol" rows share
// a key, which works only while their conditions exclude each other; three members give 6 * 3 =
// 18, four give 30 rather than 24. The manual row's suffix translates the stat name on each call,
// giving text like "Manual:HP%(15)".
const std::vector<Row>& hpRows() {
    // clang-format off
    static const std::vector<Row> rows = {
        {.key = "level", .label = Label::Level, .part = Part::Base, .name = "level", .color = red(),
         .format = Format::Int},
        // A weapon's HP% segment stays in the bar while the weapon has the sub stat.
        {.key = "weapon", .label = Label::Weapon, .name = "weapon", .suffix = SUFFIX(pctPlain(s.weaponHPpercent)),
         .color = blue(), .when = WHEN(s.weaponHPpercentstat > 0), .segmentWhen = WHEN(s.weaponHPpercent != 0)},
        {.key = "a1", .label = Label::SubFlat, .piece = 1, .name = "a1", .color = yellow()},
        {.key = "a1percent", .label = Label::SubPercent, .piece = 1, .name = "a1",
         .suffix = SUFFIX(pctPlain(s.stat1hppercent)), .color = yellow(700)},
        {.key = "a1main", .label = Label::MainStat, .piece = 1, .name = "a1", .color = yellow(),
         .format = Format::Int},
        {.key = "a2", .label = Label::SubFlat, .piece = 2, .name = "a2", .color = pink()},
        {.key = "a2percent", .label = Label::SubPercent, .piece = 2, .name = "a2",
         .suffix = SUFFIX(pctPlain(s.stat2hppercent)), .color = pink(700)},
        PIECE_ROWS(3, SUFFIX(pctPlain(s.a3HPpercentMain)), SUFFIX(pctPlain(s.stat3hppercent)), blueGrey(),
                   blueGrey(700)),
        PIECE_ROWS(4, SUFFIX(pctPlain(s.a4HPpercentMain)), SUFFIX(pctPlain(s.stat4hppercent)), purple(),
                   purple(700)),
        PIECE_ROWS(5, SUFFIX(pctPlain(s.a5HPpercentMain)), SUFFIX(pctPlain(s.stat5hppercent)), teal(),
                   teal(700)),
        {.key = "jadecutter", .label = Label::JadeCutter, .name = "Protector's Virtue",
         .suffix = SUFFIX(pctOne(5 * r(s) + 15)), .color = green()},
        {.key = "homa", .label = Label::Homa, .name = "Reckless Cinnabar1", .suffix = SUFFIX(pctOne(5 * r(s) + 15)),
         .color = red()},
        {.key = "tenacity2", .label = Label::Tenacity2, .name = "Tenacity2", .suffix = SUFFIX(pct("20")),
         .color = yellow(300)},
        {.key = "ayatoc2", .label = Label::AyatoC2, .name = "Ayato Constellation2", .suffix = SUFFIX(pct("50")),
         .color = blue(300)},
        {.key = "aqua", .label = Label::Aqua, .name = "Aqua Simulacra", .suffix = SUFFIX(pctOne(4 * r(s) + 12)),
         .color = indigo(200)},
        // One of the two shows: the share grows with the party, then caps at four.
        {.key = "turncontrol", .label = Label::YelanTurnControl, .name = "Turn Control",
         .suffix = SUFFIX(pctOne(6.0 * s.yelanpartynum)), .color = blue(300), .when = WHEN(s.yelanpartynum < 4)},
        {.key = "turncontrol", .label = Label::YelanTurnControl, .name = "Turn Control", .suffix = SUFFIX(pct("30")),
         .color = blue(300), .when = WHEN(s.yelanpartynum == 4)},
        {.key = "yelanc4", .label = Label::YelanC4, .name = "Yelan Constellation4",
         .suffix = SUFFIX(pctOne(10.0 * s.yelanc4stacks)), .color = blue(600)},
        {.key = "manual", .label = Label::Manual, .name = "Manual",
         .suffix = SUFFIX(":" + env.tr("HP") + pctInt(s.manualhppercent)), .color = red(300)},
    };
    // clang-format on
    return rows;
}

// Laid out like the HP table, but neither piece 1 nor piece 2 has a main stat row. The husk4 and
// grimheart rows carry their own stack test, which hides both entry and segment at zero stacks
// even if the engine still lists the term. Their labels scale with the stacks: four husk stacks
// print 6 * 4 = "%(24.0)", two grimheart stacks 30 * 2 = "%(60.0)". Whiteblind repeats the formula
// of the ATK table, (4.5 + 1.5 * r) per stack, or 24 for four stacks at refinement 1, so the two
// rows should change together.
const std::vector<Row>& defRows() {
    // clang-format off
    static const std::vector<Row> rows = {
        {.key = "level", .label = Label::Level, .part = Part::Base, .name = "level", .color = red(),
         .format = Format::Int},
        {.key = "weapon", .label = Label::Weapon, .name = "weapon", .suffix = SUFFIX(pctPlain(s.weapondefpercent)),
         .color = blue()},
        {.key = "a1", .label = Label::SubFlat, .piece = 1, .name = "a1", .color = yellow()},
        {.key = "a1percent", .label = Label::SubPercent, .piece = 1, .name = "a1",
         .suffix = SUFFIX(pctPlain(s.stat1defpercent)), .color = yellow(700)},
        {.key = "a2", .label = Label::SubFlat, .piece = 2, .name = "a2", .color = pink()},
        {.key = "a2percent", .label = Label::SubPercent, .piece = 2, .name = "a2",
         .suffix = SUFFIX(pctPlain(s.stat2defpercent)), .color = pink(700)},
        PIECE_ROWS(3, SUFFIX(pctPlain(s.a3defpercentMain)), SUFFIX(pctPlain(s.stat3defpercent)), blueGrey(),
                   blueGrey(700)),
        PIECE_ROWS(4, SUFFIX(pctPlain(s.a4defpercentMain)), SUFFIX(pctPlain(s.stat4defpercent)), purple(),
                   purple(700)),
        PIECE_ROWS(5, SUFFIX(pctPlain(s.a5defpercentMain)), SUFFIX(pctPlain(s.stat5defpercent)), teal(),
                   teal(700)),
        {.key = "deathmatch1", .label = Label::Deathmatch1, .name = "Gladiator",
         .suffix = SUFFIX(pctOne(4 * r(s) + 12)), .color = tealAccent()},
        {.key = "redhorn", .label = Label::Redhorn, .name = "Gokadaiou Otogibanashi",
         .suffix = SUFFIX(pctOne(7 * r(s) + 21)), .color = brown(200)},
        {.key = "whiteblind", .label = Label::Whiteblind, .name = "Whiteblind",
         .suffix = SUFFIX(pctOne((4.5 + 1.5 * r(s)) * s.whiteblindstacks)), .color = blue(300)},
        {.key = "husk2", .label = Label::Husk2, .name = "husk2", .suffix = SUFFIX(pct("30")), .color = yellow(800)},
        {.key = "husk4", .label = Label::Husk4, .name = "husk4", .suffix = SUFFIX(pctOne(6.0 * s.huskstacks)),
         .color = yellow(900), .when = WHEN(s.huskstacks >= 1)},
        {.key = "grimheart", .label = Label::Grimheart, .name = "Grimheart",
         .suffix = SUFFIX(pctOne(30.0 * s.grimheartstacks)), .color = yellow(900),
         .when = WHEN(s.grimheartstacks > 0)},
        {.key = "gorou", .label = Label::GorouSkill, .name = "Gorou(skill:1 geo)", .color = yellow(800)},
        {.key = "goroutalent", .label = Label::GorouTalent, .name = "Gorou(talent)", .suffix = SUFFIX(pct("25")),
         .color = yellow(700)},
        {.key = "manual", .label = Label::Manual, .name = "Manual",
         .suffix = SUFFIX(":" + env.tr("DEF") + pctInt(s.manualdefpercent)), .color = red(300)},
    };
    // clang-format on
    return rows;
}

// Energy Recharge: percentages, printed as the fields hold them.
const std::vector<Row>& erRows() {
    // clang-format off
    static const std::vector<Row> rows = {
        {.key = "baseER", .label = Label::Level, .part = Part::Base, .name = "baseER", .suffix = SUFFIX("%"),
         .color = red(), .format = Format::Shortest},
        {.key = "weapon", .label = Label::Weapon, .name = "weapon", .suffix = SUFFIX("%"), .color = blue(),
         .format = Format::Shortest},
        {.key = "a1", .label = Label::SubPercent, .piece = 1, .name = "a1", .suffix = SUFFIX("%"),
         .color = yellow(700), .format = Format::Shortest},
        {.key = "a2", .label = Label::SubPercent, .piece = 2, .name = "a2", .suffix = SUFFIX("%"),
         .color = pink(700), .format = Format::Shortest},
        {.key = "a3main", .label = Label::MainStat, .piece = 3, .name = "a3", .suffix = SUFFIX("%"),
         .color = blueGrey(), .format = Format::Shortest},
        {.key = "a3", .label = Label::SubPercent, .piece = 3, .name = "a3", .suffix = SUFFIX("%"),
         .color = blueGrey(), .format = Format::Shortest},
        {.key = "a4", .label = Label::SubPercent, .piece = 4, .name = "a4", .suffix = SUFFIX("%"),
         .color = purple(), .format = Format::Shortest},
        {.key = "a5", .label = Label::SubPercent, .piece = 5, .name = "a5", .suffix = SUFFIX("%"),
         .color = teal(), .format = Format::Shortest},
        {.key = "tsuba2", .label = Label::Tsuba2, .name = "Emblem of Severed Fate", .suffix = SUFFIX("%"),
         .color = deepPurple(), .text = "20"},
        {.key = "engulfing2", .label = Label::EngulfingBurst, .name = "Timeless Dream", .color = amber(),
         .format = Format::Int},
        {.key = "manual", .label = Label::Manual, .name = "Manual", .color = red(300)},
    };
    // clang-format on
    return rows;
}

// Rows with a fixed `text` print that number whatever the engine's amount is, while their segment
// is still as wide as the amount; if the engine's value changes, the text must follow by hand. The
// other two print the amount rounded to a whole number. The key "vortex" also occurs in the ATK
// table, which does no harm because keys only need to be distinct within one block.
const std::vector<Row>& shieldRows() {
    // clang-format off
    static const std::vector<Row> rows = {
        {.key = "tenacity4", .label = Label::Tenacity4, .name = "Tenacity4", .color = yellow(300), .text = "30"},
        {.key = "bolide2", .label = Label::Bolide2, .name = "Bolide2", .color = orange(300), .text = "35"},
        {.key = "vortex", .label = Label::GoldenMajestyVortex, .name = "Golden Majesty", .color = yellow(),
         .format = Format::Int},
        {.key = "geo2", .label = Label::Geo2, .name = "2 Geo", .color = yellow(300), .text = "15"},
        {.key = "resonantwaves", .label = Label::ResonantWaves, .name = "Resonant Waves", .color = amber(),
         .format = Format::Int},
    };
    // clang-format on
    return rows;
}

#undef PIECE_ROWS
#undef WHEN
#undef SUFFIX

// The team weapons' shared ATK buff: the legend names whichever switch is on
// with its own refinement; the bar draws the one term the total counts.
void millennialMovement(StatBlock& b, const S& s, const Env& env) {
    // Adds a legend entry without a segment: the final false keeps addEntry from drawing one,
    // since the bar gets its single segment at the end of this function. Passing true as well
    // would count the buff twice in the bar.
    auto entry = [&](const char* key, std::string_view name, int ref) {
        // Percentage of base ATK by refinement: 20 at refinement 1, 40 at refinement 5.
        const int p = 5 * ref + 15;
        // The amount is worked out here from base ATK rather than taken from the engine: 800 base
        // ATK at 20 percent gives 160. Dividing by 100.0 keeps the fraction, so 805 at 20 percent
        // stays 161 and 803 gives 160.6.
        addEntry(b, key, env.tr(name) + pctInt(p), blue(600), fmt::one(s.basicatk * p / 100.0),
                 s.basicatk * p / 100.0, false);
    };
    // The three cases below exclude one another, so at most one entry is added, and none when both
    // switches are off.
    const bool elegy = s.elegyfortheendbuffOn, sworn = s.freedomswornbuffOn;
    if (elegy && !sworn) entry("elegy", "Elegy for the End", s.elegyfortheendref);
    if (sworn && !elegy) entry("freedomsworn", "Freedom-Sworn", s.freedomswornref);
    // With both on, the buff counts once, at the higher refinement: 2 and 4 give max 4, so 5 * 4 +
    // 15 = 35 percent, not 25 + 35.
    if (elegy && sworn) entry("millennial", "Millennial Movement", std::max(s.elegyfortheendref, s.freedomswornref));
    // The table has no row for this label, so the term is looked up separately. When the engine
    // doesn't count it, the optional is empty and the bar gets no segment. The segment key is
    // "millennial" in all three cases, although the legend key changes with the switches.
    if (auto amount = Terms(Stat::ATK, s).amount(Label::MillennialMovement))
        b.segments.push_back({"millennial", blue(600), *amount});
}

}  // namespace

// Works everything out anew from the state on each call. The sum lines print totals held in the
// state, while the legends list the engine's contributions; nothing here adds the entries up to
// check one against the other. The order of the blocks is the order on screen, and basicPanel
// relies on ATK being first.
std::vector<StatBlock> basicPanelModel(const S& s, const Env& env) {
    std::vector<StatBlock> out;
    // Base ATK prints as a whole number, bonus and total with one decimal, as in "ATK:800 + 466.6
    // = 1266.6".
    StatBlock atk = makeBlock(
        "atk", Stat::ATK, BarKind::Flat,
        env.tr("ATK") + ":" + fmt::integer(s.basicatk) + " + " + fmt::one(s.bonusatk) + " = " + fmt::one(s.allatk),
        atkRows(), s, env);
    // Has to come after makeBlock, which returns a finished block: the buff is appended behind the
    // table's rows in both legend and bar. It also has to come before the move below, which leaves
    // `atk` unusable.
    millennialMovement(atk, s, env);
    out.push_back(std::move(atk));
    // HP has a bar kind of its own, so its segments are drawn by a different method than those of
    // ATK and DEF.
    out.push_back(makeBlock(
        "hp", Stat::HP, BarKind::Hp,
        env.tr("HP") + ":" + fmt::integer(s.lvlhp) + " + " + fmt::one(s.bonusHP) + " = " + fmt::one(s.allHP),
        hpRows(), s, env));
    // DEF shares the flat bar with ATK; as with HP, the base printed in the line is the level's
    // part, and the weapon's share appears among the bonuses.
    out.push_back(makeBlock(
        "def", Stat::DEF, BarKind::Flat,
        env.tr("DEF") + ":" + fmt::integer(s.lvldef) + " + " + fmt::one(s.bonusdef) + " = " + fmt::one(s.alldef),
        defRows(), s, env));
    // The fields already hold percentages, so they are printed with a "%" sign and not multiplied
    // by 100. The base uses the shortest form, bonus and total one decimal.
    out.push_back(makeBlock("er", Stat::ER, BarKind::Percent,
                            env.tr("Energy Recharge") + ":" + fmt::shortest(s.baseER) + "% + " + fmt::one(s.bonusER) +
                                "% = " + fmt::one(s.allER) + "%",
                            erRows(), s, env));
    // The only block that can be missing. The blocks before it are added even when their bonus is
    // 0, so their positions in the vector are fixed and only the length varies between four and
    // five.
    if (s.bonusshieldstrength != 0)
        out.push_back(makeBlock("shield", Stat::Shield, BarKind::Percent,
                                env.tr("Shield Strength") + ":" + fmt::one(s.bonusshieldstrength) + "%", shieldRows(),
                                s, env));
    return out;
}

}  // namespace view::panels

namespace view::home {

// Turns the model into nodes, one scrolling block for each StatBlock, and puts them in a titled
// card. All figures are settled in basicPanelModel, so this part decides nothing but layout.
Node basicPanel(const State& s, const Env& env) {
    std::vector<Node> rows;
    // Marks the first block by position, not by key: the gap follows whichever block the model
    // puts first.
    bool first = true;
    // The vector returned by the call is a temporary that the loop keeps alive until it ends, so
    // `b` must not be kept beyond it.
    for (const panels::StatBlock& b : panels::basicPanelModel(s, env)) {
        rows.push_back(panels::scrollingBlockNode(s, b));
        // Only ATK is set apart from the blocks under it.
        if (first) rows.push_back(vgap(10));
        // Cleared after the first pass, so exactly one gap is added however many blocks follow.
        first = false;
    }
    // Hands the finished rows over to the card; `rows` must not be used after this.
    return panelCard("basicpanel", env.tr("Basic Panel"), std::move(rows));
}

}  // namespace view::home
