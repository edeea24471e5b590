// Names from outside as a red bar or a console line shows them: controls and
// direction overrides visible, a long path cut in its middle with its name kept.
#include <gtest/gtest.h>

#include "share/shown_text.h"

namespace share {
namespace {

std::size_t characters(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(ShownText, ControlsAndDirectionOverridesAreVisibleEscapes) {
    struct Case {
        const char* given;
        const char* shown;
    };
    const Case cases[] = {
        {"evil\tname\xE2\x80\xAEgnp.txt", "evil\\tname\\u202Egnp.txt"},
        {"a\nb\rc\x01"
         "d\x7F",
         "a\\nb\\rc\\x01d\\x7F"},
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "\\u202A\\u202B\\u202C\\u202D"},
        {"\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},
        {"ab\xE2\x80\x8F"
         "c\xE2\x80\x8E",
         "ab\\u200Fc\\u200E"},
        {"\xC2\x85 \xE2\x80\xA8", "\\u0085 \\u2028"},
        {"攻略/ビルド.txt", "攻略/ビルド.txt"},
        {"bad \xFF byte", "bad \xFF byte"},
        // What shows as nothing: the zero-width space, the soft hyphen, the word
        // joiner, the byte order mark, a language tag; not the joiners emoji need.
        {"a\xE2\x80\x8B"
         "b\xC2\xAD"
         "c\xE2\x81\xA0"
         "d\xEF\xBB\xBF"
         "e\xF3\xA0\x80\x81",
         "a\\u200Bb\\u00ADc\\u2060d\\uFEFFe\\U000E0001"},
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 \xE3\x80\x80",
         "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 \xE3\x80\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(visibleControls(c.given), c.shown) << c.given;
    // Where no blank can be (an address), every blank but the ASCII one shows too.
    EXPECT_EQ(visibleBlanks("x\xE3\x80\x80y\xC2\xA0z\xE2\x80\x8D \xE2\x80\xAE\t"),
              "x\\u3000y\\u00A0z\\u200D \\u202E\\t");
    EXPECT_EQ(visibleControls("one\ntwo\t", true), "one\ntwo\\t");
    // A console line shows every format character, the joiners and U+061C among them.
    EXPECT_EQ(visibleFormats("\xD8\x9C"
                             "1.6 \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\n",
                             true),
              "\\u061C1.6 \xF0\x9F\x91\xA9\\u200D\xF0\x9F\x91\xA7\n");
}

TEST(ShownText, ALongPathIsCutInItsMiddleKeepingItsStartAndItsName) {
    const std::string deep = "exports/files/" + std::string(3800, 'e') + "/f.txt";
    const std::string shown = shortenedPath(deep);
    EXPECT_EQ(characters(shown), 120u);
    EXPECT_TRUE(shown.starts_with("exports/files/eee")) << shown;
    EXPECT_TRUE(shown.ends_with("e…/f.txt")) << shown;

    // A name that alone is too long keeps its start and its end (the extension).
    const std::string longName = "builds/p/" + std::string(300, 'L') + ".txt";
    const std::string cut = shortenedPath(longName);
    EXPECT_LE(characters(cut), 120u);
    EXPECT_TRUE(cut.starts_with("builds/p/")) << cut;
    EXPECT_TRUE(cut.ends_with("LLL.txt")) << cut;
    EXPECT_EQ(cut.find("…/"), std::string::npos) << cut << ": the start is the folder's, whole";

    // Short paths and letters beyond ASCII stay whole; cuts fall between characters.
    EXPECT_EQ(shortenedPath("builds/p/ganyu.txt"), "builds/p/ganyu.txt");
    const std::string kana = "/" + [] {
        std::string s;
        for (int i = 0; i < 200; ++i) s += "ビ";
        return s;
    }() + "/甘雨.txt";
    const std::string kanaCut = shortenedPath(kana);
    EXPECT_EQ(characters(kanaCut), 120u);
    EXPECT_TRUE(kanaCut.ends_with("ビ…/甘雨.txt")) << kanaCut;
    EXPECT_EQ(shownPath("exports/a\tb.txt"), "exports/a\\tb.txt");
}

}  // namespace
}  // namespace share
