// Every value the imports accept gives true figures: build texts drawn across
// each key's accepted values (the ends of every range, zero, totals below zero,
// totals at the step where a hit's damage meets its floor at 0, the limits,
// numbers far beyond play) and showcase entries, imported and computed; then
// every figure of the home screen, its panels and Panel Analysis is read
// (calc/true_figures.h) and every sum a panel shows is added up to its digits.
// The draws use the test's own arithmetic, so a seed is the same text with every
// compiler and library; a failing text is shrunk to the fewest keys that still
// fail, and printed. VC_VALUE_SEEDS=FIRST:COUNT plays those seeds instead.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"
#include "calc/true_figures.h"
#include "fixtures/showcase.h"
#include "share/buildimport.h"
#include "share/buildtext.h"
#include "share/keytables.h"
#include "share/showcase.h"
#include "view/dialogs/panel_analysis.h"
#include "view/home/home.h"
#include "view/panels/reactions.h"
#include "view/panels/stats_basic.h"
#include "view/panels_support.h"

namespace view {
namespace {

using calc::FieldInfo;
using calc::FieldKind;
using nlohmann::json;
using S = calc::MyHomePageState;

// xoshiro256** seeded by splitmix64: the same numbers from a seed everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) {
        for (std::uint64_t& w : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            w = z ^ (z >> 31);
        }
    }
    std::uint64_t next() {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }
    // 0..n-1, each as likely: draws past the last whole multiple of n are drawn again.
    std::uint64_t below(std::uint64_t n) {
        const std::uint64_t past = (0 - n) % n;
        for (;;)
            if (const std::uint64_t r = next(); r >= past) return r % n;
    }
    long long between(long long lo, long long hi) {
        return lo + static_cast<long long>(below(static_cast<std::uint64_t>(hi - lo) + 1));
    }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }
    // [lo, hi): the top 53 bits as the fraction of the way.
    double within(double lo, double hi) {
        const double f = static_cast<double>(next() >> 11) * 0x1p-53;
        const double v = lo + f * (hi - lo);
        return v < hi ? v : lo;
    }
    template <class T>
    T of(std::initializer_list<T> from) {
        return from.begin()[below(from.size())];
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4];
};

// ---- Drawing a build text ----

class Draw {
public:
    explicit Draw(std::uint64_t seed) : r(seed) {}
    Random r;

    // How many draws in a hundred leave play for a limit or a number far beyond
    // it; the rest stay near play, so that figures of every size are read.
    int wildness = 100;

    // An accepted value of a ranged key, over the whole range: an end half of the time.
    long long ranged(share::Range range) {
        const share::Bounds b = share::boundsOf(range);
        switch (r.below(4)) {
        case 0: return b.lo;
        case 1: return b.hi;
        default:
            for (;;)
                if (const long long v = r.between(b.lo, b.hi); share::inRange(range, v)) return v;
        }
    }

    // An amount no table looks up: any int.
    int amount() {
        if (!r.chance(wildness)) return static_cast<int>(r.between(-100, 500));
        switch (r.below(5)) {
        case 0: return r.of<int>({INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1});
        case 1: return r.of<int>({0, 1, -1});
        case 2: return static_cast<int>(r.between(INT_MIN, INT_MAX));
        case 3: return static_cast<int>(r.between(-3000, 0));
        default: return static_cast<int>(r.between(-5000, 5000));
        }
    }

    // A floating-point amount: any number the import accepts.
    double number() {
        const double bound = share::kAmountBound;
        if (!r.chance(wildness)) return std::round(r.within(-10, 60) * 10) / 10;
        switch (r.below(5)) {
        case 0: return r.of<double>({bound, -bound, DBL_MIN, -DBL_MIN, 5e-324});
        case 1: return r.of<double>({0.0, 0.1, -0.1, 100.0, -100.0});
        case 2: return r.within(-bound, bound);
        case 3: return std::round(r.within(-1000, 0) * 10) / 10;
        default: return r.within(-1000, 1000);
        }
    }

