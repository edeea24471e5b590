// Stages 13, 15, 16 and 17: talent multipliers, the generic physical attacks every
// character has, the current character's own attacks, and the normal-attack combo.
#include <array>
#include <string_view>

#include "calc/engine/attacks.h"
#include "calc/engine/stages.h"
#include "calc/kits/kit.h"

namespace calc::engine {
namespace {

using kits::Attack;
using S = MyHomePageState;

// baseDamage adds a flat term only when its bit is set in the mask and the term's own condition
// holds, so a term left out here cannot reach the attack. kQuill is in neither mask, so these
// attacks do not get it whatever the Shenhe switches say.
constexpr unsigned kNormalFlats = kEchoes | kRedhorn | kZhongliHp | kYunJin;
// Charged attacks go without kEchoes and kYunJin, which in this table reach the normal hits alone.
constexpr unsigned kChargedFlats = kRedhorn | kZhongliHp;

// Normal hits differ only in their multiplier and result fields, so this builder fills in the rest
// and keeps all six alike. Members it does not name take their defaults from Attack.
Attack hit(double S::*multiplier, ResultFields3 out) {
    return {.multiplier = multiplier,
            .out = out,
            .typeBonus = &S::bonusNormalATKDMGpercent,
            .flats = kNormalFlats,
            .order = Order::PerKind,
            .flatOrder = FlatOrder::Generic};
}

// Hits 1 to 5 and the charged, aimed and plunging attacks; the sixth hit is apart.
const Attack kGeneric[] = {
    hit(&S::hit1dmgpercent, {&S::hit1dmgnc, &S::hit1dmgexp, &S::hit1dmgc}),
    hit(&S::hit2dmgpercent, {&S::hit2dmgnc, &S::hit2dmgexp, &S::hit2dmgc}),
    hit(&S::hit3dmgpercent, {&S::hit3dmgnc, &S::hit3dmgexp, &S::hit3dmgc}),
    hit(&S::hit4dmgpercent, {&S::hit4dmgnc, &S::hit4dmgexp, &S::hit4dmgc}),
    hit(&S::hit5dmgpercent, {&S::hit5dmgnc, &S::hit5dmgexp, &S::hit5dmgc}),
    {.multiplier = &S::chargedattackdmgpercent,
     .out = {&S::chargedatkdmgnc, &S::chargedatkdmgexp, &S::chargedatkdmgc},
     .typeBonus = &S::bonusChargedATKDMGpercent,
     .flats = kChargedFlats,
     .order = Order::PerKind,
     .flatOrder = FlatOrder::Generic},
    {.multiplier = &S::chargedattackspinningdmgpercent,
     .out = {&S::chargedattackspinningdmgnc, &S::chargedattackspinningdmgexp, &S::chargedattackspinningdmgc},
     .typeBonus = &S::bonusChargedATKDMGpercent,
     .flats = kChargedFlats,
     .order = Order::PerKind,
     .flatOrder = FlatOrder::Generic},
    {.multiplier = &S::chargedattackfinaldmgpercent,
     .out = {&S::chargedattackfinaldmgnc, &S::chargedattackfinaldmgexp, &S::chargedattackfinaldmgc},
     .typeBonus = &S::bonusChargedATKDMGpercent,
     .flats = kChargedFlats,
     .order = Order::PerKind,
     .flatOrder = FlatOrder::Generic},
    {.multiplier = &S::aimdmgpercent,
     .out = {&S::aimdmgnc, &S::aimdmgexp, &S::aimdmgc},
     .typeBonus = &S::bonusChargedATKDMGpercent,
     .order = Order::PerKind,
     .flatOrder = FlatOrder::Generic},
    {.multiplier = &S::plungedmgpercent,
     .out = {&S::plungedmgnc, &S::plungedmgexp, &S::plungedmgc},
     .typeBonus = &S::bonusPlungeATKDMGpercent,
     .flats = kZhongliHp,
     .order = Order::PerKind,
     .flatOrder = FlatOrder::Generic},
    {.multiplier = &S::lplungedmgpercent,
     .out = {&S::lplungedmgnc, &S::lplungedmgexp, &S::lplungedmgc},
     .typeBonus = &S::bonusPlungeATKDMGpercent,
     .flats = kZhongliHp,
     .order = Order::PerKind,
     .flatOrder = FlatOrder::Generic},
    {.multiplier = &S::hplungedmgpercent,
     .out = {&S::hplungedmgnc, &S::hplungedmgexp, &S::hplungedmgc},
     .typeBonus = &S::bonusPlungeATKDMGpercent,
     .flats = kZhongliHp,
     .order = Order::PerKind,
     .flatOrder = FlatOrder::Generic},
};
// Kept out of kGeneric so that genericAttacks can run it for the listed characters alone.
const Attack kHit6 = hit(&S::hit6dmgpercent, {&S::hit6dmgnc, &S::hit6dmgexp, &S::hit6dmgc});

// The characters whose talent table has a "6hitDMG" row.
constexpr std::array<std::string_view, 5> kSixHitCharacters = {"ganyu", "hutao", "xiao", "zhongli", "tartaglia"};

}  // namespace

bool hasSixthHit(std::string_view character) {
    for (std::string_view c : kSixHitCharacters)
        if (c == character) return true;
    return false;
}

// Has to run before genericAttacks, which works from the percentages loaded here. A null hook in
// the kit is skipped, and a character with no kit gets the sixth-hit reset and nothing more.
void talentMultipliers(S& s) {
    // Cleared on each pass because genericAttacks computes these three only for a character with a
    // sixth hit. Without the reset, switching from hutao to eula would leave hutao's numbers in
    // the fields.
    s.hit6dmgnc = 0.0;
    s.hit6dmgexp = 0.0;
    s.hit6dmgc = 0.0;
    const kits::KitSpec* kit = kits::findKit(s.currentcharacter);
    if (!kit) return;
    if (kit->talents) kits::loadTalents(s, kit->talents());
    // Comes after loadTalents so that the hook can adjust the percentages just loaded.
    if (kit->afterTalents) kit->afterTalents(s);
}

void genericAttacks(S& s) {
    kits::run(s, kGeneric);
    if (hasSixthHit(s.currentcharacter)) kits::run(s, kHit6);
}

void kitAttacks(S& s) {
    const kits::KitSpec* kit = kits::findKit(s.currentcharacter);
    if (!kit) return;
    kits::run(s, kit->attacks);
    // Comes after the attack list so that the hook can build on the results the list produced.
    if (kit->afterAttacks) kit->afterAttacks(s);
}

void combo(S& s) {
    // Weights of hits 1 to 6; hit 6 of the "plus" rows counts only when above 0.
    struct Row {
        std::string_view characters[2];
        double w[6];
        bool sixthOnlyWhenPositive;
    };
    // clang-format off
    static constexpr Row kRows[] = {
        {{"ayaka", ""}, {1, 1, 1, 3, 1, 1}, true},
        {{"raiden", ""}, {1, 1, 1, 2, 1, 1}, true},
        {{"eula", "xingqiu"}, {1, 1, 2, 1, 2, 0}, false},
        {{"zhongli", ""}, {1, 1, 1, 1, 4, 1}, false},
        {{"ayato", ""}, {1, 1, 1, 2, 1, 0}, false},
        {{"xiangling", ""}, {1, 1, 2, 4, 1, 0}, false},
    };
    // clang-format on
    static constexpr Row kOther = {{"", ""}, {1, 1, 1, 1, 1, 1}, true};
    // A character without a row of its own, such as hutao or xiao, counts each hit once.
    const Row* row = &kOther;
    for (const Row& r : kRows)
        if (r.characters[0] == s.currentcharacter || r.characters[1] == s.currentcharacter) {
            row = &r;
            break;
        }
    // One formula serves all three result kinds, so the expectation total is the weighted sum of
    // the hits' expectations. With zhongli's weights and six hits of 100 each, the total is 100 x
    // (1 + 1 + 1 + 1 + 4 + 1) = 900.
    auto sum = [&](double h1, double h2, double h3, double h4, double h5, double h6) {
        // A sixth hit that is not a number fails "> 0" and so counts as 0.
        const double six = row->sixthOnlyWhenPositive ? (h6 > 0 ? h6 : 0.0) : h6;
        const double five = row->w[0] * h1 + row->w[1] * h2 + row->w[2] * h3 + row->w[3] * h4 + row->w[4] * h5;
        // A zero weight skips the sixth hit instead of multiplying it, because 0 times a value
        // that is not a number is still not a number and would spoil the total. Rows such as
        // eula's rely on this, as they do not filter the hit above.
        return row->w[5] == 0 ? five : five + row->w[5] * six;
    };
    // Reads the hit fields as genericAttacks and kitAttacks left them, so this stage has to follow
    // both.
    s.natkalldmgnc = sum(s.hit1dmgnc, s.hit2dmgnc, s.hit3dmgnc, s.hit4dmgnc, s.hit5dmgnc, s.hit6dmgnc);
    s.natkalldmgexp = sum(s.hit1dmgexp, s.hit2dmgexp, s.hit3dmgexp, s.hit4dmgexp, s.hit5dmgexp, s.hit6dmgexp);
    s.natkalldmgc = sum(s.hit1dmgc, s.hit2dmgc, s.hit3dmgc, s.hit4dmgc, s.hit5dmgc, s.hit6dmgc);
}

}  // namespace calc::engine
