#pragma once
// The two reaction cards: the "Reaction Panel" (where the Elemental Mastery and
// each reaction's bonus come from) and the "Elemental Reactions Panel" (the damage
// of each transformative reaction). Each is a pure model of entries plus a small
// layout that turns the entries into nodes.
#include <string>
#include <vector>

#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"

namespace view::panels {

// A legend entry and the bar segment drawn with it.
struct SourceEntry {
    std::string key;
    std::string label;      // translated
    Color color = kBlack;   // legend square
    std::string valueText;  // legend value, formatted
    Color barColor = kBlack;
    double barValue = 0;  // what the segment method is given
};

struct ReactionBlock {
    std::string key;
    double percent = 100;              // the reaction's percentage, 100 = no bonus
    bool showLine = false;             // the text line shows only above 100
    std::string line;                  // title, ":", percent - 100 with one decimal, "%"
    std::vector<SourceEntry> sources;  // EM first, then the sets; drawn as percent bars
};

struct ReactionPanelModel {
    std::string emLine;                  // "Elemental Mastery:lvl + bonus = all"
    std::vector<SourceEntry> emSources;  // drawn as flat stat bars
    std::vector<ReactionBlock> blocks;   // vaporize, melt, superconduct, overloaded,
                                         // electro-charged, shattered, swirl
};
ReactionPanelModel reactionPanelModel(const calc::MyHomePageState& s, const Env& env);

// One damage line of a transformative reaction.
struct ReactionDamageLine {
    std::string key;
    std::string label;      // "DMG:" or "DMG on Cryo:" (translated)
    std::string valueText;  // one decimal, " × 2" for electro-charged
    double damage = 0;      // the bar is damage / 50 wide
    Color color = kBlack;
};
struct TransformativeBlock {
    std::string key;
    std::string header;  // "Superconduct:(176.2%)"
    std::vector<ReactionDamageLine> lines;
    float lineGap = 10;  // between the lines of one block (swirl: 5)
};
std::vector<TransformativeBlock> transformativeModel(const calc::MyHomePageState& s, const Env& env);

}  // namespace view::panels
