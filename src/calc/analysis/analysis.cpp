// Each character's options. Where a row's closed form would contradict the figure the
// home screen shows for the same attack, the row follows the engine: the crit inputs
// the attack's expectation uses (taken from its kit, never restated here), the caps of
// the terms Energy Recharge and HP feed, no reaction on a Physical hit, and the floor
// at 0 of every hit, for which each option states its target hit by hit as the
// engine forms it.
#include "calc/analysis/analysis.h"

#include "calc/analysis/forms.h"
#include "calc/engine/damage.h"
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::analysis {
namespace {

using namespace forms;
using kits::Crit;

// Echoes of an Offering 4-piece, Yun Jin's burst and Shenhe's quill: flat additions
// to a hit's base, in the amounts the engine adds to its expectation.
double echoesTerm(const S& s) { return engine::flatdmg(s, engine::kEchoes).exp; }
double yunjinTerm(const S& s) { return engine::flatdmg(s, engine::kYunJin).exp; }
double quillTerm(const S& s) { return engine::flatdmg(s, engine::kQuill).exp; }

double defFactor(const S& s) { return engine::enemydeffactor(s); }

// The expectation factor as the engine forms it.
double expectationOf(Crit crit) { return engine::dmgexpfactor(crit.damage, crit.rate); }

// The bonus terms of an attack (element, attack type, all damage) summed in the
// engine's order.
double percentOf(double element, double type, double all) { return element + type + all; }

Option option(std::string_view id, std::string_view target, std::vector<Row> rows, float width = 500) {
    return {.id = id, .target = {{target}}, .width = width, .rows = std::move(rows)};
}

// Every row but the target's own last ones in their common forms.
std::vector<Row> commonRows(const S& s, const Target& t, Crit crit, double bonus, long long res) {
    return {atkRatioRow(s, t), critRateRow(t, crit.rate, crit.damage), critDamageRow(t, crit.rate, crit.damage),
            damageBonusRow(t, bonus), resRow(t, res)};
}

// Energy Recharge that counts only through the Emblem's burst bonus.
Row emblemRow(const S& s, const Target& t, double bonus) {
    return stepRow("Energy Recharge", kErSteps, [&](double step) {
        const double e = emblemStep(s, step);
        return flooredGain(t, {.bonusPercent = e}, addedToFactor(bonus, e / 100));
    });
}

// ---- Bows ----

Option ganyu(const S& s) {
    const double q = quillTerm(s);
    const double arrowBonus = bonusFactor({s.bonusCryoDMGpercent, s.bonusChargedATKDMGpercent, s.bonusDMGpercent});
    const double bloomBonus =
        bonusFactor({s.bonusCryoDMGpercent, s.bloomBonusChargedATKDMGpercent, s.bonusDMGpercent});
    const Crit crit = kits::frostflakeCrit(s);
    const double e = expectation(crit.rate, crit.damage);
    const double def = defFactor(s);
    const double d = s.frostflakealldmgexp;
    Target t;
    t.expectation = expectationOf(crit);
    t.add({s.allatk, s.frostflakebloomdmgpercent / 100, q,
           percentOf(s.bonusCryoDMGpercent, s.bloomBonusChargedATKDMGpercent, s.bonusDMGpercent)});
    t.add({s.allatk, s.frostflakedmgpercent / 100, q,
           percentOf(s.bonusCryoDMGpercent, s.bonusChargedATKDMGpercent, s.bonusDMGpercent)});
    // The step adds k x basicatk to both hits' ATK, the bloom's term first; the quill
    // does not grow with it.
    Row atk = stepRow("ATK", kAtkSteps, [&](double k) {
        const double added =
            k * s.basicatk *
            (s.frostflakebloomdmgpercent / 100 * bloomBonus + s.frostflakedmgpercent / 100 * arrowBonus) * def *
            s.enemyCryores * e;
        return flooredGain(t, {.stat = k * s.basicatk}, added * 100 / d);
    });
    // The two hits carry different bonus sums, so both are formed again.
    const double bloom =
        (s.allatk * s.frostflakebloomdmgpercent / 100 + q) * (bloomBonus + 0.1) * def * s.enemyCryores * e;
    const double arrow =
        (s.allatk * s.frostflakedmgpercent / 100 + q) * (arrowBonus + 0.1) * def * s.enemyCryores * e;
    Row bonus{"Damage Bonus", {{kOneStep, flooredGain(t, {.bonusPercent = 10}, (bloom + arrow) * 100 / d - 100)}}};
    return option("ganyu", "Frostflake Arrow All",
                  {std::move(atk), critRateRow(t, crit.rate, crit.damage), critDamageRow(t, crit.rate, crit.damage),
                   std::move(bonus), resRow(t, s.enemyCryoresv), emRow(s, t)});
}

Option yoimiya(const S& s) {
    const double bonus = bonusFactor({s.bonusPyroDMGpercent, s.bonusNormalATKDMGpercent, s.bonusDMGpercent});
    const Crit crit = kits::teikaFireDanceCrit(s);
    const double e = expectation(crit.rate, crit.damage);
    const double def = defFactor(s);
    // One loop: hits 1 and 4 twice. Only the talent part grows with the step; the
    // Echoes and Yun Jin terms stay as they are.
    const double loop =
        (2 * s.hit1dmgpercent + s.hit2dmgpercent + s.hit3dmgpercent + 2 * s.hit4dmgpercent + s.hit5dmgpercent) / 100;
    Target t;
    t.expectation = expectationOf(crit);
    const double percent = percentOf(s.bonusPyroDMGpercent, s.bonusNormalATKDMGpercent, s.bonusDMGpercent);
    const double flats = echoesTerm(s) + yunjinTerm(s);
    const struct {
        double multiplier, times;
    } hits[] = {{s.hit1dmgpercent, 2},
                {s.hit2dmgpercent, 1},
                {s.hit3dmgpercent, 1},
                {s.hit4dmgpercent, 2},
                {s.hit5dmgpercent, 1}};
    for (const auto& h : hits)
        t.add({s.allatk, h.multiplier * s.teikafiredancebonuspercent / 100 / 100, flats, percent, 0, h.times});
    Row atk = stepRow("ATK", kAtkSteps, [&](double k) {
        const double added =
            k * s.basicatk * loop * (s.teikafiredancebonuspercent / 100) * bonus * def * s.enemyPyrores * e;
        return flooredGain(t, {.stat = k * s.basicatk}, added * 100 / s.teikafiredanceallhitdmgexp);
    });
    Option o{
        .id = "yoimiya",
        .target = {{"Teika Fire Dance"}, {"/", false}, {"per loop"}},
        .rows = {std::move(atk), critRateRow(t, crit.rate, crit.damage), critDamageRow(t, crit.rate, crit.damage),
                 damageBonusRow(t, bonus), resRow(t, s.enemyPyroresv)}};
    return o;
}

// ---- Cryo and Physical bursts ----

Option ayaka(const S& s) {
    const Crit crit = kits::soumetsuCuttingCrit(s);
    const double bonus = bonusFactor({s.bonusCryoDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent});
    const Target t = oneHit({s.allatk, s.soumetsucuttingdmgpercent / 100, quillTerm(s),
                             percentOf(s.bonusCryoDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent)},
                            expectationOf(crit));
    Row atk = stepRow("ATK", kAtkSteps, [&](double k) {
        const double closed =
            k * s.basicatk * s.soumetsucuttingdmgpercent / 100 *
            (1 + s.bonusCryoDMGpercent / 100 + s.bonusBurstDMGpercent / 100 + s.bonusDMGpercent / 100) *
            defFactor(s) * s.enemyCryores * expectation(crit.rate, crit.damage) * 100 / s.soumetsucuttingdmgexp;
        return flooredGain(t, {.stat = k * s.basicatk}, closed);
    });
    std::vector<Row> rows = commonRows(s, t, crit, bonus, s.enemyCryoresv);
    rows.front() = std::move(atk);
    rows.push_back(emRow(s, t));
    return option("ayaka", "Soumetsu(Cutting)", std::move(rows));
}

Option eula(const S& s) {
    const double c4 = s.eulac4On ? 25.0 : 0.0;
    const Crit crit = kits::lightfallSwordCrit(s);
    // Her burst sums element, all damage, burst and the fourth constellation.
    const double percent = s.bonusPhysicalDMGpercent + s.bonusDMGpercent + s.bonusBurstDMGpercent + c4;
    const double bonus = bonusFactor({s.bonusPhysicalDMGpercent, s.bonusDMGpercent, s.bonusBurstDMGpercent, c4});
    return option("eula", "Lightfall Sword",
                  commonRows(s, atkTarget(s, percent, crit.rate, crit.damage), crit, bonus, s.enemyPhysicalresv));
}

// ---- Electro ----

Option raiden(const S& s) {
    const double bonus = bonusFactor({s.bonusElectroDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent});
    const Crit crit = kits::musounohitotachiCrit(s);
    const Target t = atkTarget(s, percentOf(s.bonusElectroDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent),
                               crit.rate, crit.damage);
    std::vector<Row> rows = commonRows(s, t, crit, bonus, s.enemyElectroresv);
    // More Energy Recharge raises the Engulfing Lightning ATK, the Emblem burst bonus
    // (each up to its cap) and her own Electro bonus, 0.4 % a point.
    struct ErStep {
        double step, ownBonus;
    };
    auto gain = [&](ErStep st) {
        double x = 0;
        if (s.engulfing1On) {
            const double r = s.weaponref, cap = 10 * r + 70;
            if ((s.allER + st.step - 100) * (7 * r + 21) / 100 < cap) {
                x = s.basicatk / 100.0 * st.step * (7 * r + 21) / 100;
            } else {
                const double now = (s.allER - 100) * (7 * r + 21) / 100;
                x = s.basicatk / 100.0 * (cap - (now < cap ? now : cap));
            }
        }
        const double e = emblemStep(s, st.step);
        return flooredGain(t, {.stat = x, .bonusPercent = e + st.ownBonus * 100},
                           (s.allatk + x) * (bonus + e / 100 + st.ownBonus) * 100 / (s.allatk * bonus) - 100);
    };
    rows.push_back({"Energy Recharge",
                    {{kErSteps[0].text, gain({kErSteps[0].amount, 0.04})},
                     {kErSteps[1].text, gain({kErSteps[1].amount, 0.026})}}});
    return option("raiden", "Musounohitotachi", std::move(rows), 560);
}

Option yae(const S& s) {
    const double bonus = bonusFactor({s.bonusElectroDMGpercent, s.bonusSkillDMGpercent, s.bonusDMGpercent});
    const Crit crit = kits::sesshouSakuraCrit(s);
    const Target t = atkTarget(s, percentOf(s.bonusElectroDMGpercent, s.bonusSkillDMGpercent, s.bonusDMGpercent),
                               crit.rate, crit.damage);
    std::vector<Row> rows = commonRows(s, t, crit, bonus, s.enemyElectroresv);
    // Her Elemental Mastery turns into Skill DMG bonus (0.15 % a point), below zero
    // as well, as the engine counts it; no reaction counts.
    auto em = [&](double added) {
        return flooredGain(t, {.bonusPercent = added * 100}, addedToFactor(bonus, added));
    };
    rows.push_back({"EM", {{kEmSteps[0].text, em(0.15)}, {kEmSteps[1].text, em(0.0345)}}});
    return option("yae", "Yakan Evocation: Sesshou Sakura DMG", std::move(rows), 560);
}

// ---- Pyro ----

Option hutao(const S& s) {
    const bool pyro = s.paramitapapilioOn;
    const double element = pyro ? s.bonusPyroDMGpercent : s.bonusPhysicalDMGpercent;
    const double bonus = bonusFactor({element, s.bonusChargedATKDMGpercent, s.bonusDMGpercent});
    const Crit crit = kits::hutaoChargedCrit(s);
    const Target t =
        atkTarget(s, percentOf(element, s.bonusChargedATKDMGpercent, s.bonusDMGpercent), crit.rate, crit.damage);
    std::vector<Row> rows = commonRows(s, t, crit, bonus, pyro ? s.enemyPyroresv : s.enemyPhysicalresv);
    // A Physical charged attack starts no reaction.
    Row em = emRow(s, t);
    if (!pyro)
        for (StepPair& p : em.pairs) p.gain = 0.0;
    rows.push_back(std::move(em));
    // More HP counts only through the ATK it gives: Staff of Homa's two shares and the
    // Paramita ATK, which stops at four times the base ATK.
    const double r = s.weaponref;
    const bool homa = s.weapon == "homa";
    const double paramitaRate = kits::talent("hutao", "paramita atk increase", s.eskilllv);
    rows.push_back(stepRow("HP", kAtkSteps, [&](double h) {
        const double homa1 = homa ? s.lvlhp * h * (0.6 + 0.2 * r) / 100 : 0.0;
        const double homa2 = homa && s.lowhpOn ? s.lvlhp * h * (0.8 + 0.2 * r) / 100 : 0.0;
        double paramita = 0.0;
        if (pyro) {
            const double cap = 4.0 * s.basicatk, now = s.allHP * paramitaRate / 100;
            const double room = cap - (now < cap ? now : cap);
            paramita = s.lvlhp * h * paramitaRate / 100;
            if (paramita > room) paramita = room;
        }
        return flooredGain(t, {.stat = homa1 + homa2 + paramita},
                           (s.allatk + homa1 + homa2 + paramita) * 100 / s.allatk - 100);
    }));
    return option("hutao", "Charged Attack Damage", std::move(rows));
}

Option xiangling(const S& s) {
    // Her sixth constellation's Pyro bonus starts with Pyronado, so Pyronado lacks it.
    const double ownPyro = s.bonusPyroDMGpercent - (s.xianglingc6On ? 15.0 : 0.0);
    const double bonus = bonusFactor({ownPyro, s.bonusBurstDMGpercent, s.bonusDMGpercent});
    const Crit crit = kits::pyronadoCrit(s);
    const Target t =
        atkTarget(s, percentOf(ownPyro, s.bonusBurstDMGpercent, s.bonusDMGpercent), crit.rate, crit.damage);
    std::vector<Row> rows = commonRows(s, t, crit, bonus, s.enemyPyroresv);
    rows.push_back(emRow(s, t));
    rows.push_back(emblemRow(s, t, bonus));
    return option("xiangling", "Pyronado Damage", std::move(rows));
}

// ---- Geo, Anemo ----

Option itto(const S& s) {
    const bool geo = s.royaldescentOn;
    const double mv = s.aratakikesagiricomboslashdmgpercent;
    // The slash's DEF terms beside its ATK part: shares of DEF from Crimson Oni and Redhorn.
    auto defTerms = [&](double def) {
        const double crimson = s.crimsononiOn ? 0.35 * def : 0.0;
        const double redhorn = s.weapon == "redhorn" ? def * (10 * s.weaponref + 30) / 100 : 0.0;
        return crimson + redhorn;
    };
    auto base = [&](double atk, double def) { return atk * (mv / 100) + defTerms(def); };
    const double k0 = base(s.allatk, s.alldef);
    const double element = geo ? s.bonusGeoDMGpercent : s.bonusPhysicalDMGpercent;
    const double bonus = bonusFactor({element, s.bonusChargedATKDMGpercent, s.bonusDMGpercent});
    const Crit crit = kits::kesagiriComboCrit(s);
    const Target t = oneHit(
        {s.allatk, mv / 100, defTerms(s.alldef), percentOf(element, s.bonusChargedATKDMGpercent, s.bonusDMGpercent)},
        expectationOf(crit));
    std::vector<Row> rows = commonRows(s, t, crit, bonus, geo ? s.enemyGeoresv : s.enemyPhysicalresv);
    rows.front() = stepRow("ATK", kAtkSteps, [&](double k) {
        return flooredGain(t, {.stat = k * s.basicatk}, k * s.basicatk * 100 * (mv / 100) / k0);
    });
    // More DEF: the burst turns a share of it into ATK, and both DEF shares grow.
    rows.push_back(stepRow("DEF", kDefSteps, [&](double k) {
        const double atk =
            geo ? s.allatk + (k * s.lvldef * s.royaldescentbeholdittotheevildef2atkpercent) / 100 : s.allatk;
        const double def = s.alldef + k * s.lvldef;
        return flooredGain(t, {.stat = atk - s.allatk, .flats = defTerms(def) - defTerms(s.alldef)},
                           base(atk, def) * 100 / k0 - 100);
    }));
    return option("itto", "Arataki Kesagiri Combo Slash", std::move(rows));
}

Option xiao(const S& s) {
    const bool anemo = s.baneofallevilOn;
    const double element = anemo ? s.bonusAnemoDMGpercent : s.bonusPhysicalDMGpercent;
    const Crit crit = kits::xiaoHighPlungeCrit(s);
    return option("xiao", "High Plunge Damage",
                  commonRows(s,
                             atkTarget(s, percentOf(element, s.bonusPlungeATKDMGpercent, s.bonusDMGpercent),
                                       crit.rate, crit.damage),
                             crit, bonusFactor({element, s.bonusDMGpercent, s.bonusPlungeATKDMGpercent}),
                             anemo ? s.enemyAnemoresv : s.enemyPhysicalresv));
}

Option zhongli(const S&) {
    return {.id = "zhongli", .note = "There is no panel analysis for current charater", .width = 300, .height = 300};
}

// ---- Hydro ----

// A base with flat terms: the step grows only the talent part m x ATK, measured over
// the whole base. The Echoes and Yun Jin terms are held where they are.
Row flatsAwareAtkRow(const S& s, const Target& t, double multiplier, double base) {
    return stepRow("ATK", kAtkSteps, [&](double k) {
        return flooredGain(t, {.stat = k * s.basicatk}, k * s.basicatk * 100 * (multiplier / 100) / base);
    });
}

Option ayato(const S& s) {
    const double m = s.shunsuikenhit2dmgpercent;
    const double namisen = s.allHP * s.namisendmgbonuspercent * s.namisenstacks / 100;
    const double flats = namisen + echoesTerm(s) + yunjinTerm(s);
    const double base = s.allatk * (m / 100) + namisen + echoesTerm(s) + yunjinTerm(s);
    double bonus = bonusFactor({s.bonusHydroDMGpercent, s.bonusNormalATKDMGpercent, s.bonusDMGpercent});
    if (s.ayatoc1On) bonus += 0.4;
    const Crit crit = kits::shunsuikenCrit(s);
    const Target t = oneHit(
        {s.allatk, m / 100, flats, percentOf(s.bonusHydroDMGpercent, s.bonusNormalATKDMGpercent, s.bonusDMGpercent),
         s.ayatoc1On ? 0.4 : 0.0},
        expectationOf(crit));
    std::vector<Row> rows = commonRows(s, t, crit, bonus, s.enemyHydroresv);
    rows.front() = flatsAwareAtkRow(s, t, m, base);
    // More HP grows the Namisen term alone.
    rows.push_back(stepRow("HP", kAtkSteps, [&](double k) {
        const double added = k * s.lvlhp * s.namisendmgbonuspercent * s.namisenstacks / 100;
        return flooredGain(t, {.flats = added}, added * 100 / base);
    }));
    return option("ayato", "Shunsuiken 2-Hit Damage", std::move(rows));
}

Option havoc(const S& s) {
    const Crit crit = kits::havocMeleeCrit(s);
    const Target t = atkTarget(s, percentOf(s.bonusHydroDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent),
                               crit.rate, crit.damage);
    std::vector<Row> rows =
        commonRows(s, t, crit, bonusFactor({s.bonusHydroDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent}),
                   s.enemyHydroresv);
    rows.push_back(emRow(s, t));
    return option("tartaglia-havoc", "Havoc:Obliteration Melee Damage", std::move(rows));
}

// Judged on the loop's first hit: every other row scales all six hits alike. The
// floor is met hit by hit, as the engine sums the six.
Option ragingTide(const S& s) {
    const Crit crit = kits::ragingTideHitCrit(s);
    const double flats = echoesTerm(s) + yunjinTerm(s);
    const double percent = percentOf(s.bonusHydroDMGpercent, s.bonusNormalATKDMGpercent, s.bonusDMGpercent);
    Target t;
    t.expectation = expectationOf(crit);
    for (double hit : {s.ragingtidehit1dmgpercent, s.ragingtidehit2dmgpercent, s.ragingtidehit3dmgpercent,
                       s.ragingtidehit4dmgpercent, s.ragingtidehit5dmgpercent, s.ragingtidehit6dmgpercent})
        t.add({s.allatk, hit / 100, flats, percent});
    std::vector<Row> rows =
        commonRows(s, t, crit, bonusFactor({s.bonusHydroDMGpercent, s.bonusNormalATKDMGpercent, s.bonusDMGpercent}),
                   s.enemyHydroresv);
    const double m = s.ragingtidehit1dmgpercent;
    rows.front() = flatsAwareAtkRow(s, t, m, s.allatk * (m / 100) + echoesTerm(s) + yunjinTerm(s));
    Option o = option("tartaglia-ragingtide", "Raging Tide Normal Attack Damage", std::move(rows));
    o.height = 300;
    o.card = false;
    return o;
}

// Rain sword and Exquisite Throw: Energy Recharge counts only through the Emblem.
// The rain sword's base grows with ATK, the throw's with HP.
std::vector<Row> hydroBurstRows(const S& s, bool onHp, Crit crit) {
    const double bonus = bonusFactor({s.bonusHydroDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent});
    const double percent = percentOf(s.bonusHydroDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent);
    const Target t = onHp ? oneHit({.stat = s.allHP, .share = 1, .bonusPercent = percent}, expectationOf(crit))
                          : atkTarget(s, percent, crit.rate, crit.damage);
    std::vector<Row> rows = commonRows(s, t, crit, bonus, s.enemyHydroresv);
    if (onHp) rows.front() = hpRatioRow(s, t);
    rows.push_back(emblemRow(s, t, bonus));
    return rows;
}

Option xingqiu(const S& s) {
    return option("xingqiu", "Guhua Sword:Raincutter rain sword Damage",
                  hydroBurstRows(s, false, kits::raincutterCrit(s)));
}

Option yelan(const S& s) {
    return option("yelan", "Exquisite Throw Damage", hydroBurstRows(s, true, kits::exquisiteThrowCrit(s)));
}

struct Entry {
    std::string_view character;
    Option (*build)(const S&);
};
// clang-format off
constexpr Entry kEntries[] = {
    {"ganyu", ganyu},
    {"yoimiya", yoimiya},
    {"ayaka", ayaka},
    {"raiden", raiden},
    {"hutao", hutao},
    {"eula", eula},
    {"itto", itto},
    {"xiao", xiao},
    {"zhongli", zhongli},
    {"yae", yae},
    {"ayato", ayato},
    {"xiangling", xiangling},
    {"tartaglia", havoc},
    {"tartaglia", ragingTide},
    {"xingqiu", xingqiu},
    {"yelan", yelan},
};
// clang-format on

}  // namespace

std::vector<Option> panelAnalysis(const MyHomePageState& s) {
    std::vector<Option> out;
    for (const Entry& e : kEntries)
        if (e.character == s.currentcharacter) out.push_back(e.build(s));
    return out;
}

}  // namespace calc::analysis
