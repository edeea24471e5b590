// The language of a first start, from the locale the system's environment names.
#include <gtest/gtest.h>

#include "app/application.h"
#include "drive_process.h"
#include "view/locale.h"

namespace app {
namespace {

// The locale variables as a desktop sets them, and a stored choice: the stored
// one always first, else the system's locale (LC_ALL, LC_MESSAGES, LANG) with
// what LANGUAGE adds for its language; a bare "ja" in LANGUAGE keeps LANG's JP.
TEST(StartLanguage, TheStoredChoiceElseTheSystemLocaleWithWhatLanguageAddsForItsLanguage) {
    const view::Locale en = view::english(), zh{"zh", "Hans", "CN"}, ja{"ja", "", "JP"};
    struct Case {
        LocaleEnvironment env;
        std::optional<std::string> stored;
        view::Locale start;
    };
    const Case cases[] = {
        {{.lang = "ja_JP.UTF-8"}, {}, ja},
        {{.lang = "ja_JP.UTF-8", .language = "ja:en"}, {}, ja},
        {{.lang = "ja_JP.UTF-8", .language = "ja"}, {}, ja},
        {{.all = "ja_JP.UTF-8", .lang = "ja_JP.UTF-8", .language = "ja:en"}, {}, ja},
        {{.lang = "ja_JP.eucJP", .language = "en:ja"}, {}, ja},
        {{.all = "zh_Hans_CN"}, {}, zh},
        {{.lang = "zh_CN.UTF-8"}, {}, en},  // no script
        {{.lang = "zh_CN.UTF-8", .language = "zh"}, {}, en},
        {{.lang = "zh_CN.UTF-8", .language = "zh_Hans_CN:zh"}, {}, zh},  // LANGUAGE names the script
        {{.lang = "zh_Hans_CN.UTF-8", .language = "zh_CN:zh"}, {}, zh},
        {{.lang = "zh_Hans.UTF-8", .language = "en:zh_TW:zh_CN"}, {}, en},  // the first entry of its language
        {{.lang = "en_US.UTF-8"}, {}, en},
        {{.lang = "en_US.UTF-8", .language = "ja_JP:ja"}, {}, en},  // another language adds nothing
        {{.lang = "ja", .language = "ja_JP"}, {}, ja},
        {{.all = "C", .language = "zh_Hans_CN"}, {}, en},
        {{.all = "POSIX", .lang = "ja_JP.UTF-8", .language = "ja_JP"}, {}, en},
        {{.all = "C.UTF-8", .language = "zh_Hans_CN:en"}, {}, en},
        {{.language = "ja_JP"}, {}, en},  // no locale at all: C
        {{.all = "", .messages = "ja_JP.UTF-8", .lang = "zh_Hans_CN.UTF-8"}, {}, ja},
        {{.all = "en_GB", .messages = "ja_JP.UTF-8", .lang = "ja_JP.UTF-8"}, {}, en},
        {{.lang = "ja_JP.UTF-8", .language = "ja:en"}, "en", en},
        {{.all = "zh_Hans_CN"}, "ja_JP", ja},
        {{.lang = "en_US.UTF-8"}, "zh_Hans_CN", zh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("LC_ALL=" + c.env.all + " LC_MESSAGES=" + c.env.messages + " LANG=" + c.env.lang +
                     " LANGUAGE=" + c.env.language + " stored=" + c.stored.value_or("none"));
        EXPECT_EQ(view::startLocale(c.stored, systemLocale(c.env)).tag(), c.start.tag());
    }
}

// A first start (no stored language) in the real window reads the environment
// so: Simplified Chinese only where the system names the script Hans with the
// country CN, Japanese where LANGUAGE leaves LANG's country out.
TEST(StartLanguage, TheSystemLocaleWithItsScriptPicksTheFirstLanguage) {
    struct Case {
        const char* all;       // LC_ALL
        const char* messages;  // LC_MESSAGES
        const char* lang;
        const char* language;
        const char* title;
    };
    const char* english = "Vantiro Damage Calculator & Visualizer";
    const Case cases[] = {
        {"zh_Hans_CN.UTF-8", "", "en_US.UTF-8", "", "Vantiro 伤害计算器与可视化工具"},
        {"zh_CN.UTF-8", "", "en_US.UTF-8", "", english},                                // no script
        {"", "zh_Hans_CN.UTF-8", "en_US.UTF-8", "", "Vantiro 伤害计算器与可视化工具"},  // LC_ALL unset
        {"", "", "ja_JP.UTF-8", "ja:en", "Vantiro ダメージ計算機＆ビジュアライザー"},
        {"C", "", "", "zh_Hans_CN", english},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.all) + " / " + c.messages + " / " + c.lang + " / " + c.language);
        testing::DriveProcess drive("size 1280 800\ntexts appbar\n", {},
                                    {{QStringLiteral("LC_ALL"), QString::fromLatin1(c.all)},
                                     {QStringLiteral("LC_MESSAGES"), QString::fromLatin1(c.messages)},
                                     {QStringLiteral("LANG"), QString::fromLatin1(c.lang)},
                                     {QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language)}});
        ASSERT_TRUE(drive.started());
        EXPECT_TRUE(drive.finish(120000));
        const std::string out = drive.printed();
        EXPECT_TRUE(drive.endedWell()) << out;
        EXPECT_NE(out.find(std::string("text: ") + c.title + "\n"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace app
