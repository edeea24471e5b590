// Stages 10 and 11: damage bonus by attack type, then by element. The sums are the
// tables of terms.cpp; this file writes the equipment parts they read.
#include "calc/engine/lookup.h"
#include "calc/engine/stages.h"
#include "calc/engine/terms.h"

namespace calc::engine {

void typeDamageBonus(S& s) {
    s.bonusNormalATKDMGpercent = sumTerms(Stat::NormalATK, Part::Bonus, s);
    s.bonusChargedATKDMGpercent = sumTerms(Stat::ChargedATK, Part::Bonus, s);
    s.bonusPlungeATKDMGpercent = sumTerms(Stat::PlungeATK, Part::Bonus, s);
    s.bonusSkillDMGpercent = sumTerms(Stat::Skill, Part::Bonus, s);
    s.bonusBurstDMGpercent = sumTerms(Stat::Burst, Part::Bonus, s);
    s.bonusDMGpercent = sumTerms(Stat::AllDMG, Part::Bonus, s);

    // Frostflake bloom counts three more amos stacks than the arrow, at most five.
    const double r = refinement(s);
    const double charged = s.bonusChargedATKDMGpercent;
    if (!s.amos2On) s.bloomBonusChargedATKDMGpercent = charged;
    else if (s.amosstacks > 2)
        s.bloomBonusChargedATKDMGpercent = charged - (2 * r + 6) * s.amosstacks + (10 * r + 30);
    else s.bloomBonusChargedATKDMGpercent = charged + (6 * r + 18);
}

void elementDamageBonus(S& s) {
    // Only tartaglia (Hydro) and zhongli (Geo) have a level bonus; the others count 0.
    s.levelHydroDMGpercent = baseStatValue(data::BaseStat::LevelHydro, s);
    s.levelGeoDMGpercent = baseStatValue(data::BaseStat::LevelGeo, s);
    s.weaponPhysicalDMGpercent = levelValue(s.weaponPhysicalDMGpercentmap, s.weaponlv);

    // Goblet: every element's value is looked up; only the selected one counts.
    const int cat = s.artifact4mainstatcat;
    s.a4PhysicalDMGpercentMain = mainStatValue(s.a4PhysicalDMGpercentMainmap, s.gstar, s.glv);
    s.a4PhysicalDMGpercent = cat == 5 ? s.a4PhysicalDMGpercentMain : 0.0;
    const double elemental = mainStatValue(s.a4ElementalDMGpercentMainmap, s.gstar, s.glv);
    s.a4PyroDMGpercentMain = elemental;
    s.a4HydroDMGpercentMain = elemental;
    s.a4CryoDMGpercentMain = elemental;
    s.a4ElectroDMGpercentMain = elemental;
    s.a4AnemoDMGpercentMain = elemental;
    s.a4GeoDMGpercentMain = elemental;
    s.a4PyroDMGpercent = cat == 6 ? elemental : 0.0;
    s.a4HydroDMGpercent = cat == 7 ? elemental : 0.0;
    s.a4CryoDMGpercent = cat == 8 ? elemental : 0.0;
    s.a4ElectroDMGpercent = cat == 9 ? elemental : 0.0;
    s.a4AnemoDMGpercent = cat == 10 ? elemental : 0.0;
    s.a4GeoDMGpercent = cat == 11 ? elemental : 0.0;

    s.bonusPhysicalDMGpercent = sumTerms(Stat::Physical, Part::Bonus, s);
    s.bonusPyroDMGpercent = sumTerms(Stat::Pyro, Part::Bonus, s);
    s.bonusHydroDMGpercent = sumTerms(Stat::Hydro, Part::Bonus, s);
    s.bonusCryoDMGpercent = sumTerms(Stat::Cryo, Part::Bonus, s);
    s.bonusElectroDMGpercent = sumTerms(Stat::Electro, Part::Bonus, s);
    s.bonusAnemoDMGpercent = sumTerms(Stat::Anemo, Part::Bonus, s);
    s.bonusGeoDMGpercent = sumTerms(Stat::Geo, Part::Bonus, s);
}

}  // namespace calc::engine
