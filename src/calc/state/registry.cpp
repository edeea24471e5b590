/*
 * Expands the field lists into one static table and serves it whole, by name, or as the ordered
 * build-text subset. The name index and the ordered list are each built on first use and then
 * kept; both point into the table, which lives as long as the program.
 */
#include "calc/state/registry.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace calc {
namespace {

// A type outside this list yields an empty member, which visitors must handle as a case of its
// own.
template <class T>
constexpr FieldMember memberOf(T MyHomePageState::*m) {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long long> || std::is_same_v<T, double> ||
                  std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, TextController>)
        return FieldMember{m};
    else return FieldMember{};
}

// The type is given explicitly because the members are declared in base structs: the pointer then
// converts to the derived class, where deduction would fail.
#define FIELD(kind, type, name, def, bt, key, linked) \
    FieldInfo{#name, FieldKind::kind, memberOf<type>(&MyHomePageState::name), bt, key, linked},

const FieldInfo kFields[] = {
#include "calc/state/fields/app.inc"
#include "calc/state/fields/stats.inc"
#include "calc/state/fields/equip.inc"
#include "calc/state/fields/artifact1.inc"
#include "calc/state/fields/artifact2.inc"
#include "calc/state/fields/artifact3.inc"
#include "calc/state/fields/artifact4.inc"
#include "calc/state/fields/artifact5.inc"
#include "calc/state/fields/enemy.inc"
#include "calc/state/fields/results.inc"
#include "calc/state/fields/charopts.inc"
#include "calc/state/fields/setflags.inc"
#include "calc/state/fields/weaponopts.inc"
#include "calc/state/fields/team.inc"
#include "calc/state/fields/manual.inc"
#include "calc/state/fields/display.inc"
};
#undef FIELD

}  // namespace

std::span<const FieldInfo> fieldRegistry() { return kFields; }

const FieldInfo* findField(std::string_view name) {
    // Should a name occur twice, emplace keeps the first entry.
    static const auto index = [] {
        std::unordered_map<std::string_view, const FieldInfo*> m;
        for (const auto& f : kFields) m.emplace(f.name, &f);
        return m;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

std::span<const FieldInfo* const> buildTextFields() {
    static const auto ordered = [] {
        std::vector<const FieldInfo*> v;
        for (const auto& f : kFields)
            if (f.buildIndex > 0) v.push_back(&f);
        // std::sort is not stable, so indexes must be distinct for the order to be fixed.
        std::sort(v.begin(), v.end(),
                  [](const FieldInfo* a, const FieldInfo* b) { return a->buildIndex < b->buildIndex; });
        return v;
    }();
    return ordered;
}

}  // namespace calc
