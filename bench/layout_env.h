#pragma once
// What the layout benchmarks share: a 1920 x 1080 Env with a translation table
// read from the source tree.
#include <fstream>
#include <sstream>
#include <string>

#include "view/env.h"
#include "view/settings.h"
#include "view/translator.h"

namespace bench {

// Holds the table and the settings the Env points to.
struct LayoutEnv {
    explicit LayoutEnv(const char* tag) : translator(view::Translator::fromJson(read(tag))) {
        env.width = 1920;
        env.height = 1080;
        env.translator = &translator;
        env.settings = &settings;
    }
    LayoutEnv(const LayoutEnv&) = delete;
    LayoutEnv& operator=(const LayoutEnv&) = delete;

    static std::string read(const char* tag) {
        std::ifstream in(std::string(VC_SOURCE_DIR) + "/langs/" + tag + ".json");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    const view::Translator translator;
    const view::BuildSettings settings;
    view::Env env;
};

}  // namespace bench
