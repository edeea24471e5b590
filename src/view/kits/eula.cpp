// Eula's option chips and stack sliders and her rows in the three damage panels.
// None of her rows has a reaction row.
#include <charconv>

#include "calc/format.h"
#include "view/handlers.h"
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

const ToggleChip kConstellations[] = {
    {"eulac1", "Constellation1: Physical DMG +30%", &S::eulac1On},
    {"eulac4", "Constellation4: Lightfall SwordsDMG +25% (enemy less than 50% HP)", &S::eulac4On},
};

// A talent chip whose text carries a figure after its translated prefix; the tooltip
// is the prefix alone.
Node figureChip(const S& s, const Env& env, std::string key, std::string_view prefix, long long figure,
                bool S::*flag) {
    // The figure is joined on after translation, so the prefix alone is the translation key and
    // the figure can change freely. A figure of 60 ends the chip's text with "60%", while the
    // tooltip stays without it.
    const ChipColors colors = talentChipColors();
    const std::string tip = env.tr(prefix);
    Node n = chip(std::move(key), tip + calc::fmt::integer(figure) + "%",
                  ChipSpec{.selected = s.*flag, .choice = false, .tooltip = tip, .selectedColor = colors.selected},
                  handlers::chipAction(flag));
    // The unselected colour is set on the finished node; the spec above passes only the selected
    // one.
    n.fg2 = colors.unselected;
    return n;
}

// "<label>: <value>" beside a blue slider that shows its value over the thumb.
Node stackSlider(const Env& env, std::string key, std::string_view label, const S& s, int S::*field, double min,
                 double max, int divisions) {
    // One int field supplies the slider's position, the caption's number and the action's target.
    // The slider keeps the plain key and the surrounding wrap takes key + "row", so the two stay
    // distinct. The room kept for the caption assumes that max prints at least as wide as any
    // smaller value.
    Node sl = slider(key,
                     SliderSpec{.value = static_cast<double>(s.*field),
                                .min = min,
                                .max = max,
                                .divisions = divisions,
                                .active = blue(),
                                .inactive = blue(200)},
                     handlers::sliderAction(field));
    // The caption keeps the room of its largest value: the slider stays put while dragged.
    const std::string name = env.tr(label) + ": ";
    // In a narrow column the slider goes under its caption.
    return wrap({text(name + calc::fmt::integer(s.*field))
                     .asWideAs(name + calc::fmt::integer(int(max)))
                     .keyed("caption"),
                 std::move(sl)},
                WrapStyle{0, 0, Align::Center})
        .keyed(key + "row");
}

// Any group other than Constellation gets the talent controls. The Grimheart2 figure is 30 per
// stack, so 2 stacks show 60%.
std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    if (group == OptionGroup::Constellation) return toggleChips(s, env, kConstellations);
    std::vector<Node> out;
    out.push_back(wrap({figureChip(s, env, "grimheart1", "Grimheart1: Physical RES & Cyro RES - ",
                                   s.icetideresdecreasepercent, &S::grimheart1On)},
                       WrapStyle{5, 5, Align::Center}));
    // Every position short of the right end stores 1 stack.
    out.push_back(wrap({figureChip(s, env, "grimheart2", "Grimheart2: Increase resistance & DEF + ",
                                   30LL * s.grimheartstacks, &S::grimheart2On),
                        stackSlider(env, "grimheartstacks", "Grimheart Stack", s, &S::grimheartstacks, 1, 2, 30)},
                       WrapStyle{5, 5, Align::Center}));
    // Here 30 divisions over 0 to 30 make one step per stack, unlike the Grimheart slider, whose
    // 30 divisions span only 1 to 2. The count also enters the Lightfall Sword label in burst().
    out.push_back(stackSlider(env, "glacialilluminationstacks", "Glacial Illumination Stack", s,
                              &S::glacialilluminationstacks, 0, 30, 30));
    return out;
}

// A multiplier rounded to two decimals, then shown in its shortest form (183.53, 500.0).
double twoDecimals(double v) {
    // Rounds by way of text: 183.5349 becomes "183.53" and is parsed back to the double nearest to
    // that decimal, which the shortest form then prints without a tail of stray digits. If parsing
    // failed, r would stay 0.
    const std::string t = calc::fmt::fixed(v, 2);
    double r = 0.0;
    std::from_chars(t.data(), t.data() + t.size(), r);
    return r;
}

// For attacks whose multiplier is calculated rather than held in one field. attackRow supplies the
// key, colours and results, then the label is replaced. The multiplier passed in changes only this
// text, not the damage values, and any multiplier field in the spec is overridden.
DamageRow figureRow(const S& s, const Env& env, const AttackRowSpec& attack, double multiplier) {
    DamageRow r = attackRow(s, env, attack);
    const double shown = twoDecimals(multiplier);
    r.label = attackLabel(env, attack.name, &shown, attack.close);
    return r;
}

