#pragma once
// Checks of one attack's three results against its base damage and factors, for the
// kit tests whose critical value multiplies CRIT DMG before the other factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kit_test {

inline void near(double actual, double expected) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::fabs(expected) + 1e-12);
}

// What multiplies an attack's base damage.
struct Factors {
    double bonus, def, res, cd, cr;
};

// Non-critical base x bonus x DEF x RES; critical x (1 + CD); expectation
// x (1 + CD x min(CR, 100)).
inline void triple(double nc, double exp, double c, double base, const Factors& f) {
    const double plain = base * f.bonus * f.def * f.res;
    near(nc, plain);
    near(c, plain * (1 + f.cd / 100));
    near(exp, plain * (1 + f.cd / 100 * std::min(f.cr, 100.0) / 100));
}

}  // namespace kit_test
