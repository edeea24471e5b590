// Tartaglia's rows in the three damage panels; he has no options of his own.
#include "calc/format.h"
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

Shades blueBars() { return {blue(200), blue(400), blue(600)}; }

ReactionSpec vaporize() {
    return {.name = "Vaporize", .factor = 2, .percent = &S::vaporizeDMGpercent, .labelColor = blue(),
            .bars = blueBars()};
}

// "<name>/per loop:(100%)": a whole loop of hits at their own multipliers.
DamageRow loopRow(const S& s, const Env& env, std::string key, std::string_view name,
                  const calc::engine::ResultFields3& values, Shades bars) {
    return {std::move(key), kBlack, env.tr(name) + "/" + env.tr("per loop") + ":(100%)", bars,
            s.*values.nc, s.*values.exp, s.*values.c};
}

std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    const Shades grey = greyBars();
    const Shades blue = blueBars();
    const AttackRowSpec rows[] = {
        genericRow(Generic::Hit1, grey),
        genericRow(Generic::Hit2, grey),
        genericRow(Generic::Hit3, grey),
        genericRow(Generic::Hit4, grey),
        genericRow(Generic::Hit5, grey),
        genericRow(Generic::Hit6, grey),
        genericRow(Generic::Aim, grey),
        genericRow(Generic::Plunge, grey),
        genericRow(Generic::LowPlunge, grey),
        genericRow(Generic::HighPlunge, grey),
        {"caim", "Charged Aim Shoot Damage", &S::tartagliacaimdmgpercent,
         {&S::tartagliacaimdmgnc, &S::tartagliacaimdmgexp, &S::tartagliacaimdmgc}, blue},
        {"riptideflash", "Riptide Flash Damage", &S::riptideflashdmgpercent,
         {&S::riptideflashdmgnc, &S::riptideflashdmgexp, &S::riptideflashdmgc}, blue, "% × 3)"},
        {"riptideburst", "Riptide Burst Damage", &S::riptideburstdmgpercent,
         {&S::riptideburstdmgnc, &S::riptideburstdmgexp, &S::riptideburstdmgc}, blue},
    };
    std::vector<DamageRow> body;
    for (const AttackRowSpec& r : rows) body.push_back(attackRow(s, env, r));
    return {tile(loopRow(s, env, "natkall", "Normal Attack Damage",
                         {&S::natkalldmgnc, &S::natkalldmgexp, &S::natkalldmgc}, grey),
                 std::move(body))};
}

std::vector<PanelItem> skill(const S& s, const Env& env) {
    const Shades blue = blueBars();
    const AttackRowSpec hits[] = {
        {"ragingtidestancechange", "Raging Tide Stance Change Damage", &S::ragingtidestancechangedmgpercent,
         {&S::ragingtidestancechangedmgnc, &S::ragingtidestancechangedmgexp, &S::ragingtidestancechangedmgc}, blue},
        {"ragingtidehit1", "1-Hit Damage", &S::ragingtidehit1dmgpercent,
         {&S::ragingtidehit1dmgnc, &S::ragingtidehit1dmgexp, &S::ragingtidehit1dmgc}, blue},
        {"ragingtidehit2", "2-Hit Damage", &S::ragingtidehit2dmgpercent,
         {&S::ragingtidehit2dmgnc, &S::ragingtidehit2dmgexp, &S::ragingtidehit2dmgc}, blue},
        {"ragingtidehit3", "3-Hit Damage", &S::ragingtidehit3dmgpercent,
         {&S::ragingtidehit3dmgnc, &S::ragingtidehit3dmgexp, &S::ragingtidehit3dmgc}, blue},
        {"ragingtidehit4", "4-Hit Damage", &S::ragingtidehit4dmgpercent,
         {&S::ragingtidehit4dmgnc, &S::ragingtidehit4dmgexp, &S::ragingtidehit4dmgc}, blue},
        {"ragingtidehit5", "5-Hit Damage", &S::ragingtidehit5dmgpercent,
         {&S::ragingtidehit5dmgnc, &S::ragingtidehit5dmgexp, &S::ragingtidehit5dmgc}, blue},
        {"ragingtidehit6", "6-Hit Damage", &S::ragingtidehit6dmgpercent,
         {&S::ragingtidehit6dmgnc, &S::ragingtidehit6dmgexp, &S::ragingtidehit6dmgc}, blue},
    };
    std::vector<DamageRow> body;
    for (const AttackRowSpec& r : hits) body.push_back(attackRow(s, env, r));
    // The charged attack's multiplier is shown to one decimal (261.28999999999996 as 261.3).
    DamageRow charged = attackRow(s, env,
                                  {"ragingtidechargedatk", "Charged Attack Damage", nullptr,
                                   {&S::ragingtidechargedatkdmgnc, &S::ragingtidechargedatkdmgexp,
                                    &S::ragingtidechargedatkdmgc},
                                   blue});
    charged.label += ":(" + calc::fmt::one(s.ragingtidechargedatkdmgpercent) + "%)";
    body.push_back(std::move(charged));
    body.push_back(attackRow(s, env,
                             {"riptideslash", "Riptide Slash Damage", &S::riptideslashdmgpercent,
                              {&S::riptideslashdmgnc, &S::riptideslashdmgexp, &S::riptideslashdmgc}, blue}));
    return {tile(loopRow(s, env, "ragingtidenatkall", "Raging Tide Normal Attack Damage",
                         {&S::ragingtidenatkalldmgnc, &S::ragingtidenatkalldmgexp, &S::ragingtidenatkalldmgc}, blue),
                 std::move(body))};
}

std::vector<PanelItem> burst(const S& s, const Env& env) {
    const Shades blue = blueBars();
    const AttackRowSpec attacks[] = {
        {"havocobliterationmelee", "Havoc:Obliteration Melee Damage", &S::havocobliterationmeleedmgpercent,
         {&S::havocobliterationmeleedmgnc, &S::havocobliterationmeleedmgexp, &S::havocobliterationmeleedmgc}, blue},
        {"havocobliterationranged", "Havoc:Obliteration Ranged Damage", &S::havocobliterationrangeddmgpercent,
         {&S::havocobliterationrangeddmgnc, &S::havocobliterationrangeddmgexp, &S::havocobliterationrangeddmgc},
         blue},
        {"riptideblast", "Riptide Blast Damage", &S::riptideblastdmgpercent,
         {&S::riptideblastdmgnc, &S::riptideblastdmgexp, &S::riptideblastdmgc}, blue},
    };
    std::vector<PanelItem> out;
    for (const AttackRowSpec& a : attacks) {
        DamageRow own = attackRow(s, env, a);
        DamageRow vap = reactionRow(s, env, own, vaporize());
        out.push_back(tile(std::move(own), {std::move(vap)}));
    }
    return out;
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

KitView tartagliaView() { return {.character = "tartaglia", .damageItems = damageItems}; }

}  // namespace view::kits
