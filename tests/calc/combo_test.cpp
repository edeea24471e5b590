// The normal-attack combo: each hit's weight by character, on hand-set hits.
#include <gtest/gtest.h>

#include <limits>

#include "calc/engine/stages.h"

namespace {

using namespace calc;
using S = MyHomePageState;

// weights[i] is how often hit i + 1 counts in the combo; 0 means the hit is left out.
struct ComboCase {
    const char* character;
    double weights[6];
};

TEST(Combo, WeightsByCharacter) {
    // clang-format off
    const ComboCase cases[] = {
        {"ayaka", {1, 1, 1, 3, 1, 1}},     {"raiden", {1, 1, 1, 2, 1, 1}},
        {"eula", {1, 1, 2, 1, 2, 0}},      {"xingqiu", {1, 1, 2, 1, 2, 0}},
        {"zhongli", {1, 1, 1, 1, 4, 1}},   {"ayato", {1, 1, 1, 2, 1, 0}},
        {"xiangling", {1, 1, 2, 4, 1, 0}}, {"ganyu", {1, 1, 1, 1, 1, 1}},
        {"tartaglia", {1, 1, 1, 1, 1, 1}}, {"yae", {1, 1, 1, 1, 1, 1}},
    };
    // clang-format on
    // Powers of ten, so each weight shows in its own digit.
    const double h[6] = {1, 10, 100, 1000, 10000, 100000};
    // Eula's weights {1, 1, 2, 1, 2, 0} give 1 + 10 + 200 + 1000 + 20000 = 21211. Read from the
    // right, the digits are the weights, so a failure shows which hit is wrong.
    for (const ComboCase& c : cases) {
        S s;
        s.currentcharacter = c.character;
        s.hit1dmgnc = h[0], s.hit2dmgnc = h[1], s.hit3dmgnc = h[2];
        s.hit4dmgnc = h[3], s.hit5dmgnc = h[4], s.hit6dmgnc = h[5];
        // The expected and critical kinds use factors 2 and 3, so a sum that mixes kinds shows.
        // Ganyu's expected total is 2 * (1 + 100000) = 200002.
        s.hit1dmgexp = 2 * h[0], s.hit6dmgexp = 2 * h[5];
        s.hit1dmgc = 3 * h[0], s.hit6dmgc = 3 * h[5];
        engine::combo(s);
        double want = 0;
        for (int i = 0; i < 6; ++i) want += c.weights[i] * h[i];
        EXPECT_EQ(s.natkalldmgnc, want) << c.character;
        EXPECT_EQ(s.natkalldmgexp, 2 * (c.weights[0] * h[0] + c.weights[5] * h[5])) << c.character;
        EXPECT_EQ(s.natkalldmgc, 3 * (c.weights[0] * h[0] + c.weights[5] * h[5])) << c.character;
    }
}

TEST(Combo, SixthHitCountsOnlyWhenPositiveExceptForZhongli) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A comparison with NaN is false, so a sixth hit that is not a number drops out just like a
    // negative one.
    for (double h6 : {-5.0, nan}) {
        for (const char* c : {"ayaka", "raiden", "ganyu"}) {
            S s;
            s.currentcharacter = c;
            s.hit1dmgnc = 7;
            s.hit6dmgnc = h6;
            engine::combo(s);
            EXPECT_EQ(s.natkalldmgnc, 7.0) << c << " " << h6;
        }
        S z;
        z.currentcharacter = "zhongli";
        z.hit1dmgnc = 7;
        z.hit6dmgnc = -5;
        engine::combo(z);
        // Zhongli's sixth hit is added without a test for its sign: 7 - 5 = 2.
        EXPECT_EQ(z.natkalldmgnc, 2.0);
    }
}

}  // namespace
