// The "Panel Analysis" dialog: opened by the floating button, one fitted box per
// option with its portrait, target line, subtitle and row lines; an option press
// closes it with "user1" and rebuilds, a dismissal leaves the state alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/analysis/analysis.h"
#include "calc/data/characters.h"
#include "calc/engine/damage.h"
#include "calc/format.h"
#include "view/dialogs/panel_analysis.h"
#include "view/home/home.h"
#include "view/panels_support.h"
#include "view/testing/harness.h"
#include "view/texts_support.h"

namespace view {
namespace {

using panels_test::S;
using testing::Harness;

// Theme indexes as setThemeIndex and computed() take them. The enum is unscoped so that a value
// converts to int without a cast. The numbers must stay in step with the theme order, because the
// tests expect the option keys of these characters.
enum Theme { kGanyu = 0, kZhongli = 8, kXingqiu = 11, kTartaglia = 14 };

// Reads the direct children alone, in display order, so one comparison with a list checks the
// count, the order and the names of the options together.
std::vector<std::string> keysOf(const Node& dialogRoot) {
    std::vector<std::string> out;
    for (const Node& n : dialogRoot.children) out.push_back(n.key);
    return out;
}

// The texts of a row line, left to right, with their colours.
struct Shown {
    // Text and colour are compared as a pair by the defaulted operator==, which lets whole lines
    // be checked with a single EXPECT_EQ on vectors.
    std::string text;
    Color color;
    bool operator==(const Shown&) const = default;
};
// Gives an empty list when the option has no line for the stat, so a comparison with the expected
// texts fails cleanly instead of following a null pointer.
std::vector<Shown> lineOf(const Node& option, std::string_view stat) {
    std::vector<Shown> out;
    const Node* line = find(option, stat);
    if (!line) return out;
    for (const Node* t : findAll(*line, Kind::Text)) {
        out.push_back({t->text, t->fg});
        // The size check sits in the helper so that each test reading a line makes it too. It is
        // non-fatal, so the remaining texts are still collected.
        EXPECT_EQ(t->fontSize, 15) << t->text;
    }
    return out;
}

// The text of a centred part (target line, subtitle, note).
const Node* partText(const Node& option, std::string_view key) {
    // Null has two causes here: no part under that key, or a part without a text node. Of several
    // texts, the first found counts.
    const Node* part = find(option, key);
    if (!part) return nullptr;
    auto texts = findAll(*part, Kind::Text);
    return texts.empty() ? nullptr : texts.front();
}

const Node* optionBox(const Node& option) {
    // The box is the first child of the first FitDown node. The vectors from findAll are
    // temporaries, but they hold pointers into the option's own tree, so the result stays valid as
    // long as the dialog it came from.
    const Node* fit = findAll(option, Kind::FitDown).empty() ? nullptr : findAll(option, Kind::FitDown).front();
    return fit && !fit->children.empty() ? &fit->children.front() : nullptr;
}

// The option's width: its parts stretch across a column that is at least that wide
// (its empty ends hold the width) and wider where a row is longer.
float optionWidth(const Node& option) {
    // Measures the minimum width from the gaps at both ends of the stretched column: two gaps of
    // width 500 give 500. Any other structure gives -1, so a changed layout fails the width check
    // rather than passing by chance.
    const Node* frame = optionBox(option);
    if (!frame || frame->children.empty()) return -1;
    const Node& parts = frame->children.front();
    if (parts.crossAlign != Align::Stretch || parts.children.size() < 2) return -1;
    const Node& first = parts.children.front();
    const Node& last = parts.children.back();
    return first.kind == Kind::Gap && last.kind == Kind::Gap && first.width == last.width ? first.width : -1;
}

// Ganyu is what computed() yields without arguments. This test pins the full layout of an option:
// box, centred parts, font sizes and row lines.
TEST(PanelAnalysisDialog, GanyuOptionShowsTargetSubtitleAndRows) {
    const S s = panels_test::computed();
    const Env env = panels_test::englishEnv();
    const Node dialog = panelAnalysisDialog(s, env);
    EXPECT_EQ(dialog.kind, Kind::Dialog);
    EXPECT_EQ(dialog.text, "Panel Analysis");
    ASSERT_EQ(keysOf(dialog), std::vector<std::string>{"analysis-ganyu"});
    // A reference into the dialog, so the dialog must stay in scope for the rest of the test. The
    // ASSERT on the keys above guarantees that there is a front child.
    const Node& option = dialog.children.front();
    EXPECT_TRUE(option.action);

    // A 500 x 500 box, scaled down as a whole where the dialog is narrower; the
    // portrait, target line and subtitle centred across its width.
    const Node* frame = optionBox(option);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->height, 500);
    EXPECT_EQ(optionWidth(option), 500);
    for (const char* part : {"portrait", "target", "subtitle"}) {
        ASSERT_NE(find(option, part), nullptr) << part;
        EXPECT_EQ(find(option, part)->align, Align::Center) << part;
    }

