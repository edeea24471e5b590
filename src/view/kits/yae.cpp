// Yae's talent chip and Sesshou Sakura level slider, her three constellation chips,
// and her rows in the three damage panels, all Electro in purple.
#include "calc/format.h"
#include "view/handlers.h"
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

// The talents group comes back as three nodes: the blessing chip, a gap, and a row holding the
// level caption and its slider. The row is keyed as a whole and its caption is keyed separately.
std::vector<Node> talents(const S& s, const Env& env) {
    // Shows what always applies; tapping it changes nothing.
    const std::string label = env.tr("Enlightened Blessing") + ":" + env.tr("Elemental Skill DMG") + " +" +
                              calc::fmt::one(s.allEM * 0.15) + "%";
    // The bonus is 0.15% for each point of allEM, so an allEM of 200 gives 200 * 0.15 = 30,
    // written with one decimal. The same text serves as label and tooltip, and selected is fixed
    // at true because no flag stands behind this chip.
    Node blessing = chip("enlightenedblessing", label,
                         ChipSpec{.selected = true, .choice = false, .tooltip = label, .selectedColor = purple(300)},
                         handlers::rebuildAction());

    // Constellation 2 moves the range up by one; its chip sets the level to 3, inside both.
    const double low = s.yaec2On ? 2 : 1;
    // Two divisions over a span of two give whole levels: 1, 2, 3 with the constellation off, and
    // 2, 3, 4 with it on. The stored level goes in without clamping, so whoever changes yaec2On
    // has to keep sesshousakuralv within low to low + 2.
    SliderSpec opts{.value = double(s.sesshousakuralv),
                    .min = low,
                    .max = low + 2,
                    .divisions = 2,
                    .active = purple(),
                    .inactive = purple(300)};
    // In a narrow column the slider goes under its caption.
    Node level =
        wrap({text(env.tr("Sesshou Sakura LV") + ": " + calc::fmt::integer(s.sesshousakuralv), TextStyle{kBlack, 15})
                  .keyed("caption"),
              slider("sesshousakuralv", opts, handlers::sliderAction(&S::sesshousakuralv))},
             WrapStyle{0, 0, Align::Center});
    return {std::move(blessing), vgap(10), std::move(level).keyed("sesshousakuralvrow")};
}

// One row of the table in constellations(). The tap action is stored beside the flag instead of
// being derived from it, because one of the chips has to do more than switch its flag.
struct ConstellationChip {
    const char* key;
    const char* label;
    // A pointer to member names the field without holding a value, so the loop reads the current
    // setting from whichever state it is given, as s.*c.flag.
    bool S::*flag;
    Action action;
};

std::vector<Node> constellations(const S& s, const Env& env) {
    // The first row calls yaec2chiphandler where the others use the plain chipAction: that tap
    // must bring the Sakura level along, since the flag also shifts the slider range in talents().
    const ConstellationChip chips[] = {
        {"yaec2", "Constellation2: Sesshou Sakura increased to LV2 ~ LV4, range + 60%", &S::yaec2On,
         handlers::updating([](S& st, const Value& v) { handlers::yaec2chiphandler(st, asBool(v)); })},
        {"yaec4", "Constellation4: When Sesshou Sakura hits, Electro DMG + 20% for 5s", &S::yaec4On,
         handlers::chipAction(&S::yaec4On)},
        {"yaec6", "Constellation6: Sesshou Sakura ignore 60% DEF", &S::yaec6On, handlers::chipAction(&S::yaec6On)},
    };
    std::vector<Node> out;
    for (const ConstellationChip& c : chips) {
        // Testing for an empty list puts a gap before each chip except the first, so three chips
        // give five nodes, with no gap at either end.
        if (!out.empty()) out.push_back(vgap(10));
        // The English text in the table is what gets looked up, so rewording a label there also
        // changes the key that the translation tables must hold.
        const std::string label = env.tr(c.label);
        out.push_back(
            chip(c.key, label,
                 ChipSpec{.selected = s.*c.flag, .choice = false, .tooltip = label, .selectedColor = purple(300)},
                 c.action));
    }
    return out;
}

