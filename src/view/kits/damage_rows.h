#pragma once
// Damage rows as data: what the kits and the weapon procs put into the damage
// panels, and the small layout that turns them into nodes with the frame's
// damage-row helper.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/damage.h"
#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"

namespace view::kits {

using S = calc::MyHomePageState;

// The three bar colours of a row: non-critical, expectation, critical.
struct Shades {
    Color nc = 0, exp = 0, crit = 0;
    bool operator==(const Shades&) const = default;
};
Shades lightBlueBars();  // light blue 200 / 400 / 600
Shades greyBars();       // grey 500 / 700 / 900
Shades blueBars();       // blue 200 / 400 / 600

// One damage row.
struct DamageRow {
    std::string key;
    Color labelColor = kBlack;
    std::string label;  // translated and joined
    Shades bars;
    double nc = 0, exp = 0, crit = 0;
};

// One item of a damage panel.
struct PanelItem {
    enum class Kind { Row, Tile, Line, Gap };
    Kind kind = Kind::Row;
    DamageRow row;                    // Row; Tile: the tile's own (title) row
    std::vector<DamageRow> children;  // Tile: starts collapsed
    std::string text;                 // Line: a text line over a plain bar
    double barWidth = 0;              // Line
    Color barColor = 0;               // Line; 0: no bar
    float gap = 0;                    // Gap: extra space between rows
};

// "<translated name>:(<multiplier in shortest form><close>"; the name alone when
// there is no multiplier.
std::string attackLabel(const Env& env, std::string_view name, const double* multiplier,
                        std::string_view close = "%)");

// An attack as data: translation key, multiplier field (none: the name alone),
// its three result fields and the bar colours.
struct AttackRowSpec {
    std::string_view key;
    std::string_view name;
    double S::*multiplier = nullptr;
    calc::engine::ResultFields3 values;
    Shades bars;
    std::string_view close = "%)";
};
DamageRow attackRow(const S& s, const Env& env, const AttackRowSpec& opts);

// A Line item: "<translated name>:(<value>)" over a plain grey bar `barWidth` wide.
PanelItem lineItem(const Env& env, std::string key, std::string_view name, const std::string& value, double barWidth);

// The generic attacks every kit shows with the shared multipliers and results.
enum class Generic { Hit1, Hit2, Hit3, Hit4, Hit5, Hit6, Charged, Aim, Plunge, LowPlunge, HighPlunge };
AttackRowSpec genericRow(Generic attack, Shades bars, std::string_view close = "%)");

// A kit's generic attacks, in the order every kit shows them: hits 1 to `hits`,
// its shot, then the three plunges. A hit or shot that lands more than once
// closes its label with its own mark ("% × 2)"); an empty close is the plain "%)".
struct GenericAttacks {
    int hits = 5;
    std::array<std::string_view, 6> hitCloses = {};
    std::optional<Generic> shot;  // Charged or Aim; none: the kit's own shot rows stand there
    std::string_view shotClose = {};
};
// Their rows in one colour, with the kit's own shot rows in the shot's place.
std::vector<DamageRow> genericRows(const S& s, const Env& env, const GenericAttacks& attacks, Shades bars,
                                   std::vector<DamageRow> ownShots = {});

// "<name>/per loop:(100%)": a whole loop of hits at their own multipliers.
DamageRow loopRow(const S& s, const Env& env, std::string key, std::string_view name,
                  const calc::engine::ResultFields3& values, Shades bars);
// The loop of the generic normal attacks.
DamageRow normalLoopRow(const S& s, const Env& env, Shades bars);

// An amplifying reaction row of an attack: the reaction's label in red with its
// percentage (factor x the reaction's percentage, one decimal) and the attack's
// values times factor x percentage / 100.
struct ReactionSpec {
    std::string_view name;  // "Melt", "Vaporize"
    double factor = 1.5;
    double S::*percent = &S::meltDMGpercent;
    Color labelColor = 0;  // 0: red
    Shades bars;           // the attack's own element's shades
};
DamageRow reactionRow(const S& s, const Env& env, const DamageRow& of, const ReactionSpec& reaction);
// Hydro hits vaporize at 2 x the vaporize percentage, labelled in blue.
ReactionSpec hydroVaporize();

// Nodes of a panel's items: each row followed by a spacer of rowSpacer (none for
// 0; a tile's children always by 10, its title row never), tiles collapsed at start.
std::vector<Node> layoutItems(const S& s, const Env& env, const std::vector<PanelItem>& items, float rowSpacer = 10);

}  // namespace view::kits
