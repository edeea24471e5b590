// Each character's options. Where a row's closed form would contradict the figure the
// home screen shows for the same attack, the row follows the engine: the crit inputs
// the attack's expectation uses (taken from its kit, never restated here), the caps of
// the terms Energy Recharge and HP feed, and no reaction on a Physical hit.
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

Option option(std::string_view id, std::string_view target, std::vector<Row> rows, float width = 500) {
    return {.id = id, .target = {{target}}, .width = width, .rows = std::move(rows)};
}

// A target whose base grows with ATK alone: every row but its own last ones is a
// common form.
std::vector<Row> commonRows(const S& s, Crit crit, double bonus, long long res) {
    return {atkRatioRow(s), critRateRow(crit.rate, crit.damage), critDamageRow(crit.rate, crit.damage),
            damageBonusRow(bonus), resRow(res)};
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
    // The step adds k x basicatk to both hits' ATK, the bloom's term first; the quill
    // does not grow with it.
    Row atk = stepRow("ATK", kAtkSteps, [&](double k) {
        const double added =
            k * s.basicatk *
            (s.frostflakebloomdmgpercent / 100 * bloomBonus + s.frostflakedmgpercent / 100 * arrowBonus) * def *
            s.enemyCryores * e;
        return added * 100 / d;
    });
    // The two hits carry different bonus sums, so both are formed again.
    const double bloom =
        (s.allatk * s.frostflakebloomdmgpercent / 100 + q) * (bloomBonus + 0.1) * def * s.enemyCryores * e;
    const double arrow =
        (s.allatk * s.frostflakedmgpercent / 100 + q) * (arrowBonus + 0.1) * def * s.enemyCryores * e;
    Row bonus{"Damage Bonus", {{kOneStep, (bloom + arrow) * 100 / d - 100}}};
    return option("ganyu", "Frostflake Arrow All",
                  {std::move(atk), critRateRow(crit.rate, crit.damage), critDamageRow(crit.rate, crit.damage),
                   std::move(bonus), resRow(s.enemyCryoresv), emRow(s)});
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
    Row atk = stepRow("ATK", kAtkSteps, [&](double k) {
        const double added =
            k * s.basicatk * loop * (s.teikafiredancebonuspercent / 100) * bonus * def * s.enemyPyrores * e;
        return added * 100 / s.teikafiredanceallhitdmgexp;
    });
    Option o{.id = "yoimiya",
             .target = {{"Teika Fire Dance"}, {"/", false}, {"per loop"}},
             .rows = {std::move(atk), critRateRow(crit.rate, crit.damage), critDamageRow(crit.rate, crit.damage),
                      damageBonusRow(bonus), resRow(s.enemyPyroresv)}};
    return o;
}

// ---- Cryo and Physical bursts ----

Option ayaka(const S& s) {
    const Crit crit = kits::soumetsuCuttingCrit(s);
    Row atk = stepRow("ATK", kAtkSteps, [&](double k) {
        return k * s.basicatk * s.soumetsucuttingdmgpercent / 100 *
               (1 + s.bonusCryoDMGpercent / 100 + s.bonusBurstDMGpercent / 100 + s.bonusDMGpercent / 100) *
               defFactor(s) * s.enemyCryores * expectation(crit.rate, crit.damage) * 100 / s.soumetsucuttingdmgexp;
    });
    std::vector<Row> rows = commonRows(
        s, crit, bonusFactor({s.bonusCryoDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent}), s.enemyCryoresv);
    rows.front() = std::move(atk);
    rows.push_back(emRow(s));
    return option("ayaka", "Soumetsu(Cutting)", std::move(rows));
}

Option eula(const S& s) {
    const double c4 = s.eulac4On ? 25.0 : 0.0;
    return option("eula", "Lightfall Sword",
                  commonRows(s, kits::lightfallSwordCrit(s),
                             bonusFactor({s.bonusPhysicalDMGpercent, s.bonusDMGpercent, s.bonusBurstDMGpercent, c4}),
                             s.enemyPhysicalresv));
}

// ---- Electro ----

