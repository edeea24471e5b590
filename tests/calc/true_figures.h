#pragma once
// What a computed state must show whatever build was imported: every
// floating-point field a finite number, no damage below zero, and every Panel
// Analysis gain the change of the figure the engine shows for the option's
// target, which it floors at 0: a figure at 0 that stays at 0 gains 0.0, a step
// that lifts it from 0 gains without bound (Infinity), no gain is below -100 %,
// and NaN or Infinity stands otherwise only where an immune enemy asks for it
// (the RES row at a RES of 800 or more; the rows measured against a stored
// expectation of 0). The crit, Damage Bonus and ATK rows are held to the
// engine's own figure with the step added to its total. Shared by the property
// test and the fuzz targets.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/analysis/analysis.h"
#include "calc/analysis/forms.h"
#include "calc/engine/damage.h"
#include "calc/engine/stages.h"
#include "calc/state/registry.h"

namespace true_figures {

using S = calc::MyHomePageState;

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

// What an option measures: the engine's stored expectation of its target, the
// RES of the element the target deals, and whether its ATK row holds flat terms
// fixed that the engine grows with ATK.
struct Target {
    double S::*figure = nullptr;
    long long S::*res = nullptr;
    bool heldFlats = false;
    bool dividesStored = false;  // its ATK (and Ganyu's Damage Bonus) row divides by the stored figure
};

inline Target targetOf(const S& s, std::string_view option) {
    const bool echoesOrYunjin = s.echo4pOn || s.yunjinqOn;
    const bool quill = s.shenheepressOn || s.shenheeholdOn;
    if (option == "ganyu") return {&S::frostflakealldmgexp, &S::enemyCryoresv, quill, true};
    if (option == "yoimiya") return {&S::teikafiredanceallhitdmgexp, &S::enemyPyroresv, echoesOrYunjin, true};
    if (option == "ayaka") return {&S::soumetsucuttingdmgexp, &S::enemyCryoresv, quill, true};
    if (option == "raiden") return {&S::musounohitotachidmgexp, &S::enemyElectroresv};
    if (option == "hutao")
        return {&S::hutaochargedatkdmgexp, s.paramitapapilioOn ? &S::enemyPyroresv : &S::enemyPhysicalresv};
    if (option == "eula") return {&S::lightfallsworddmgexp, &S::enemyPhysicalresv};
    if (option == "itto")
        return {&S::aratakikesagiricomboslashdmgexp, s.royaldescentOn ? &S::enemyGeoresv : &S::enemyPhysicalresv};
    if (option == "xiao")
        return {&S::xiaohplungedmgexp, s.baneofallevilOn ? &S::enemyAnemoresv : &S::enemyPhysicalresv};
    if (option == "yae") return {&S::sesshousakuradmgexp, &S::enemyElectroresv};
    if (option == "ayato") return {&S::shunsuikenhit2dmgexp, &S::enemyHydroresv, echoesOrYunjin};
    if (option == "xiangling") return {&S::pyronadodmgexp, &S::enemyPyroresv};
    if (option == "tartaglia-havoc") return {&S::havocobliterationmeleedmgexp, &S::enemyHydroresv};
    if (option == "tartaglia-ragingtide") return {&S::ragingtidenatkalldmgexp, &S::enemyHydroresv, echoesOrYunjin};
    if (option == "xingqiu") return {&S::raincutterdmgexp, &S::enemyHydroresv};
    if (option == "yelan") return {&S::exquisitethrowdmgexp, &S::enemyHydroresv};
    return {};
}

inline bool immune(const S& s, const Target& t) { return t.res && s.*t.res >= 800; }

// NaN or Infinity as an immune enemy asks for it, the formula standing as it is.
inline bool asksForNonFinite(const S& s, const Target& t, std::string_view row) {
    if (!immune(s, t)) return false;
    if (row == "RES debuff") return true;
    return t.dividesStored && (row == "ATK" || row == "Damage Bonus");
}

// The engine's figure of the target with `step` of the row's stat added to its
// total; nullopt for a row the engine cannot be given that way.
inline std::optional<double> engineWithStep(const S& s, const Target& t, std::string_view row, double step) {
    auto with = std::make_unique<S>(s);
    if (row == "Crit Rate") with->allCR += step;
    else if (row == "Crit Damage") with->allCD += step;
    else if (row == "Damage Bonus") with->bonusDMGpercent += step;
    else if (row == "ATK" && !t.heldFlats) with->allatk += step * s.basicatk;
    else return std::nullopt;
    calc::engine::kitAttacks(*with);
    return (*with).*t.figure;
}

inline double stepOf(std::string_view row, std::size_t i) {
    namespace forms = calc::analysis::forms;
    if (row == "Crit Rate") return forms::kCritRateSteps[i].amount;
    if (row == "Crit Damage") return forms::kCritDamageSteps[i].amount;
    if (row == "ATK") return forms::kAtkSteps[i].amount;
    return 10;  // Damage Bonus: 10 points
}

// What is untrue of one gain, "" when nothing.
inline std::string gainFault(const S& s, const Target& t, std::string_view row, std::size_t i, double gain) {
    if (asksForNonFinite(s, t, row)) return "";
    const double figure = s.*t.figure;
    if (std::isnan(gain)) return "NaN";
    if (gain < -100) return "a gain below -100 %";
    const bool lifted = std::isinf(gain) && gain > 0;
    if (std::isinf(gain) && !lifted) return "-Infinity";
    if (lifted && figure > 0) return "Infinity of a figure above 0";
    if (figure == 0 && !immune(s, t) && gain != 0 && !lifted) return "a gain of a figure at 0";
    if (immune(s, t)) return "";
    const std::optional<double> stepped = engineWithStep(s, t, row, stepOf(row, i));
    if (!stepped) return "";
    if (figure == 0) {
        if (lifted != (*stepped > 0)) return "the engine's figure goes from 0 to " + std::to_string(*stepped);
        return "";
    }
    const double engineGain = *stepped * 100 / figure - 100;
    if (std::abs((gain + 100) - (engineGain + 100)) > 1e-6 * std::max(1.0, std::abs(engineGain + 100)))
        return "the engine's figure gains " + std::to_string(engineGain);
    return "";
}

// The first Panel Analysis gain that is untrue, named with its value; "".
inline std::string analysisFault(const S& s) {
    for (const calc::analysis::Option& o : calc::analysis::panelAnalysis(s)) {
        const Target t = targetOf(s, o.id);
        if (!t.figure) continue;
        for (const calc::analysis::Row& r : o.rows)
            for (std::size_t i = 0; i < r.pairs.size(); ++i)
                if (const std::string f = gainFault(s, t, r.stat, i, r.pairs[i].gain); !f.empty())
                    return "Panel Analysis " + std::string(o.id) + " " + std::string(r.stat) +
                           std::string(r.pairs[i].step) + " = " + std::to_string(r.pairs[i].gain) + ": " + f +
                           " (figure " + std::to_string(s.*t.figure) + ")";
    }
    return "";
}

// Whether a shown node of option `option`, row `row` may read NaN or Infinity.
inline bool mayShowNonFinite(const S& s, std::string_view option, std::string_view row) {
    const Target t = targetOf(s, option);
    return t.figure && (asksForNonFinite(s, t, row) || s.*t.figure == 0);
}

// The first figure that is not true, named with its value; "" when there is none.
inline std::string fault(const S& s) {
    for (const calc::FieldInfo& f : calc::fieldRegistry()) {
        const auto* m = std::get_if<double S::*>(&f.member);
        if (!m) continue;
        const double v = s.**m;
        if (!std::isfinite(v)) return std::string(f.name) + " = " + std::to_string(v);
        if (v < 0 && isDamage(f.name)) return std::string(f.name) + " = " + std::to_string(v) + ", below zero";
    }
    return analysisFault(s);
}

}  // namespace true_figures
