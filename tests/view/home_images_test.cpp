// Every picture the catalogs name is there under images/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"

namespace {

// Walks the character, weapon and artifact set catalogs and checks that each image path they give
// names a regular file under VC_SOURCE_DIR. Problems are gathered in one list, so a single run
// counts them all instead of stopping at the first.
bool exists(std::string_view path) {
    return std::filesystem::is_regular_file(std::filesystem::path(VC_SOURCE_DIR) / std::string(path));
}

TEST(HomeImages, EveryCatalogImageExists) {
    std::vector<std::string> missing;
    // An empty optional means the lookup knows no such key; it is reported by key, a missing file
    // by its path.
    auto check = [&](std::optional<std::string_view> path, std::string_view what) {
        if (!path) missing.push_back("no entry for " + std::string(what));
        else if (!exists(*path)) missing.push_back(std::string(*path));
    };
    for (const auto& c : calc::data::characterinfo()) {
        check(c.iconimage, c.key);
        check(c.splashimage, c.key);
        check(calc::data::elementicon(c.element), c.element);
    }
    for (const auto& w : calc::weaponCatalog()) check(calc::data::weaponimage(w.key), w.key);
    for (const char* type : {"bow", "sword", "claymore", "polearm", "catalyst"})
        check(calc::data::weaponimage(type), type);
    for (std::string_view set : calc::data::artifactsetkeys()) check(calc::data::artifactsetimage(set), set);
    // The streamed part runs only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

}  // namespace