Option raiden(const S& s) {
    const double bonus = bonusFactor({s.bonusElectroDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent});
    std::vector<Row> rows = commonRows(s, kits::musounohitotachiCrit(s), bonus, s.enemyElectroresv);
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
        return (s.allatk + x) * (bonus + e / 100 + st.ownBonus) * 100 / (s.allatk * bonus) - 100;
    };
    rows.push_back({"Energy Recharge",
                    {{kErSteps[0].text, gain({kErSteps[0].amount, 0.04})},
                     {kErSteps[1].text, gain({kErSteps[1].amount, 0.026})}}});
    return option("raiden", "Musounohitotachi", std::move(rows), 560);
}

Option yae(const S& s) {
    const double bonus = bonusFactor({s.bonusElectroDMGpercent, s.bonusSkillDMGpercent, s.bonusDMGpercent});
    std::vector<Row> rows = commonRows(s, kits::sesshouSakuraCrit(s), bonus, s.enemyElectroresv);
    // Her Elemental Mastery turns into Skill DMG bonus (0.15 % a point); no reaction counts.
    rows.push_back(
        {"EM", {{kEmSteps[0].text, addedToFactor(bonus, 0.15)}, {kEmSteps[1].text, addedToFactor(bonus, 0.0345)}}});
    return option("yae", "Yakan Evocation: Sesshou Sakura DMG", std::move(rows), 560);
}

// ---- Pyro ----

Option hutao(const S& s) {
    const bool pyro = s.paramitapapilioOn;
    std::vector<Row> rows = commonRows(s, kits::hutaoChargedCrit(s),
                                       bonusFactor({pyro ? s.bonusPyroDMGpercent : s.bonusPhysicalDMGpercent,
                                                    s.bonusChargedATKDMGpercent, s.bonusDMGpercent}),
                                       pyro ? s.enemyPyroresv : s.enemyPhysicalresv);
    // A Physical charged attack starts no reaction.
    Row em = emRow(s);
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
        return (s.allatk + homa1 + homa2 + paramita) * 100 / s.allatk - 100;
    }));
    return option("hutao", "Charged Attack Damage", std::move(rows));
}

Option xiangling(const S& s) {
    // Her sixth constellation's Pyro bonus starts with Pyronado, so Pyronado lacks it.
    const double ownPyro = s.bonusPyroDMGpercent - (s.xianglingc6On ? 15.0 : 0.0);
    const double bonus = bonusFactor({ownPyro, s.bonusBurstDMGpercent, s.bonusDMGpercent});
    std::vector<Row> rows = commonRows(s, kits::pyronadoCrit(s), bonus, s.enemyPyroresv);
    rows.push_back(emRow(s));
    rows.push_back(stepRow("Energy Recharge", kErSteps,
                           [&](double step) { return addedToFactor(bonus, emblemStep(s, step) / 100); }));
    return option("xiangling", "Pyronado Damage", std::move(rows));
}

// ---- Geo, Anemo ----

Option itto(const S& s) {
    const bool geo = s.royaldescentOn;
    const double mv = s.aratakikesagiricomboslashdmgpercent;
    // The slash's base: its ATK part, plus shares of DEF from Crimson Oni and Redhorn.
    auto base = [&](double atk, double def) {
        const double crimson = s.crimsononiOn ? 0.35 * def : 0.0;
        const double redhorn = s.weapon == "redhorn" ? def * (10 * s.weaponref + 30) / 100 : 0.0;
        return atk * (mv / 100) + crimson + redhorn;
    };
    const double k0 = base(s.allatk, s.alldef);
    std::vector<Row> rows = commonRows(s, kits::kesagiriComboCrit(s),
                                       bonusFactor({geo ? s.bonusGeoDMGpercent : s.bonusPhysicalDMGpercent,
                                                    s.bonusChargedATKDMGpercent, s.bonusDMGpercent}),
                                       geo ? s.enemyGeoresv : s.enemyPhysicalresv);
    rows.front() = stepRow("ATK", kAtkSteps, [&](double k) { return k * s.basicatk * 100 * (mv / 100) / k0; });
    // More DEF: the burst turns a share of it into ATK, and both DEF shares grow.
    rows.push_back(stepRow("DEF", kDefSteps, [&](double k) {
        const double atk =
            geo ? s.allatk + (k * s.lvldef * s.royaldescentbeholdittotheevildef2atkpercent) / 100 : s.allatk;
        return base(atk, s.alldef + k * s.lvldef) * 100 / k0 - 100;
    }));
    return option("itto", "Arataki Kesagiri Combo Slash", std::move(rows));
}

