#include "view/dialogs/substat_editor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "calc/substats.h"
#include "view/columns/parts.h"
#include "view/services.h"

namespace view {

using calc::MyHomePageState;

namespace {

// What the controls hand the rebuild trigger; the label that keeps it is never shown.
const std::string kRebuildText = "substat";

// Every row's column is as wide as the first row's spacer makes the dialog, so
// the sliders line up.
constexpr float kColumnWidth = 400;

// A control's action: the operation inside one state update, with the rebuild
// trigger where the operation calls it.
template <class Op>
Action editing(Op op) {
    return [op](Context& c, const Value& v) {
        c.update([&](MyHomePageState& st) { op(st, v, [&c] { c.setLabel(kRebuildText); }); });
    };
}

// How wide the arrows take taps. On a phone the editor is scaled down to fit
// the window, and the arrows grow sideways toward the platform's smallest
// target, within the room the widest label leaves them. The row spreads its
// items by their centres, so the icons stay where they were.
float arrowWidth(const Env& env) {
    if (env.isDesktop()) return -1;
    const double minimum = env.platform == Platform::IOS ? 44 : 48;
    constexpr double kRowWidth = 40 + 6 + kColumnWidth + 16;  // tick, gap, column, padding
    constexpr double kRoom = 86;
    const double scale = std::min(1.0, env.dialogBodyWidth() / kRowWidth);
    return float(std::clamp(minimum / scale, 30.0, kRoom));
}

Node editorRow(const MyHomePageState& s, const Env& env, int piece, int row) {
    const calc::SubStatRow& r = calc::substatRows()[std::size_t(row)];
    const std::string field = calc::substatPrefix(piece) + std::string(r.stem);
    const std::string value = calc::substatValueText(s, piece, row);
    const Theme& theme = env.theme;

    Node tick = checkbox(field + "On", calc::substatTicked(s, piece, row), theme.primary,
                         editing([piece, row](MyHomePageState& st, const Value& v, const calc::Rebuild& rb) {
                             calc::ticksubstat(st, piece, row, asBool(v), rb);
                         }));
    Node down = iconButton(field + "down", "arrow_left", 30, theme.primary, theme.primaryLight,
                           editing([piece, row](MyHomePageState& st, const Value&, const calc::Rebuild& rb) {
                               calc::decreasesubstat(st, piece, row, rb);
                           }))
                    .withWidth(arrowWidth(env));
    Node up = iconButton(field + "up", "arrow_right", 30, theme.primary, theme.primaryLight,
                         editing([piece, row](MyHomePageState& st, const Value&, const calc::Rebuild& rb) {
                             calc::increasesubstat(st, piece, row, rb);
                         }))
                  .withWidth(arrowWidth(env));
    Node label = text(env.tr(r.label) + std::string(r.separator) + value, {.color = 0xDE000000, .size = 16})
                     .keyed(field + "text");
    // Zero-width ends make the three items spread evenly, with equal room at both sides.
    Node line = view::row({gap(0, 0), std::move(down), std::move(label), std::move(up), gap(0, 0)},
                          {.main = Align::SpaceBetween, .cross = Align::Center});
    // An imported value outside the range rests the thumb at that end; the label
    // and the row text still show the value as it is.
    Node slide = slider(field,
                        {.value = std::clamp(calc::substatValue(s, piece, row), 0.0, r.max),
                         .min = 0,
                         .max = r.max,
                         .tenths = r.kind == calc::SubStatKind::Decimal,
                         .active = theme.primary,
                         .inactive = theme.primaryLight,
                         .showLabel = true,
                         .label = value},
                        editing([piece, row](MyHomePageState& st, const Value& v, const calc::Rebuild& rb) {
                            calc::slidesubstat(st, piece, row, asDouble(v), rb);
                        }));
    Node content =
        box(parts::sized(kColumnWidth, -1), column({std::move(line), std::move(slide)}, {.cross = Align::Stretch}));

    BoxStyle option;
    option.padding = {0, 8, 12, 8};  // room on the right for the scroll bar
    // A tap beside the controls only rebuilds the home screen, with nothing
    // changed: Tab passes the row by.
    return box(option, fitDown(view::row({std::move(tick), hgap(6), std::move(content)}, {.cross = Align::Center})))
        .keyed(field + "row")
        .noTabStop()
        .onAction([](Context& c, const Value&) { calc::tapsubstat([&c] { c.setLabel(kRebuildText); }); });
}

}  // namespace

Node subStatEditor(const MyHomePageState& s, const Env& env, int piece) {
    std::vector<Node> rows;
    if (piece >= 1 && piece <= calc::kSubStatPieces)
        for (int r = 0; r < calc::kSubStatRowCount; ++r) rows.push_back(editorRow(s, env, piece, r));
    return dialog(env.tr("Set artifact stats:"), std::move(rows)).keyed("substateditor");
}

}  // namespace view
