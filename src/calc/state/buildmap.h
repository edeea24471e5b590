#pragma once
// The build map: the 190 build-text members in their fixed order, copied from the state.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "calc/state/state.h"

namespace calc {

using BuildValue = std::variant<std::string, int, double, bool>;
using BuildMap = std::vector<std::pair<std::string_view, BuildValue>>;

// Reads the 190 fields; changes nothing.
BuildMap exportdata(const MyHomePageState& s);

}  // namespace calc