    std::string weapon() {
        if (r.chance(12))
            return r.of<std::string>({"bow", "sword", "claymore", "polearm", "catalyst", "nosuchweapon"});
        const auto w = calc::weaponCatalog();
        return std::string(w[r.below(w.size())].key);
    }
    std::string set() {
        if (r.chance(12)) return "nosuchset";
        const auto sets = calc::setCatalog();
        return std::string(sets[r.below(sets.size())].key);
    }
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
        case FieldKind::Bool: doc[key] = d.r.chance(50); break;
        case FieldKind::Int: {
            const auto range = share::rangeOf(f->buildKey);
            doc[key] = range ? d.ranged(*range) : d.amount();
            break;
        }
        case FieldKind::Double: doc[key] = d.number(); break;
        case FieldKind::Text: doc[key] = key == "weapon" ? d.weapon() : d.set(); break;
        default: break;
        }
    }
    return doc;
}

// The totals a hit's damage is a product of, and the ways a build text brings
// each below zero: a manual amount, a sub stat or a team buff.
enum class Total { Atk, CritRate, CritDamage, Em, Bonus };

void belowZero(Draw& d, json& doc, Total t) {
    const std::string piece = "stat" + std::to_string(d.r.between(1, 5));
    auto on = [&](const std::string& key, json value) {
        doc[key + "On"] = true;
        doc[key] = std::move(value);
    };
    auto tenths = [&](double lo) { return std::round(d.r.within(lo, 0) * 10) / 10; };
    const int way = static_cast<int>(d.r.below(3));
    switch (t) {
    case Total::Atk:
        if (way == 0) on("manualatkpercent", d.r.between(-2000, -50));
        else if (way == 1) on(piece + "atkpercent", tenths(-2000));
        else doc["bennetbasicatk"] = d.r.between(-200000, -1), doc["bennetqOn"] = true;
        break;
    case Total::CritRate:
        if (way == 0) on("manualCRpercent", d.r.between(-1500, -10));
        else on(piece + "CRpercent", tenths(-1500));
        break;
    case Total::CritDamage:
        if (way == 0) on("manualCDpercent", d.r.between(-1500, -10));
        else on(piece + "CDpercent", tenths(-1500));
        break;
    case Total::Em:
        if (way == 0) on("manualEM", d.r.between(-5000, -10));
        else on(piece + "EM", d.r.between(-5000, -10));
        break;
    case Total::Bonus:
        if (way == 0) on("manualDMGpercent", d.r.between(-600, -50));
        else doc["kazuhaem"] = d.r.between(-20000, -1), doc["kazuhatOn"] = true;
        break;
    }
}

struct Imported {
    std::unique_ptr<S> state = std::make_unique<S>();
    std::string refused;  // the import's error; "" when accepted
};

Imported import(const std::string& text) {
    Imported out;
    const share::BuildCheck c = share::checkBuildText(text);
    if (!c.build) {
        out.refused = c.error;
        return out;
    }
    share::applyBuild(*out.state, *c.build);
    calc::recompute(*out.state, c.build->themeIndex);
    return out;
}