Option xiao(const S& s) {
    const bool anemo = s.baneofallevilOn;
    return option("xiao", "High Plunge Damage",
                  commonRows(s, kits::xiaoHighPlungeCrit(s),
                             bonusFactor({anemo ? s.bonusAnemoDMGpercent : s.bonusPhysicalDMGpercent,
                                          s.bonusDMGpercent, s.bonusPlungeATKDMGpercent}),
                             anemo ? s.enemyAnemoresv : s.enemyPhysicalresv));
}

Option zhongli(const S&) {
    return {.id = "zhongli", .note = "There is no panel analysis for current charater", .width = 300, .height = 300};
}

// ---- Hydro ----

// A base with flat terms: the step grows only the talent part m x ATK, measured over
// the whole base. The Echoes and Yun Jin terms are held where they are.
Row flatsAwareAtkRow(const S& s, double multiplier, double base) {
    return stepRow("ATK", kAtkSteps, [&](double k) { return k * s.basicatk * 100 * (multiplier / 100) / base; });
}

Option ayato(const S& s) {
    const double m = s.shunsuikenhit2dmgpercent;
    const double namisen = s.allHP * s.namisendmgbonuspercent * s.namisenstacks / 100;
    const double base = s.allatk * (m / 100) + namisen + echoesTerm(s) + yunjinTerm(s);
    double bonus = bonusFactor({s.bonusHydroDMGpercent, s.bonusNormalATKDMGpercent, s.bonusDMGpercent});
    if (s.ayatoc1On) bonus += 0.4;
    std::vector<Row> rows = commonRows(s, kits::shunsuikenCrit(s), bonus, s.enemyHydroresv);
    rows.front() = flatsAwareAtkRow(s, m, base);
    // More HP grows the Namisen term alone.
    rows.push_back(stepRow("HP", kAtkSteps, [&](double k) {
        return k * s.lvlhp * s.namisendmgbonuspercent * s.namisenstacks / 100 * 100 / base;
    }));
    return option("ayato", "Shunsuiken 2-Hit Damage", std::move(rows));
}

Option havoc(const S& s) {
    std::vector<Row> rows = commonRows(
        s, kits::havocMeleeCrit(s), bonusFactor({s.bonusHydroDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent}),
        s.enemyHydroresv);
    rows.push_back(emRow(s));
    return option("tartaglia-havoc", "Havoc:Obliteration Melee Damage", std::move(rows));
}

// Judged on the loop's first hit: every other row scales all six hits alike.
Option ragingTide(const S& s) {
    std::vector<Row> rows = commonRows(
        s, kits::ragingTideHitCrit(s),
        bonusFactor({s.bonusHydroDMGpercent, s.bonusNormalATKDMGpercent, s.bonusDMGpercent}), s.enemyHydroresv);
    const double m = s.ragingtidehit1dmgpercent;
    rows.front() = flatsAwareAtkRow(s, m, s.allatk * (m / 100) + echoesTerm(s) + yunjinTerm(s));
    Option o = option("tartaglia-ragingtide", "Raging Tide Normal Attack Damage", std::move(rows));
    o.height = 300;
    o.card = false;
    return o;
}

// Rain sword and Exquisite Throw: Energy Recharge counts only through the Emblem.
std::vector<Row> hydroBurstRows(const S& s, Row first, Crit crit) {
    const double bonus = bonusFactor({s.bonusHydroDMGpercent, s.bonusBurstDMGpercent, s.bonusDMGpercent});
    std::vector<Row> rows = commonRows(s, crit, bonus, s.enemyHydroresv);
    rows.front() = std::move(first);
    rows.push_back(stepRow("Energy Recharge", kErSteps,
                           [&](double step) { return addedToFactor(bonus, emblemStep(s, step) / 100); }));
    return rows;
}

Option xingqiu(const S& s) {
    return option("xingqiu", "Guhua Sword:Raincutter rain sword Damage",
                  hydroBurstRows(s, atkRatioRow(s), kits::raincutterCrit(s)));
}

Option yelan(const S& s) {
    return option("yelan", "Exquisite Throw Damage", hydroBurstRows(s, hpRatioRow(s), kits::exquisiteThrowCrit(s)));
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
