#include <gtest/gtest.h>

#include "calc/format.h"

using namespace calc::fmt;

TEST(Format, Shortest) {
    const std::pair<double, const char*> cases[] = {
        {73.0, "73.0"},
        {223.2, "223.2"},
        {175.10000000000002, "175.10000000000002"},
        {0.0, "0.0"},
        {-3.5, "-3.5"},
        {1e21, "1000000000000000000000.0"},
        {0.0000001, "0.0000001"},
        {61.870000000000005, "61.870000000000005"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(shortest(v), want) << v;
}

TEST(Format, FixedRoundsExactHalvesAwayFromZero) {
    struct Case {
        double v;
        int n;
        const char* want;
    };
    const Case cases[] = {
        {0.25, 1, "0.3"},        // exact half: away from zero (printf gives 0.2)
        {392.125, 2, "392.13"},  // exact half
        {-0.25, 1, "-0.3"},
        {0.35, 1, "0.3"},  // 0.35 is stored just below the half
        {1234.56, 1, "1234.6"},
        {200.0, 1, "200.0"},
        {9.95, 1, "9.9"},   // stored below the half
        {9.96, 1, "10.0"},  // carry through the point
        {99.99, 1, "100.0"},
        {2.5, 0, "3"},
        {0.05, 1, "0.1"},  // 0.05 is stored just above the half
        {1e21, 1, "1000000000000000000000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(fixed(c.v, c.n), c.want) << c.v << " to " << c.n;
}

TEST(Format, IntegersAndPlainValues) {
    EXPECT_EQ(integer(80), "80");
    EXPECT_EQ(integer(-5), "-5");
    EXPECT_EQ(plain(9.0), "9");
    EXPECT_EQ(plain(46.6), "46.6");
    EXPECT_EQ(one(0.0), "0.0");
}
