// Stage 14: amplifying and transformative reactions from Elemental Mastery.
#include "calc/engine/stages.h"

namespace calc::engine {

void reactions(MyHomePageState& s) {
    // No mastery below zero exists in play; a negative total (manual values and
    // sub stats may bring one) reads as none, where both shares would divide by
    // zero or turn negative.
    const double em = s.allEM > 0 ? static_cast<double>(s.allEM) : 0.0;
    const double base = s.reactionbasemap.value(s.level, 0.0);  // 0 for a level with no entry
    const double a = 25.0 * em / (9.0 * (em + 1400.0));
    const double t = 16.0 * em / (em + 2000.0);
    const double thunderbird = s.thunderbird4pOn ? 0.4 : 0.0;
    const double witch = s.witch4pOn ? 0.4 : 0.0;
    s.basicmeltpercent = a;
    s.basicsuperconductpercent = t;

    s.superconductDMGpercent = 100.0 * (1.0 + t + thunderbird);
    s.superconductDMG = base * s.superconductDMGpercent / 100.0 * s.enemyCryores;
    s.overloadDMGpercent = 100.0 * (1.0 + t + thunderbird + witch);
    s.overloadDMG = base * 4.0 * s.overloadDMGpercent / 100.0 * s.enemyPyrores;
    s.electrochargedDMGpercent = 100.0 * (1.0 + t + thunderbird);
    s.electrochargedDMG = base * 2.4 * s.electrochargedDMGpercent / 100.0 * s.enemyElectrores;
    s.shatteredDMGpercent = 100.0 * (1.0 + t);
    s.shatteredDMG = base * 3.0 * s.shatteredDMGpercent / 100.0 * s.enemyPhysicalres;
    s.vaporizeDMGpercent = 100.0 * (1.0 + a + (s.witch4pOn ? 0.15 : 0.0));
    s.meltDMGpercent = s.vaporizeDMGpercent;
    s.swirlDMGpercent = 100.0 * (1.0 + t);
    const double swirl = base * 1.2 * s.swirlDMGpercent / 100.0;
    s.swirlDMGonHydro = swirl * s.enemyHydrores;
    s.swirlDMGonPyro = swirl * s.enemyPyrores;
    s.swirlDMGonElectro = swirl * s.enemyElectrores;
    s.swirlDMGonCryo = swirl * s.enemyCryores;
}

}  // namespace calc::engine
