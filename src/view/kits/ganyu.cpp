// Ganyu's option chips and her rows in the three damage panels.
#include "calc/format.h"
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

const ToggleChip kTalents[] = {
    {"undividedheart", "Undivided Heart: CRIT Rate + 20%", &S::undividedheartOn},
    {"harmonyheavenearth", "Harmony between Heaven and Earth: Cryo DMG + 20%", &S::harmonyheavenearthOn},
};
const ToggleChip kConstellations[] = {
    {"ganyuc1", "Constellation1: Enemy Cryo Res -15%", &S::ganyuc1On},
};

std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    // Any group other than Talents gets the constellation chip. Only the talents are given colours
    // of their own.
    if (group == OptionGroup::Talents) return toggleChips(s, env, kTalents, talentChipColors());
    return toggleChips(s, env, kConstellations);
}

// Her Cryo hits melt at 1.5 x the melt percentage.
ReactionSpec melt() {
    // labelColor stays 0, so reactionRow falls back to red for the label, while the bars keep her
    // Cryo shades.
    return {.name = "Melt", .factor = 1.5, .percent = &S::meltDMGpercent, .bars = lightBlueBars()};
}

// The attack becomes the title, and its melt row comes last, after any rows passed in before. The
// melt row has to be made first, because it reads the key and values of own, which is then moved
// into the tile.
PanelItem meltTile(const S& s, const Env& env, const AttackRowSpec& opts, std::vector<DamageRow> before = {}) {
    DamageRow own = attackRow(s, env, opts);
    before.push_back(reactionRow(s, env, own, melt()));
    return tile(std::move(own), std::move(before));
}

std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    const Shades blue = lightBlueBars();
    // Gives ten grey rows: six hits, the aimed shot and three plunges. None of them has a melt
    // row.
    std::vector<DamageRow> hits = genericRows(s, env, {.hits = 6, .shot = Generic::Aim}, greyBars());

    std::vector<PanelItem> out;
    // The generic rows are folded into this first tile, above its melt row, so they stay hidden
    // until it is opened.
    out.push_back(meltTile(s, env,
                           {"caim",
                            "Charged Aim Shoot Damage",
                            &S::ganyucaimdmgpercent,
                            {&S::ganyucaimdmgnc, &S::ganyucaimdmgexp, &S::ganyucaimdmgc},
                            blue},
                           std::move(hits)));
    out.push_back(meltTile(s, env,
                           {"frostflake",
                            "Frostflake Arrow",
                            &S::frostflakedmgpercent,
                            {&S::frostflakedmgnc, &S::frostflakedmgexp, &S::frostflakedmgc},
                            blue}));
    out.push_back(meltTile(s, env,
                           {"frostflakebloom",
                            "Frostflake Bloom",
                            &S::frostflakebloomdmgpercent,
                            {&S::frostflakebloomdmgnc, &S::frostflakebloomdmgexp, &S::frostflakebloomdmgc},
                            blue}));
    // Without a multiplier the label is the name alone. The melt row still works, because it
    // scales the three results and not the multiplier.
    out.push_back(meltTile(s, env,
                           {"frostflakeall",
                            "Frostflake Arrow All",
                            nullptr,
                            {&S::frostflakealldmgnc, &S::frostflakealldmgexp, &S::frostflakealldmgc},
                            blue}));
    return out;
}

// The HP line comes first and has no reaction. Its bar is the HP divided by 500, so 25000 HP gives
// a width of 50.
std::vector<PanelItem> skill(const S& s, const Env& env) {
    std::vector<PanelItem> out;
    // A plain bar: no damage scale.
    out.push_back(lineItem(env, "qilinhp", "Trail of the Qilin HP", calc::fmt::shortest(s.trailoftheqilinhp),
                           s.trailoftheqilinhp / 500));
    out.push_back(meltTile(s, env,
                           {"qilin",
                            "Trail of the Qilin DMG",
                            &S::trailoftheqilindmgpercent,
                            {&S::trailoftheqilindmgnc, &S::trailoftheqilindmgexp, &S::trailoftheqilindmgc},
                            lightBlueBars()}));
    return out;
}

// The slash in the name is part of a single translation key here, unlike in loopRow, which
// translates its two parts separately.
std::vector<PanelItem> burst(const S& s, const Env& env) {
    std::vector<PanelItem> out;
    out.push_back(meltTile(s, env,
                           {"celestialshower",
                            "Celestial Shower/per Ice Shard",
                            &S::celestialshowerdmgpercent,
                            {&S::celestialshowerdmgnc, &S::celestialshowerdmgexp, &S::celestialshowerdmgc},
                            lightBlueBars()}));
    return out;
}

}  // namespace

KitView ganyuView() {
    return {.character = "ganyu", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
