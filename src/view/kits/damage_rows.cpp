/*
 * Turns results held in the state into labelled damage rows, and those rows into the nodes of a
 * panel. An attack spec holds pointers to state members; attackRow reads them into a DamageRow of
 * plain numbers, and reactionRow scales such a finished row. Panel items carry the rows to
 * layoutItems, which maps them to nodes in the order given. The rows are snapshots, but a tile
 * builds its children later through references to the state and env, so both must outlive the
 * nodes.
 */
#include "view/kits/damage_rows.h"

#include "calc/format.h"
#include "view/home/bars.h"

namespace view::kits {

Shades lightBlueBars() { return {lightBlue(200), lightBlue(400), lightBlue(600)}; }
Shades greyBars() { return {grey(500), grey(700), grey(900)}; }
Shades blueBars() { return {blue(200), blue(400), blue(600)}; }

std::string attackLabel(const Env& env, std::string_view name, const double* multiplier, std::string_view close) {
    std::string label = env.tr(name);
    // A multiplier of 183.53 with the close "%)" appends ":(183.53%)". Without a multiplier the
    // close is dropped too.
    if (multiplier) label += ":(" + calc::fmt::shortest(*multiplier) + std::string(close);
    return label;
}

DamageRow attackRow(const S& s, const Env& env, const AttackRowSpec& opts) {
    // A null member pointer must not be applied to the state, so it becomes a null multiplier
    // here, which attackLabel shows as the name alone.
    const double* m = opts.multiplier ? &(s.*opts.multiplier) : nullptr;
    return {std::string(opts.key),
            kBlack,
            attackLabel(env, opts.name, m, opts.close),
            opts.bars,
            s.*opts.values.nc,
            s.*opts.values.exp,
            s.*opts.values.c};
}

PanelItem lineItem(const Env& env, std::string key, std::string_view name, const std::string& value,
                   double barWidth) {
    PanelItem line;
    line.kind = PanelItem::Kind::Line;
    line.row.key = std::move(key);
    line.text = env.tr(name) + ":(" + value + ")";
    line.barWidth = barWidth;
    // A colour other than 0 is what makes layoutItems draw the bar. The width is used as passed,
    // so the caller does the scaling.
    line.barColor = grey(900);
    return line;
}

DamageRow reactionRow(const S& s, const Env& env, const DamageRow& of, const ReactionSpec& r) {
    const double percent = s.*r.percent;
    // With factor 1.5 and a percentage of 120 the label shows 180.0% and k is 1.8, so a value of
    // 1000 becomes 1800.
    const double k = r.factor * percent / 100;
    std::string key = of.key + "-";
    // Only ASCII capitals are lowered: attack "caim" with "Melt" gets the key "caim-melt",
    // distinct from the attack's own key.
    for (char c : r.name) key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return {std::move(key),
            r.labelColor ? r.labelColor : red(),
            env.tr(r.name) + ":(" + calc::fmt::one(r.factor * percent) + "%)",
            r.bars,
            of.nc * k,
            of.exp * k,
            of.crit * k};
}

ReactionSpec hydroVaporize() {
    return {
        .name = "Vaporize", .factor = 2, .percent = &S::vaporizeDMGpercent, .labelColor = blue(), .bars = blueBars()};
}

namespace {

Node rowNode(const S& s, const Env& env, const DamageRow& r) {
    return home::builddamagebarwithcrit(s, env, r.labelColor, r.label, r.bars.nc, r.bars.exp, r.bars.crit, r.nc,
                                        r.exp, r.crit)
        .keyed(r.key);
}

// An attack with its reaction rows: its own row is the section's title and stays
// in view, level with the other rows (a little space above and below, as a list
// tile has); the rest opens and closes under it, made only while it is open.
Node tileNode(const S& s, const Env& env, const PanelItem& item) {
    // The tile itself takes the row's key, so the title inside it is keyed "title". The child rows
    // are copied into the builder because it can run after the item is gone.
    return lazyExpansionTile(
        item.row.key, rowNode(s, env, item.row).keyed("title"), false,
        [&s, &env, rows = item.children] {
            std::vector<Node> children;
            // Each child yields two nodes, its row and the gap below it.
            children.reserve(rows.size() * 2);
            for (const DamageRow& c : rows) {
                children.push_back(rowNode(s, env, c));
                children.push_back(vgap(10).keyed(c.key + "-gap"));
            }
            return children;
        },
        ExpansionStyle{.titlePadding = {0, 4, 0, 4}, .childrenPadding = {}});
}

}  // namespace

std::vector<Node> layoutItems(const S& s, const Env& env, const std::vector<PanelItem>& items, float rowSpacer) {
    std::vector<Node> out;
    // Gap items have no key of their own, so they are numbered in order within one call: gap1,
    // gap2 and so on.
    int gaps = 0;
    for (const PanelItem& item : items) {
        switch (item.kind) {
        case PanelItem::Kind::Row:
            out.push_back(rowNode(s, env, item.row));
            if (rowSpacer > 0) out.push_back(vgap(rowSpacer).keyed(item.row.key + "-gap"));
            break;
        case PanelItem::Kind::Tile: out.push_back(tileNode(s, env, item)); break;
        case PanelItem::Kind::Line:
            out.push_back(text(item.text, TextStyle{kBlack, 15, 0, false, true}).keyed(item.row.key));
            if (item.barColor) out.push_back(bar(item.barWidth, item.barColor).keyed(item.row.key + "-bar"));
            break;
        case PanelItem::Kind::Gap: out.push_back(vgap(item.gap).keyed("gap" + std::to_string(++gaps))); break;
        }
    }
    return out;
}

// The enum value is the index into kRows, so the table must keep the order of Generic: Plunge is 8
// and picks the ninth entry, "plunge". A new enumerator needs its entry at the same position.
AttackRowSpec genericRow(Generic attack, Shades bars, std::string_view close) {
    struct Row {
        std::string_view key, name;
        double S::*multiplier;
        calc::engine::ResultFields3 values;
    };
    // clang-format off
    static const Row kRows[] = {
        {"hit1", "1-Hit Damage", &S::hit1dmgpercent, {&S::hit1dmgnc, &S::hit1dmgexp, &S::hit1dmgc}},
        {"hit2", "2-Hit Damage", &S::hit2dmgpercent, {&S::hit2dmgnc, &S::hit2dmgexp, &S::hit2dmgc}},
        {"hit3", "3-Hit Damage", &S::hit3dmgpercent, {&S::hit3dmgnc, &S::hit3dmgexp, &S::hit3dmgc}},
        {"hit4", "4-Hit Damage", &S::hit4dmgpercent, {&S::hit4dmgnc, &S::hit4dmgexp, &S::hit4dmgc}},
        {"hit5", "5-Hit Damage", &S::hit5dmgpercent, {&S::hit5dmgnc, &S::hit5dmgexp, &S::hit5dmgc}},
        {"hit6", "6-Hit Damage", &S::hit6dmgpercent, {&S::hit6dmgnc, &S::hit6dmgexp, &S::hit6dmgc}},
        {"chargedatk", "Charged Attack Damage", &S::chargedattackdmgpercent,
         {&S::chargedatkdmgnc, &S::chargedatkdmgexp, &S::chargedatkdmgc}},
        {"aim", "Aim Shoot Damage", &S::aimdmgpercent, {&S::aimdmgnc, &S::aimdmgexp, &S::aimdmgc}},
        {"plunge", "Plunge Damage", &S::plungedmgpercent, {&S::plungedmgnc, &S::plungedmgexp, &S::plungedmgc}},
        {"lplunge", "Low Plunge Damage", &S::lplungedmgpercent,
         {&S::lplungedmgnc, &S::lplungedmgexp, &S::lplungedmgc}},
        {"hplunge", "High Plunge Damage", &S::hplungedmgpercent,
         {&S::hplungedmgnc, &S::hplungedmgexp, &S::hplungedmgc}},
    };
    // clang-format on
    const Row& r = kRows[static_cast<int>(attack)];
    return {r.key, r.name, r.multiplier, r.values, bars, close};
}

std::vector<DamageRow> genericRows(const S& s, const Env& env, const GenericAttacks& attacks, Shades bars,
                                   std::vector<DamageRow> ownShots) {
    // Entries left out of hitCloses are empty views, not omitted arguments, so genericRow's
    // default close would not apply to them; the plain "%)" is put in here.
    auto add = [&](std::vector<DamageRow>& out, Generic g, std::string_view close) {
        out.push_back(attackRow(s, env, genericRow(g, bars, close.empty() ? "%)" : close)));
    };
    std::vector<DamageRow> out;
    // Counts on Hit1 to Hit6 being consecutive in Generic: i = 4 gives Hit5 and hitCloses[4]. hits
    // must not exceed 6, the size of hitCloses.
    for (int i = 0; i < attacks.hits; ++i)
        add(out, static_cast<Generic>(static_cast<int>(Generic::Hit1) + i), attacks.hitCloses[std::size_t(i)]);
    if (attacks.shot) add(out, *attacks.shot, attacks.shotClose);
    // Both sources of shots may be used together; the kit's own rows then follow the generic one.
    for (DamageRow& r : ownShots) out.push_back(std::move(r));
    for (Generic g : {Generic::Plunge, Generic::LowPlunge, Generic::HighPlunge}) add(out, g, {});
    return out;
}

DamageRow loopRow(const S& s, const Env& env, std::string key, std::string_view name,
                  const calc::engine::ResultFields3& values, Shades bars) {
    // The name and "per loop" are translated separately and joined by a slash. The 100% is fixed
    // text, since a loop has no single multiplier to show.
    return {std::move(key), kBlack,     env.tr(name) + "/" + env.tr("per loop") + ":(100%)", bars, s.*values.nc,
            s.*values.exp,  s.*values.c};
}

DamageRow normalLoopRow(const S& s, const Env& env, Shades bars) {
    return loopRow(s, env, "natkall", "Normal Attack Damage", {&S::natkalldmgnc, &S::natkalldmgexp, &S::natkalldmgc},
                   bars);
}

}  // namespace view::kits
