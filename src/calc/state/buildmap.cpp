/*
 * Copies the state's build-text members into key and value pairs, in the order buildTextFields
 * gives.
 */
#include "calc/state/buildmap.h"

#include "calc/state/registry.h"

namespace calc {

BuildMap exportdata(const MyHomePageState& s) {
    BuildMap out;
    const auto fields = buildTextFields();
    out.reserve(fields.size());
    for (const FieldInfo* f : fields) {
        std::visit(
            [&](auto member) {
                // Decided at compile time, because BuildValue has no alternative for these types
                // and a monostate cannot be applied to the state.
                if constexpr (std::is_same_v<decltype(member), std::monostate> ||
                              std::is_same_v<decltype(member), TextController MyHomePageState::*> ||
                              std::is_same_v<decltype(member), long long MyHomePageState::*>) {
                    // Tables, controllers and derived sums never carry a build key.
                } else {
                    // The value is a copy, so later state changes do not reach the map.
                    out.emplace_back(f->buildKey, BuildValue{s.*member});
                }
            },
            f->member);
    }
    return out;
}

}  // namespace calc
