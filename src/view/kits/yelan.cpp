// Yelan's options (party types, Adapt With Ease, constellations) and her rows in
// the three damage panels.
#include "calc/format.h"
#include "view/handlers.h"
#include "view/kits/kit_view.h"
#include "view/options/controls.h"

namespace view::kits {
namespace {

// Shared builder for the blue chips, which translates the label once for both the caption and the
// tooltip. The local text hides the text() node builder inside this function, so rename it before
// building a text node here.
Node chipOf(const Env& env, std::string key, std::string_view label, bool selected, Action a) {
    const std::string text = env.tr(label);
    return chip(std::move(key), text,
                ChipSpec{.selected = selected, .choice = false, .tooltip = text, .selectedColor = blue(300)},
                std::move(a));
}

// A chip tied to a bool in the state. The same member pointer gives the shown setting and the
// field that a tap switches, so the two cannot drift apart.
Node toggle(const S& s, const Env& env, std::string key, std::string_view label, bool S::*flag) {
    return chipOf(env, std::move(key), label, s.*flag, handlers::chipAction(flag));
}

// A caption and a drop-down of 1..4 in one centred row.
Node picker(const S& s, const Env& env, std::string key, std::string_view label, int S::*field) {
    return options::levelPicker(s, key, env.tr(label), field, 4, false);
}

// The slider moves in seconds, 0 to 14 in whole steps, while the caption and the value label show
// the resulting percentage. By the chip text the bonus starts at 1% and gains 3.5% a second, so 14
// seconds give 1 + 14 * 3.5 = 50, which is the figure the caption reserves room for. Dragging goes
// through its own handler and not the plain sliderAction, because the shown percentage is a
// separate field from the seconds.
Node adaptSlider(const S& s, const Env& env) {
    // Formatted once and used in both the value label and the caption, so they show the same
    // digits.
    const std::string percent = calc::fmt::shortest(s.adaptwitheasedmgpercent);
    // The value label shows the percentage, not the seconds.
    Node sl = slider(
        "adaptwitheaseseconds",
        {.value = double(s.adaptwitheaseseconds),
         .min = 0,
         .max = 14,
         .divisions = 14,
         .active = blue(),
         .inactive = blue(300),
         .showLabel = true,
         .label = percent},
        handlers::updating([](S& st, const Value& v) { handlers::adaptwitheasesliderhandler(st, asDouble(v)); }));
    // The caption keeps the room of its largest value (the bonus at 14 seconds):
    // the slider stays put while dragged.
    const std::string name = env.tr("DMG Bonus") + ": ";
    // In a narrow column the slider goes under its caption.
    return wrap({options::caption(name + percent + "%").asWideAs(name + "50.0%").keyed("caption"), std::move(sl)},
                WrapStyle{0, 0, Align::Center})
        .keyed("adaptwitheaseseconds-group");
}

// Fills one list with the controls of the chosen group. The sliders and drop-downs are added
// whatever the chips beside them say, so a value can be set while its effect is switched off.
std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    std::vector<Node> out;
    if (group == OptionGroup::Talents) {
        // A passive with no flag: the chip is drawn as selected and a tap only asks for a rebuild.
        // The two adjacent literals are joined before the lookup, so the space at the end of the
        // first one is part of the translation key.
        out.push_back(chipOf(env, "turncontrol",
                             "Turn Control:When the party has 1/2/3/4 Elemental Types, Yelan's Max HP + "
                             "6%/12%/18%/30%",
                             true, handlers::rebuildAction()));
        // The number picked selects a step and is not a plain multiplier: by the text above, 3
        // types give 18% but 4 give 30%, not 24%.
        out.push_back(picker(s, env, "yelanpartynum", "Party Elemental Types", &S::yelanpartynum));
        // Switches the flag only; the seconds keep their own field, set by the slider below.
        out.push_back(toggle(s, env, "adaptwithease",
                             "Adapt With Ease:As Exquisite Throw is in play + 1% DMG at first, +3.5% DMG every "
                             "second, up to 50% DMG",
                             &S::adaptwitheaseOn));
        out.push_back(adaptSlider(s, env));
    } else {
        // This flag also decides whether burst() lists the additional arrow.
        out.push_back(toggle(s, env, "yelanc2",
                             "Constellation2: Exquisite Throw fire an additional water arrow with 14% Max HP DMG",
                             &S::yelanc2On));
        out.push_back(toggle(s, env, "yelanc4",
                             "Constellation4: Every enemy marked by Lingering Lifeline + 10% HP. up to 40%",
                             &S::yelanc4On));
        // The picker stops at 4 because 4 stacks of 10% reach the 40% limit named in the chip
        // above.
        out.push_back(picker(s, env, "yelanc4stacks", "Constellation4 Stack", &S::yelanc4stacks));
        // This flag also adds the special barb tile to both the normal attack and the skill panel.
        out.push_back(toggle(s, env, "yelanc6",
                             "Constellation6: Mastermind state make Yelan's Normal Attacks be special "
                             "Breakthrough Barb with 156% normal Breakthrough Barb DMG",
                             &S::yelanc6On));
    }
    // The controls go back inside one column node, so the returned vector holds a single entry for
    // either group.
    return {column(std::move(out), FlexStyle{5, Align::Start, Align::Center})};
}

// An attack's row as a tile head, with rows before its vaporize row.
PanelItem vaporizeTile(DamageRow own, const S& s, const Env& env, std::vector<DamageRow> before = {}) {
    // The reaction row is worked out from own, so this has to come before own is moved into the
    // tile on the next line.
    before.push_back(reactionRow(s, env, own, hydroVaporize()));
    return tile(std::move(own), std::move(before));
}
// Shorthand for an attack that needs no change to its row and no rows ahead of the reaction.
PanelItem vaporizeTile(const S& s, const Env& env, const AttackRowSpec& attack) {
    return vaporizeTile(attackRow(s, env, attack), s, env);
}

// Built in one place because normalAttack() and skill() both show it. It names the same percentage
// field as the ordinary barb and adds the 156% to the label as text; the numbers come from result
// fields of its own, so nothing is multiplied here.
PanelItem specialBarbTile(const S& s, const Env& env) {
    return vaporizeTile(s, env,
                        {"spbreakthroughbarb",
                         "Special Breakthrough Barb Damage",
                         &S::breakthroughbarbdmgpercent,
                         {&S::spbreakthroughbarbdmgnc, &S::spbreakthroughbarbdmgexp, &S::spbreakthroughbarbdmgc},
                         blueBars(),
                         "% * 156%)"});
}

// The barb heads the first tile. Inside come its vaporize row, the generic hits and aimed shot,
// then the charged shot with its own vaporize row. vaporizeTile() does not fit here, since it puts
// the reaction last.
std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    const DamageRow barb =
        attackRow(s, env,
                  {"breakthroughbarb",
                   "Breakthrough Barb Damage",
                   &S::breakthroughbarbdmgpercent,
                   {&S::breakthroughbarbdmgnc, &S::breakthroughbarbdmgexp, &S::breakthroughbarbdmgc},
                   blueBars()});
    // Kept as a const local because it is used twice below: once as a row, and once as the source
    // of its reaction row. Moving it into the list would leave the second use with an emptied row.
    const DamageRow caim = attackRow(s, env,
                                     {"caim",
                                      "Charged Aim Shoot Damage",
                                      &S::yelancaimdmgpercent,
                                      {&S::yelancaimdmgnc, &S::yelancaimdmgexp, &S::yelancaimdmgc},
                                      blueBars()});
    std::vector<DamageRow> body;
    body.push_back(reactionRow(s, env, barb, hydroVaporize()));
    // The list returned by genericRows stays alive until the loop ends, so its rows can be moved
    // out one by one.
    for (DamageRow& g : genericRows(s, env, {.hits = 4, .shot = Generic::Aim}, greyBars()))
        body.push_back(std::move(g));
    body.push_back(caim);
    body.push_back(reactionRow(s, env, caim, hydroVaporize()));

