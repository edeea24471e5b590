#pragma once
// What a computed state must show whatever build was imported: every
// floating-point field a finite number, no damage below zero, and every Panel
// Analysis gain a finite number, but for a gain whose divisor is zero as its
// formula stands: the RES debuff gain against an enemy immune to an element (800
// and more), and the gains measured against an expectation that is 0 (an immune
// enemy, or totals that leave the attack no damage), which show "NaN" or
// "Infinity". Shared by the property test and the build-import fuzz target.
#include <cmath>
#include <string>
#include <string_view>
#include <variant>

#include "calc/analysis/analysis.h"
#include "calc/state/registry.h"

namespace true_figures {

// A damage result: the three kinds of each attack, the reactions' damages.
inline bool isDamage(std::string_view field) {
    if (field.ends_with("DMG") || field.starts_with("swirlDMGon")) return true;
    for (std::string_view kind : {"nc", "exp", "c"})
        if (field.ends_with(kind)) {
            const std::string_view stem = field.substr(0, field.size() - kind.size());
            return stem.ends_with("dmg") || stem == "dragonspine" || stem == "dragonspineice" ||
                   stem == "crescentpike";
        }
    return false;
}

inline bool immuneToAnElement(const calc::MyHomePageState& s) {
    for (long long r : {s.enemyPhysicalresv, s.enemyPyroresv, s.enemyHydroresv, s.enemyDendroresv, s.enemyElectroresv,
                        s.enemyAnemoresv, s.enemyCryoresv, s.enemyGeoresv})
        if (r >= 800) return true;
    return false;
}

// The options whose gains are shares of the attack's stored expectation.
inline const double* dividedExpectation(const calc::MyHomePageState& s, std::string_view option) {
    if (option == "ganyu") return &s.frostflakealldmgexp;
    if (option == "yoimiya") return &s.teikafiredanceallhitdmgexp;
    if (option == "ayaka") return &s.soumetsucuttingdmgexp;
    return nullptr;
}

inline bool zeroDivisor(const calc::MyHomePageState& s, std::string_view option, std::string_view row) {
    if (row == "RES debuff") return immuneToAnElement(s);
    const double* d = dividedExpectation(s, option);
    return d && *d == 0 && (row == "ATK" || row == "Damage Bonus");
}

// The first figure that is not true, named with its value; "" when there is none.
inline std::string fault(const calc::MyHomePageState& s) {
    for (const calc::FieldInfo& f : calc::fieldRegistry()) {
        const auto* m = std::get_if<double calc::MyHomePageState::*>(&f.member);
        if (!m) continue;
        const double v = s.**m;
        if (!std::isfinite(v)) return std::string(f.name) + " = " + std::to_string(v);
        if (v < 0 && isDamage(f.name)) return std::string(f.name) + " = " + std::to_string(v) + ", below zero";
    }
    for (const calc::analysis::Option& o : calc::analysis::panelAnalysis(s))
        for (const calc::analysis::Row& r : o.rows)
            for (const calc::analysis::StepPair& p : r.pairs)
                if (!std::isfinite(p.gain) && !zeroDivisor(s, o.id, r.stat))
                    return "Panel Analysis " + std::string(o.id) + " " + std::string(r.stat) + " " +
                           std::string(p.step) + " = " + std::to_string(p.gain);
    return "";
}

}  // namespace true_figures
