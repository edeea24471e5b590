// Placeholder stages 12-18 until the damage stages land.
#include "calc/engine/stages.h"

namespace calc::engine {
void resistance(MyHomePageState&) {}
void talentMultipliers(MyHomePageState&) {}
void reactions(MyHomePageState&) {}
void genericAttacks(MyHomePageState&) {}
void kitAttacks(MyHomePageState&) {}
void combo(MyHomePageState&) {}
void procs(MyHomePageState&) {}
}  // namespace calc::engine
