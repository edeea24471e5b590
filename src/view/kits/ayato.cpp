// Ayato's talent and constellation options and his rows in the three damage panels.
#include "calc/format.h"
#include "view/handlers.h"
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

// The flag is also what constellations() compares to find the entry that needs its own handler, so
// ayatoc2On must stay tied to the second entry's chip.
const ToggleChip kConstellations[] = {
    {"ayatoc1", "Constellation1: Shunsuiken DMG + 40% against enemies with 50%HP or less", &S::ayatoc1On},
    {"ayatoc2", "Constellation2: Namisen Max Stack increase to 5.Max HP +50% when at least 3 Namisen Stacks",
     &S::ayatoc2On},
    {"ayatoc6", "Constellation6: 2 extra Shunsuiken, DMG based on 450% ATK", &S::ayatoc6On},
};

// The label doubles as the tooltip, which is why it is taken by reference and copied twice instead
// of moved.
Node filterChip(std::string key, const std::string& label, bool selected, Action a) {
    return chip(std::move(key), label,
                ChipSpec{.selected = selected, .choice = false, .tooltip = label, .selectedColor = blue(300)},
                std::move(a));
}

// The slider and its caption read the same count, so they agree on each build.
Node namisenStackRow(const S& s, const Env& env) {
    SliderSpec opts;
    opts.value = s.namisenstacks;
    opts.min = 0;
    // Maximum and divisions must change together: 4 over 4 or 5 over 5 both give steps of one
    // stack. The count is not clamped here. It fits the shorter range because switching the second
    // constellation puts it back to 4, so a count of 5 does not outlive the range that allowed it.
    opts.max = s.ayatoc2On ? 5 : 4;
    opts.divisions = s.ayatoc2On ? 5 : 4;
    opts.active = blue();
    opts.inactive = blue(300);
    // In a narrow column the slider goes under its caption. The row takes the
    // column's width, so the chips above and below it stay centred in it.
    return wrap({text(env.tr("Namisen Stack") + ": " + calc::fmt::integer(s.namisenstacks), TextStyle{kBlack, 15})
                     .keyed("caption"),
                 slider("namisenstacks", opts, handlers::sliderAction(&S::namisenstacks))},
                WrapStyle{0, 0, Align::Center, Align::Center})
        .keyed("namisenstackrow");
}

std::vector<Node> talents(const S& s, const Env& env) {
    // Both captions take their numbers from the state, so they follow a change of the bonuses at
    // the next build.
    const std::string namisen =
        env.tr("Namisen:Shunsuiken DMG +") + calc::fmt::one(s.namisendmgbonuspercent) + env.tr("% Max HP/Stack");
    const std::string suiyuu = env.tr("Kamisato Art:Suiyuu:Chara within Normal ATK DMG +") +
                               calc::fmt::one(s.suiyuunormalatkdmgbonuspercent) + "%";
    // The Namisen chip only tells the bonus per stack: always selected, tapping changes nothing.
    return {column({filterChip("namisen", namisen, true, handlers::rebuildAction()), namisenStackRow(s, env),
                    filterChip("suiyuu", suiyuu, s.suiyuuOn, handlers::chipAction(&S::suiyuuOn))},
                   FlexStyle{5, Align::Start, Align::Center})};
}

// Chips differ only in their action. Three table entries go through one loop, and the comparison
// of member pointers singles out the second: a plain chipAction there would not touch the stack
// count, which could then lie beyond the slider's end.
std::vector<Node> constellations(const S& s, const Env& env) {
    std::vector<Node> chips;
    for (const ToggleChip& c : kConstellations) {
        const std::string label = env.tr(c.label);
        // The second constellation changes the stack range: the count goes back to 4 either way.
        Action a =
            c.flag == &S::ayatoc2On
                ? handlers::updating([](S& st, const Value& v) { handlers::ayatoc2chiphandler(st, asBool(v)); })
                : handlers::chipAction(c.flag);
        chips.push_back(filterChip(std::string(c.key), label, s.*c.flag, std::move(a)));
    }
    return {column(std::move(chips), FlexStyle{5, Align::Start, Align::Center})};
}

// Both branches return a vector holding one column, so the chips are spaced and centred by that
// column and not by the caller.
std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    return group == OptionGroup::Talents ? talents(s, env) : constellations(s, env);
}

