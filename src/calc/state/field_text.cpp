/*
 * Translates between text and the typed members of the state. A name is looked up in the field
 * registry, and a visit on the member pointer's type then picks how to parse or print. The
 * catalog-aware setter sits on top of the plain one and diverts three names before the lookup.
 */
#include "calc/state/field_text.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "calc/catalog/catalog.h"
#include "calc/format.h"

namespace calc {
namespace {

// Succeeds only if the entire text is consumed. An empty text, "12x", " 5" and "+5" all fail,
// since from_chars skips no blanks and takes no plus sign.
template <class T>
bool parseWhole(std::string_view v, T& out) {
    const char* end = v.data() + v.size();
    auto [p, ec] = std::from_chars(v.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

std::optional<std::string> setFieldText(MyHomePageState& s, std::string_view name, std::string_view value) {
    const FieldInfo* f = findField(name);
    if (!f) return "no field named " + std::string(name);
    return std::visit(
        [&](auto member) -> std::optional<std::string> {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, int MyHomePageState::*> ||
                          std::is_same_v<M, long long MyHomePageState::*>) {
                // The local has the member's own type, so 3000000000 is refused for an int but
                // fits a long long. The member is written only after the parse succeeds, so a
                // refused text leaves the state as it was.
                std::remove_reference_t<decltype(s.*member)> v = 0;
                if (!parseWhole(value, v)) return std::string(name) + " takes a whole number";
                s.*member = v;
            } else if constexpr (std::is_same_v<M, double MyHomePageState::*>) {
                double v = 0;
                // from_chars also accepts "inf" and "nan" for a double, so the finite test is what
                // keeps them out of the state.
                if (!parseWhole(value, v) || !std::isfinite(v)) return std::string(name) + " takes a number";
                s.*member = v;
            } else if constexpr (std::is_same_v<M, bool MyHomePageState::*>) {
                if (value != "true" && value != "false") return std::string(name) + " takes true or false";
                s.*member = value == "true";
            } else if constexpr (std::is_same_v<M, std::string MyHomePageState::*>) {
                s.*member = std::string(value);
            } else if constexpr (std::is_same_v<M, TextController MyHomePageState::*>) {
                (s.*member).text = std::string(value);
            } else {
                return std::string(name) + " is a table, not a value";
            }
            return std::nullopt;
        },
        f->member);
}

// The special names are tested first because setFieldText would merely store the text and never
// call the catalog functions.
std::optional<std::string> applyFieldText(MyHomePageState& s, std::string_view name, std::string_view value) {
    if (name == "weapon") {
        weaponstatcontrol(s, value);
        return std::nullopt;
    }
    if (name == "artifactAselect" || name == "artifactBselect") {
        // The test above leaves two possible names, so anything other than artifactAselect is slot
        // B.
        artifactstatcontrol(s, name == "artifactAselect" ? "A" : "B", value);
        return std::nullopt;
    }
    return setFieldText(s, name, value);
}

// The branches mirror those of setFieldText, so the text of a finite number can be fed back and
// yields the same value.
std::optional<std::string> fieldText(const MyHomePageState& s, std::string_view name) {
    const FieldInfo* f = findField(name);
    if (!f) return std::nullopt;
    return std::visit(
        [&](auto member) -> std::optional<std::string> {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, int MyHomePageState::*> ||
                          std::is_same_v<M, long long MyHomePageState::*>)
                return fmt::integer(s.*member);
            else if constexpr (std::is_same_v<M, double MyHomePageState::*>) return fmt::shortest(s.*member);
            else if constexpr (std::is_same_v<M, bool MyHomePageState::*>)
                return std::string(s.*member ? "true" : "false");
            else if constexpr (std::is_same_v<M, std::string MyHomePageState::*>) return s.*member;
            else if constexpr (std::is_same_v<M, TextController MyHomePageState::*>) return (s.*member).text;
            else return std::nullopt;
        },
        f->member);
}

}  // namespace calc
