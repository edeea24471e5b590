// Stage 12: the enemy's resistance to each element after every reduction, and its
// damage multiplier.
#include <algorithm>
#include <cmath>

#include "calc/data/enemies.h"
#include "calc/engine/damage.h"
#include "calc/engine/stages.h"
#include "calc/kits/talents.h"

namespace calc::engine {
namespace {

using S = MyHomePageState;
using data::ResElement;

struct ResFields {
    long long S::*resistance;
    double S::*multiplier;  // none for dendro: no attack reads it
};
// In the table's column order.
// clang-format off
constexpr ResFields kFields[data::kResElementCount] = {
    {&S::enemyPhysicalresv, &S::enemyPhysicalres},
    {&S::enemyPyroresv, &S::enemyPyrores},
    {&S::enemyHydroresv, &S::enemyHydrores},
    {&S::enemyDendroresv, nullptr},
    {&S::enemyElectroresv, &S::enemyElectrores},
    {&S::enemyAnemoresv, &S::enemyAnemores},
    {&S::enemyCryoresv, &S::enemyCryores},
    {&S::enemyGeoresv, &S::enemyGeores},
};
// clang-format on

}  // namespace

void resistance(S& s) {
    // Wider than the typed reduction, which may take the whole int range.
    std::array<long long, data::kResElementCount> r{};
    std::copy_n(data::enemyresmap(s.enemytype).res.begin(), r.size(), r.begin());
    auto lower = [&r](ResElement e, long long by) { r[static_cast<int>(e)] -= by; };
    auto lowerAll = [&r](long long by) {
        for (long long& v : r) v -= by;
    };

    if (s.zhonglieOn) lowerAll(20);
    if (s.manualresdebuffOn) lowerAll(s.manualresdebuff);
    if (s.grimheart1On) {
        // Read from the table in this pass: the talent stage that stores it runs later.
        static const kits::TalentRow* const row = kits::findTalentRow("eula", "Icetide RES Decrease");
        const int icetide = row ? static_cast<int>(std::lround(kits::talentAt(*row, s.eskilllv))) : 0;
        lower(ResElement::Physical, icetide);
        lower(ResElement::Cryo, icetide);
    }
    if (s.superconductOn) lower(ResElement::Physical, 40);
    if (s.shenheqOn) {
        const int q = static_cast<int>(std::lround(s.shenheqmap.value(s.shenheqlv, 0.0)));
        lower(ResElement::Physical, q);
        lower(ResElement::Cryo, q);
    }
    if (s.vsetOn)
        for (ResElement e : {ResElement::Pyro, ResElement::Hydro, ResElement::Electro, ResElement::Cryo})
            lower(e, 40);
    if (s.currentcharacter == "xiangling" && s.xianglingc1On) lower(ResElement::Pyro, 15);
    if (s.currentcharacter == "xingqiu" && s.xingqiuc2On) lower(ResElement::Hydro, 15);
    // Whatever the character: her arrows leave the enemy weaker to Cryo for
    // whoever hits next, and the chip stays on when the character changes.
    if (s.ganyuc1On) lower(ResElement::Cryo, 15);
    if (s.geo2On) lower(ResElement::Geo, 20);

    for (int i = 0; i < data::kResElementCount; ++i) {
        s.*kFields[i].resistance = r[i];
        if (kFields[i].multiplier) s.*kFields[i].multiplier = enemyresvtores(r[i]);
    }
}

}  // namespace calc::engine
