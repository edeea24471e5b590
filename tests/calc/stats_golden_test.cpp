// Whole passes from a fresh state with scripted user actions. The expected totals
// are worked out by hand from the base-stat, weapon and main-stat tables; the
// artifacts are the defaults (all 5-star level 20: flower HP 4780, plume ATK 311,
// sands ATK% 46.6, goblet Cryo 46.6, circlet CRIT DMG 62.2).
#include <gtest/gtest.h>

#include "engine_support.h"

using namespace engine_test;
using calc::recompute;

namespace {

constexpr double kEps = 1e-9;

TEST(Golden, GanyuWithAmosOnTheFirstPass) {
    auto s = firstPass(kGanyu);
    // HP: 8643 + 4780 = 13423
    EXPECT_EQ(s->lvlhp, 8643);
    EXPECT_NEAR(s->allHP, 13423.0, kEps);
    // DEF: 556, nothing added
    EXPECT_NEAR(s->alldef, 556.0, kEps);
    // ATK: base 295 + amos 532 = 827
    //   weapon ATK% 45.3: 827 * 45.3 / 100 = 374.631
    //   plume 311; sands ATK% 46.6: 827 * 46.6 / 100 = 385.382
    //   bonus 374.631 + 311 + 385.382 = 1071.013; total 1898.013
    //   (the default brokenpinesOn would add 165.4 had it not been switched off first)
    EXPECT_EQ(s->basicatk, 827);
    EXPECT_NEAR(s->bonusatk, 1071.013, kEps);
    EXPECT_NEAR(s->allatk, 1898.013, kEps);
    EXPECT_EQ(s->allEM, 0);
    EXPECT_NEAR(s->allER, 100.0, kEps);
    // CRIT Rate 5 + blizzard 4-piece 20 + frozen 20 = 45; CRIT DMG 78.8 + 62.2 = 141
    EXPECT_NEAR(s->allCR, 45.0, kEps);
    EXPECT_NEAR(s->allCD, 141.0, kEps);
    EXPECT_EQ(s->burstCR, 0.0);
    // amos 3 + 9 = 12, one stack (2 + 6) * 1 = 8: normal and charged 20;
    // bloom: 20 + (6 + 18) = 44
    EXPECT_NEAR(s->bonusNormalATKDMGpercent, 20.0, kEps);
    EXPECT_NEAR(s->bonusChargedATKDMGpercent, 20.0, kEps);
    EXPECT_NEAR(s->bloomBonusChargedATKDMGpercent, 44.0, kEps);
    EXPECT_EQ(s->bonusPlungeATKDMGpercent, 0.0);
    EXPECT_EQ(s->bonusSkillDMGpercent, 0.0);
    EXPECT_EQ(s->bonusBurstDMGpercent, 0.0);
    EXPECT_EQ(s->bonusDMGpercent, 0.0);
    // Cryo: goblet 46.6 + blizzard 2-piece 15 = 61.6
    EXPECT_NEAR(s->bonusCryoDMGpercent, 61.6, kEps);
    EXPECT_EQ(s->bonusPhysicalDMGpercent, 0.0);
    EXPECT_EQ(s->bonusshieldstrength, 0.0);
}

TEST(Golden, EulaWithBrokenPinesAfterGanyu) {
    auto s = firstPass(kGanyu);
    s->level = 90;
    s->weaponlv = 90;
    calc::artifactstatcontrol(*s, "A", "pale");
    calc::artifactstatcontrol(*s, "B", "pale");
    s->artifact4mainstatcat = 5;  // Physical goblet
    s->grimheart2On = true;
    s->grimheartstacks = 2;
    recompute(*s, kEula);
    ASSERT_EQ(s->weapon, "brokenpines");
    EXPECT_TRUE(s->brokenpinesOn);
    // HP: 13226 + 4780 = 18006
    EXPECT_NEAR(s->allHP, 18006.0, kEps);
    // DEF: 751 + grimheart 30 * 2 = 60 %: 751 * 60 / 100 = 450.6; total 1201.6
    EXPECT_NEAR(s->alldef, 1201.6, kEps);
    // ATK: base 342 + 741 = 1083
    //   plume 311; sands 1083 * 46.6 / 100 = 504.678
    //   brokenpines 4 + 12 = 16 %: 173.28; its switch 5 + 15 = 20 %: 216.6
    //   pale 4-piece 9 * 2 = 18 %: 194.94
    //   bonus 311 + 504.678 + 173.28 + 216.6 + 194.94 = 1400.498; total 2483.498
    EXPECT_EQ(s->basicatk, 1083);
    EXPECT_NEAR(s->bonusatk, 1400.498, kEps);
    EXPECT_NEAR(s->allatk, 2483.498, kEps);
    // CRIT: no blizzard any more, 5; CRIT DMG 88.4 + 62.2 = 150.6
    EXPECT_NEAR(s->allCR, 5.0, kEps);
    EXPECT_NEAR(s->allCD, 150.6, kEps);
    // Physical: weapon 20.7 + goblet 58.3 + pale 25 + 25 (two stacks) = 129
    EXPECT_NEAR(s->weaponPhysicalDMGpercent, 20.7, kEps);
    EXPECT_NEAR(s->bonusPhysicalDMGpercent, 129.0, kEps);
    EXPECT_EQ(s->bonusCryoDMGpercent, 0.0);
    // amos switched off by the weapon change
    EXPECT_EQ(s->bonusChargedATKDMGpercent, 0.0);
    EXPECT_EQ(s->bloomBonusChargedATKDMGpercent, 0.0);

    s->eulac1On = true;
    recompute(*s, kEula);
    // 129 + 30 = 159
    EXPECT_NEAR(s->bonusPhysicalDMGpercent, 159.0, kEps);

    // Back to Ganyu: Eula's constellation needs Eula, her Grimheart switch does not.
    recompute(*s, kGanyu);
    ASSERT_EQ(s->weapon, "amos");
    // Physical: goblet 58.3 + pale 50 = 108.3
    EXPECT_NEAR(s->bonusPhysicalDMGpercent, 108.3, kEps);
    // DEF: 630 + 630 * 60 / 100 = 630 + 378 = 1008
    EXPECT_NEAR(s->alldef, 1008.0, kEps);
}

TEST(Golden, RaidenWithEngulfingLightning) {
    auto s = firstPass(kRaiden);
    // ER: base 124 + weapon 50.3 + after-burst 5 + 25 = 30; total 204.3
    EXPECT_NEAR(s->baseER, 124.0, kEps);
    EXPECT_NEAR(s->allER, 204.3, kEps);
    // HP 11388 + 4780 = 16168; DEF 696
    EXPECT_NEAR(s->allHP, 16168.0, kEps);
    EXPECT_NEAR(s->alldef, 696.0, kEps);
    // ATK: base 298 + 532 = 830
    //   plume 311; sands 830 * 46.6 / 100 = 386.78
    //   E = (204.3 - 100) * 28 / 100 = 29.204 (under the cap 80); 830 / 100 * 29.204 = 242.3932
    //   bonus 311 + 386.78 + 242.3932 = 940.1732; total 1770.1732
    EXPECT_EQ(s->basicatk, 830);
    EXPECT_NEAR(s->bonusatk, 940.1732, 1e-9);
    EXPECT_NEAR(s->allatk, 1770.1732, 1e-9);
    // Burst: 90 * 0.29 (skill level 8) = 26.1; Electro: 0.4 * (204.3 - 100) = 41.72
    EXPECT_NEAR(s->bonusBurstDMGpercent, 26.1, kEps);
    EXPECT_NEAR(s->bonusElectroDMGpercent, 41.72, kEps);
    // CRIT 45; CRIT DMG 50 + 62.2 = 112.2
    EXPECT_NEAR(s->allCR, 45.0, kEps);
    EXPECT_NEAR(s->allCD, 112.2, kEps);

    // A skill-level change shows in the same pass: 90 * 0.3 = 27
    s->eskilllv = 10;
    recompute(*s, kRaiden);
    EXPECT_NEAR(s->bonusBurstDMGpercent, 27.0, kEps);
    // Her skill as a team buff does not stack on herself.
    s->raideneOn = true;
    recompute(*s, kRaiden);
    EXPECT_NEAR(s->bonusBurstDMGpercent, 27.0, kEps);

    // On Xiao it does: energy 70 * 0.3 (buff level 9) = 21; Xiao's own Electro is 0.
    recompute(*s, kXiao);
    EXPECT_NEAR(s->bonusBurstDMGpercent, 21.0, kEps);
    EXPECT_EQ(s->bonusElectroDMGpercent, 0.0);
}

TEST(Golden, HuTaoWithHomaThenZhongliKeepsTheSharedSwitches) {
    auto s = firstPass(kHutao);
    s->paramitapapilioOn = true;
    s->lowhpOn = true;
    s->artifact3mainstatcat = 1;  // HP% sands
    recompute(*s, kHutao);
    // HP: base 13721; flower 4780; sands 13721 * 46.6 / 100 = 6393.986; homa 20 %: 2744.2
    //   bonus 4780 + 6393.986 + 2744.2 = 13918.186; total 27639.186
    EXPECT_NEAR(s->bonusHP, 13918.186, 1e-9);
    EXPECT_NEAR(s->allHP, 27639.186, 1e-9);
    // ATK: base 94 + 532 = 626
    //   plume 311
    //   homa 27639.186 * 0.8 / 100 = 221.113488; below half HP 27639.186 * 1.0 / 100 = 276.39186
    //   Paramita 27639.186 * 5.66 / 100 = 1564.3779276 (under 4 * 626 = 2504)
    //   bonus 311 + 221.113488 + 276.39186 + 1564.3779276 = 2372.8832756; total 2998.8832756
    EXPECT_EQ(s->basicatk, 626);
    EXPECT_NEAR(s->bonusatk, 2372.8832756, 1e-9);
    EXPECT_NEAR(s->allatk, 2998.8832756, 1e-9);
    // Pyro: Sanguine Rouge 33 (Cryo goblet counts nothing here)
    EXPECT_NEAR(s->bonusPyroDMGpercent, 33.0, kEps);
    // CRIT DMG 78.8 + homa 60.3 + circlet 62.2 = 201.3
    EXPECT_NEAR(s->allCD, 201.3, kEps);

    s->hutaoc6On = true;
    recompute(*s, kZhongli);
    ASSERT_EQ(s->weapon, "homa");
    EXPECT_TRUE(s->lowhpOn);  // the catalog never touches it
    // HP: 12965 + 4780 + 12965 * 46.6 / 100 = 6041.69 + 20 %: 2593; total 26379.69
    EXPECT_NEAR(s->allHP, 26379.69, 1e-9);
    // ATK: base 222 + 532 = 754; plume 311; homa 26379.69 * 0.8 / 100 = 211.03752;
    //   below half HP 263.7969; no Paramita. bonus 785.83442; total 1539.83442
    EXPECT_NEAR(s->allatk, 1539.83442, 1e-9);
    // CRIT Rate 5 + 20 + 20 + Hu Tao's constellation 6 left on: 100 = 145
    EXPECT_NEAR(s->allCR, 145.0, kEps);
    // Sanguine Rouge needs Hu Tao; Zhongli's level Geo bonus 21.6
    EXPECT_EQ(s->bonusPyroDMGpercent, 0.0);
    EXPECT_NEAR(s->bonusGeoDMGpercent, 21.6, kEps);
}

TEST(Golden, XingqiuWithSacrificialSword) {
    auto s = firstPass(kXingqiu);
    s->artifact4mainstatcat = 7;  // Hydro goblet
    s->raindropsOn = true;
    recompute(*s, kXingqiu);
    // ATK: base 179 + 401 = 580; level ATK% 18: 580 * 18 / 100 = 104.4
    //   plume 311; sands 580 * 46.6 / 100 = 270.28
    //   bonus 311 + 270.28 + 104.4 = 685.68; total 1265.68
    EXPECT_NEAR(s->levelatkpercent, 18.0, kEps);
    EXPECT_NEAR(s->allatk, 1265.68, 1e-9);
    // ER 100 + 55.9 = 155.9; HP 9060 + 4780 = 13840; DEF 671
    EXPECT_NEAR(s->allER, 155.9, kEps);
    EXPECT_NEAR(s->allHP, 13840.0, kEps);
    EXPECT_NEAR(s->alldef, 671.0, kEps);
    // Hydro: goblet 46.6 + raindrops 20 = 66.6; Cryo: blizzard 2-piece alone, 15
    EXPECT_NEAR(s->bonusHydroDMGpercent, 66.6, kEps);
    EXPECT_NEAR(s->bonusCryoDMGpercent, 15.0, kEps);
}

}  // namespace
