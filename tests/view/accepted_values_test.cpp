// Every value the build import accepts gives true figures: build texts drawn
// across each key's accepted values (the ends of a range, zero, negatives, the
// integer limits, numbers far beyond play), imported and computed, then every
// figure of the home screen, its panels and Panel Analysis read.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "calc/engine/pipeline.h"
#include "calc/true_figures.h"
#include "share/buildimport.h"
#include "share/keytables.h"
#include "view/dialogs/panel_analysis.h"
#include "view/home/home.h"
#include "view/panels_support.h"

namespace view {
namespace {

using calc::FieldInfo;
using calc::FieldKind;
using nlohmann::json;

class Draw {
public:
    explicit Draw(unsigned seed) : rng_(seed) {}

    int upTo(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    template <class T>
    T pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(upTo(static_cast<int>(from.size())))];
    }

    // An accepted value of a ranged key: an end half of the time.
    int ranged(share::Range r) {
        std::vector<int> ok;
        for (int v = -10; v <= 200; ++v)
            if (share::inRange(r, v)) ok.push_back(v);
        switch (upTo(4)) {
        case 0: return ok.front();
        case 1: return ok.back();
        default: return pick(ok);
        }
    }

    // How many draws in a hundred leave play for a limit or a number far beyond
    // it; the rest stay near play, so that figures of every size are read.
    void setWildness(int percent) { wild_ = percent; }

    // An amount no table looks up: any int.
    int amount() {
        if (upTo(100) >= wild_) return std::uniform_int_distribution<int>(-100, 500)(rng_);
        switch (upTo(4)) {
        case 0: return pick<int>({INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1});
        case 1: return pick<int>({0, 1, -1});
        case 2: return std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(rng_);
        default: return std::uniform_int_distribution<int>(-5000, 5000)(rng_);
        }
    }

    // A floating-point amount: any number within the import's bound.
    double number() {
        if (upTo(100) >= wild_) return std::round(std::uniform_real_distribution<double>(-10, 60)(rng_) * 10) / 10;
        switch (upTo(4)) {
        case 0: return pick<double>({share::kAmountBound, -share::kAmountBound, DBL_MIN, -DBL_MIN, 5e-324});
        case 1: return pick<double>({0.0, 0.1, -0.1, 100.0, -100.0});
        case 2: return std::uniform_real_distribution<double>(-share::kAmountBound, share::kAmountBound)(rng_);
        default: return std::uniform_real_distribution<double>(-1000, 1000)(rng_);
        }
    }

    std::string weapon() {
        if (upTo(8) == 0)
            return pick<std::string>({"bow", "sword", "claymore", "polearm", "catalyst", "nosuchweapon"});
        const auto w = calc::weaponCatalog();
        return std::string(w[static_cast<std::size_t>(upTo(static_cast<int>(w.size())))].key);
    }
    std::string set() {
        if (upTo(8) == 0) return "nosuchset";
        const auto sets = calc::setCatalog();
        return std::string(sets[static_cast<std::size_t>(upTo(static_cast<int>(sets.size())))].key);
    }

private:
    std::mt19937 rng_;
    int wild_ = 100;
};

json drawBuild(Draw& d, std::string_view character) {
    json doc = json::object();
    for (const FieldInfo* f : calc::buildTextFields()) {
        const std::string key(f->buildKey);
        if (f->buildIndex == 1) {
            doc[key] = character;
            continue;
        }
        switch (f->kind) {
        case FieldKind::Bool: doc[key] = d.upTo(2) == 0; break;
        case FieldKind::Int: {
            const auto r = share::rangeOf(f->buildKey);
            doc[key] = r ? d.ranged(*r) : d.amount();
            break;
        }
        case FieldKind::Double: doc[key] = d.number(); break;
        case FieldKind::Text: doc[key] = key == "weapon" ? d.weapon() : d.set(); break;
        default: break;
        }
    }
    return doc;
}

bool shownNonFinite(const std::string& t) {
    return t.find("NaN") != std::string::npos || t.find("Infinity") != std::string::npos;
}

// The first shown figure under n that is not a number, or a bar below zero.
// `allowed`: a node whose texts may show NaN or Infinity (with its own reason).
std::string nodeFault(const Node& n, const std::function<bool(const Node&)>& allowed) {
    if (allowed && allowed(n)) return "";
    for (const std::string* t : {&n.text, &n.text2})
        if (shownNonFinite(*t)) return n.key + ": \"" + *t + "\"";
    for (const Item& it : n.items)
        if (shownNonFinite(it.label)) return n.key + ": item \"" + it.label + "\"";
    for (double v : {n.value, n.value2, n.value3, n.min, n.max})
        if (!std::isfinite(v)) return n.key + ": value " + std::to_string(v);
    if (n.kind == Kind::TripleBar && (n.value < 0 || n.value2 < 0 || n.value3 < 0))
        return n.key + ": a bar below zero";
    for (const Node& c : n.children)
        if (std::string f = nodeFault(c, allowed); !f.empty()) return n.key + "/" + f;
    return "";
}

// Build texts per character and seed, from near play to every key at its limits:
// accepted, and every figure of them true.
TEST(AcceptedValues, EveryFigureOfEveryAcceptedBuildIsANumber) {
    const Env env = panels_test::englishEnv();
    int checked = 0, dealing = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Draw d(seed);
        for (std::string_view character : calc::data::themecharacters())
            for (int wildness : {0, 5, 30, 100}) {
                d.setWildness(wildness);
                const std::string text = drawBuild(d, character).dump();
                const share::BuildCheck c = share::checkBuildText(text);
                ASSERT_TRUE(c.build) << "seed " << seed << " " << character << ": refused: " << c.error << "\n"
                                     << text;
                calc::MyHomePageState s;
                share::applyBuild(s, *c.build);
                calc::recompute(s, c.build->themeIndex);
                const std::string where = "seed " + std::to_string(seed) + " " + std::string(character) + " wild " +
                                          std::to_string(wildness) + ": ";
                EXPECT_EQ(true_figures::fault(s), "") << where << text;
                EXPECT_EQ(nodeFault(buildHome(s, env), {}), "") << where << text;
                // A gain whose divisor is zero shows "NaN" or "Infinity", as its formula stands.
                const Node dialog = panelAnalysisDialog(s, env);
                for (const Node& option : dialog.children) {
                    const std::string id = option.key.substr(option.key.find('-') + 1);
                    EXPECT_EQ(
                        nodeFault(option, [&](const Node& n) { return true_figures::zeroDivisor(s, id, n.key); }), "")
                        << where << text;
                }
                ++checked;
                if (s.hit1dmgexp > 0) ++dealing;
            }
    }
    EXPECT_EQ(checked, 8 * 15 * 4);
    // Not only builds that deal nothing: most near play deal damage.
    EXPECT_GT(dealing, checked / 4) << dealing << " of " << checked;
}

}  // namespace
}  // namespace view
