#pragma once
#include <string_view>

namespace calc::engine {

// Whether the generic stage computes a sixth normal hit for this character (those
// whose talent table has a "6hitDMG" row); for the others it stays at 0.
bool hasSixthHit(std::string_view character);

}  // namespace calc::engine
