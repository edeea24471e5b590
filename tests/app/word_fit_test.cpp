// A name fitted into a box: where a line may end (never inside a word, also
// where Chinese and Japanese put no spaces), and what gives way first when the
// name is too long: its size down to the smallest readable one, then its one
// line, and only then the size below that.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "app/word_fit.h"
#include "drive/lib/driver.h"

namespace app {
namespace {

TEST(WordFit, ALineMayEndOnlyAtSpacesBracketsAndPartingMarks) {
    struct Case {
        QString text;
        QStringList pieces;
    };
    const Case cases[] = {
        {"Magatsu Mitake Narukami no Mikoto(Baleful Shadowlord)",
         {"Magatsu ", "Mitake ", "Narukami ", "no ", "Mikoto", "(Baleful ", "Shadowlord)"}},
        {"Shadowy Husk: Line Breaker", {"Shadowy ", "Husk: ", "Line ", "Breaker"}},
        {"Andrius, Dominator of Wolves", {"Andrius, ", "Dominator ", "of ", "Wolves"}},
        {"ヒルチャール", {"ヒルチャール"}},
        {"風ヒルチャール・シャーマン", {"風ヒルチャール・", "シャーマン"}},
        {"纯水幻形·野猪", {"纯水幻形·", "野猪"}},
        {"「狼の領主」アンドリアス", {"「狼の領主」", "アンドリアス"}},
        {"公子 第一阶段(常态)", {"公子 ", "第一阶段", "(常态)"}},
        {"禍津御建鳴神命(悪曜開眼)", {"禍津御建鳴神命", "(悪曜開眼)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wordPieces(c.text), c.pieces) << c.text.toStdString();
}

TEST(WordFit, ANameGetsSmallerBeforeItWrapsAndSmallerThanReadableOnlyWhereNothingElseFits) {
    testing::qtApp();
    QFont font;
    font.setPixelSize(15);
    auto metrics = [&](int px) {
        QFont f = font;
        f.setPixelSize(px);
        return QFontMetricsF(f);
    };
    auto wide = [&](const QString& t, int px) { return metrics(px).horizontalAdvance(t); };
    auto high = [&](int lines, int px) { return lines * 0.9 * metrics(px).height() + 0.1; };
    const QString name = QStringLiteral("Anemo Samachurl");
    const double tall = 50;
    struct Case {
        const char* what;
        QSizeF room;
        QStringList lines;
        int px;
        bool whole;
    };
    // clang-format off
    const Case cases[] = {
        {"room to spare", {wide(name, 15) + 2, tall}, {name}, 15, true},
        {"one line a little smaller", {wide(name, 12) + 1, tall}, {name}, 12, true},
        {"two lines at full size", {wide(name, 11) - 2, tall}, {"Anemo", "Samachurl"}, 15, true},
        {"two lines, smaller where two full lines are too high", {wide(name, 11) - 2, high(2, 12)}, {"Anemo", "Samachurl"}, 12, true},
        {"below readable only when a word is wider than the box", {wide("Samachurl", 9) + 1, tall}, {"Anemo", "Samachurl"}, 9, true},
        {"nowhere", {10, tall}, {"Anemo", "Samachurl"}, 7, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const FittedWords fit = fitWords(name, font, c.room, 0.9, 15, 11, 7);
        EXPECT_EQ(fit.lines, c.lines) << c.what;
        EXPECT_EQ(fit.pixelSize, c.px) << c.what;
        EXPECT_EQ(fit.whole, c.whole) << c.what;
    }
}

}  // namespace
}  // namespace app
