// Stage 18: extra physical hits that weapons deal of their own.
#include "calc/engine/damage.h"
#include "calc/engine/stages.h"

namespace calc::engine {
namespace {

using S = MyHomePageState;

struct Proc {
    const char* weapon;       // computed only with this weapon; nullptr: every pass
    double perRef, constant;  // multiplier in % of ATK: perRef x r + constant
    ResultFields3 out;
    bool lessOwnBonus = false;  // the atlas hit leaves out the atlas's own DMG bonus
};

// In table order; none reads another.
const Proc kProcs[] = {
    {nullptr, 0, 125, {&S::echoingballaddmgnc, &S::echoingballaddmgexp, &S::echoingballaddmgc}},
    {"skywardpride", 20, 60, {&S::vacuumbladedmgnc, &S::vacuumbladedmgexp, &S::vacuumbladedmgc}},
    {"skywardatlas", 40, 120, {&S::atlasdmgnc, &S::atlasdmgexp, &S::atlasdmgc}, true},
    {"sealord", 25, 75, {&S::tunadmgnc, &S::tunadmgexp, &S::tunadmgc}},
    {"theviridescenthunt", 10, 30, {&S::cyclonedmgnc, &S::cyclonedmgexp, &S::cyclonedmgc}},
    {"crescentpike", 5, 15, {&S::crescentpikenc, &S::crescentpikeexp, &S::crescentpikec}},
    {"dragonspine", 15, 65, {&S::dragonspinenc, &S::dragonspineexp, &S::dragonspinec}},
    {"dragonspine", 40, 160, {&S::dragonspineicenc, &S::dragonspineiceexp, &S::dragonspineicec}},
    {"snowtomb", 15, 65, {&S::everfrostdmgnc, &S::everfrostdmgexp, &S::everfrostdmgc}},
    {"snowtomb", 40, 160, {&S::everfrosticedmgnc, &S::everfrosticedmgexp, &S::everfrosticedmgc}},
    {nullptr, 5, 15, {&S::skypiercingfangdmgnc, &S::skypiercingfangdmgexp, &S::skypiercingfangdmgc}},
    {nullptr, 15, 25, {&S::blackwingdmgnc, &S::blackwingdmgexp, &S::blackwingdmgc}},
};

}  // namespace

void procs(S& s) {
    const double def = enemydeffactor(s);
    for (const Proc& p : kProcs) {
        if (p.weapon && s.weapon != p.weapon) continue;  // keeps the last computed values
        const double ownBonus = p.lessOwnBonus ? 3.0 * s.weaponref + 9.0 : 0.0;
        const double base = s.allatk * (p.perRef * s.weaponref + p.constant) / 100.0;
        store(s, p.out,
              damage({.base = {base, base, base},
                      .bonusFactor = dmgbonusfactor(s.bonusPhysicalDMGpercent, -ownBonus, s.bonusDMGpercent),
                      .defFactor = def,
                      .resMultiplier = s.enemyPhysicalres,
                      .critDmg = s.allCD,
                      .critRate = s.allCR}));
    }
}

}  // namespace calc::engine
