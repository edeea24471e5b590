// Stages 3 to 9: the final stats. Each stage looks up its equipment parts, writes
// them into their fields, then sums its table of terms (terms.cpp).
//
// Misses: a weapon table without the weapon level, a main-stat table without the
// piece's rarity or level, a team-buff table without the chosen level all count
// as 0; a base-stat miss counts as the table's default (see lookup.h). The weapon
// value fields are written on every pass, so a miss never keeps an older value.
#include "calc/engine/lookup.h"
#include "calc/engine/stages.h"
#include "calc/engine/terms.h"

namespace calc::engine {
namespace {

// p % of a base, for the percent sub stats, while their switch is on.
double subPercent(bool on, double base, double percent) { return on ? base * percent / 100 : 0.0; }

// A main stat in percent of a base, when the piece's category selects it.
double mainPercent(int category, int selects, double base, double percent) {
    return category == selects ? base * percent / 100 : 0.0;
}

}  // namespace

void energyRecharge(S& s) {
    s.baseER = baseStatValue(data::BaseStat::ER, s);
    s.weaponERpercent = levelValue(s.weaponERpercentmap, s.weaponlv);
    s.a3ERpercentMain = mainStatValue(s.a3ERpercentMainmap, s.sstar, s.slv);
    s.a3percentERMain = s.artifact3mainstatcat == 5 ? s.a3ERpercentMain : 0.0;
    s.bonusER = sumTerms(Stat::ER, Part::Bonus, s);
    s.allER = s.baseER + s.bonusER;
}

void hp(S& s) {
    s.lvlhp = static_cast<int>(baseStatValue(data::BaseStat::Hp, s));
    const double base = s.lvlhp;
    s.weaponHPpercent = levelValue(s.weaponHPpercentmap, s.weaponlv);
    s.weaponHPpercentstat = base * s.weaponHPpercent / 100;

    s.a1percenthp = subPercent(s.stat1hppercentOn, base, s.stat1hppercent);
    s.a2percenthp = subPercent(s.stat2hppercentOn, base, s.stat2hppercent);
    s.a3percentHP = subPercent(s.stat3hppercentOn, base, s.stat3hppercent);
    s.a4percentHP = subPercent(s.stat4hppercentOn, base, s.stat4hppercent);
    s.a5percentHP = subPercent(s.stat5hppercentOn, base, s.stat5hppercent);

    s.a1hp = mainStatValue(s.a1hpmap, s.fstar, s.flv);
    s.a3HPpercentMain = mainStatValue(s.a3HPpercentMainmap, s.sstar, s.slv);
    s.a4HPpercentMain = mainStatValue(s.a4HPpercentMainmap, s.gstar, s.glv);
    s.a5HPpercentMain = mainStatValue(s.a5HPpercentMainmap, s.cstar, s.clv);
    s.a3percentHPMain = mainPercent(s.artifact3mainstatcat, 1, base, s.a3HPpercentMain);
    s.a4percentHPMain = mainPercent(s.artifact4mainstatcat, 1, base, s.a4HPpercentMain);
    s.a5percentHPMain = mainPercent(s.artifact5mainstatcat, 1, base, s.a5HPpercentMain);

    s.bonusHP = sumTerms(Stat::HP, Part::Bonus, s);
    s.allHP = s.lvlhp + s.bonusHP;
}

void def(S& s) {
    s.lvldef = static_cast<int>(baseStatValue(data::BaseStat::Def, s));
    const double base = s.lvldef;
    s.weapondefpercent = levelValue(s.weapondefpercentmap, s.weaponlv);
    s.weapondefpercentstat = base * s.weapondefpercent / 100;

    s.a1percentdef = subPercent(s.stat1defpercentOn, base, s.stat1defpercent);
    s.a2percentdef = subPercent(s.stat2defpercentOn, base, s.stat2defpercent);
    s.a3percentdef = subPercent(s.stat3defpercentOn, base, s.stat3defpercent);
    s.a4percentdef = subPercent(s.stat4defpercentOn, base, s.stat4defpercent);
    s.a5percentdef = subPercent(s.stat5defpercentOn, base, s.stat5defpercent);

    s.a3defpercentMain = mainStatValue(s.a3defpercentMainmap, s.sstar, s.slv);
    s.a4defpercentMain = mainStatValue(s.a4defpercentMainmap, s.gstar, s.glv);
    s.a5defpercentMain = mainStatValue(s.a5defpercentMainmap, s.cstar, s.clv);
    s.a3percentdefMain = mainPercent(s.artifact3mainstatcat, 3, base, s.a3defpercentMain);
    s.a4percentdefMain = mainPercent(s.artifact4mainstatcat, 3, base, s.a4defpercentMain);
    s.a5percentdefMain = mainPercent(s.artifact5mainstatcat, 3, base, s.a5defpercentMain);

    s.bonusdef = sumTerms(Stat::DEF, Part::Bonus, s);
    s.alldef = s.lvldef + s.bonusdef;
}

void atk(S& s) {
    s.levelatk = static_cast<int>(baseStatValue(data::BaseStat::Atk, s));
    s.weaponatk = static_cast<int>(levelValue(s.weaponatkmap, s.weaponlv));
    // Whole numbers: level, weapon and the manual base ATK, which may take the
    // whole int range.
    s.basicatk = static_cast<long long>(sumTerms(Stat::ATK, Part::Base, s));
    const double base = static_cast<double>(s.basicatk);

    s.a1percentatk = subPercent(s.stat1atkpercentOn, base, s.stat1atkpercent);
    s.a2percentatk = subPercent(s.stat2atkpercentOn, base, s.stat2atkpercent);
    s.a3percentatk = subPercent(s.stat3atkpercentOn, base, s.stat3atkpercent);
    s.a4percentatk = subPercent(s.stat4atkpercentOn, base, s.stat4atkpercent);
    s.a5percentatk = subPercent(s.stat5atkpercentOn, base, s.stat5atkpercent);

    s.weaponatkpercent = levelValue(s.weaponatkpercentmap, s.weaponlv);
    s.levelatkpercent = baseStatValue(data::BaseStat::LevelAtkPercent, s);
    s.weaponatkpercentstat = base * s.weaponatkpercent / 100;

    s.a2atk = mainStatValue(s.a2atkmap, s.pstar, s.plv);
    s.a3atkpercentMain = mainStatValue(s.a3atkpercentMainmap, s.sstar, s.slv);
    s.a4atkpercentMain = mainStatValue(s.a4atkpercentMainmap, s.gstar, s.glv);
    s.a5atkpercentMain = mainStatValue(s.a5atkpercentMainmap, s.cstar, s.clv);
    s.a3percentatkMain = mainPercent(s.artifact3mainstatcat, 2, base, s.a3atkpercentMain);
    s.a4percentatkMain = mainPercent(s.artifact4mainstatcat, 2, base, s.a4atkpercentMain);
    s.a5percentatkMain = mainPercent(s.artifact5mainstatcat, 2, base, s.a5atkpercentMain);

    s.bonusatk = sumTerms(Stat::ATK, Part::Bonus, s);
    s.allatk = s.basicatk + s.bonusatk;
}

void elementalMastery(S& s) {
    s.weaponEM = static_cast<int>(levelValue(s.weaponEMmap, s.weaponlv));

    s.a3EMmain = mainStatValue(s.a3EMmainmap, s.sstar, s.slv);
    s.a4EMmain = mainStatValue(s.a4EMmainmap, s.gstar, s.glv);
    s.a5EMmain = mainStatValue(s.a5EMmainmap, s.cstar, s.clv);
    s.a3EM = s.artifact3mainstatcat == 4 ? s.a3EMmain : 0;
    s.a4EM = s.artifact4mainstatcat == 4 ? s.a4EMmain : 0;
    s.a5EM = s.artifact5mainstatcat == 4 ? s.a5EMmain : 0;

    // Only one character has a level EM row; the others, and a level the row
    // lacks, count 0.
    int levelEM = 0;
    if (const Table<int, int>* row = s.levelEMmap.find(s.currentcharacter))
        levelEM = static_cast<int>(levelValue(*row, s.level));
    s.lvlEM = levelEM + s.weaponEM;

    // Every term is a whole number, so the double sum is exact; five sub stats
    // and the manual EM may each take the whole int range.
    s.bonusEM = static_cast<long long>(sumTerms(Stat::EM, Part::Bonus, s));
    s.allEM = s.lvlEM + s.bonusEM;
}

void crit(S& s) {
    s.baseCR = baseStatValue(data::BaseStat::CR, s);
    s.weaponCR = levelValue(s.weaponCRmap, s.weaponlv);
    s.a5CRmain = mainStatValue(s.a5CRmainmap, s.cstar, s.clv);
    s.a5CR = s.artifact5mainstatcat == 5 ? s.a5CRmain : 0.0;
    // Not capped here: the damage formula caps the rate it uses.
    s.bonusCR = sumTerms(Stat::CR, Part::Bonus, s);
    s.allCR = s.baseCR + s.bonusCR;

    s.burstCR = weaponIs(s, "catch") ? 4.5 + 1.5 * refinement(s) : 0.0;

    s.baseCD = baseStatValue(data::BaseStat::CD, s);
    s.weaponCD = levelValue(s.weaponCDmap, s.weaponlv);
    s.a5CDmain = mainStatValue(s.a5CDmainmap, s.cstar, s.clv);
    s.a5CD = s.artifact5mainstatcat == 6 ? s.a5CDmain : 0.0;
    s.bonusCD = sumTerms(Stat::CD, Part::Bonus, s);
    s.allCD = s.baseCD + s.bonusCD;
}

void shield(S& s) { s.bonusshieldstrength = sumTerms(Stat::Shield, Part::Bonus, s); }

}  // namespace calc::engine
