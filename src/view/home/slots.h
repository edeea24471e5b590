#pragma once
// What the home frame places but does not build itself: the contents of the
// columns, the stat panels, the option sections and damage rows of the character
// kits, and the actions of the neighbouring screens (build transfer, side pages,
// panel analysis, stroke pattern). Each is defined once, in the file of the
// screen it belongs to.
#include <vector>

#include "calc/state/state.h"
#include "gestures/gestures.h"
#include "view/env.h"
#include "view/node.h"
#include "view/services.h"

namespace view::home {

using State = calc::MyHomePageState;

// ---- Column contents (placed centred inside the column frames) ----
Node characterColumnContent(const State& s, const Env& env);
Node equipmentColumnContent(const State& s, const Env& env);

// ---- Stat panels: each a whole panel card (see panelCard in frame.h) ----
Node basicPanel(const State& s, const Env& env);
Node critPanel(const State& s, const Env& env);
Node damageplusPanel(const State& s, const Env& env);
Node reactionPanel(const State& s, const Env& env);
Node enemyResistancePanel(const State& s, const Env& env);
Node enemyDefencePanel(const State& s, const Env& env);
Node elementalReactionsPanel(const State& s, const Env& env);

// ---- Options Panel sections: the rows under each heading ----
std::vector<Node> talentOptions(const State& s, const Env& env);         // current character's
std::vector<Node> constellationOptions(const State& s, const Env& env);  // current character's
std::vector<Node> weaponOptions(const State& s, const Env& env);
std::vector<Node> artifactOptions(const State& s, const Env& env);
std::vector<Node> usualBuffs(const State& s, const Env& env);
std::vector<Node> manualAdjusts(const State& s, const Env& env);

// ---- Damage panels: the rows inside the frame's cards ----
std::vector<Node> normalAttackRows(const State& s, const Env& env);  // the current character's
std::vector<Node> weaponProcRows(const State& s, const Env& env);    // after the character's rows
std::vector<Node> skillRows(const State& s, const Env& env);
std::vector<Node> burstRows(const State& s, const Env& env);

// ---- Actions wired to the frame's controls ----
void importbuildfile(Context& ctx);
void exportbuildfile(Context& ctx);
void sharebuild(Context& ctx);
void importfromuid(Context& ctx);
void pastebuild(Context& ctx);
void openvideopage(Context& ctx);
void openpaneldojo(Context& ctx);
void openwebsitepage(Context& ctx);
void openappiconpage(Context& ctx);
// The floating "Panel Analysis" button.
void showPanelAnalysis(Context& ctx);

// ---- Stroke pattern over the panel grid ----
// The build's pattern (three strokes; the default one when the setting is not
// three directions), made anew for every pass.
gestures::Strokes homeStrokes(const Env& env);
// The detector's callback: on true switches the unreleased-content mode on, says
// so on the console and in a red snack bar, and rebuilds; on false does nothing.
void activatespoilermode(Context& ctx, bool value);

}  // namespace view::home
