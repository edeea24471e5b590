/*
 * Shows where Elemental Mastery and the reaction bonuses come from, and what damage the
 * transformative reactions do. The work has two stages: pure functions read the state into models
 * of keys, translated texts, colours and bar values, then the layout functions turn each model
 * into a card. Legend text and bar value travel separately in an entry, so a number can be
 * formatted or scaled for one without touching the other. The percentages and damages themselves
 * are taken from the state.
 */
#include "view/panels/reactions.h"

#include "calc/format.h"
#include "view/home/bars.h"
#include "view/home/frame.h"
#include "view/home/slots.h"

namespace view::panels {
namespace {

using S = calc::MyHomePageState;
namespace fmt = calc::fmt;

// Cuts the fraction off instead of rounding, so 59.9 is written as 59.
std::string whole(double v) { return fmt::integer(static_cast<long long>(v)); }

// Gives the legend square and the bar the same colour; a caller that wants them to differ changes
// `barColor` afterwards.
SourceEntry entry(std::string key, const Env& env, std::string_view label, Color color, std::string valueText,
                  double value) {
    return {std::move(key), env.tr(label), color, std::move(valueText), color, value};
}

// Elemental Mastery by source, in the panel's order: level, weapon, then each
// artifact piece (main stat before sub stat), then the set, weapon, manual and team.
std::vector<SourceEntry> emSources(const S& s, const Env& env) {
    std::vector<SourceEntry> out;
    // A character with no row in the table gets no base entry. One with a row gets the entry even
    // when the value is 0, unlike the weapon below, which is left out at 0.
    if (const calc::Table<int, int>* levelRow = s.levelEMmap.find(s.currentcharacter)) {
        const int v = levelRow->value(s.level, 0);
        out.push_back(entry("baseEM", env, "baseEM", red(), whole(v), v));
    }
    if (s.weaponEM != 0) out.push_back(entry("weapon", env, "weapon", blue(), whole(s.weaponEM), s.weaponEM));
    if (s.stat1EMOn) out.push_back(entry("a1", env, "a1", yellow(), whole(s.stat1EM), s.stat1EM));
    if (s.stat2EMOn) out.push_back(entry("a2", env, "a2", pink(), whole(s.stat2EM), s.stat2EM));
    // One artifact piece can give two entries, from its main stat and its sub stat. They share
    // label and colour, so the two keys must differ to tell them apart.
    struct Piece {
        const char* main;
        const char* sub;
        const char* label;
        Color color;
        int S::*mainValue;
        int S::*category;
        bool S::*subOn;
        int S::*subValue;
    };
    const Piece pieces[] = {
        {"a3main", "a3", "a3", blueGrey(), &S::a3EM, &S::artifact3mainstatcat, &S::stat3EMOn, &S::stat3EM},
        {"a4main", "a4", "a4", purple(), &S::a4EM, &S::artifact4mainstatcat, &S::stat4EMOn, &S::stat4EM},
        {"a5main", "a5", "a5", teal(), &S::a5EM, &S::artifact5mainstatcat, &S::stat5EMOn, &S::stat5EM},
    };
    for (const Piece& p : pieces) {
        // `mainValue` is used only while the piece's category is 4; for other categories whatever
        // it holds is ignored. The sub stat has a flag of its own and may appear with or without
        // the main one.
        if (s.*p.category == 4)
            out.push_back(entry(p.main, env, p.label, p.color, whole(s.*p.mainValue), s.*p.mainValue));
        if (s.*p.subOn) out.push_back(entry(p.sub, env, p.label, p.color, whole(s.*p.subValue), s.*p.subValue));
    }
    if (s.troupe2pOn) {
        SourceEntry e = entry("troupe", env, "Troupe's Dawnlight 2 set", teal(), "80", 80);
        e.barColor = green(400);  // the only entry whose bar differs from its square
        out.push_back(std::move(e));
    }
    // Needs both the weapon and song 3. The amount is 60 x r + 180, which is 240 at `weaponref` 1
    // and 480 at 5.
    if (s.weapon == "widsith" && s.widsithsong == 3) {
        const int v = 60 * s.weaponref + 180;
        out.push_back(entry("widsith", env, "The Widsith", grey(), whole(v), v));
    }
    // A manual value may have a fraction, so it is written with one decimal instead of going
    // through `whole`.
    if (s.manualEMOn) out.push_back(entry("manual", env, "Manual", red(300), fmt::one(s.manualEM), s.manualEM));
    // This has its own flag and its own refinement, independent of the selected weapon: 25 x r +
    // 75 gives 100 at 1 and 200 at 5.
    if (s.elegyfortheendbuffOn) {
        const int v = 25 * s.elegyfortheendref + 75;
        out.push_back(entry("elegy", env, "Elegy for the End", blue(600), whole(v), v));
    }
    return out;
}

// Bit flags, so that one reaction can accept several set bonuses; a new one needs the next free
// power of two. The number in a name is the percentage that its legend shows.
enum Bonus : unsigned { kNone = 0, kWitch15 = 1, kThunderbird40 = 2, kWitch40 = 4 };

struct BlockSpec {
    const char* key;
    const char* title;
    double S::*percent;
    bool amplifying;  // its EM share is A (vaporize, melt), else S
    unsigned sets;
};

// The order here is the order of the blocks on the card. `sets` says which bonuses may apply to a
// reaction; whether one does also depends on the set's flag in the state.
const BlockSpec kBlocks[] = {
    {"vaporize", "Vaporize Damage Plus", &S::vaporizeDMGpercent, true, kWitch15},
    {"melt", "Melt Damage Plus", &S::meltDMGpercent, true, kWitch15},
    {"superconduct", "Superconduct Damage Plus", &S::superconductDMGpercent, false, kThunderbird40},
    {"overloaded", "Overloaded Damage Plus", &S::overloadDMGpercent, false, kThunderbird40 | kWitch40},
    {"electrocharged", "Electro-Charge Damage Plus", &S::electrochargedDMGpercent, false, kThunderbird40},
    {"shattered", "Shattered Damage Plus", &S::shatteredDMGpercent, false, kNone},
    {"swirl", "Swirl Damage Plus", &S::swirlDMGpercent, false, kNone},
};

// The stored percentage includes the base 100, which the text line takes off: 146.2 is shown as
// "46.2%". At exactly 100 the line is still built, but `showLine` is false.
ReactionBlock block(const S& s, const Env& env, const BlockSpec& b) {
    ReactionBlock out;
    out.key = b.key;
    out.percent = s.*b.percent;
    out.showLine = out.percent > 100;
    out.line = env.tr(b.title) + ":" + fmt::one(out.percent - 100) + "%";
    // Without any Elemental Mastery the entry is left out, so there is no legend for a bar of no
    // width.
    if (s.allEM != 0) {
        // The stored share is a fraction: 0.25 becomes "25.0" in the legend and 5 for the bar.
        const double share = (b.amplifying ? s.basicmeltpercent : s.basicsuperconductpercent) * 100;
        // The segment method doubles its value; the panel hands it a fifth of the share.
        out.sources.push_back({"EM", env.tr("EM"), amber(400), fmt::one(share), amber(400), share / 5});
    }
    // Set bonuses use the same scale as the EM bar, a fifth of the percentage: 15 becomes 3.0 and
    // 40 becomes 8.0. Changing one scale alone would make the segments impossible to compare.
    if ((b.sets & kWitch15) && s.witch4pOn)
        out.sources.push_back(entry("witch", env, "Crimson Witch of Flames 4 Set", red(600), "15", 3.0));
    if ((b.sets & kThunderbird40) && s.thunderbird4pOn)
        out.sources.push_back(entry("thunderbird", env, "Thundering Fury 4 Set", purple(400), "40", 8.0));
    // Reuses the key "witch", which stays unique within a block because no row of `kBlocks`
    // carries both witch flags.
    if ((b.sets & kWitch40) && s.witch4pOn)
        out.sources.push_back(entry("witch", env, "Crimson Witch of Flames 4 Set", red(600), "40", 8.0));
    return out;
}

// `tail` goes into the text only. With a damage of 500 and the tail " × 2" the text doubles the
// hit, but the bar is still drawn from 500.
ReactionDamageLine damageLine(std::string key, const Env& env, std::string_view label, double damage, Color color,
                              std::string_view tail = {}) {
    return {std::move(key), env.tr(label) + ":", fmt::one(damage) + std::string(tail), damage, color};
}

// The caller passes the closing text, bracket included, so that electro-charged can put its " × 2"
// inside the bracket.
std::string header(const Env& env, std::string_view name, double percent, std::string_view close) {
    return env.tr(name) + ":(" + fmt::one(percent) + std::string(close);
}

}  // namespace

ReactionPanelModel reactionPanelModel(const S& s, const Env& env) {
    ReactionPanelModel m;
    m.emLine = env.tr("Elemental Mastery") + ":" + fmt::integer(s.lvlEM) + " + " + fmt::one(s.bonusEM) + " = " +
               fmt::one(s.allEM);
    m.emSources = emSources(s, env);
    // Every reaction gets a block, even one with no sources, so the card keeps the same blocks in
    // the same order as the state changes.
    for (const BlockSpec& b : kBlocks) m.blocks.push_back(block(s, env, b));
    return m;
}

std::vector<TransformativeBlock> transformativeModel(const S& s, const Env& env) {
    std::vector<TransformativeBlock> out;
    // clang-format off
    out.push_back({"superconduct", header(env, "Superconduct", s.superconductDMGpercent, "%)"),
                   {damageLine("dmg", env, "DMG", s.superconductDMG, lightBlue(400))}});
    // The factor 4 scales only the percentage in the header: 150 is shown as 600.0. The damage
    // already stands in the state and is not multiplied again.
    out.push_back({"overloaded", header(env, "Overloaded", 4 * s.overloadDMGpercent, "%)"),
                   {damageLine("dmg", env, "DMG", s.overloadDMG, red(400))}});
    // Likewise 2.4 x 150 is shown as 360.0, for a single hit; the doubling is only written out, in
    // both the header and the damage line.
    out.push_back({"electrocharged", header(env, "Electro-Charged", 2.4 * s.electrochargedDMGpercent, "% × 2)"),
                   {damageLine("dmg", env, "DMG", s.electrochargedDMG, purple(400), " × 2")}});
    out.push_back({"shattered", header(env, "Shattered", s.shatteredDMGpercent, "%)"),
                   {damageLine("dmg", env, "DMG", s.shatteredDMG, grey(400))}});
    out.push_back({"swirl", header(env, "Swirl", s.swirlDMGpercent, "%)"),
                   {damageLine("cryo", env, "DMG on Cryo", s.swirlDMGonCryo, lightBlue(400)),
                    damageLine("pyro", env, "DMG on Pyro", s.swirlDMGonPyro, red(400)),
                    damageLine("hydro", env, "DMG on Hydro", s.swirlDMGonHydro, blue(400)),
                    damageLine("electro", env, "DMG on Electro", s.swirlDMGonElectro, purple(400))},
                   5});
    // clang-format on
    return out;
}

}  // namespace view::panels

