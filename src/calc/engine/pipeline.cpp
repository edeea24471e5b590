/*
 * Runs the stages of one compute pass on a single shared state; later stages read fields that
 * earlier ones wrote, so the order must hold.
 */
#include "calc/engine/pipeline.h"

#include "calc/engine/stages.h"

namespace calc {

void recompute(MyHomePageState& s, int themeIndex) {
    using namespace engine;
    selectCharacter(s, themeIndex);
    prelude(s);
    energyRecharge(s);
    hp(s);
    def(s);
    atk(s);
    elementalMastery(s);
    crit(s);
    shield(s);
    typeDamageBonus(s);
    elementDamageBonus(s);
    resistance(s);
    talentMultipliers(s);
    reactions(s);
    genericAttacks(s);
    kitAttacks(s);
    combo(s);
    procs(s);
}

}  // namespace calc
