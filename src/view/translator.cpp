/*
 * Turns JSON text into a lookup table, reporting bad syntax and a non-object as MessageError; of
 * {"a": "b", "n": 1} only the entry for "a" is kept.
 */
#include "view/translator.h"

#include <nlohmann/json.hpp>

#include "share/message.h"

namespace view {

Translator Translator::fromJson(std::string_view json) {
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) throw share::MessageError(share::words("the translation table is not valid JSON"));
    if (!doc.is_object()) throw share::MessageError(share::words("the translation table is not a JSON object"));
    Translator t;
    t.table_.reserve(doc.size());
    for (auto& [k, v] : doc.items())
        if (v.is_string()) t.table_.emplace(k, v.get<std::string>());
    return t;
}

}  // namespace view
