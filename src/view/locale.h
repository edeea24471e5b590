#pragma once
// The three supported locales, their stored form and the start-locale rule.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace view {

struct Locale {
    std::string language, script, country;

    // Subtags that are set, joined by "-": "en", "zh-Hans-CN", "ja-JP" (the table's file name).
    std::string tag() const;
    // Subtags that are set, joined by "_": the stored form ("zh_Hans_CN").
    std::string stored() const;
    bool operator==(const Locale&) const = default;
};

Locale english();
// English, Simplified Chinese (zh, Hans, CN), Japanese (ja, JP), in match order.
std::span<const Locale> supportedLocales();
bool isSupported(const Locale& l);

// Reads the stored form back: one part is a language, two a language and a
// country, three a language, a script and a country. nullopt for an empty text
// or more than three parts.
std::optional<Locale> parseStoredLocale(std::string_view text);

// Parses a platform locale name such as "zh_Hans_CN", "ja_JP.UTF-8", "en-US".
Locale parseDeviceLocale(std::string_view name);

// The saved locale when it is one of the supported ones; else the first
// supported locale that the device's matches (same language, and the same
// script and country where the supported one sets them); else English.
Locale startLocale(const std::optional<std::string>& saved, const Locale& device);

}  // namespace view