// Takes a finished row, not a spec, so that a caller can change the label first, as skill does for
// the extra strikes. The row is taken by value: the reaction is worked out from it before it is
// moved into the tile.
PanelItem vaporizeTile(const S& s, const Env& env, DamageRow own) {
    DamageRow v = reactionRow(s, env, own, hydroVaporize());
    return tile(std::move(own), {std::move(v)});
}

// One tile without reaction rows: the loop is the head, with the generic hits under it and the
// charged attack handed in as an additional row.
std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    const Shades grey = greyBars();
    AttackRowSpec charged = genericRow(Generic::Charged, grey);
    // Replaces the key that genericRow filled in; the rest of the spec stays as it was made.
    charged.key = "charged";
    // The closings go by hit number, so the three empty strings are needed to bring "% × 2)" to
    // the fourth hit.
    std::vector<DamageRow> hits =
        genericRows(s, env, {.hits = 5, .hitCloses = {"", "", "", "% × 2)"}}, grey, {attackRow(s, env, charged)});
    DamageRow loop = normalLoopRow(s, env, grey);
    return {tile(std::move(loop), std::move(hits))};
}

// The tiles follow the order of the calls: three hits, the extra strikes if switched on, then the
// illusion. That makes five tiles with the sixth constellation and four without it.
std::vector<PanelItem> skill(const S& s, const Env& env) {
    const Shades bars = blueBars();
    // clang-format off
    const AttackRowSpec hits[] = {
        {"shunsuiken1", "Shunsuiken 1-Hit Damage", &S::shunsuikenhit1dmgpercent,
         {&S::shunsuikenhit1dmgnc, &S::shunsuikenhit1dmgexp, &S::shunsuikenhit1dmgc}, bars},
        {"shunsuiken2", "Shunsuiken 2-Hit Damage", &S::shunsuikenhit2dmgpercent,
         {&S::shunsuikenhit2dmgnc, &S::shunsuikenhit2dmgexp, &S::shunsuikenhit2dmgc}, bars},
        {"shunsuiken3", "Shunsuiken 3-Hit Damage", &S::shunsuikenhit3dmgpercent,
         {&S::shunsuikenhit3dmgnc, &S::shunsuikenhit3dmgexp, &S::shunsuikenhit3dmgc}, bars},
    };
    // clang-format on
    std::vector<PanelItem> out;
    // Each hit gets its own tile, so each has a Vaporize row of its own under it.
    for (const AttackRowSpec& h : hits) out.push_back(vaporizeTile(s, env, attackRow(s, env, h)));
    if (s.ayatoc6On) {
        // Two strikes in the label; the values are those of one.
        DamageRow extra = attackRow(s, env,
                                    {"shunsuikenextra",
                                     "Shunsuiken Extra Damage",
                                     nullptr,
                                     {&S::shunsuikenextradmgnc, &S::shunsuikenextradmgexp, &S::shunsuikenextradmgc},
                                     bars});
        // The spec has nullptr where the others name a percentage field, so the figure is added by
        // hand. This must be done before the row is moved into vaporizeTile.
        extra.label += ":(450% × 2)";
        out.push_back(vaporizeTile(s, env, std::move(extra)));
    }
    out.push_back(vaporizeTile(s, env,
                               attackRow(s, env,
                                         {"waterillusion",
                                          "WaterIllusion Damage",
                                          &S::waterillusiondmgpercent,
                                          {&S::waterillusiondmgnc, &S::waterillusiondmgexp, &S::waterillusiondmgc},
                                          bars})));
    return out;
}

// One tile for the blade, with its Vaporize row worked out in the same way as for the skill's
// hits.
std::vector<PanelItem> burst(const S& s, const Env& env) {
    return {vaporizeTile(s, env,
                         attackRow(s, env,
                                   {"bloomwaterblade",
                                    "Bloomwater Blade DMG",
                                    &S::bloomwaterbladedmgpercent,
                                    {&S::bloomwaterbladedmgnc, &S::bloomwaterbladedmgexp, &S::bloomwaterbladedmgc},
                                    blueBars()}))};
}

}  // namespace

// The only name here visible to other sources; options and the three row builders are reached
// through its pointers.
KitView ayatoView() {
    return {.character = "ayato", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
