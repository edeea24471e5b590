/*
 * Supplies both ends of a community test: a fixture that puts the server and site addresses into a
 * harness, and builders for the replies. The builders nest: buildText makes one build's JSON,
 * buildItem stores it as a string inside a server entry, and list wraps an array of entries into a
 * 200 response.
 */
#pragma once
// Shared set-up of the community tests: a harness pointed at a content server,
// and replies shaped as the server gives them.
#include <nlohmann/json.hpp>
#include <string>

#include "view/testing/harness.h"

namespace community_test {

inline const std::string kServer = "http://127.0.0.1:1337";
inline const std::string kSite = "https://site.example/";
// Spelled out separately from kSite, so a new site address has to be written in both.
inline const std::string kPrefix = "https://site.example/build.html?id=";

inline view::BuildSettings settings(std::string server = kServer) {
    view::BuildSettings b;
    b.contentServer = std::move(server);
    b.websiteAddress = kSite;
    b.outsideSite1 = "https://wiki.example/";
    b.outsideSite2 = "https://wish.example/counter";
    b.outsideSite1Picture = "https://wiki.example/logo.png";
    b.outsideSite2Picture = "https://wish.example/logo.png";
    return b;
}

// A home page with nothing on it: the tests run the home page's actions directly.
inline view::Node emptyHome(const calc::MyHomePageState&, const view::Env&) { return view::box({}); }

struct Fixture {
    explicit Fixture(view::BuildSettings b = settings(), std::optional<view::Translator> tr = std::nullopt,
                     double width = 1280, double height = 800)
        : h(emptyHome, width, height, std::move(tr), std::move(b)) {}
    view::testing::Harness h;
    view::testing::RecordingServices& svc() { return h.services; }
};

inline nlohmann::json buildText(const std::string& character, int cons = 0, const std::string& weapon = "amos",
                                const std::string& setA = "blizzard", const std::string& setB = "blizzard") {
    return {{"character", character}, {"Constellation", cons},   {"weapon", weapon},
            {"weaponref", 1},         {"artifactAselect", setA}, {"artifactBselect", setB}};
}

// The build goes in as a string of JSON, so buildinfo has to be parsed a second time. The outer
// character comes from the same text, or is empty when the text has none. A title or info not
// given is sent as null, not omitted.
inline nlohmann::json buildItem(long long id, const nlohmann::json& text, bool official = false,
                                const nlohmann::json& title = nullptr, const nlohmann::json& info = nullptr) {
    return {{"id", id},
            {"attributes",
             {{"character", text.value("character", "")},
              {"buildinfo", text.dump()},
              {"verified", official},
              {"official", official},
              {"CNtitle", title},
              {"CNinfo", info}}}};
}

// Only pageCount varies: list(items, 3) reports three pages of 24 however few items it holds.
inline view::HttpResponse list(const nlohmann::json& items, int pageCount) {
    nlohmann::json body{{"data", items},
                        {"meta", {{"pagination", {{"page", 1}, {"pageSize", 24}, {"pageCount", pageCount}}}}}};
    return {200, body.dump(), ""};
}

// A null node becomes a visible text, so a comparison fails readably instead of reading through
// null.
inline std::string textOf(const view::Node* n) { return n ? n->text : "<missing>"; }

}  // namespace community_test