    const Node* portrait = find(option, "portrait");
    ASSERT_NE(portrait, nullptr);
    ASSERT_EQ(findAll(*portrait, Kind::Image).size(), 1u);
    EXPECT_EQ(findAll(*portrait, Kind::Image).front()->image, calc::data::findCharacter("ganyu")->iconimage);

    const Node* target = partText(option, "target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->text, "Analysis Target:Frostflake Arrow All");
    EXPECT_EQ(target->fontSize, 20);
    const Node* subtitle = partText(option, "subtitle");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->text, "DMG EXP plus when getting following bonus");
    EXPECT_EQ(subtitle->fontSize, 10);

    // The gains as the analysis computes them, the second pair in the dark primary.
    const calc::analysis::Option o = calc::analysis::panelAnalysis(s).front();
    // Builds the expected text from the analysis itself, so the test proves that the dialog shows
    // the analysis' figures, not that those are right. The row number is the position in o.rows: 0
    // is ATK, 3 Damage Bonus, 5 EM. Reordering the analysis rows means changing these indexes.
    auto gain = [&](std::size_t row, std::size_t pair) {
        return "DMG+" + calc::fmt::one(o.rows[row].pairs[pair].gain) + "%";
    };
    const Color dark = env.theme.primaryDark;
    // Each pair contributes two texts, the step and then its gain, both in the pair's colour. Two
    // pairs therefore give four texts.
    EXPECT_EQ(
        lineOf(option, "ATK"),
        (std::vector<Shown>{{"ATK+10%", kBlack}, {gain(0, 0), kBlack}, {"ATK+5.8%", dark}, {gain(0, 1), dark}}));
    // This row has a single pair, so the line must end after two texts, with nothing in the dark
    // colour.
    EXPECT_EQ(lineOf(option, "Damage Bonus"),
              (std::vector<Shown>{{"Damage Bonus+10%", kBlack}, {gain(3, 0), kBlack}}));
    EXPECT_EQ(lineOf(option, "EM"),
              (std::vector<Shown>{{"EM+100", kBlack}, {gain(5, 0), kBlack}, {"EM+23", dark}, {gain(5, 1), dark}}));
    // Row lines start at the box's left edge.
    const Node* atkLine = find(option, "ATK");
    ASSERT_NE(atkLine, nullptr);
    EXPECT_EQ(atkLine->kind, Kind::Row);
}

TEST(PanelAnalysisDialog, GainTextsOfNonFiniteAndResidueValues) {
    // The empty lambda changes nothing; it is there to reach the second parameter, the theme.
    S s = panels_test::computed([](S&) {}, kXingqiu);
    // Hand-set after the pass: an enemy immune to Hydro, crit rate over the cap.
    s.enemyHydroresv = 999;
    s.enemyHydrores = 0;
    s.allCR = 150;
    const Node dialog = panelAnalysisDialog(s, panels_test::englishEnv());
    ASSERT_EQ(dialog.children.size(), 1u);
    const Node& option = dialog.children.front();
    // The expected spelling is "NaN", and "Infinity" below, not the "nan" and "inf" that the C++
    // library would print.
    EXPECT_EQ(lineOf(option, "RES debuff")[1].text, "DMG+NaN%");
    // The first dialog was built from the earlier state and does not follow this change, so the
    // next check builds a new one. The crit check further down still reads the first dialog, where
    // only allCR matters.
    s.enemyHydroresv = 805;
    EXPECT_EQ(lineOf(panelAnalysisDialog(s, panels_test::englishEnv()).children.front(), "RES debuff")[1].text,
              "DMG+Infinity%");
    const auto crit = lineOf(option, "Crit Rate");
    ASSERT_EQ(crit.size(), 4u);
    // Positions 1 and 3 are the gains, 0 and 2 the steps. A gain that is a tiny negative residue
    // rounds to zero but keeps its sign, hence "-0.0" is accepted as well.
    for (std::size_t i : {1u, 3u})
        EXPECT_TRUE(crit[i].text == "DMG+0.0%" || crit[i].text == "DMG+-0.0%") << crit[i].text;
}

// Covers the three other shapes of the dialog: several options for one character, a note in place
// of the rows, and no option at all.
TEST(PanelAnalysisDialog, TartagliaTwoOptionsZhongliTheNoteUnknownNone) {
    const Env env = panels_test::englishEnv();
    const Node tartaglia = panelAnalysisDialog(panels_test::computed([](S&) {}, kTartaglia), env);
    ASSERT_EQ(keysOf(tartaglia),
              (std::vector<std::string>{"analysis-tartaglia-havoc", "analysis-tartaglia-ragingtide"}));
    const Node& havoc = tartaglia.children[0];
    const Node& tide = tartaglia.children[1];
    EXPECT_NE(find(havoc, "portrait"), nullptr);
    EXPECT_EQ(find(tide, "portrait"), nullptr);
    EXPECT_EQ(partText(havoc, "target")->text, "Analysis Target:Havoc:Obliteration Melee Damage");
    EXPECT_EQ(partText(tide, "target")->text, "Analysis Target:Raging Tide Normal Attack Damage");
    // The second option has no portrait and uses a lower box, 300 instead of Ganyu's 500.
    EXPECT_EQ(optionBox(tide)->height, 300);
    EXPECT_NE(find(havoc, "EM"), nullptr);
    EXPECT_EQ(find(tide, "EM"), nullptr);

    const Node zhongli = panelAnalysisDialog(panels_test::computed([](S&) {}, kZhongli), env);
    ASSERT_EQ(keysOf(zhongli), std::vector<std::string>{"analysis-zhongli"});
    // A character without an analysis still gets a box with a portrait, and it can be pressed like
    // a real option, so the dialog can be closed the same way.
    const Node& only = zhongli.children.front();
    EXPECT_NE(find(only, "portrait"), nullptr);
    const Node* note = partText(only, "note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, "There is no panel analysis for current charater");
    EXPECT_EQ(note->fontSize, 20);
    EXPECT_EQ(find(only, "target"), nullptr);
    EXPECT_EQ(find(only, "subtitle"), nullptr);
    EXPECT_EQ(find(only, "note")->align, Align::Center);
    EXPECT_EQ(optionWidth(only), 300);
    EXPECT_EQ(optionBox(only)->height, 300);
    EXPECT_TRUE(only.action);

    S nobody = panels_test::computed();
    // Changed after the pass, so the figures are still those of a known character and the unknown
    // name alone empties the dialog. The title remains.
    nobody.currentcharacter = "nobody";
    const Node none = panelAnalysisDialog(nobody, env);
    EXPECT_EQ(none.text, "Panel Analysis");
    EXPECT_TRUE(none.children.empty());
}

TEST(PanelAnalysisDialog, OptionPressClosesWithUser1AndRebuilds) {
    for (int theme : {kGanyu, kTartaglia, kZhongli}) {
        // A new harness for each theme, so that neither the label nor the pass count carries over
        // from the previous round.
        Harness h(buildHome);
        h.store.setThemeIndex(theme);
        // A copy, since the press below replaces the figures in the store.
        const S before = h.store.state();
        ASSERT_TRUE(h.fire("panelanalysis"));
        ASSERT_EQ(h.store.roots().size(), 2u);
        EXPECT_EQ(h.top().text, "Panel Analysis");
        ASSERT_FALSE(h.top().children.empty());
        // Copied as a string because the press removes the dialog that owns the key. For Tartaglia
        // the last option is the second one, so the press is not tested on first options alone.
        const std::string last = h.top().children.back().key;
        // Taken after the dialog has opened, so a pass caused by opening it cannot satisfy the
        // check below.
        const unsigned passes = h.store.passCount();
        ASSERT_TRUE(h.fire(last)) << last;
        EXPECT_EQ(h.store.roots().size(), 1u);
        EXPECT_EQ(h.store.state().dialoglabel, "user1");
        EXPECT_GT(h.store.passCount(), passes);
        // Every figure recomputed from the same inputs.
        EXPECT_EQ(h.store.state().allatk, before.allatk);
        EXPECT_EQ(h.store.state().frostflakealldmgexp, before.frostflakealldmgexp);
        EXPECT_EQ(h.store.state().ragingtidenatkalldmgexp, before.ragingtidenatkalldmgexp);
    }
}

TEST(PanelAnalysisDialog, DismissalChangesNothing) {
    Harness h(buildHome);
    // A label set beforehand makes an overwrite visible: both "user1" and a cleared label would
    // differ from "before".
    h.store.setLabel(std::string("before"));
    ASSERT_TRUE(h.fire("panelanalysis"));
    ASSERT_EQ(h.store.roots().size(), 2u);
    // Closing with nullopt stands for a dismissal, that is, a close that carries no result.
    h.store.closeRoot(h.store.roots().back().id, std::nullopt);
    EXPECT_EQ(h.store.roots().size(), 1u);
    EXPECT_EQ(h.store.state().dialoglabel, "before");
    EXPECT_TRUE(h.services.callsOf("snack").empty());
}

// The steps, "+", "/" and "%" stand as they are; everything else is translated.
std::string withoutFixedParts(std::string t) {
    for (const char* fixed : {"+10%", "+5.8%", "+7.3%", "+3.9%", "+7.8%", "+6.5%", "+100", "+23"}) {
        // Searches from the start again after each erase until the part is gone, and ends because
        // the text gets shorter each time. "ATK+5.8%" becomes "ATK", which is what the tables have
        // to contain.
        for (std::size_t at; (at = t.find(fixed)) != std::string::npos;) t.erase(at, std::string(fixed).size());
    }
    return t;
}

TEST(PanelAnalysisDialog, EveryTextIsInAllThreeTables) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = texts_test::langTable(tag);
        const Translator tr = texts_test::markedTranslator(table);
        Env env = panels_test::englishEnv();
        // The environment holds a pointer, so the translator must outlive it. Both live for one
        // round of the loop, the translator declared first.
        env.translator = &tr;
        std::set<std::string> missing;
        // Runs through the themes because the options and their texts differ by character. The set
        // gathers them across themes, so a text missing for several characters is counted once.
        for (int theme = 0; theme < kThemeCount; ++theme)
            texts_test::collectUnmarked(panelAnalysisDialog(panels_test::computed([](S&) {}, theme), env), missing,
                                        withoutFixedParts);
        // The message is evaluated only when the check fails, which means the set is not empty and
        // begin() can be dereferenced.
        EXPECT_TRUE(missing.empty()) << tag << ": " << missing.size() << " texts, first: " << *missing.begin();
    }
}

}  // namespace
}  // namespace view
