#pragma once
// Helpers shared by the engine tests: fresh states and contribution lookups.
#include <memory>
#include <optional>

#include "calc/catalog/catalog.h"
#include "calc/engine/pipeline.h"
#include "calc/engine/terms.h"
#include "calc/state/state.h"

namespace engine_test {

using calc::MyHomePageState;
using calc::engine::Label;
using calc::engine::Stat;

// Theme indexes.
enum Theme {
    kGanyu,
    kYoimiya,
    kAyaka,
    kRaiden,
    kHutao,
    kEula,
    kItto,
    kXiao,
    kZhongli,
    kYae,
    kAyato,
    kXingqiu,
    kXiangling,
    kYelan,
    kTartaglia,
};

// A new state after its first pass with the given theme.
inline std::unique_ptr<MyHomePageState> firstPass(int theme) {
    auto s = std::make_unique<MyHomePageState>();
    calc::recompute(*s, theme);
    return s;
}

// Both set slots hold a set without flags, so no set bonus counts.
inline void clearSets(MyHomePageState& s) {
    calc::artifactstatcontrol(s, "A", "maiden");
    calc::artifactstatcontrol(s, "B", "maiden");
}

// The amount of the first applying term with this label (and piece), if any.
inline std::optional<double> contribution(Stat stat, const MyHomePageState& s, Label label, int piece = 0) {
    std::optional<double> found;
    calc::engine::forEachContribution(stat, s, [&](const calc::engine::Contribution& c) {
        if (!found && c.label == label && c.piece == piece) found = c.amount;
    });
    return found;
}

}  // namespace engine_test
