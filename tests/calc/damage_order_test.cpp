#include <gtest/gtest.h>

#include "calc/engine/damage.h"
#include "calc/state/state.h"

using namespace calc::engine;

// The formulas multiply their factors left to right; the two orders differ in
// the last bits, so each attack keeps the order its formula is written in.
TEST(DamageKernel, MultipliesInTheFormulasOrder) {
    const double base = 835.91, cd = 219.5, bonus = 1.764, def = 190.0 / 390.0, res = 0.9;
    HitTerms t{.base = {base, base, base},
               .bonusFactor = bonus,
               .defFactor = def,
               .resMultiplier = res,
               .critDmg = cd,
               .critRate = 50};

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

// Flat terms are added after the scaled part in the order the formula lists them:
// the generic attacks take Echoes before Yun Jin, the kits Yun Jin before Echoes.
TEST(DamageKernel, AddsFlatTermsInTheFormulasOrder) {
    calc::MyHomePageState s;
    s.echo4pOn = true;
    s.yunjinqOn = true;  // yunjindef 2000, level 8, three elements
    const double yunjin = 2000 * (51.46 + 7.5) / 100;
    int differing = 0;
    for (double atk = 1000; atk < 3000; atk += 7.3) {
        s.allatk = atk;
        const double scaled = atk * 2.3;
        const Triple generic = baseDamage(s, scaled, kEchoes | kYunJin, FlatOrder::Generic);
        const Triple kit = baseDamage(s, scaled, kEchoes | kYunJin, FlatOrder::Kit);
        ASSERT_EQ(generic.c, scaled + atk * 70.0 / 100.0 + yunjin);
        ASSERT_EQ(kit.c, scaled + yunjin + atk * 70.0 / 100.0);
        ASSERT_EQ(generic.nc, scaled + yunjin);
        differing += generic.c != kit.c;
    }
    EXPECT_GT(differing, 0);  // the two orders do differ somewhere in this range
}
