/*
 * Computes Itto's damage figures from the state. The table rows name the state fields their values
 * are loaded into, and the attack entries point at those same fields, so the talents have to be
 * loaded before afterAttacks runs. One constexpr builder makes the weapon attacks twice, as
 * Physical and as Geo, and royaldescentOn picks the set at run time. The two Kesagiri slashes go
 * through a function of their own because of their DEF term, the other attacks through the shared
 * run.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;
using engine::kEchoes;
using engine::kRedhorn;
using engine::kYunJin;
using engine::Order;

// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {79.23, 85.68, 92.13, 101.34, 107.79, 115.16, 125.3, 135.43, 145.57, 156.62, 169.29, 184.19, 199.08, 213.98, 230.23}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {76.37, 82.58, 88.8, 97.68, 103.9, 111, 120.77, 130.54, 140.3, 150.96, 163.17, 177.53, 191.89, 206.25, 221.91}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {91.64, 99.1, 106.56, 117.22, 124.68, 133.2, 144.92, 156.64, 168.36, 181.15, 195.8, 213.03, 230.27, 247.5, 266.29}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {117.22, 126.77, 136.31, 149.94, 159.48, 170.39, 185.38, 200.37, 215.37, 231.72, 250.47, 272.51, 294.55, 316.59, 340.63}, Level::Normal, &S::hit4dmgpercent},
    {"Arataki Kesagiri Combo Slash DMG", {91.16, 98.58, 106, 116.6, 124.02, 132.5, 144.16, 155.82, 167.48, 180.2, 194.78, 211.92, 229.06, 246.2, 264.89}, Level::Normal, &S::aratakikesagiricomboslashdmgpercent},
    {"Arataki Kesagiri Final Slash DMG", {190.92, 206.46, 222, 244.2, 259.74, 277.5, 301.92, 326.34, 350.76, 377.4, 407.93, 443.82, 479.72, 515.62, 554.78}, Level::Normal, &S::aratakikesagirifinalslashdmgpercent},
    {"Saichimonji Slash DMG", {90.47, 97.84, 105.2, 115.72, 123.08, 131.5, 143.07, 154.64, 166.22, 178.84, 193.31, 210.32, 227.33, 244.34, 262.89}, Level::Normal, &S::saichimonjislashdmgpercent},
    {"PlungeDMG", {81.83, 88.49, 95.16, 104.67, 111.33, 118.94, 129.41, 139.88, 150.35, 161.76, 173.18, 184.6, 196.02, 207.44, 218.86}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {163.63, 176.95, 190.27, 209.3, 222.62, 237.84, 258.77, 279.7, 300.63, 323.46, 346.29, 369.12, 391.96, 414.79, 437.62}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {204.39, 221.02, 237.66, 261.42, 278.06, 297.07, 323.21, 349.36, 375.5, 404.02, 432.54, 461.06, 489.57, 518.09, 546.61}, Level::Normal, &S::hplungedmgpercent},
    {"Masatsu Zetsugi:Akaushi Burst DMG", {307.2, 330.27, 353.28, 384, 407.04, 430.08, 460.8, 491.52, 522.24, 552.96, 583.68, 614.4, 652.8, 691.2, 729.6}, Level::Skill, &S::masatsuzetsugiakaushiburstdmgpercent},
    // Loaded at eburstlv for every character before the totals (his ATK reads it).
    {"Royal Descent:Behold, Itto the Evil DEF2ATK", {57.6, 61.92, 66.24, 72, 76.32, 80.64, 86.4, 92.16, 97.92, 103.68, 109.44, 115.2, 122.4, 129.6, 136.8}},
};
// clang-format on

constexpr WhenOn kC6 = {70.0, &S::ittoc6On};  // charged attacks' CRIT DMG

// Normal, charged and plunging attacks: Physical, or Geo under Royal Descent.
// The Kesagiri slashes come first: they also take the Crimson Oni term.
constexpr std::array<Attack, 10> weaponAttacks(Element e) {
    // Fills in what differs between the entries and leaves the rest at Attack's defaults: ATK
    // scaling, allCR as the crit rate, no DEF ignore. An entry that passes no crit gets an empty
    // WhenOn, which adds 0.
    const auto a = [e](double S::*m, engine::ResultFields3 out, double S::*type, unsigned flats, WhenOn crit = {}) {
        return Attack{.multiplier = m,
                      .out = out,
                      .element = e,
                      .typeBonus = type,
                      .flats = flats,
                      .extraCritDmg = crit,
                      .order = Order::PerKind};
    };
    // The flat terms are bits joined with OR. The four normal hits carry all three, the charged
    // slashes only kRedhorn, the plunges none.
    const unsigned hit = kEchoes | kRedhorn | kYunJin;
    return {
        a(&S::aratakikesagiricomboslashdmgpercent,
          {&S::aratakikesagiricomboslashdmgnc, &S::aratakikesagiricomboslashdmgexp,
           &S::aratakikesagiricomboslashdmgc},
          &S::bonusChargedATKDMGpercent, kRedhorn, kC6),
        a(&S::aratakikesagirifinalslashdmgpercent,
          {&S::aratakikesagirifinalslashdmgnc, &S::aratakikesagirifinalslashdmgexp,
           &S::aratakikesagirifinalslashdmgc},
          &S::bonusChargedATKDMGpercent, kRedhorn, kC6),
        a(&S::saichimonjislashdmgpercent,
          {&S::saichimonjislashdmgnc, &S::saichimonjislashdmgexp, &S::saichimonjislashdmgc},
          &S::bonusChargedATKDMGpercent, kRedhorn, kC6),
        a(&S::hit1dmgpercent, {&S::ittohit1dmgnc, &S::ittohit1dmgexp, &S::ittohit1dmgc}, &S::bonusNormalATKDMGpercent,
          hit),
        a(&S::hit2dmgpercent, {&S::ittohit2dmgnc, &S::ittohit2dmgexp, &S::ittohit2dmgc}, &S::bonusNormalATKDMGpercent,
          hit),
        a(&S::hit3dmgpercent, {&S::ittohit3dmgnc, &S::ittohit3dmgexp, &S::ittohit3dmgc}, &S::bonusNormalATKDMGpercent,
          hit),
        a(&S::hit4dmgpercent, {&S::ittohit4dmgnc, &S::ittohit4dmgexp, &S::ittohit4dmgc}, &S::bonusNormalATKDMGpercent,
          hit),
        a(&S::plungedmgpercent, {&S::ittoplungedmgnc, &S::ittoplungedmgexp, &S::ittoplungedmgc},
          &S::bonusPlungeATKDMGpercent, engine::kFlatNone),
        a(&S::lplungedmgpercent, {&S::ittolplungedmgnc, &S::ittolplungedmgexp, &S::ittolplungedmgc},
          &S::bonusPlungeATKDMGpercent, engine::kFlatNone),
        a(&S::hplungedmgpercent, {&S::ittohplungedmgnc, &S::ittohplungedmgexp, &S::ittohplungedmgc},
          &S::bonusPlungeATKDMGpercent, engine::kFlatNone),
    };
}
constexpr auto kPhysical = weaponAttacks(Element::Physical);
constexpr auto kGeo = weaponAttacks(Element::Geo);
// afterAttacks splits the array at this index. A slash moved behind it would go through run and
// lose its DEF term, and another attack moved before it would gain one.
constexpr std::size_t kKesagiri = 2;  // the first two entries, the combo slash first
// kesagiriComboCrit reads entry 0, so a reordering that displaces the combo slash stops the build.
// kGeo comes from the same builder and has the same order; entry 1 is not checked here.
static_assert(kPhysical[0].multiplier == &S::aratakikesagiricomboslashdmgpercent);

// Kept out of the two arrays because it is Geo and takes the skill bonus whatever royaldescentOn
// says. It names no extra CRIT DMG, so kC6 does not reach it.
const Attack kMasatsuZetsugi = {.multiplier = &S::masatsuzetsugiakaushiburstdmgpercent,
                                .out = {&S::masatsuzetsugiakaushiburstdmgnc, &S::masatsuzetsugiakaushiburstdmgexp,
                                        &S::masatsuzetsugiakaushiburstdmgc},
                                .element = Element::Geo,
                                .typeBonus = &S::bonusSkillDMGpercent,
                                .order = Order::PerKind};

// A Kesagiri slash: its shared flats plus 35 % of DEF under Crimson Oni, which no
// shared flat carries, so the kernel is fed directly.
void kesagiri(S& s, const Attack& a) {
    // With ATK 1500, a multiplier of 180.2 and DEF 2000 this is 2703, and 2703 + 700 = 3403 under
    // Crimson Oni. The DEF term is an amount, not a percentage of ATK, so it stays outside the
    // division by 100.
    const double own = s.allatk * (s.*a.multiplier) / 100 + (s.crimsononiOn ? 0.35 * s.alldef : 0.0);
    const engine::Triple base = engine::baseDamage(s, own, a.flats, a.flatOrder);
    const Crit crit = critOf(s, a);
    // Unlike evaluate, this reads typeBonus without a null test, so an entry passed here must name
    // one. It also passes no DEF ignore: a defIgnore set on a Kesagiri entry would have no effect.
    engine::store(s, a.out,
                  engine::damage({
                      .base = base,
                      .bonusFactor = engine::dmgbonusfactor(engine::elementBonus(s, a.element), s.*a.typeBonus,
                                                            s.bonusDMGpercent),
                      .defFactor = engine::enemydeffactor(s),
                      .resMultiplier = engine::resMultiplier(s, a.element),
                      .critDmg = crit.damage,
                      .critRate = crit.rate,
                      .order = a.order,
                  }));
}

void afterAttacks(S& s) {
    // The arrays have static storage, so the span stays valid without a copy. Both sets write the
    // same result fields, which therefore hold the figures of the chosen element only.
    const std::span<const Attack> attacks =
        s.royaldescentOn ? std::span<const Attack>(kGeo) : std::span<const Attack>(kPhysical);
    for (const Attack& a : attacks.first(kKesagiri)) kesagiri(s, a);
    run(s, attacks.subspan(kKesagiri));
    run(s, kMasatsuZetsugi);
}

}  // namespace

TalentTable ittoTalents() { return kRows; }

// Takes the entry from the set that afterAttacks would use, so the crit inputs follow the
// declaration, kC6 included.
Crit kesagiriComboCrit(const S& s) { return critOf(s, (s.royaldescentOn ? kGeo : kPhysical)[0]); }

// No attacks are listed, because a fixed span could not follow royaldescentOn; afterAttacks
// computes them all.
KitSpec ittoKit() { return {.character = "itto", .talents = ittoTalents, .afterAttacks = afterAttacks}; }

}  // namespace calc::kits
