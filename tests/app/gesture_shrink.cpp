#include "gesture_shrink.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace app::testing {

GestureScript::Lines GestureScript::lines() const {
    Lines out = head;
    for (const Scene& s : scenes) {
        out.insert(out.end(), s.open.begin(), s.open.end());
        for (const Lines& step : s.steps) out.insert(out.end(), step.begin(), step.end());
    }
    return out;
}

namespace {

// A line where it stands: its scene (-1 for the head) and step (-1 for the
// scene's opening lines).
struct Entry {
    int scene, step;
    std::string line;
};

std::vector<Entry> entries(const GestureScript& script) {
    std::vector<Entry> out;
    for (const std::string& l : script.head) out.push_back({-1, -1, l});
    for (int s = 0; s < int(script.scenes.size()); ++s) {
        for (const std::string& l : script.scenes[s].open) out.push_back({s, -1, l});
        for (int g = 0; g < int(script.scenes[s].steps.size()); ++g)
            for (const std::string& l : script.scenes[s].steps[g]) out.push_back({s, g, l});
    }
    return out;
}

GestureScript rebuild(const std::vector<Entry>& kept) {
    GestureScript out;
    int scene = -1, step = -1;
    for (const Entry& e : kept) {
        if (e.scene < 0) {
            out.head.push_back(e.line);
            continue;
        }
        if (out.scenes.empty() || e.scene != scene) {
            out.scenes.emplace_back();
            scene = e.scene;
            step = -1;
        }
        GestureScript::Scene& s = out.scenes.back();
        if (e.step < 0) {
            s.open.push_back(e.line);
        } else {
            if (s.steps.empty() || e.step != step) s.steps.emplace_back();
            step = e.step;
            s.steps.back().push_back(e.line);
        }
    }
    return out;
}

// Whose line it is in a gesture: a numbered finger's, the mouse's, or no one's.
std::string actorOf(const std::string& line) {
    const std::string command = line.substr(0, line.find(' '));
    if (command == "down" || command == "move" || command == "up")
        return "finger " + line.substr(command.size() + 1, 1);
    if (command == "press" || command == "moveby" || command == "release") return "mouse";
    return {};
}

// One level of the cut: the lines fall into groups (by `group`, -1 for none
// that may go), and groups go, halves first, then quarters, down to single
// ones, while what is left still fails.
template <class Group>
GestureScript dropGroups(const GestureScript& script, const StillFails& stillFails, int& tries, Group group) {
    std::vector<Entry> all = entries(script);
    using Key = std::tuple<int, int, std::string>;
    std::map<Key, int> index;
    std::vector<int> groupOf;
    for (const Entry& e : all) {
        const std::optional<Key> k = group(e);
        if (!k) {
            groupOf.push_back(-1);
            continue;
        }
        const auto [it, added] = index.try_emplace(*k, int(index.size()));
        groupOf.push_back(it->second);
    }
    // In the order the groups first appear.
    const std::size_t n = index.size();
    std::vector<bool> keep(n, true);
    auto kept = [&](const std::vector<bool>& k) {
        std::vector<Entry> out;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (groupOf[i] < 0 || k[std::size_t(groupOf[i])]) out.push_back(all[i]);
        return out;
    };
    // A fault is found at the end: first the most of what comes before it
    // that may go, all but the last group, else the longest such run by halves.
    auto withoutFirst = [&](std::size_t count) {
        std::vector<bool> k(n, true);
        std::fill(k.begin(), k.begin() + std::ptrdiff_t(count), false);
        return k;
    };
    auto tryDrop = [&](const std::vector<bool>& candidate) {
        --tries;
        return stillFails(rebuild(kept(candidate)).lines());
    };
    if (n > 1 && tries > 0) {
        std::size_t lo = 0, hi = n - 1;
        if (tryDrop(withoutFirst(hi))) lo = hi;
        else --hi;
        while (lo < hi && tries > 0) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (tryDrop(withoutFirst(mid))) lo = mid;
            else hi = mid - 1;
        }
        keep = withoutFirst(lo);
    }
    for (std::size_t chunk = std::max<std::size_t>(1, (n + 1) / 2); n > 0 && tries > 0;) {
        bool dropped = false;
        for (std::size_t start = 0; start < n && tries > 0; start += chunk) {
            std::vector<bool> candidate = keep;
            bool any = false;
            for (std::size_t i = start; i < std::min(n, start + chunk); ++i)
                if (candidate[i]) {
                    candidate[i] = false;
                    any = true;
                }
            if (!any) continue;
            if (tryDrop(candidate)) {
                keep = candidate;
                dropped = true;
            }
        }
        if (chunk == 1 && !dropped) break;
        chunk = std::max<std::size_t>(1, (chunk + 1) / 2);
    }
    return rebuild(kept(keep));
}

}  // namespace

GestureScript shrink(GestureScript script, const StillFails& stillFails, int tries) {
    using Key = std::tuple<int, int, std::string>;
    script = dropGroups(script, stillFails, tries, [](const Entry& e) -> std::optional<Key> {
        if (e.scene < 0) return std::nullopt;
        return Key{e.scene, 0, {}};
    });
    // A scene's opening lines go as one, as a step does.
    script = dropGroups(script, stillFails, tries, [](const Entry& e) -> std::optional<Key> {
        if (e.scene < 0) return std::nullopt;
        return Key{e.scene, e.step, {}};
    });
    script = dropGroups(script, stillFails, tries, [](const Entry& e) -> std::optional<Key> {
        const std::string actor = actorOf(e.line);
        if (e.step < 0 || actor.empty()) return std::nullopt;
        return Key{e.scene, e.step, actor};
    });
    // The window it plays on stays.
    int line = 0;
    return dropGroups(script, stillFails, tries, [&line](const Entry& e) -> std::optional<Key> {
        ++line;
        if (e.scene < 0 && (e.line.rfind("platform ", 0) == 0 || e.line.rfind("size ", 0) == 0)) return std::nullopt;
        return Key{line, 0, {}};
    });
}

}  // namespace app::testing
