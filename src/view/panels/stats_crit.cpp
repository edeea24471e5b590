/*
 * Builds the critical rate and damage breakdowns, plus a line for burst critical rate and an entry
 * for one weapon. Both breakdowns open with the same equipment rows and go through makeBlock; the
 * last two blocks are filled by hand from a single state field. critPanelModel returns four blocks
 * in a fixed order and hides parts through flags or empty lists, and critPanel turns them into
 * nodes inside a card.
 */
#include "view/panels/stats_crit.h"

#include <algorithm>

#include "calc/format.h"
#include "view/home/frame.h"
#include "view/home/slots.h"

namespace view::panels {
namespace {

using namespace detail;
using calc::engine::Stat;
namespace fmt = calc::fmt;

// The character, weapon and artifact rows both blocks open with.
std::vector<Row> equipmentRows(Color weaponColor) {
    // clang-format off
    return {
        {.key = "character", .label = Label::Level, .part = Part::Base, .name = "character", .color = red(),
         .format = Format::Shortest},
        {.key = "weapon", .label = Label::Weapon, .name = "weapon", .color = weaponColor, .format = Format::Shortest},
        {.key = "a1", .label = Label::SubPercent, .piece = 1, .name = "a1", .color = yellow(700),
         .format = Format::Shortest},
        {.key = "a2", .label = Label::SubPercent, .piece = 2, .name = "a2", .color = pink(700),
         .format = Format::Shortest},
        {.key = "a3", .label = Label::SubPercent, .piece = 3, .name = "a3", .color = blueGrey(),
         .format = Format::Shortest},
        {.key = "a4", .label = Label::SubPercent, .piece = 4, .name = "a4", .color = purple(),
         .format = Format::Shortest},
        {.key = "a5main", .label = Label::MainStat, .piece = 5, .name = "a5", .color = teal(),
         .format = Format::Shortest},
        {.key = "a5", .label = Label::SubPercent, .piece = 5, .name = "a5", .color = teal(),
         .format = Format::Shortest},
    };
    // clang-format on
}

// Puts the shared rows before the stat's own, and so fixes the order of legend and bar. It runs
// once for each table, since the results are kept in statics.
std::vector<Row> withEquipment(Color weaponColor, std::vector<Row> tail) {
    std::vector<Row> rows = equipmentRows(weaponColor);
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

// manualSegmentFirst finds its segments by the keys "hutaoc6" and "manual"; renaming either here
// would silently switch the reordering off.
const std::vector<Row>& crRows() {
    // clang-format off
    static const std::vector<Row> rows = withEquipment(blue(700), {
        {.key = "undividedheart", .label = Label::UndividedHeart, .name = "Undevided Heart", .color = amber(),
         .text = "20"},
        {.key = "skywardblade", .label = Label::SkywardBlade, .name = "Sky-piercing Fang", .color = amber(),
         .format = Format::Int},
        {.key = "skywardspine", .label = Label::SkywardSpine, .name = "Black Wing", .color = amber(),
         .format = Format::Int},
        {.key = "blizzard4", .label = Label::Blizzard4, .name = "Blizzard Strayer 4 set(cryo)", .color = blue(300),
         .text = "20"},
        {.key = "blizzardfrozen", .label = Label::BlizzardFrozen, .name = "Blizzard Strayer 4 set(frozen)",
         .color = blue(400), .text = "20"},
        {.key = "cryo2", .label = Label::Cryo2, .name = "2 Cryo", .color = blue(200), .text = "15"},
        {.key = "hutaoc6", .label = Label::HutaoC6, .name = "hutao C6", .color = grey(), .text = "100"},
        {.key = "manual", .label = Label::Manual, .name = "Manual", .color = red(300)},
    });
    // clang-format on
    return rows;
}

// Needs no reordering, as its manual row is already the last term in both legend and bar.
const std::vector<Row>& cdRows() {
    // clang-format off
    static const std::vector<Row> rows = withEquipment(blue(), {
        {.key = "skywardharp", .label = Label::SkywardHarp, .name = "Echoing Ballad1", .color = tealAccent(),
         .format = Format::Int},
        {.key = "manual", .label = Label::Manual, .name = "Manual", .color = red(300)},
    });
    // clang-format on
    return rows;
}

// The three numbers are percentages already: 5, 31.1 and 36.1 print as "5.0% + 31.1% = 36.1%"
// after the name.
std::string sumLine(const Env& env, std::string_view name, double base, double bonus, double all) {
    return env.tr(name) + ":" + fmt::one(base) + "% + " + fmt::one(bonus) + "% = " + fmt::one(all) + "%";
}

// The bar adds the manual rate before Hu Tao's, as the total does; the legend
// lists them the other way round.
void manualSegmentFirst(StatBlock& b) {
    // Touches only the segments, so the legend keeps the table's order.
    auto& g = b.segments;
    auto manual = std::find_if(g.begin(), g.end(), [](const StatSegment& x) { return x.key == "manual"; });
    auto hutao = std::find_if(g.begin(), g.end(), [](const StatSegment& x) { return x.key == "hutaoc6"; });
    // Rotating moves the manual segment in front of the other and keeps the rest in order: cryo2,
    // hutaoc6, manual becomes cryo2, manual, hutaoc6. If either is absent, or the order is already
    // right, nothing moves.
    if (manual != g.end() && hutao != g.end() && hutao < manual) std::rotate(hutao, manual, manual + 1);
}

}  // namespace

std::vector<StatBlock> critPanelModel(const S& s, const Env& env) {
    std::vector<StatBlock> out;
    StatBlock cr = makeBlock("cr", Stat::CR, BarKind::Percent,
                             sumLine(env, "Critical Rate", s.baseCR, s.bonusCR, s.allCR), crRows(), s, env);
    // Must run before the block is moved into the result.
    manualSegmentFirst(cr);
    out.push_back(std::move(cr));
    out.push_back(makeBlock("cd", Stat::CD, BarKind::Percent,
                            sumLine(env, "Critical Damage", s.baseCD, s.bonusCD, s.allCD), cdRows(), s, env));

    // A heading without rows. The block stays in the list even at 0, when its line is hidden too
    // and only an empty column remains.
    StatBlock burst;
    burst.key = "burstcr";
    burst.line = env.tr("Elemental Burst Critical Rate") + ":" + fmt::shortest(s.burstCR) + "%";
    burst.showLine = s.burstCR > 0;
    burst.showRows = false;
    out.push_back(std::move(burst));

    // The reverse case: rows without a heading. With another weapon equipped, the legend and bar
    // stay empty but the block is still returned.
    StatBlock catchBlock;
    catchBlock.key = "catch";
    catchBlock.showLine = false;
    if (s.weapon == "catch")
        addEntry(catchBlock, "catch", env.tr("The Catch"), lightBlue(), fmt::shortest(s.burstCR), s.burstCR);
    out.push_back(std::move(catchBlock));
    return out;
}

}  // namespace view::panels

namespace view::home {

// Adds no gaps between the blocks, unlike the basic panel.
Node critPanel(const State& s, const Env& env) {
    std::vector<Node> rows;
    for (const panels::StatBlock& b : panels::critPanelModel(s, env))
        rows.push_back(panels::scrollingBlockNode(s, b));
    return panelCard("critpanel", env.tr("Crit Panel"), std::move(rows));
}

}  // namespace view::home
