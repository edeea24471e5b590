#pragma once
// The build text: compact JSON of the build map, members in the map's order.
#include <string>

#include "calc/state/buildmap.h"

namespace share {

std::string encodeBuildText(const calc::BuildMap& map);
inline std::string buildText(const calc::MyHomePageState& s) { return encodeBuildText(calc::exportdata(s)); }

}  // namespace share
