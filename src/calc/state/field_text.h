#pragma once
// One field of the state as text, by its name: what tools and test hooks use to
// set up a case quickly (the screenshot tool, the driver's set/get).
#include <optional>
#include <string>
#include <string_view>

#include "calc/state/registry.h"

namespace calc {

// Stores the text in the field: a whole number for an integer field, a number
// for a double, true/false for a flag, the text itself for a text or a text
// controller. Returns why it could not, or nullopt when it did.
std::optional<std::string> setFieldText(MyHomePageState& s, std::string_view name, std::string_view value);

// As setFieldText, but `weapon`, `artifactAselect` and `artifactBselect` go
// through their catalogs, as the pickers do.
std::optional<std::string> applyFieldText(MyHomePageState& s, std::string_view name, std::string_view value);

// The field's value as text: integers in digits, doubles in shortest round-trip
// form, flags as true/false; nullopt for an unknown name or a table.
std::optional<std::string> fieldText(const MyHomePageState& s, std::string_view name);

}  // namespace calc
