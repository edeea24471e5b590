#pragma once
// Every number-to-text rule of the system.
#include <string>

namespace calc::fmt {

// Shortest decimal that reads back as the same double, never in exponent form,
// always with a digit after the point: 73 -> "73.0", 175.10000000000002 stays.
std::string shortest(double v);

// Fixed to `decimals` places, rounding the exact binary value with an exact half
// going away from zero: 0.25 -> "0.3", 392.125 -> "392.13".
std::string fixed(double v, int decimals);

// One decimal: the form of every computed amount on screen.
inline std::string one(double v) { return fixed(v, 1); }

// Plain digits.
std::string integer(long long v);

// A value of a mixed table: whole numbers as integers, fractions in shortest form.
std::string plain(double v);

}  // namespace calc::fmt