// Moves one total of the text to within a step or so of where the option's
// target meets the floor at 0, through the manual amount that adds to it alone:
// the engine's figure is searched with the total moved, by halving.
void aimAtTheFloor(Draw& d, json& doc, const S& s) {
    const std::vector<calc::analysis::Option> options = calc::analysis::panelAnalysis(s);
    if (options.empty()) return;
    const true_figures::Target t = true_figures::targetOf(s, options[d.r.below(options.size())].id);
    if (!t.figure) return;
    struct Aim {
        double S::*total;
        const char* manual;
        double jitter;
    };
    const double atkStep = std::abs(static_cast<double>(s.basicatk)) * 0.15 + 1;
    const Aim aims[] = {{&S::allatk, "manualatk", atkStep},
                        {&S::allCR, "manualCRpercent", 12},
                        {&S::allCD, "manualCDpercent", 12},
                        {&S::bonusDMGpercent, "manualDMGpercent", 12}};
    const Aim& aim = aims[d.r.below(std::size(aims))];
    auto deals = [&](double x) {
        auto moved = std::make_unique<S>(s);
        (*moved).*aim.total += x;
        calc::engine::kitAttacks(*moved);
        return (*moved).*t.figure > 0;
    };
    double lo = -4e9, hi = 4e9;
    if (deals(lo) == deals(hi)) return;
    const bool atLo = deals(lo);
    for (int i = 0; i < 80 && hi - lo > 0.5; ++i) {
        const double mid = lo + (hi - lo) / 2;
        (deals(mid) == atLo ? lo : hi) = mid;
    }
    const std::string key = aim.manual;
    const double now = doc[key + "On"].get<bool>() ? doc[key].get<int>() : 0;
    const double v = std::round(now + lo + d.r.within(-aim.jitter, aim.jitter));
    if (v < INT_MIN || v > INT_MAX) return;
    doc[key + "On"] = true;
    doc[key] = static_cast<int>(v);
}

// ---- What is shown ----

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

// A shown decimal as a whole number of units of its last place.
struct Decimal {
    __int128 units = 0;
    int places = 0;
};
std::optional<Decimal> readDecimal(std::string_view t) {
    Decimal d;
    const bool minus = t.starts_with('-');
    if (minus) t.remove_prefix(1);
    if (t.empty() || t.size() > 36) return std::nullopt;
    bool point = false;
    for (char c : t) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            d.units = d.units * 10 + (c - '0');
            d.places += point;
        } else {
            return std::nullopt;
        }
    }
    if (minus) d.units = -d.units;
    return d;
}

// What is wrong with a panel's sum line "Name:base + bonus = total" (a "%" after
// each figure, or none): the three shown figures must add up, but for the
// rounding of the last shown place of the bonus and the total.
std::string sumFault(const std::string& line) {
    std::string figures = line.substr(line.rfind(':') + 1);
    std::erase(figures, '%');
    const std::size_t plus = figures.find(" + "), equals = figures.find(" = ");
    if (plus == std::string::npos || equals == std::string::npos) return "no sum in \"" + line + "\"";
    const auto a = readDecimal(figures.substr(0, plus)), b = readDecimal(figures.substr(plus + 3, equals - plus - 3)),
               c = readDecimal(figures.substr(equals + 3));
    if (!a || !b || !c) return "a figure past the digits read in \"" + line + "\"";
    const int places = std::max({a->places, b->places, c->places});
    auto scaled = [&](const Decimal& d) {
        __int128 u = d.units;
        for (int i = d.places; i < places; ++i) u *= 10;
        return u;
    };
    __int128 tolerance = 1;
    for (int i = std::min(b->places, c->places); i < places; ++i) tolerance *= 10;
    const __int128 off = scaled(*a) + scaled(*b) - scaled(*c);
    if (off > tolerance || off < -tolerance) return "\"" + line + "\" does not add up";
    return "";
}

// Everything untrue that a computed state shows; "" when nothing.
std::string shownFault(const S& s, const Env& env, bool home) {
    if (std::string f = true_figures::fault(s); !f.empty()) return f;
    for (const panels::StatBlock& b : panels::basicPanelModel(s, env))
        if (b.key != "shield")
            if (std::string f = sumFault(b.line); !f.empty()) return f;
    if (std::string f = sumFault(panels::reactionPanelModel(s, env).emLine); !f.empty()) return f;
    if (home)
        if (std::string f = nodeFault(buildHome(s, env), {}); !f.empty()) return "home: " + f;
    const Node dialog = panelAnalysisDialog(s, env);
    for (const Node& option : dialog.children) {
        const std::string id = option.key.substr(option.key.find('-') + 1);
        if (std::string f =
                nodeFault(option, [&](const Node& n) { return true_figures::mayShowNonFinite(s, id, n.key); });
            !f.empty())
            return "Panel Analysis: " + f;
    }
    return "";
}

// ---- Shrinking ----

