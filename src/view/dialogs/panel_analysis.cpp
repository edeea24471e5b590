#include "view/dialogs/panel_analysis.h"

#include <optional>
#include <string>
#include <vector>

#include "calc/analysis/analysis.h"
#include "calc/data/characters.h"
#include "calc/format.h"
#include "view/columns/parts.h"
#include "view/home/slots.h"
#include "view/services.h"

namespace view {
namespace {

using calc::analysis::Option;
using calc::analysis::Row;

// The value every option closes the dialog with.
const std::string kChosen = "user1";

std::string gainText(const Env& env, double gain) { return env.tr("DMG") + "+" + calc::fmt::one(gain) + "%"; }

// The stat with its step, then the gain; the second pair in the theme's dark primary.
Node rowLine(const Row& r, const Env& env) {
    std::vector<Node> texts;
    for (std::size_t i = 0; i < r.pairs.size(); ++i) {
        const Color color = i == 0 ? kBlack : env.theme.primaryDark;
        const std::string n = std::to_string(i + 1);
        texts.push_back(
            text(env.tr(r.stat) + std::string(r.pairs[i].step), {.color = color, .size = 15}).keyed("step" + n));
        texts.push_back(text(gainText(env, r.pairs[i].gain), {.color = color, .size = 15}).keyed("gain" + n));
    }
    return row(std::move(texts), {.spacing = 10}).keyed(std::string(r.stat));
}

std::string targetText(const Option& o, const Env& env) {
    std::string out = env.tr("Analysis Target:");
    for (const auto& piece : o.target) out += piece.translated ? env.tr(piece.text) : std::string(piece.text);
    return out;
}

Node optionNode(const Option& o, const calc::MyHomePageState& s, const Env& env) {
    // Portrait, target line and subtitle sit centred across the option's width; the
    // row lines start at its left edge. A line longer than the box (a long
    // translation) widens the option rather than being cut off, and the centred
    // parts follow it: every part takes the width of the widest.
    BoxStyle across;
    across.align = Align::Center;
    auto centred = [&](Node n, std::string key) { return box(across, std::move(n)).keyed(std::move(key)); };
    std::vector<Node> items;
    // Zero-height ends make the column's equal spread leave the same gap before the
    // first part and after the last as between two parts; they hold the box's width.
    items.push_back(gap(o.width, 0));
    if (o.card) {
        const calc::data::CharacterInfo* info = calc::data::findCharacter(s.currentcharacter);
        items.push_back(centred(parts::pictureCard(info ? info->iconimage : "", 100), "portrait"));
    }
    if (!o.note.empty()) {
        items.push_back(centred(text(env.tr(o.note), {.size = 20}), "note"));
    } else {
        items.push_back(centred(text(targetText(o, env), {.size = 20}), "target"));
        items.push_back(centred(text(env.tr("DMG EXP plus when getting following bonus"), {.size = 10}), "subtitle"));
        for (const Row& r : o.rows) items.push_back(rowLine(r, env));
    }
    items.push_back(gap(o.width, 0));
    Node content = column(std::move(items), {.main = Align::SpaceBetween, .cross = Align::Stretch});
    // A window narrower than the option shows it scaled down as a whole.
    return box(BoxStyle{}, fitDown(box(parts::sized(-1, o.height), std::move(content))))
        .keyed("analysis-" + std::string(o.id))
        .onAction([](Context& c, const Value&) { c.close(kChosen); });
}

void passToRebuildTrigger(Context& under, const std::optional<std::string>& result) { under.setLabel(result); }

}  // namespace

Node panelAnalysisDialog(const calc::MyHomePageState& s, const Env& env) {
    std::vector<Node> options;
    for (const Option& o : calc::analysis::panelAnalysis(s)) options.push_back(optionNode(o, s, env));
    return dialog(env.tr("Panel Analysis"), std::move(options));
}

namespace home {

void showPanelAnalysis(Context& ctx) { ctx.openDialog(panelAnalysisDialog, passToRebuildTrigger); }

}  // namespace home
}  // namespace view