std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    // This local hides the colour function grey() for the rest of the function.
    const Shades grey = greyBars();
    // clang-format off
    const AttackRowSpec charged[] = {
        {"chargedspinning", "Charged Attack Spinning Damage", &S::chargedattackspinningdmgpercent,
         {&S::chargedattackspinningdmgnc, &S::chargedattackspinningdmgexp, &S::chargedattackspinningdmgc}, grey},
        {"chargedfinal", "Charged Attack Final Damage", &S::chargedattackfinaldmgpercent,
         {&S::chargedattackfinaldmgnc, &S::chargedattackfinaldmgexp, &S::chargedattackfinaldmgc}, grey},
    };
    // clang-format on
    std::vector<DamageRow> shots;
    // Her two charged rows go in as own shots and the shot option stays unset, so they stand
    // between the fifth hit and the plunges.
    for (const AttackRowSpec& r : charged) shots.push_back(attackRow(s, env, r));
    // Empty closes become the plain "%)", so hits 1 and 2 need no mark, while hits 3 and 5 show "%
    // × 2)". The unused sixth entry stays empty.
    std::vector<DamageRow> children =
        genericRows(s, env, {.hits = 5, .hitCloses = {"", "", "% × 2)", "% )", "% × 2)"}}, grey, std::move(shots));
    // The loop row becomes the title, so the whole combo stays readable while the single hits are
    // collapsed.
    DamageRow combo = normalLoopRow(s, env, grey);
    return {tile(std::move(combo), std::move(children))};
}

// A PanelItem is of kind Row by default, so setting the row is enough.
PanelItem item(DamageRow r) {
    PanelItem i;
    i.row = std::move(r);
    return i;
}

std::vector<PanelItem> skill(const S& s, const Env& env) {
    const Shades blue = lightBlueBars();
    DamageRow press =
        attackRow(s, env,
                  {"icetidepress",
                   "IceTide Vortex(press)",
                   &S::icetidevortexpressdmgpercent,
                   {&S::icetidevortexpressdmgnc, &S::icetidevortexpressdmgexp, &S::icetidevortexpressdmgc},
                   blue});
    DamageRow hold = attackRow(s, env,
                               {"icetidehold",
                                "IceTide Vortex(hold)",
                                &S::icetidevortexholddmgpercent,
                                {&S::icetidevortexholddmgnc, &S::icetidevortexholddmgexp, &S::icetidevortexholddmgc},
                                blue});
    DamageRow brand = attackRow(s, env,
                                {"icewhirlbrand",
                                 "Icewhirl Brand",
                                 &S::icewhirlbranddmgpercent,
                                 {&S::icewhirlbranddmgnc, &S::icewhirlbranddmgexp, &S::icewhirlbranddmgc},
                                 blue});
    // The shown multiplier is half the Lightfall Sword's base: a base of 367.06 gives 183.53. The
    // null field in the spec leaves the label to figureRow.
    DamageRow rime = figureRow(s, env,
                               {"roilingrime",
                                "Roiling Rime",
                                nullptr,
                                {&S::roilingrimedmgnc, &S::roilingrimedmgexp, &S::roilingrimedmgc},
                                greyBars()},
                               s.lightfallswordbasedmgpercent / 2);
    std::vector<PanelItem> out;
    // The press row is the title; hold and brand open under it, without reaction rows.
    out.push_back(tile(std::move(press), {std::move(hold), std::move(brand)}));
    out.push_back(item(std::move(rime)));
    return out;
}

std::vector<PanelItem> burst(const S& s, const Env& env) {
    DamageRow glacial =
        attackRow(s, env,
                  {"glacialillumination",
                   "Glacial Illumination",
                   &S::glacialilluminationdmgpercent,
                   {&S::glacialilluminationdmgnc, &S::glacialilluminationdmgexp, &S::glacialilluminationdmgc},
                   lightBlueBars()});
    // The label's multiplier is the base plus the per-stack part times the stacks on the slider:
    // 300 + 60 × 13 = 1080. With 0 stacks it is the base alone. The three results are read
    // ready-made from the state, so this sum must agree with the multiplier they were calculated
    // with.
    DamageRow sword =
        figureRow(s, env,
                  {"lightfallsword",
                   "Lightfall Sword",
                   nullptr,
                   {&S::lightfallsworddmgnc, &S::lightfallsworddmgexp, &S::lightfallsworddmgc},
                   greyBars()},
                  s.lightfallswordbasedmgpercent + s.lighyfallswordperstackdmgpercent * s.glacialilluminationstacks);
    std::vector<PanelItem> out;
    out.push_back(item(std::move(glacial)));
    out.push_back(item(std::move(sword)));
    return out;
}

}  // namespace

KitView eulaView() {
    // These functions are local to the file through the unnamed namespace, so other kits can use
    // the same names for theirs.
    return {.character = "eula", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