namespace view::home {
namespace {

TextStyle line15() { return TextStyle{kBlack, 15, 0, false, true}; }

Node sourceBlock(const State& s, const std::vector<panels::SourceEntry>& sources, bool percentBars) {
    // With nothing to show the two rows stay, but not the padding around them:
    // seven empty blocks would otherwise leave a tall blank strip.
    if (sources.empty()) return column({row({}).keyed("legend"), row({}).keyed("bars")});
    std::vector<Node> legend, segments;
    // Legend and bar segments come from the same loop, so they keep the same order and matching
    // keys. Percent bars expect values already scaled down to a fifth, as `block` prepares them;
    // flat bars take the stat itself.
    for (const panels::SourceEntry& e : sources) {
        legend.push_back(buildStatRow(e.color, e.label, e.valueText).keyed(e.key));
        segments.push_back(
            (percentBars ? buildstatbarpercent(e.barColor, e.barValue) : buildstatbar(s, e.barColor, e.barValue))
                .keyed(e.key));
    }
    return statBlock(std::move(legend), std::move(segments));
}

}  // namespace

Node reactionPanel(const State& s, const Env& env) {
    const panels::ReactionPanelModel m = panels::reactionPanelModel(s, env);
    std::vector<Node> rows;
    rows.push_back(text(m.emLine, line15()).keyed("emline"));
    rows.push_back(sourceBlock(s, m.emSources, false).keyed("emsources"));
    for (const panels::ReactionBlock& b : m.blocks) {
        std::vector<Node> parts;
        // Only the text line depends on the bonus; the source block is added either way.
        if (b.showLine) parts.push_back(text(b.line, line15()).keyed("line"));
        parts.push_back(sourceBlock(s, b.sources, true).keyed("sources"));
        rows.push_back(column(std::move(parts)).keyed(b.key));
    }
    return panelCard("reactionpanel", env.tr("Reaction Panel"), std::move(rows));
}

Node elementalReactionsPanel(const State& s, const Env& env) {
    std::vector<Node> rows;
    bool first = true;
    for (const panels::TransformativeBlock& b : panels::transformativeModel(s, env)) {
        // The gap goes before each block but the first, so none is left at the top or bottom of
        // the card.
        if (!first) rows.push_back(vgap(10));
        first = false;
        std::vector<Node> parts;
        parts.push_back(text(b.header, line15()).keyed("header"));
        for (std::size_t i = 0; i < b.lines.size(); ++i) {
            const panels::ReactionDamageLine& l = b.lines[i];
            // The first line stands 10 below the header and later ones follow at the block's own
            // gap, so swirl's four lines get 10, 5, 5 and 5.
            parts.push_back(vgap(i == 0 ? 10 : b.lineGap));
            parts.push_back(row({text(l.label, line15()), text(l.valueText, TextStyle{l.color, 15, 0, false, true})},
                                {.cross = Align::Baseline})
                                .keyed(l.key));
            // A damage of 5000 gives a bar of 100. The bar is a sibling of the text row, hence the
            // suffix that keeps their keys apart.
            parts.push_back(bar(l.damage / 50, l.color).keyed(l.key + "bar"));
        }
        rows.push_back(column(std::move(parts)).keyed(b.key));
    }
    return panelCard("reactionspanel", env.tr("Elemental Reactions Panel"), std::move(rows), 1.1f);
}

}  // namespace view::home
