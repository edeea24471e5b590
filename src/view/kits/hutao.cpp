// Hu Tao's option chips and her rows in the three damage panels.
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

const ToggleChip kSanguineRouge[] = {
    {"lowhp", "Sanguine Rouge:When HP is less than 50%, Pyro DMG +33%", &S::lowhpOn},
};
// Kept apart from the chip above because toggleChips takes one set of colours per call.
const ToggleChip kParamitaPapilio[] = {
    {"paramitapapilio", "Paramita Papilio:ATK increase based on Max HP", &S::paramitapapilioOn},
};
const ToggleChip kConstellations[] = {
    {"hutaoc2", "Constellation2: Blood Blossom DMG +10% Max HP", &S::hutaoc2On},
    {"hutaoc6", "Constellation6: Crit Rate + 100%", &S::hutaoc6On},
};

// The two talent chips differ in colour but share one wrap.
std::vector<Node> talents(const S& s, const Env& env) {
    // toggleChips returns wraps with the chips as their children, so the chips are moved out of
    // both results and the emptied wraps are dropped.
    std::vector<Node> chips;
    for (Node& w : toggleChips(s, env, kSanguineRouge, talentChipColors()))
        for (Node& c : w.children) chips.push_back(std::move(c));
    for (Node& w : toggleChips(s, env, kParamitaPapilio, {red(), red(200)}))
        for (Node& c : w.children) chips.push_back(std::move(c));
    return {wrap(std::move(chips), WrapStyle{10, 5, Align::Center})};
}

// Any group other than Talents gets the constellation chips.
std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    if (group == OptionGroup::Talents) return talents(s, env);
    return toggleChips(s, env, kConstellations);
}

Shades redBars() { return {red(200), red(400), red(600)}; }

// Amplifying reactions of her Pyro: Vaporize at 1.5, Melt at 2.
std::vector<DamageRow> reactions(const S& s, const Env& env, const DamageRow& of) {
    // Both rows scale the same attack independently: with both percentages at 100, a value of 1000
    // becomes 1500 for Vaporize and 2000 for Melt. The attack's key prefixes theirs, as in
    // "hutaochargedatk-melt". The row passed in must still hold its key and values, so call this
    // before moving it into a tile.
    return {
        reactionRow(s, env, of,
                    {.name = "Vaporize", .factor = 1.5, .percent = &S::vaporizeDMGpercent, .bars = redBars()}),
        reactionRow(s, env, of, {.name = "Melt", .factor = 2, .percent = &S::meltDMGpercent, .bars = redBars()}),
    };
}

// The hits and plunges use the shared multiplier fields but her own result fields. genericRows
// reads the shared results, so it cannot supply these rows.
std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    // Pyro (red) under Paramita Papilio, Physical (grey) otherwise.
    const Shades bars = s.paramitapapilioOn ? redBars() : greyBars();
    // clang-format off
    const AttackRowSpec rows[] = {
        {"hutaohit1", "1-Hit Damage", &S::hit1dmgpercent, {&S::hutaohit1dmgnc, &S::hutaohit1dmgexp, &S::hutaohit1dmgc}, bars},
        {"hutaohit2", "2-Hit Damage", &S::hit2dmgpercent, {&S::hutaohit2dmgnc, &S::hutaohit2dmgexp, &S::hutaohit2dmgc}, bars},
        {"hutaohit3", "3-Hit Damage", &S::hit3dmgpercent, {&S::hutaohit3dmgnc, &S::hutaohit3dmgexp, &S::hutaohit3dmgc}, bars},
        {"hutaohit4", "4-Hit Damage", &S::hit4dmgpercent, {&S::hutaohit4dmgnc, &S::hutaohit4dmgexp, &S::hutaohit4dmgc}, bars,
         "% × 3)"},
        {"hutaohit5", "5-Hit Damage", &S::hit5dmgpercent, {&S::hutaohit5dmgnc, &S::hutaohit5dmgexp, &S::hutaohit5dmgc}, bars},
        {"hutaoplunge", "Plunge Damage", &S::plungedmgpercent,
         {&S::hutaoplungedmgnc, &S::hutaoplungedmgexp, &S::hutaoplungedmgc}, bars},
        {"hutaolplunge", "Low Plunge Damage", &S::lplungedmgpercent,
         {&S::hutaolplungedmgnc, &S::hutaolplungedmgexp, &S::hutaolplungedmgc}, bars},
        {"hutaohplunge", "High Plunge Damage", &S::hplungedmgpercent,
         {&S::hutaohplungedmgnc, &S::hutaohplungedmgexp, &S::hutaohplungedmgc}, bars},
    };
    // clang-format on
    DamageRow charged = attackRow(s, env,
                                  {"hutaochargedatk",
                                   "Charged Attack Damage",
                                   &S::chargedattackdmgpercent,
                                   {&S::hutaochargedatkdmgnc, &S::hutaochargedatkdmgexp, &S::hutaochargedatkdmgc},
                                   bars,
                                   "% )"});
    // Only a Pyro charged attack can vaporize or melt.
    std::vector<DamageRow> body;
    // The reaction rows are put in first, so they stand directly under the charged attack's title
    // and above the hits. With the toggle off, body starts empty and holds only the hits and
    // plunges.
    if (s.paramitapapilioOn) body = reactions(s, env, charged);
    for (const AttackRowSpec& r : rows) body.push_back(attackRow(s, env, r));
    // charged is moved only now, after reactions() has read it.
    return {tile(std::move(charged), std::move(body))};
}

// The item keeps its default kind, so this is a plain row that does not open, and it gets no
// reaction rows.
std::vector<PanelItem> skill(const S& s, const Env& env) {
    PanelItem row;
    row.row = attackRow(s, env,
                        {"bloodblossom",
                         "Blood Blossom DMG",
                         &S::bloodblossomdmgpercent,
                         {&S::bloodblossomdmgnc, &S::bloodblossomdmgexp, &S::bloodblossomdmgc},
                         redBars()});
    return {std::move(row)};
}

// The low-HP toggle selects only which multiplier the label shows. The three result fields are the
// same in both cases, so the state must already hold the results for the current toggle.
std::vector<PanelItem> burst(const S& s, const Env& env) {
    // The label shows the multiplier in use.
    DamageRow soother = attackRow(s, env,
                                  {"spiritsoother",
                                   "Spirit Soother DMG",
                                   s.lowhpOn ? &S::spiritsootherlowhpdmgpercent : &S::spiritsootherdmgpercent,
                                   {&S::spiritsootherdmgnc, &S::spiritsootherdmgexp, &S::spiritsootherdmgc},
                                   redBars()});
    // Built in its own statement because reactions() reads soother, which the next line moves.
    // Within a single call the order of the two arguments would not be fixed.
    std::vector<DamageRow> body = reactions(s, env, soother);
    return {tile(std::move(soother), std::move(body))};
}

}  // namespace

KitView hutaoView() {
    return {.character = "hutao", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
