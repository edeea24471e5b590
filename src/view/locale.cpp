/*
 * Turns locales into text and back, and picks the one to start with. A saved choice goes through
 * the strict stored-form parser and must then equal a supported entry. The device locale, parsed
 * more loosely by its own function, is compared field by field with the same list, and English is
 * the result when nothing fits.
 */
#include "view/locale.h"

#include <array>
#include <vector>

namespace view {
namespace {

// Empty subtags are skipped together with their separator, so a locale without a script gives
// "ja_JP" and not "ja__JP".
std::string joined(const Locale& l, char sep) {
    std::string out = l.language;
    for (const auto* part : {&l.script, &l.country})
        if (!part->empty()) {
            out += sep;
            out += *part;
        }
    return out;
}

std::vector<std::string_view> split(std::string_view text, std::string_view seps) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The test includes the end position, so a trailing separator yields a last empty part and an
    // empty text yields one empty part.
    while (start <= text.size()) {
        auto end = text.find_first_of(seps, start);
        if (end == std::string_view::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::string Locale::tag() const { return joined(*this, '-'); }
std::string Locale::stored() const { return joined(*this, '_'); }

Locale english() { return {"en", "", ""}; }

std::span<const Locale> supportedLocales() {
    // Static storage keeps the array alive behind the returned span.
    static const std::array<Locale, 3> kLocales{Locale{"en", "", ""}, Locale{"zh", "Hans", "CN"},
                                                Locale{"ja", "", "JP"}};
    return kLocales;
}

bool isSupported(const Locale& l) {
    for (const auto& s : supportedLocales())
        if (s == l) return true;
    return false;
}

std::optional<Locale> parseStoredLocale(std::string_view text) {
    if (text.empty()) return std::nullopt;
    auto parts = split(text, "_");
    switch (parts.size()) {
    case 1: return Locale{std::string(parts[0]), "", ""};
    case 2: return Locale{std::string(parts[0]), "", std::string(parts[1])};
    case 3: return Locale{std::string(parts[0]), std::string(parts[1]), std::string(parts[2])};
    default: return std::nullopt;
    }
}

Locale parseDeviceLocale(std::string_view name) {
    // Cuts off an encoding or modifier; without one, the whole name is kept.
    name = name.substr(0, name.find_first_of(".@"));
    Locale l;
    auto parts = split(name, "_-");
    if (!parts.empty()) l.language = std::string(parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // A four-letter subtag is a script, anything else a region.
        if (parts[i].size() == 4) l.script = std::string(parts[i]);
        else if (l.country.empty()) l.country = std::string(parts[i]);
    }
    return l;
}

Locale startLocale(const std::optional<std::string>& saved, const Locale& device) {
    if (saved) {
        // A stored value outside the supported set falls back to the default.
        auto l = parseStoredLocale(*saved);
        // An unsupported saved value leads straight to English; the device locale is not
        // consulted.
        return l && isSupported(*l) ? *l : english();
    }
    for (const auto& s : supportedLocales()) {
        // A device set to "en_GB" matches English, which sets no country, while a bare "ja" fails
        // because the Japanese entry requires JP.
        if (s.language != device.language) continue;
        if (!s.country.empty() && s.country != device.country) continue;
        if (!s.script.empty() && s.script != device.script) continue;
        return s;
    }
    return english();
}

}  // namespace view
