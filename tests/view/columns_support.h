#pragma once
// A home screen made of the two columns alone, and a translation table for tests.
#include <map>
#include <string>

#include "view/columns/columns.h"
#include "view/translator.h"

namespace view::columns_test {

inline Translator table(std::map<std::string, std::string, std::less<>> entries) {
    return Translator(std::move(entries));
}

inline Node columnsHome(const calc::MyHomePageState& s, const Env& env) {
    return column({characterColumn(s, env), equipmentColumn(s, env)});
}

}  // namespace view::columns_test
