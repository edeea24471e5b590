// Locales (stored form, start rule), translation tables and themes.
#include <gtest/gtest.h>

#include "view/locale.h"
#include "view/theme.h"
#include "view/translator.h"

namespace view {
namespace {

// The parts are language, script and country.
const Locale kZh{"zh", "Hans", "CN"};
// An empty script is allowed and simply drops out of the joined forms, giving ja-JP without a
// doubled separator.
const Locale kJa{"ja", "", "JP"};

TEST(LocaleTest, TagsAndStoredForms) {
    EXPECT_EQ(english().tag(), "en");
    EXPECT_EQ(kZh.tag(), "zh-Hans-CN");
    EXPECT_EQ(kJa.tag(), "ja-JP");
    // Tags are joined with hyphens and the stored form with underscores.
    EXPECT_EQ(kZh.stored(), "zh_Hans_CN");
    EXPECT_EQ(kJa.stored(), "ja_JP");
    // A round trip over all supported locales: whatever stored() writes, parseStoredLocale() must
    // read back as an equal locale.
    for (const auto& l : supportedLocales()) EXPECT_EQ(parseStoredLocale(l.stored()), l);
    // An empty text and one with four parts both give no locale at all, not a default one.
    EXPECT_FALSE(parseStoredLocale(""));
    EXPECT_FALSE(parseStoredLocale("a_b_c_d"));
}

TEST(LocaleTest, StartLocaleRule) {
    struct Case {
        // Empty means that nothing was saved, and only then does the device language count. A
        // saved text that cannot be used gives English even on a Japanese device.
        std::optional<std::string> saved;
        std::string device;
        Locale want;
    };
    const Case cases[] = {
        {std::nullopt, "de_DE.UTF-8", english()},  // unsupported device language
        {std::nullopt, "zh_Hans_CN", kZh},         // full match
        {std::nullopt, "zh-Hans-CN", kZh},         // as the system lists its languages
        {std::nullopt, "zh_Hans_CN.UTF-8", kZh},
        {std::nullopt, "zh_CN.UTF-8", english()},  // no script: no match
        {std::nullopt, "zh-CN", english()},
        {std::nullopt, "zh-Hans-TW", english()},  // other country
        {std::nullopt, "zh_Hant_TW", english()},  // other script
        {std::nullopt, "ja_JP", kJa},
        {std::nullopt, "ja-JP", kJa},
        {std::nullopt, "en_US", english()},
        {std::nullopt, "fr_FR", english()},
        {std::nullopt, "C", english()},  // no locale set
        {std::nullopt, "POSIX", english()},
        {std::nullopt, "", english()},
        {std::string("ja_JP"), "zh_Hans_CN", kJa},  // the saved one wins
        {std::string("zh_Hans_CN"), "en_US", kZh},
        {std::string("fr_FR"), "ja_JP", english()},  // stored value outside the set
        {std::string("garbage_x_y_z"), "ja_JP", english()},
    };
    // The device text is parsed first, which is where hyphens, underscores and an encoding suffix
    // such as .UTF-8 come to mean the same. A match then needs language, script and country
    // together.
    for (const auto& c : cases)
        EXPECT_EQ(startLocale(c.saved, parseDeviceLocale(c.device)), c.want)
            << c.saved.value_or("-") << " / " << c.device;
}

TEST(TranslatorTest, MissingKeyShowsTheKey) {
    auto t = Translator::fromJson(R"({"title": "Titel", "n": 5})");
    EXPECT_EQ(t.tr("title"), "Titel");
    EXPECT_EQ(t.tr("Crit Panel"), "Crit Panel");
    EXPECT_EQ(t.tr("n"), "n");  // not a text: skipped
    // Valid JSON that is not an object and JSON that is cut off are both reported as
    // std::runtime_error.
    EXPECT_THROW(Translator::fromJson("[1,2]"), std::runtime_error);
    EXPECT_THROW(Translator::fromJson("{"), std::runtime_error);
}

TEST(ThemeTest, OneSwatchPerCharacterAndFallback) {
    EXPECT_EQ(themeFor(0).primary, blue(500));     // ganyu
    EXPECT_EQ(themeFor(3).primary, purple(500));   // raiden
    EXPECT_EQ(themeFor(6).primary, brown(500));    // itto
    EXPECT_EQ(themeFor(7).primary, green(500));    // xiao
    EXPECT_EQ(themeFor(14).primary, indigo(500));  // tartaglia
    // Index 15 and a negative index both give blue and do not fail.
    EXPECT_EQ(themeFor(15).primary, blue(500));
    EXPECT_EQ(themeFor(-1).primary, blue(500));
    EXPECT_EQ(themeFor(1).primaryLight, red(100));
    EXPECT_EQ(grey(50), 0xFFFAFAFAu);
    EXPECT_EQ(lightBlue(0xA200), 0xFF40C4FFu);
    EXPECT_EQ(grey(0xA200), grey(500));  // no accents: shade 500
}

}  // namespace
}  // namespace view
