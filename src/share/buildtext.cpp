/*
 * Appends the JSON by hand rather than through a json object, so numbers take the form calc::fmt
 * gives them and only strings pass through nlohmann.
 */
#include "share/buildtext.h"

#include <nlohmann/json.hpp>

#include "calc/format.h"

namespace share {
namespace {

// dump() adds the quotes and escapes, and throws when the text is not valid UTF-8.
void appendString(std::string& out, std::string_view s) { out += nlohmann::json(std::string(s)).dump(); }

}  // namespace

// An empty map gives "{}".
std::string encodeBuildText(const calc::BuildMap& map) {
    std::string out;
    out.reserve(4096);
    out += '{';
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) out += ',';
        first = false;
        appendString(out, key);
        out += ':';
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) appendString(out, v);
                else if constexpr (std::is_same_v<T, bool>) out += v ? "true" : "false";
                else if constexpr (std::is_same_v<T, int>) out += calc::fmt::integer(v);
                else out += calc::fmt::shortest(v);
            },
            value);
    }
    out += '}';
    return out;
}

}  // namespace share
