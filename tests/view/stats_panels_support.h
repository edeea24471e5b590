#pragma once
// Shared pieces of the stat-panel tests: finding blocks and entries in a model,
// the sums of a legend and of a bar, and a case of the entry tables.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/state/registry.h"
#include "panels_support.h"
#include "view/panels/stats_common.h"

namespace stats_test {

using panels_test::S;
using view::panels::StatBlock;
using view::panels::StatEntry;
using view::panels::StatSegment;

inline const StatBlock& blockOf(const std::vector<StatBlock>& blocks, std::string_view key) {
    for (const StatBlock& b : blocks)
        if (b.key == key) return b;
    throw std::runtime_error("no block " + std::string(key));
}
inline const StatBlock* findBlock(const std::vector<StatBlock>& blocks, std::string_view key) {
    for (const StatBlock& b : blocks)
        if (b.key == key) return &b;
    return nullptr;
}

inline std::vector<std::string> legendKeys(const StatBlock& b) {
    std::vector<std::string> out;
    for (const StatEntry& e : b.legend) out.push_back(e.key);
    return out;
}
inline std::vector<std::string> segmentKeys(const StatBlock& b) {
    std::vector<std::string> out;
    for (const StatSegment& g : b.segments) out.push_back(g.key);
    return out;
}

inline const StatEntry* entryOf(const StatBlock& b, std::string_view key) {
    for (const StatEntry& e : b.legend)
        if (e.key == key) return &e;
    return nullptr;
}
inline const StatSegment* segmentOf(const StatBlock& b, std::string_view key) {
    for (const StatSegment& g : b.segments)
        if (g.key == key) return &g;
    return nullptr;
}

inline double legendSum(const StatBlock& b) {
    return std::accumulate(b.legend.begin(), b.legend.end(), 0.0,
                           [](double a, const StatEntry& e) { return a + e.amount; });
}
inline double segmentSum(const StatBlock& b) {
    return std::accumulate(b.segments.begin(), b.segments.end(), 0.0,
                           [](double a, const StatSegment& g) { return a + g.value; });
}
inline double tolerance(double total) { return 1e-9 * std::max(1.0, std::abs(total)); }

// One row of an entry table: after the edit, the block's entry `entry` shows
// (or not) with this label, value text and colour.
struct EntryCase {
    const char* name;
    std::function<void(S&)> edit;
    const char* block;
    const char* entry;
    bool shown = true;
    std::string label = {};
    std::string value = {};
    view::Color color = 0;                        // 0: not checked
    int theme = 0;                                // the character (Ganyu by default)
    std::function<double(const S&)> amount = {};  // the entry's amount, worked out independently
};

inline bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Every switch on, every sub stat set, stacks and manual amounts filled in:
// as many contributions at once as the state allows.
inline void everythingOn(S& s, int variant) {
    for (const calc::FieldInfo& f : calc::fieldRegistry()) {
        const std::string_view n = f.name;
        if (auto b = std::get_if<bool S::*>(&f.member); b && endsWith(n, "On")) s.** b = true;
        const bool subStat = n.starts_with("stat") && !endsWith(n, "count") && !endsWith(n, "On");
        if (auto i = std::get_if<int S::*>(&f.member)) {
            if (subStat) s.** i = 10 + variant;
            if (endsWith(n, "stacks")) s.** i = 1 + variant % 4;
            if (n.starts_with("manual")) s.** i = 5 + 3 * variant;
        }
        if (auto d = std::get_if<double S::*>(&f.member); d && subStat) s.** d = 3.5 + variant;
    }
    s.weaponref = 1 + variant % 5;
    // The two team weapons at one refinement: each legend entry then matches the bar.
    s.elegyfortheendref = s.freedomswornref = 1 + (variant + 2) % 5;
    s.yelanpartynum = variant % 5;
    s.widsithsong = 1 + variant % 3;
    s.artifact3mainstatcat = 1 + variant % 5;
    s.artifact4mainstatcat = 1 + variant % 11;
    s.artifact5mainstatcat = 1 + variant % 7;
}

using Model = std::function<std::vector<StatBlock>(const S&, const view::Env&)>;

inline void checkEntries(const Model& model, const std::vector<EntryCase>& cases) {
    const view::Env env = panels_test::englishEnv();
    for (const EntryCase& c : cases) {
        const S s = panels_test::computed(c.edit, c.theme);
        const std::vector<StatBlock> blocks = model(s, env);
        const StatBlock* b = findBlock(blocks, c.block);
        ASSERT_NE(b, nullptr) << c.name;
        const StatEntry* e = entryOf(*b, c.entry);
        if (!c.shown) {
            EXPECT_EQ(e, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->label, c.label) << c.name;
        if (!c.value.empty()) {
            EXPECT_EQ(e->valueText, c.value) << c.name;
        }
        if (c.color != 0) {
            EXPECT_EQ(e->color, c.color) << c.name;
        }
        if (c.amount) {
            EXPECT_NEAR(e->amount, c.amount(s), 1e-9) << c.name;
        }
        // Unless the panel says otherwise, the segment has the entry's colour and amount.
        if (const StatSegment* g = segmentOf(*b, c.entry)) {
            EXPECT_EQ(g->color, e->color) << c.name;
            EXPECT_DOUBLE_EQ(g->value, e->amount) << c.name;
        }
    }
}

}  // namespace stats_test
