// Yoimiya's stack slider and constellation chip, and her rows in the three damage panels.
#include "calc/format.h"
#include "view/columns/columns.h"
#include "view/handlers.h"
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

// One entry per constellation chip: key, English label and the flag it shows. toggleChips() goes
// through the whole table, so a new on/off chip needs only a new line here.
const ToggleChip kConstellations[] = {
    {"processionofbonfires", "A Procession of Bonfires: Pyro DMG +25%", &S::processionofbonfiresOn},
};

// The caption is the label alone; the slider's own value label shows the stacks.
std::vector<Node> troubleMaker(const S& s, const Env& env) {
    // The range 0 to 10 in ten divisions gives whole stacks, and sliderStops takes the same three
    // numbers, so change them together. At 2% a stack, as the caption says, the full slider stands
    // for 20%.
    Node sl = slider("troublemakerstacks",
                     {.value = double(s.troublemakerstacks),
                      .min = 0,
                      .max = 10,
                      .divisions = 10,
                      .stops = sliderStops(0, 10, 10),
                      .active = red(),
                      .inactive = red(200),
                      .showLabel = true,
                      .width = 150},
                     handlers::sliderAction(&S::troublemakerstacks));
    // This text holds no changing number, so unlike a caption that shows its value it needs no
    // reserved width to keep the slider still.
    Node caption = text(env.tr("Tricks of the Trouble-Maker:2% pryo per stack"),
                        TextStyle{.color = kBlack, .size = 15, .selectable = true})
                       .keyed("caption");
    // In a narrow column the slider goes under its caption.
    return {wrap({std::move(caption), std::move(sl)}, WrapStyle{0, 0, Align::Center}).keyed("troublemakerrow")};
}

// Talents gets the stack slider; any other group gets the constellation chips.
std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    if (group == OptionGroup::Talents) return troubleMaker(s, env);
    return toggleChips(s, env, kConstellations);
}

// The lighter set, used for the charged shot, the kindling arrows, the burst attacks and the
// reaction rows.
Shades red200() { return {red(200), red(400), red(600)}; }
// The darker set, used for the Teika Fire Dance rows in skill().
Shades red500() { return {red(500), red(700), red(900)}; }

// Describes the reaction for reactionRow: a factor and the state field with the bonus percentage.
// The field is given as a member pointer, so its value is read when the row is built, not here.
ReactionSpec vaporize() {
    return {.name = "Vaporize", .factor = 1.5, .percent = &S::vaporizeDMGpercent, .bars = red200()};
}
// Differs from vaporize() in factor, 2 against 1.5, and reads its own bonus field.
ReactionSpec melt() { return {.name = "Melt", .factor = 2, .percent = &S::meltDMGpercent, .bars = red200()}; }

// Gives three items: a tile headed by the charged shot with the generic hits inside, a gap, and
// the kindling arrow as a row of its own.
std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    // The entries of hitCloses go by hit number. The first and fourth carry "% × 2)", the same two
    // hits that skill() marks as landing twice, so keep the two places in step.
    std::vector<DamageRow> hits =
        genericRows(s, env, {.hits = 5, .hitCloses = {"% × 2)", "", "", "% × 2)"}, .shot = Generic::Aim}, greyBars());

    std::vector<PanelItem> out;
    out.push_back(tile(attackRow(s, env,
                                 {"yoimiyacaim",
                                  "Charged Aim Shoot Damage",
                                  &S::yoimiyacaimdmgpercent,
                                  {&S::yoimiyacaimdmgnc, &S::yoimiyacaimdmgexp, &S::yoimiyacaimdmgc},
                                  red200()}),
                       std::move(hits)));
    // Only the kind and the height matter for a spacer; its row keeps the default value.
    PanelItem spacer;
    spacer.kind = PanelItem::Kind::Gap;
    spacer.gap = 10;
    out.push_back(std::move(spacer));
    // The label shows the percentage of one arrow times three.
    PanelItem kindling;
    kindling.row = attackRow(s, env,
                             {"kindling",
                              "Kindling Arrow",
                              &S::kindlingdmgpercent,
                              {&S::kindlingarrowdmgnc, &S::kindlingarrowdmgexp, &S::kindlingarrowdmgc},
                              red200(),
                              "% × 3)"});
    out.push_back(std::move(kindling));
    return out;
}

