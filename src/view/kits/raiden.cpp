// Raiden's talent chip and Resolve slider, her constellation chip, and her rows in
// the three damage panels: the generic hits in grey, her Electro attacks in purple.
#include "calc/format.h"
#include "view/handlers.h"
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

// The array can grow without touching the code below, since toggleChips takes it as a span. The
// key identifies the chip, the second text is looked up by env.tr, and the member pointer is the
// flag.
const ToggleChip kConstellations[] = {
    {"raidenc2", "Constellation2: Musou no Hitotachi and Musou Isshin ignore 60% of opponents' DEF", &S::raidenc2On},
};

std::vector<Node> talents(const S& s, const Env& env) {
    // Shows what always applies; tapping it changes nothing.
    const std::string label = env.tr("Enlightened One:Musou Isshin Energy restoration +") +
                              calc::fmt::one(s.musouisshinenergyrestorationpercent) + "%(" +
                              calc::fmt::one(s.musouisshinenergyrestorationvalue) + env.tr(") & Electro DMG +") +
                              calc::fmt::one((s.allER - 100) * 0.4) + "%";
    // Selected is fixed to true and the action is only a rebuild, so no state hangs on this chip.
    // The last figure of its label is worked out here rather than read from a result: with allER
    // at 250 it is (250 - 100) * 0.4 = 60.
    Node enlightened =
        chip("enlightenedone", label,
             ChipSpec{.selected = true, .choice = false, .tooltip = label, .selectedColor = purple(200)},
             handlers::rebuildAction());
    // The unselected fill is set to the same shade as the selected one, so the chip has one look
    // only.
    enlightened.fg2 = purple(200);

    // Sixty divisions over 0 to 60 make each stop one whole stack. The caption below takes its
    // reserved width from opts.max, so a change of the maximum carries over to it; the divisions
    // must be changed along with it to keep steps of one.
    SliderSpec opts{.value = double(s.resolvestacks),
                    .min = 0,
                    .max = 60,
                    .divisions = 60,
                    .active = purple(),
                    .inactive = purple(200)};
    // The caption keeps the room of its largest value: the slider stays put while dragged.
    const std::string name = env.tr("Resolve Stack") + ": ";
    // In a narrow column the slider goes under its caption.
    Node stacks = wrap({text(name + calc::fmt::integer(s.resolvestacks), TextStyle{kBlack, 15})
                            .asWideAs(name + calc::fmt::integer(int(opts.max)))
                            .keyed("caption"),
                        slider("resolvestacks", opts, handlers::sliderAction(&S::resolvestacks))},
                       WrapStyle{0, 0, Align::Center});
    // Two separate nodes: the chip in a wrap of its own, then the caption and slider row under its
    // own key.
    return {wrap({std::move(enlightened)}, WrapStyle{5, 5, Align::Center}),
            std::move(stacks).keyed("resolvestacksrow")};
}

std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    // OptionGroup has two values, so whatever is not Talents is Constellation here; a third value
    // would need its own branch. The constellation chip passes no colours and gets the toolkit's
    // defaults.
    if (group == OptionGroup::Talents) return talents(s, env);
    return toggleChips(s, env, kConstellations);
}

std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    const Shades grey = greyBars();
    // The closing texts go by hit position, so the fourth entry marks hit 4 as a double strike.
    // Her charged attack comes from the shared Generic::Charged row.
    std::vector<DamageRow> hits =
        genericRows(s, env, {.hits = 5, .hitCloses = {"", "", "", "% × 2)"}, .shot = Generic::Charged}, grey);
    // The loop row is the tile's head and the hits are its children.
    return {tile(normalLoopRow(s, env, grey), std::move(hits))};
}

// Her skill and burst rows both take their shades from here, so changing these three values
// recolours all her purple bars.
Shades purpleBars() { return {purple(500), purple(700), purple(900)}; }

std::vector<PanelItem> skill(const S& s, const Env& env) {
    // The row is kept in a variable that is not const because its label is extended before it is
    // handed over.
    DamageRow omen = attackRow(s, env,
                               {"transcendence",
                                "Transcendence: Baleful Omen",
                                &S::transcendencedmgpercent,
                                {&S::transcendencedmgnc, &S::transcendencedmgexp, &S::transcendencedmgc},
                                purpleBars()});
    // Added after attackRow has written the name and multiplier, so the bonus ends the label. The
    // percent sign belongs to the translated text, not to the number: a buff of 0.3 adds " 0.3%
    // Per energy E-Burst DMG Bonus" in the untranslated wording.
    omen.label += " " + calc::fmt::shortest(s.transcendenceburstbuff) + env.tr("% Per energy E-Burst DMG Bonus");
    DamageRow co = attackRow(s, env,
                             {"transcendenceco",
                              "Transcendence: Baleful Omen Coordinated Atk",
                              &S::transcendencecodmgpercent,
                              {&S::transcendencecodmgnc, &S::transcendencecodmgexp, &S::transcendencecodmgc},
                              purpleBars()});
    // The panel's row spacing puts the gap of 10 between the two.
    return {PanelItem{.row = std::move(omen)}, PanelItem{.row = std::move(co)}};
}

