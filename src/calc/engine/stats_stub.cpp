// Placeholder stages 1-11 until the stat stages land.
#include "calc/engine/stages.h"

namespace calc::engine {
// Satisfies the linker for the first eleven stages with empty bodies: each call returns at once,
// so later stages find the stat fields as they were before.
void selectCharacter(MyHomePageState&, int) {}
void prelude(MyHomePageState&) {}
void energyRecharge(MyHomePageState&) {}
void hp(MyHomePageState&) {}
void def(MyHomePageState&) {}
void atk(MyHomePageState&) {}
void elementalMastery(MyHomePageState&) {}
void crit(MyHomePageState&) {}
void shield(MyHomePageState&) {}
void typeDamageBonus(MyHomePageState&) {}
void elementDamageBonus(MyHomePageState&) {}
}  // namespace calc::engine
