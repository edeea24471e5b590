// Xingqiu's talent and constellation chips and his rows in the three damage panels.
#include "calc/format.h"
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

const ToggleChip kTalents[] = {
    {"raindrops", "Blades Amidst Raindrops: Xingqiu gains 20% Hydro DMG Bonus", &S::raindropsOn},
};
const ToggleChip kConstellations[] = {
    {"xingqiuc2", "Constellation2: sword rain - 15% Hydro RES for 4s", &S::xingqiuc2On},
    {"xingqiuc4",
     "Constellation4:For the duration of Guhua Sword:Raincutter, Guhua Sword:Fatal Rainscreen DMG + 50%",
     &S::xingqiuc4On},
};

std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    const ChipColors colors{blue(300), 0};
    if (group == OptionGroup::Talents) return toggleChips(s, env, kTalents, colors);
    // The constellation chips stand in one column.
    std::vector<Node> chips = std::move(toggleChips(s, env, kConstellations, colors).front().children);
    return {column(std::move(chips), FlexStyle{5, Align::Start, Align::Center})};
}

Shades blueBars() { return {blue(200), blue(400), blue(600)}; }

PanelItem vaporizeTile(const S& s, const Env& env, const AttackRowSpec& attack) {
    DamageRow own = attackRow(s, env, attack);
    DamageRow v = reactionRow(s, env, own,
                              {.name = "Vaporize", .factor = 2, .percent = &S::vaporizeDMGpercent,
                               .labelColor = blue(), .bars = blueBars()});
    return tile(std::move(own), {std::move(v)});
}

std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    const Shades grey = greyBars();
    // Hits 3 and 5 strike twice: the mark is text only, the values are one strike's.
    const AttackRowSpec generic[] = {
        genericRow(Generic::Hit1, grey),
        genericRow(Generic::Hit2, grey),
        genericRow(Generic::Hit3, grey, "%× 2)"),
        genericRow(Generic::Hit4, grey),
        genericRow(Generic::Hit5, grey, "%× 2)"),
        {"charged", "Charged Attack Damage", &S::chargedattackdmgpercent,
         {&S::chargedatkdmgnc, &S::chargedatkdmgexp, &S::chargedatkdmgc}, grey},
        genericRow(Generic::Plunge, grey),
        genericRow(Generic::LowPlunge, grey),
        genericRow(Generic::HighPlunge, grey),
    };
    std::vector<DamageRow> hits;
    for (const AttackRowSpec& g : generic) {
        DamageRow r = attackRow(s, env, g);
        // The charged multiplier is stored with float residues: shown with one decimal.
        if (g.key == "charged")
            r.label = env.tr(g.name) + ":(" + calc::fmt::one(s.chargedattackdmgpercent) + "%)";
        hits.push_back(std::move(r));
    }
    DamageRow loop{"natkall", kBlack, env.tr("Normal Attack Damage") + "/" + env.tr("per loop") + ":(100%)", grey,
                   s.natkalldmgnc, s.natkalldmgexp, s.natkalldmgc};
    return {tile(std::move(loop), std::move(hits))};
}

std::vector<PanelItem> skill(const S& s, const Env& env) {
    return {vaporizeTile(s, env,
                         {"fatalrainscreen1", "Guhua Sword:Fatal Rainscreen 1hit Damage",
                          &S::fatalrainscreen1hitdmgpercent,
                          {&S::fatalrainscreen1hitdmgnc, &S::fatalrainscreen1hitdmgexp, &S::fatalrainscreen1hitdmgc},
                          blueBars()}),
            vaporizeTile(s, env,
                         {"fatalrainscreen2", "Guhua Sword:Fatal Rainscreen 2hit Damage",
                          &S::fatalrainscreen2hitdmgpercent,
                          {&S::fatalrainscreen2hitdmgnc, &S::fatalrainscreen2hitdmgexp, &S::fatalrainscreen2hitdmgc},
                          blueBars()})};
}

std::vector<PanelItem> burst(const S& s, const Env& env) {
    return {vaporizeTile(s, env,
                         {"raincutter", "Guhua Sword:Raincutter rain sword Damage", &S::raincutterdmgpercent,
                          {&S::raincutterdmgnc, &S::raincutterdmgexp, &S::raincutterdmgc}, blueBars()})};
}

std::vector<PanelItem> damageItems(DamageCard card, const S& s, const Env& env) {
    switch (card) {
        case DamageCard::NormalAttack: return normalAttack(s, env);
        case DamageCard::Skill: return skill(s, env);
        case DamageCard::Burst: return burst(s, env);
    }
    return {};
}

}  // namespace

KitView xingqiuView() { return {.character = "xingqiu", .options = options, .damageItems = damageItems}; }

}  // namespace view::kits
