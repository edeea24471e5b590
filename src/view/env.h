#pragma once
// Everything a layout function may read besides the calculator state.
#include <algorithm>
#include <string>
#include <string_view>

#include "view/locale.h"
#include "view/settings.h"
#include "view/theme.h"
#include "view/translator.h"

namespace view {

enum class Platform { Linux, Windows, MacOS, Android, IOS };

struct Env {
    double width = 1280;  // window, logical pixels
    double height = 800;
    Platform platform = Platform::Linux;
    const Translator* translator = nullptr;  // never null while laying out
    Locale locale;
    int themeIndex = kDefaultThemeIndex;
    Theme theme = themeFor(kDefaultThemeIndex);
    const BuildSettings* settings = nullptr;  // never null while laying out

    std::string tr(std::string_view key) const { return translator ? translator->tr(key) : std::string(key); }
    // A dialog's body: a phone's 420, or what a narrower window leaves inside the
    // dialog's margins and padding.
    double dialogBodyWidth() const { return std::min(420.0, std::max(120.0, width - 128)); }
    bool isDesktop() const {
        return platform == Platform::Linux || platform == Platform::Windows || platform == Platform::MacOS;
    }
};

}  // namespace view