// Talents is the one group tested for; any other value gets the constellation chips.
std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    return group == OptionGroup::Talents ? talents(s, env) : constellations(s, env);
}

// Builds the spec for one purple damage row, so the callers give only what differs. The argument m
// points to the field with the talent percentage, v to the three result fields, and close is the
// text that follows the percentage in the label, such as "% × 2)" for a hit that lands twice.
AttackRowSpec electro(std::string_view key, std::string_view name, double S::*m, calc::engine::ResultFields3 v,
                      std::string_view close = "%)") {
    return {key, name, m, v, {purple(500), purple(700), purple(900)}, close};
}

// The panel is a single tile. The charged attack is its head, and the hits and plunges become the
// rows inside it.
std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    // clang-format off
    const AttackRowSpec body[] = {
        electro("yaehit1", "1-Hit Damage", &S::hit1dmgpercent, {&S::yaehit1dmgnc, &S::yaehit1dmgexp, &S::yaehit1dmgc},
                "% × 2)"),
        electro("yaehit2", "2-Hit Damage", &S::hit2dmgpercent, {&S::yaehit2dmgnc, &S::yaehit2dmgexp, &S::yaehit2dmgc}),
        electro("yaehit3", "3-Hit Damage", &S::hit3dmgpercent, {&S::yaehit3dmgnc, &S::yaehit3dmgexp, &S::yaehit3dmgc}),
        electro("yaeplunge", "Plunge Damage", &S::plungedmgpercent,
                {&S::yaeplungedmgnc, &S::yaeplungedmgexp, &S::yaeplungedmgc}),
        electro("yaelplunge", "Low Plunge Damage", &S::lplungedmgpercent,
                {&S::yaelplungedmgnc, &S::yaelplungedmgexp, &S::yaelplungedmgc}),
        electro("yaehplunge", "High Plunge Damage", &S::hplungedmgpercent,
                {&S::yaehplungedmgnc, &S::yaehplungedmgexp, &S::yaehplungedmgc}),
    };
    // clang-format on
    std::vector<DamageRow> rows;
    // Rows keep the order of the table, so moving an entry in body moves it on screen.
    for (const AttackRowSpec& b : body) rows.push_back(attackRow(s, env, b));
    DamageRow charged =
        attackRow(s, env,
                  electro("yaechargedatk", "Charged Attack Damage", &S::chargedattackdmgpercent,
                          {&S::yaechargedatkdmgnc, &S::yaechargedatkdmgexp, &S::yaechargedatkdmgc}, "% )"));
    // Both locals are used for the last time here, so they are moved into the tile and not copied.
    return {tile(std::move(charged), std::move(rows))};
}

// A lone row without a tile: only .row is set, and the other PanelItem members keep their
// defaults.
std::vector<PanelItem> skill(const S& s, const Env& env) {
    return {PanelItem{
        .row = attackRow(s, env,
                         electro("sesshousakura", "Yakan Evocation: Sesshou Sakura DMG", &S::sesshousakuradmgpercent,
                                 {&S::sesshousakuradmgnc, &S::sesshousakuradmgexp, &S::sesshousakuradmgc}))}};
}

// Two separate rows, neither of them nested in the other as the rows in normalAttack() are.
std::vector<PanelItem> burst(const S& s, const Env& env) {
    return {
        PanelItem{
            .row = attackRow(s, env,
                             electro("tenkokenshin", "Great Secret Art:Tenko Kenshin DMG", &S::tenkokenshindmgpercent,
                                     {&S::tenkokenshindmgnc, &S::tenkokenshindmgexp, &S::tenkokenshindmgc}))},
        PanelItem{.row = attackRow(
                      s, env,
                      electro("tenkothunderbolt", "Tenko Thunderbolt DMG", &S::tenkothunderboltdmgpercent,
                              {&S::tenkothunderboltdmgnc, &S::tenkothunderboltdmgexp, &S::tenkothunderboltdmgc}))}};
}

}  // namespace

// The panel functions sit in an unnamed namespace, so other kits can use the same names without
// clashing. This view, which holds pointers to them, is how the rest of the program reaches them.
KitView yaeView() {
    return {.character = "yae", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
