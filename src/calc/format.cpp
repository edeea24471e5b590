#include "calc/format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace calc::fmt {
namespace {

std::string nonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// Number of binary digits after the point in v's exact value: that many decimal
// digits print it exactly.
int fractionalBits(double v) {
    int exp = 0;
    double m = std::frexp(std::fabs(v), &exp);  // v = m * 2^exp, 0.5 <= m < 1
    if (m == 0.0) return 0;
    auto mant = static_cast<unsigned long long>(std::ldexp(m, 53));
    int bits = 53 - exp;
    while (bits > 0 && (mant & 1ULL) == 0) {
        mant >>= 1;
        --bits;
    }
    return bits > 0 ? bits : 0;
}

}  // namespace

std::string shortest(double v) {
    if (!std::isfinite(v)) return nonFinite(v);
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, res.ptr);
    if (s.find('.') == std::string::npos) s += ".0";
    return s;
}

std::string fixed(double v, int decimals) {
    if (!std::isfinite(v)) return nonFinite(v);
    if (decimals < 0) decimals = 0;
    const int exact = fractionalBits(v);
    if (exact <= decimals) {
        char buf[400];
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        return std::string(buf, res.ptr);
    }
    // Exact expansion, then round on the first dropped digit (half away from zero).
    std::string buf(1200, '\0');
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, exact);
    std::string s(buf.data(), res.ptr);
    const bool negative = s[0] == '-';
    const std::size_t dot = s.find('.');
    const char dropped = s[dot + 1 + decimals];
    s.resize(decimals == 0 ? dot : dot + 1 + decimals);
    if (dropped >= '5') {
        int i = static_cast<int>(s.size()) - 1;
        for (; i >= 0; --i) {
            if (s[i] == '.') continue;
            if (s[i] == '-') break;
            if (s[i] == '9') {
                s[i] = '0';
            } else {
                ++s[i];
                break;
            }
        }
        // One char by iterator: GCC 12 warns falsely (-Wrestrict) of the overlap of a string insert.
        if (i < 0 || s[i] == '-') s.insert(s.begin() + (negative ? 1 : 0), '1');
    }
    // "-0.0" after rounding a tiny negative keeps its sign, as the value had it.
    return s;
}

std::string integer(long long v) { return std::to_string(v); }

std::string plain(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return integer(static_cast<long long>(v));
    return shortest(v);
}

}  // namespace calc::fmt