    std::vector<PanelItem> out;
    out.push_back(tile(barb, std::move(body)));
    if (s.yelanc6On) out.push_back(specialBarbTile(s, env));
    return out;
}

// One tile for the skill hit, followed by the special barb when constellation 6 is on.
std::vector<PanelItem> skill(const S& s, const Env& env) {
    std::vector<PanelItem> out;
    out.push_back(vaporizeTile(s, env,
                               {"lingeringlifeline",
                                "Lingering Lifeline Damage",
                                &S::lingeringlifelinedmgpercent,
                                {&S::lingeringlifelinedmgnc, &S::lingeringlifelinedmgexp, &S::lingeringlifelinedmgc},
                                blueBars()}));
    if (s.yelanc6On) out.push_back(specialBarbTile(s, env));
    return out;
}

// Each attack gets its own tile with a vaporize row inside. The dice and the throw are shown in
// every case, and the additional arrow follows only with constellation 2.
std::vector<PanelItem> burst(const S& s, const Env& env) {
    std::vector<PanelItem> out;
    out.push_back(vaporizeTile(s, env,
                               {"depthclariondice",
                                "Depth-Clarion Dice Damage",
                                &S::depthclariondicedmgpercent,
                                {&S::depthclariondicedmgnc, &S::depthclariondicedmgexp, &S::depthclariondicedmgc},
                                blueBars()}));
    // The label gives the percentage of one arrow and then the count of three.
    out.push_back(vaporizeTile(s, env,
                               {"exquisitethrow",
                                "Exquisite Throw Damage",
                                &S::exquisitethrowdmgpercent,
                                {&S::exquisitethrowdmgnc, &S::exquisitethrowdmgexp, &S::exquisitethrowdmgc},
                                blueBars(),
                                "% × 3)"}));
    if (s.yelanc2On) {
        // A null percentage field marks an attack without a talent multiplier. The row is built
        // here by hand, not through the spec overload, because its label still has to be changed.
        DamageRow extra = attackRow(
            s, env,
            {"addtionalexquisitethrow",
             "Addtional Exquisite Throw Damage",
             nullptr,
             {&S::addtionalexquisitethrowdmgnc, &S::addtionalexquisitethrowdmgexp, &S::addtionalexquisitethrowdmgc},
             blueBars()});
        // The suffix must go on before the next line moves the row away. It is joined to the
        // finished label, so it is not looked up for translation here.
        extra.label += ":(14%)";  // a fixed share of HP, no talent multiplier
        // This picks the overload that takes a finished row; passing the spec again would build a
        // fresh row without the suffix.
        out.push_back(vaporizeTile(std::move(extra), s, env));
    }
    return out;
}

}  // namespace

// Collects the four functions above under the key "yelan"; they are local to this source and
// reached through these pointers.
KitView yelanView() {
    return {.character = "yelan", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
