#pragma once
// One list of every state field: name, kind, member, build-text position and key,
// linked text controller. Build text, generic handlers and tests go through it.
#include <span>
#include <string_view>
#include <variant>

#include "calc/state/state.h"

namespace calc {

enum class FieldKind { Int, Double, Bool, Text, Controller, Table, Json, List };

// An Int field is an int, or a long long where it sums inputs that may each
// take the whole int range (base ATK, EM, the enemy's DEF reduction and
// resistances).
using FieldMember =
    std::variant<std::monostate, int MyHomePageState::*, long long MyHomePageState::*, double MyHomePageState::*,
                 bool MyHomePageState::*, std::string MyHomePageState::*, TextController MyHomePageState::*>;

struct FieldInfo {
    std::string_view name;
    FieldKind kind;
    FieldMember member;         // monostate for tables, the JSON value and lists
    int buildIndex;             // 1..190 when the build text carries it, else 0
    std::string_view buildKey;  // key in the build text ("" when not carried)
    std::string_view linked;    // typed value <-> its text controller, "" if none
};

std::span<const FieldInfo> fieldRegistry();
const FieldInfo* findField(std::string_view name);
// The 190 build-text fields in build-text order.
std::span<const FieldInfo* const> buildTextFields();

}  // namespace calc