using Check = std::function<std::string(const json&)>;

// The character's own build as a new player has it: what a key is reset to.
json defaultBuild(std::string_view character) {
    auto s = std::make_unique<S>();
    calc::recompute(*s, calc::data::findCharacter(character)->color);
    return json::parse(share::buildText(*s));
}

// The failing text with every key it can spare set back to the default build,
// one at a time, while it still fails.
json shrink(json failing, const json& defaults, const Check& check) {
    for (bool shrunk = true; shrunk;) {
        shrunk = false;
        for (const auto& [key, value] : defaults.items()) {
            if (failing.contains(key) && failing[key] == value) continue;
            json fewer = failing;
            fewer[key] = value;
            if (!check(fewer).empty()) {
                failing = std::move(fewer);
                shrunk = true;
            }
        }
    }
    return failing;
}

// The keys of `text` that differ from the defaults, as a JSON object.
json differing(const json& text, const json& defaults) {
    json out = json::object();
    for (const auto& [key, value] : text.items())
        if (!defaults.contains(key) || defaults[key] != value) out[key] = value;
    return out;
}

std::string shrunkReport(const json& failing, const Check& check) {
    const json defaults = defaultBuild(failing["character"].get<std::string>());
    const json fewest = shrink(failing, defaults, check);
    return check(fewest) + "\nthe fewest keys that still fail, over the character's default build:\n" +
           differing(fewest, defaults).dump() + "\nthe text:\n" + fewest.dump();
}

// ---- Seeds ----

struct SeedRange {
    std::uint64_t first, count;
};
// Which seeds play: VC_VALUE_SEEDS=FIRST:COUNT, else the fixed ones.
SeedRange seeds(SeedRange fixed) {
    const char* v = std::getenv("VC_VALUE_SEEDS");
    if (!v) return fixed;
    const std::string text(v);
    const std::size_t colon = text.find(':');
    return {std::stoull(text.substr(0, colon)), colon == std::string::npos ? 1 : std::stoull(text.substr(colon + 1))};
}

// Four blocks of seeds, each a test of its own so that ctest plays them side by side.
constexpr std::uint64_t kSeedsPerBlock = 100;
constexpr int kBlocks = 4;

struct Tally {
    int checked = 0, dealing = 0, floored = 0, lifted = 0, stayed = 0;
};

// What the draws reached in Panel Analysis: a step that floors a figure, one
// that lifts it from 0, and figures at 0 that stay there.
void count(const S& s, Tally& tally) {
    ++tally.checked;
    if (s.hit1dmgexp > 0) ++tally.dealing;
    for (const calc::analysis::Option& o : calc::analysis::panelAnalysis(s)) {
        const true_figures::Target t = true_figures::targetOf(s, o.id);
        if (!t.figure || true_figures::immune(s, t)) continue;
        for (const calc::analysis::Row& row : o.rows)
            for (const calc::analysis::StepPair& p : row.pairs) {
                tally.floored += s.*t.figure > 0 && p.gain == -100;
                tally.lifted += s.*t.figure == 0 && std::isinf(p.gain);
                tally.stayed += s.*t.figure == 0 && p.gain == 0 && row.stat != "RES debuff";
            }
    }
}

class AcceptedBuildTexts : public testing::TestWithParam<int> {};