// "<name>:(<multiplier>%) + Resolve Bonus:(<per stack x stacks, two decimals>%)"
DamageRow musouRow(const S& s, const Env& env, const AttackRowSpec& attack, double perStack) {
    // Expects a spec whose closing text ends in "%) + ", as the lambda in burst makes it. The
    // label attackRow returns is then left open for the bonus added next; with another closing the
    // two parts would run together.
    DamageRow r = attackRow(s, env, attack);
    // Only the label shows the bonus per stack times stacks; the row's damage values are not
    // touched here. For example, 3.5 per stack at 20 stacks gives 70 and is written "70.00%)". At
    // zero stacks the part is still shown, as "0.00%)".
    r.label += env.tr("Resolve Bonus") + ":(" + calc::fmt::fixed(perStack * s.resolvestacks, 2) + "%)";
    return r;
}

std::vector<PanelItem> burst(const S& s, const Env& env) {
    // Fixes the purple bars and the open closing text for all the burst's attacks, so the table
    // below names only key, label, multiplier and results. A spec made here must go through
    // musouRow, or its label would end in a stray plus sign.
    auto attack = [](std::string_view key, std::string_view name, double S::*m, calc::engine::ResultFields3 v) {
        return AttackRowSpec{key, name, m, v, purpleBars(), "%) + "};
    };
    // clang-format off
    const AttackRowSpec body[] = {
        attack("musoushinsetsuhit1", "1-Hit Damage", &S::musoushinsetsuhit1dmgpercent,
             {&S::musoushinsetsuhit1dmgnc, &S::musoushinsetsuhit1dmgexp, &S::musoushinsetsuhit1dmgc}),
        attack("musoushinsetsuhit2", "2-Hit Damage", &S::musoushinsetsuhit2dmgpercent,
             {&S::musoushinsetsuhit2dmgnc, &S::musoushinsetsuhit2dmgexp, &S::musoushinsetsuhit2dmgc}),
        attack("musoushinsetsuhit3", "3-Hit Damage", &S::musoushinsetsuhit3dmgpercent,
             {&S::musoushinsetsuhit3dmgnc, &S::musoushinsetsuhit3dmgexp, &S::musoushinsetsuhit3dmgc}),
        attack("musoushinsetsuhit4", "4-Hit Damage", &S::musoushinsetsuhit4dmgpercent,
             {&S::musoushinsetsuhit4dmgnc, &S::musoushinsetsuhit4dmgexp, &S::musoushinsetsuhit4dmgc}),
        attack("musoushinsetsuhit5", "5-Hit Damage", &S::musoushinsetsuhit5dmgpercent,
             {&S::musoushinsetsuhit5dmgnc, &S::musoushinsetsuhit5dmgexp, &S::musoushinsetsuhit5dmgc}),
        attack("musoushinsetsuchargedatk", "Charged Attack Damage", &S::musoushinsetsuchargedatkdmgpercent,
             {&S::musoushinsetsuchargedatkdmgnc, &S::musoushinsetsuchargedatkdmgexp,
              &S::musoushinsetsuchargedatkdmgc}),
        attack("musoushinsetsuplunge", "Plunge Damage", &S::musoushinsetsuplungedmgpercent,
             {&S::musoushinsetsuplungedmgnc, &S::musoushinsetsuplungedmgexp, &S::musoushinsetsuplungedmgc}),
        attack("musoushinsetsulplunge", "Low Plunge Damage", &S::musoushinsetsulplungedmgpercent,
             {&S::musoushinsetsulplungedmgnc, &S::musoushinsetsulplungedmgexp, &S::musoushinsetsulplungedmgc}),
        attack("musoushinsetsuhplunge", "High Plunge Damage", &S::musoushinsetsuhplungedmgpercent,
             {&S::musoushinsetsuhplungedmgnc, &S::musoushinsetsuhplungedmgexp, &S::musoushinsetsuhplungedmgc}),
    };
    // clang-format on
    std::vector<DamageRow> rows;
    // The hits, the charged attack and the plunges share one bonus per stack, resolvepercent, and
    // appear in the order of the table.
    for (const AttackRowSpec& b : body) rows.push_back(musouRow(s, env, b, s.resolvepercent));
    // The opening strike heads the tile and has a per-stack value of its own, resolveinitpercent.
    // Passing the body's value here would show the wrong bonus with no error from the compiler.
    DamageRow head =
        musouRow(s, env,
                 attack("musounohitotachi", "Musounohitotachi", &S::musounohitotachidmgpercent,
                        {&S::musounohitotachidmgnc, &S::musounohitotachidmgexp, &S::musounohitotachidmgc}),
                 s.resolveinitpercent);
    return {tile(std::move(head), std::move(rows))};
}

}  // namespace

// The character key must equal the value held in currentcharacter, or the lookup finds nothing.
// The functions named here sit in the unnamed namespace, which lets every kit use the same names,
// such as skill and burst, without clashing at link time.
KitView raidenView() {
    return {.character = "raiden", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