// Builds the rows directly, without attackRow(), because each label needs two percentages: that of
// the normal hit and that of the fire dance.
std::vector<PanelItem> skill(const S& s, const Env& env) {
    // The fire dance percentage is the same for all hits, so it is formatted once and reused in
    // the title and the five labels.
    const std::string teika = calc::fmt::shortest(s.teikafiredancebonuspercent);
    struct Hit {
        const char* key;
        const char* name;
        // The percentage of the ordinary normal attack hit, before the fire dance factor.
        double S::*plain;
        bool twice;  // hits 1 and 4 land twice a loop
        // The fire dance results for this hit, already worked out in the state; this function only
        // displays them.
        calc::engine::ResultFields3 values;
    };
    // clang-format off
    const Hit hits[] = {
        {"teika1", "1-Hit Damage", &S::hit1dmgpercent, true,
         {&S::teikafiredancehit1dmgnc, &S::teikafiredancehit1dmgexp, &S::teikafiredancehit1dmgc}},
        {"teika2", "2-Hit Damage", &S::hit2dmgpercent, false,
         {&S::teikafiredancehit2dmgnc, &S::teikafiredancehit2dmgexp, &S::teikafiredancehit2dmgc}},
        {"teika3", "3-Hit Damage", &S::hit3dmgpercent, false,
         {&S::teikafiredancehit3dmgnc, &S::teikafiredancehit3dmgexp, &S::teikafiredancehit3dmgc}},
        {"teika4", "4-Hit Damage", &S::hit4dmgpercent, true,
         {&S::teikafiredancehit4dmgnc, &S::teikafiredancehit4dmgexp, &S::teikafiredancehit4dmgc}},
        {"teika5", "5-Hit Damage", &S::hit5dmgpercent, false,
         {&S::teikafiredancehit5dmgnc, &S::teikafiredancehit5dmgexp, &S::teikafiredancehit5dmgc}},
    };
    // clang-format on
    std::vector<DamageRow> children;
    // With a hit of 60% and a fire dance of 140%, a hit that lands twice ends in ":(60% × 140% ×
    // 2)", with everything inside the bracket. A single hit ends in ":(60%)×140%", where the
    // bracket closes before the factor. Both branches supply the closing bracket, as the line
    // before them opens it.
    for (const Hit& h : hits) {
        const std::string plain = calc::fmt::shortest(s.*h.plain);
        std::string label = env.tr(h.name) + ":(" + plain;
        label += h.twice ? "% × " + teika + "% × 2)" : "%)×" + teika + "%";
        // The dot binds tighter than the member pointer operator, so s.*h.values.nc first finds
        // the pointer in the table and then reads that field from the state.
        children.push_back(
            {h.key, kBlack, std::move(label), red500(), s.*h.values.nc, s.*h.values.exp, s.*h.values.c});
    }
    // The loop total has result fields of its own. It is not added up from the rows below, so a
    // change to the children here does not change the title.
    DamageRow title{
        "teikaloop",
        kBlack,
        env.tr("Teika Fire Dance") + "/" + env.tr("per loop") + ":(" + teika + "%)" + env.tr("Normal Attack Damage"),
        red500(),
        s.teikafiredanceallhitdmgnc,
        s.teikafiredanceallhitdmgexp,
        s.teikafiredanceallhitdmgc};
    std::vector<PanelItem> out;
    out.push_back(tile(std::move(title), std::move(children)));
    return out;
}

// Puts the plain attack at the head and its two reactions below it, vaporize before melt. Both
// reaction rows are computed from own, so they must exist before own is moved into the tile.
PanelItem reactionTile(const S& s, const Env& env, const AttackRowSpec& opts) {
    DamageRow own = attackRow(s, env, opts);
    std::vector<DamageRow> reactions = {reactionRow(s, env, own, vaporize()), reactionRow(s, env, own, melt())};
    return tile(std::move(own), std::move(reactions));
}

// Two tiles of the same shape, each with the attack as head and two reaction rows.
std::vector<PanelItem> burst(const S& s, const Env& env) {
    std::vector<PanelItem> out;
    out.push_back(reactionTile(s, env,
                               {"ryukinsaxifrage",
                                "Ryukin Saxifrage",
                                &S::ryukinsaxifragedmgpercent,
                                {&S::ryukinsaxifragedmgnc, &S::ryukinsaxifragedmgexp, &S::ryukinsaxifragedmgc},
                                red200()}));
    out.push_back(reactionTile(s, env,
                               {"aurousblaze",
                                "Aurous Blaze",
                                &S::aurousblazedmgpercent,
                                {&S::aurousblazedmgnc, &S::aurousblazedmgexp, &S::aurousblazedmgc},
                                red200()}));
    return out;
}

}  // namespace

// Ties the functions above to the key "yoimiya"; the names options, skill and burst resolve to the
// ones local to this source.
KitView yoimiyaView() {
    return {.character = "yoimiya", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
