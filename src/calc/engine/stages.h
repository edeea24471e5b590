#pragma once
// The stages of a compute pass, in order. Each reads only inputs and earlier results.
#include "calc/state/state.h"

namespace calc::engine {

void selectCharacter(MyHomePageState& s, int themeIndex);  // 1: character, default weapon, manualset
void prelude(MyHomePageState& s);                          // 2: talent-derived percents, enemydefdebuff
void energyRecharge(MyHomePageState& s);                   // 3: allER
void hp(MyHomePageState& s);                               // 4: allHP
void def(MyHomePageState& s);                              // 5: alldef
void atk(MyHomePageState& s);                              // 6: basicatk, allatk
void elementalMastery(MyHomePageState& s);                 // 7: allEM
void crit(MyHomePageState& s);                             // 8: allCR, burstCR, allCD
void shield(MyHomePageState& s);                           // 9: bonusshieldstrength
void typeDamageBonus(MyHomePageState& s);                  // 10: by attack type
void elementDamageBonus(MyHomePageState& s);               // 11: by element
void resistance(MyHomePageState& s);                       // 12: resistances and multipliers
void talentMultipliers(MyHomePageState& s);                // 13: hit6 reset, current kit's multipliers
void reactions(MyHomePageState& s);                        // 14: amplifying and transformative
void genericAttacks(MyHomePageState& s);                   // 15: hits, charged, aimed, plunges
void kitAttacks(MyHomePageState& s);                       // 16: the current character's attacks
void combo(MyHomePageState& s);                            // 17: normal-attack combo
void procs(MyHomePageState& s);                            // 18: weapon procs

}  // namespace calc::engine
