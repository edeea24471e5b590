// The language of a first start, from the locale the system's environment names.
#include <gtest/gtest.h>

#include "drive_process.h"

namespace app {
namespace {

// A first start (no stored language) in the real window: Simplified Chinese
// only where the system names the script Hans with the country CN.
TEST(StartLanguage, TheSystemLocaleWithItsScriptPicksTheFirstLanguage) {
    struct Case {
        const char* all;       // LC_ALL
        const char* messages;  // LC_MESSAGES
        const char* title;
    };
    const Case cases[] = {
        {"zh_Hans_CN.UTF-8", "", "Vantiro 伤害计算器与可视化工具"},
        {"zh_CN.UTF-8", "", "Vantiro Damage Calculator & Visualizer"},  // no script
        {"", "zh_Hans_CN.UTF-8", "Vantiro 伤害计算器与可视化工具"},     // LC_ALL unset: the messages' locale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.all) + " / " + c.messages);
        testing::DriveProcess drive("size 1280 800\ntexts appbar\n", {},
                                    {{QStringLiteral("LC_ALL"), QString::fromLatin1(c.all)},
                                     {QStringLiteral("LC_MESSAGES"), QString::fromLatin1(c.messages)},
                                     {QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8")},
                                     {QStringLiteral("LANGUAGE"), QString()}});
        ASSERT_TRUE(drive.started());
        EXPECT_TRUE(drive.finish(120000));
        const std::string out = drive.printed();
        EXPECT_TRUE(drive.endedWell()) << out;
        EXPECT_NE(out.find(std::string("text: ") + c.title + "\n"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace app
