#include <gtest/gtest.h>

#include "calc/engine/damage.h"

using namespace calc::engine;

// The formulas multiply their factors left to right; the two orders differ in
// the last bits, so each attack keeps the order its formula is written in.
TEST(DamageKernel, MultipliesInTheFormulasOrder) {
    const double base = 835.91, cd = 219.5, bonus = 1.764, def = 190.0 / 390.0, res = 0.9;
    HitTerms t{.base = {base, base, base}, .bonusFactor = bonus, .defFactor = def,
               .resMultiplier = res, .critDmg = cd, .critRate = 50};

    t.order = Order::PerKind;  // generic attacks: B_c x (1 + CD) x bonus x DEF x RES
    const Triple perKind = damage(t);
    EXPECT_EQ(perKind.c, base * (1 + cd / 100) * bonus * def * res);
    EXPECT_EQ(perKind.nc, base * bonus * def * res);

    t.order = Order::Chained;  // kits and procs: critical = non-critical x (1 + CD)
    const Triple chained = damage(t);
    EXPECT_EQ(chained.c, chained.nc * (1 + cd / 100));
    EXPECT_EQ(chained.exp, chained.nc * dmgexpfactor(cd, 50));

    EXPECT_NE(perKind.c, chained.c);  // the case above is one where the order shows
}