// Build texts per character and seed, from near play to every key at its limits,
// some with totals below zero and some aimed at the floor: each accepted, and
// every figure of it true.
TEST_P(AcceptedBuildTexts, EveryFigureOfEveryAcceptedBuildIsTrue) {
    const Env env = panels_test::englishEnv();
    const SeedRange range = seeds({1 + static_cast<std::uint64_t>(GetParam()) * kSeedsPerBlock, kSeedsPerBlock});
    if (std::getenv("VC_VALUE_SEEDS") && GetParam() > 0) GTEST_SKIP() << "VC_VALUE_SEEDS plays in block 0";
    Tally tally;
    int failures = 0;
    for (std::uint64_t seed = range.first; seed < range.first + range.count && failures < 3; ++seed) {
        Draw d(seed);
        for (std::string_view character : calc::data::themecharacters())
            for (int wildness : {0, 5, 30, 100}) {
                if (failures >= 3) break;
                d.wildness = wildness;
                json doc = drawBuild(d, character);
                if (d.r.chance(50))
                    for (int i = static_cast<int>(d.r.between(1, 3)); i > 0; --i)
                        belowZero(d, doc, static_cast<Total>(d.r.below(5)));
                // The home screen is laid out for one build in four, the rest read as figures.
                const bool home = d.r.chance(25);
                const Check check = [&](const json& text) {
                    const Imported in = import(text.dump());
                    return in.refused.empty() ? shownFault(*in.state, env, home) : "refused: " + in.refused;
                };
                if (d.r.chance(40)) {
                    const Imported first = import(doc.dump());
                    if (first.refused.empty()) aimAtTheFloor(d, doc, *first.state);
                }
                const Imported in = import(doc.dump());
                const std::string f =
                    in.refused.empty() ? shownFault(*in.state, env, home) : "refused: " + in.refused;
                if (!f.empty()) {
                    ADD_FAILURE() << "seed " << seed << " " << character << " wildness " << wildness << ": "
                                  << shrunkReport(doc, check);
                    ++failures;
                    continue;
                }
                count(*in.state, tally);
            }
    }
    if (std::getenv("VC_VALUE_SEEDS")) return;
    // Not only builds that deal nothing: most near play deal damage; and the
    // draws reach each way a row meets the floor.
    EXPECT_GT(tally.dealing, tally.checked / 4) << tally.dealing << " of " << tally.checked;
    EXPECT_GT(tally.floored, 0);
    EXPECT_GT(tally.lifted, 0);
    EXPECT_GT(tally.stayed, 0);
}
INSTANTIATE_TEST_SUITE_P(Seeds, AcceptedBuildTexts, testing::Range(0, kBlocks));

// Showcase entries of every character with drawn sub stats, imported over a
// drawn build: accepted, and every figure of them true.
TEST(AcceptedValues, EveryFigureOfEveryAcceptedShowcaseEntryIsTrue) {
    const Env env = panels_test::englishEnv();
    const json reply = json::parse(fixtures::showcaseReply());
    const auto stems = share::subStems();
    const SeedRange range = seeds({1, 60});
    Tally tally;
    int failures = 0;
    for (std::uint64_t seed = range.first; seed < range.first + range.count && failures < 3; ++seed) {
        // Another stream than the build texts' of the same seed.
        Draw d(seed + (std::uint64_t{1} << 40));
        for (const share::AvatarId& avatar : share::avatarIdMap()) {
            if (failures >= 3) break;
            d.wildness = d.r.of<int>({0, 5, 30, 100});
            json doc = reply;
            json& entry = doc["avatarInfoList"][0];
            entry["avatarId"] = avatar.avatarId;
            for (std::size_t piece = 0; piece < 5; ++piece) {
                json subs = json::array();
                for (auto n = d.r.below(6); n > 0; --n) {
                    const share::SubStem& stem = stems[d.r.below(stems.size())];
                    const json value = stem.kind == share::StemKind::Percent ? json(d.number()) : json(d.amount());
                    subs.push_back({{"appendPropId", stem.propId}, {"statValue", value}});
                }
                entry["equipList"][piece]["flat"]["reliquarySubstats"] = std::move(subs);
            }
            const std::string body = doc.dump();
            const std::string where = "seed " + std::to_string(seed) + " " + std::string(avatar.character) + ": ";
            const share::ShowcaseReply slots = share::fillshowcaseslots(body);
            ASSERT_TRUE(slots.ok) << where << slots.error;
            const share::ShowcaseCheck check = share::checkShowcaseEntry(body, slots.characters, 0);
            ASSERT_TRUE(check.entry) << where << check.error;
            const auto characters = calc::data::themecharacters();
            Imported over = import(drawBuild(d, characters[d.r.below(characters.size())]).dump());
            ASSERT_EQ(over.refused, "") << where;
            S& s = *over.state;
            share::applyShowcase(s, *check.entry);
            calc::recompute(s, check.entry->themeIndex);
            if (const std::string f = shownFault(s, env, d.r.chance(25)); !f.empty()) {
                json pieces = json::array();
                for (std::size_t piece = 0; piece < 5; ++piece)
                    pieces.push_back(entry["equipList"][piece]["flat"]["reliquarySubstats"]);
                ADD_FAILURE() << where << f << "\nsub stats of the five pieces: " << pieces.dump()
                              << "\nover the build:\n"
                              << share::buildText(s);
                ++failures;
                continue;
            }
            count(s, tally);
        }
    }
    if (std::getenv("VC_VALUE_SEEDS")) return;
    EXPECT_GT(tally.dealing, tally.checked / 4) << tally.dealing << " of " << tally.checked;
    EXPECT_GT(tally.stayed, 0) << "no entry left a target at 0";
}

