/*
 * Turns the kits' data into numbers. loadTalents fills the multiplier fields of the state, and
 * evaluate then reads them through an attack's member pointers, so loading comes first. findKit
 * supplies the kit for a character key.
 */
#include "calc/kits/kit.h"

#include <cmath>

namespace calc::kits {

using namespace calc::engine;

Crit critOf(const S& s, CritRate rate, WhenOn extraDamage) {
    return {.rate = rate == CritRate::AllPlusBurst ? s.allCR + s.burstCR : s.allCR,
            .damage = s.allCD + extraDamage(s)};
}

Triple evaluate(const S& s, const Attack& a) {
    const double scaled = scalingStat(s, a.stat) * (s.*a.multiplier) / 100.0;
    const Triple base = baseDamage(s, scaled, a.flats, a.flatOrder);
    // A null member pointer must not be applied to the state, so an attack without a type bonus
    // counts 0.
    const double typeBonus = a.typeBonus ? s.*a.typeBonus : 0.0;
    const Crit crit = critOf(s, a);
    return damage({
        .base = base,
        .bonusFactor = dmgbonusfactor(elementBonus(s, a.element), typeBonus, s.bonusDMGpercent),
        .defFactor = enemydeffactor(s, a.defIgnore(s)),
        .resMultiplier = resMultiplier(s, a.element),
        .critDmg = crit.damage,
        .critRate = crit.rate,
        .order = a.order,
    });
}

void loadTalents(S& s, TalentTable table) {
    for (const TalentRow& row : table) {
        int lv = 0;
        switch (row.level) {
        // Moves on to the next row, leaving the target untouched; a level out of range writes 0
        // instead.
        case Level::None: continue;
        case Level::Normal: lv = s.normalatklv; break;
        case Level::Skill: lv = s.eskilllv; break;
        case Level::Burst: lv = s.eburstlv; break;
        }
        const double v = talentAt(row, lv);
        if (row.target.real) s.*row.target.real = v;
        // Rounds first, since the cast alone would cut 28.9999 to 28.
        if (row.target.whole) s.*row.target.whole = static_cast<int>(std::lround(v));
    }
}

const KitSpec* findKit(std::string_view character) {
    // Built once, on the first call, so the returned pointers stay valid afterwards.
    static const KitSpec kKits[] = {
        ganyuKit(),   yoimiyaKit(), ayakaKit(), raidenKit(),  hutaoKit(),     eulaKit(),  ittoKit(),      xiaoKit(),
        zhongliKit(), yaeKit(),     ayatoKit(), xingqiuKit(), xianglingKit(), yelanKit(), tartagliaKit(),
    };
    for (const KitSpec& k : kKits)
        if (k.character == character) return &k;
    return nullptr;
}

}  // namespace calc::kits