// The shrinking itself: of a text that fails for two of its keys, those two.
TEST(AcceptedValues, AFailingTextShrinksToTheFewestKeysThatStillFail) {
    const json defaults = defaultBuild("raiden");
    json text = defaults;
    text["level"] = 10;
    text["weapon"] = "amos";
    text["stat2CDpercent"] = 7.8;
    text["enemytype"] = 3;
    text["manualCRpercentOn"] = true;
    text["manualCRpercent"] = -500;
    const Check check = [](const json& t) {
        return t["manualCRpercentOn"].get<bool>() && t["manualCRpercent"].get<int>() < 0 ? "fails" : "";
    };
    EXPECT_EQ(differing(shrink(text, defaults, check), defaults),
              (json{{"manualCRpercent", -500}, {"manualCRpercentOn", true}}));
    EXPECT_NE(shrunkReport(text, check).find(R"({"manualCRpercent":-500,"manualCRpercentOn":true})"),
              std::string::npos);
}

// The largest totals a build text can reach: every amount at an end of what the
// import takes, every switch on. Each sum the panels show adds up to its digits.
TEST(AcceptedValues, SumsAtTheEndsOfEveryAmountAddUpToTheirDigits) {
    const Env env = panels_test::englishEnv();
    // Hu Tao's default build at level 70 (base HP 11899), her flower's HP% at the lower end.
    json huTao = defaultBuild("hutao");
    huTao["level"] = 70;
    huTao["stat1hppercentOn"] = true;
    huTao["stat1hppercent"] = -share::kAmountBound;
    const Imported alone = import(huTao.dump());
    ASSERT_EQ(alone.refused, "");
    EXPECT_EQ(panels::basicPanelModel(*alone.state, env)[1].line, "HP:11899 + -118989992840.2 = -118989980941.2");

    for (std::string_view character : calc::data::themecharacters())
        for (int end : {1, -1}) {
            json doc = defaultBuild(character);
            for (const FieldInfo* f : calc::buildTextFields()) {
                const std::string key(f->buildKey);
                const auto range = share::rangeOf(f->buildKey);
                if (f->kind == FieldKind::Bool) doc[key] = true;
                else if (f->kind == FieldKind::Double) doc[key] = end * share::kAmountBound;
                else if (f->kind == FieldKind::Int && !range) doc[key] = end > 0 ? INT_MAX : INT_MIN;
                else if (range == share::Range::BaseAtk)
                    doc[key] = end > 0 ? share::boundsOf(*range).hi : share::boundsOf(*range).lo;
            }
            const Imported in = import(doc.dump());
            ASSERT_EQ(in.refused, "") << character;
            for (const panels::StatBlock& b : panels::basicPanelModel(*in.state, env)) {
                if (b.key != "shield") {
                    EXPECT_EQ(sumFault(b.line), "") << character << " " << end;
                }
            }
            EXPECT_EQ(sumFault(panels::reactionPanelModel(*in.state, env).emLine), "") << character << " " << end;
        }
}

}  // namespace
}  // namespace view
