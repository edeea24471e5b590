/*
 * Builds a page with two independently paged strips of builds that share one character filter.
 * Opening the page creates one shared state object, starts both fetches and hands the state to the
 * page builder. Pager presses and filter choices change that state first, then fetch, then ask for
 * a rebuild, because a fetch reads its page and filter from the state when called. Replies land in
 * the same state, and the next rebuild draws them.
 */
#include "view/pages/paneldojo.h"

#include "calc/data/characters.h"
#include "view/home/slots.h"
#include "view/pages/feed.h"

namespace view::pages {
namespace {

namespace sc = share::content;
using State = PanelDojoPageState;
using StatePtr = std::shared_ptr<State>;

constexpr float kVerifiedHeight = 650;
constexpr float kAllHeight = 515;
constexpr float kPagerWidth = 320;

Node heading(const Env& env, std::string_view key) {
    return box({.padding = {10, 10, 10, 4}}, text(env.tr(key), {.bold = true}));
}

// The card-building lambda runs only once the feed is Shown, and within this call, so capturing by
// reference is enough. Progress, error and cards all get the same height, which keeps what lies
// below from moving when a reply arrives.
Node strip(const Feed<DBuild>& f, float height, const Env& env, Node (*cardOf)(const DBuild&, const Env&)) {
    return box({}, feedArea(f, height, [&] {
                   std::vector<Node> cards;
                   cards.reserve(f.items.size());
                   for (const DBuild& b : f.items) cards.push_back(cardOf(b, env));
                   return box({.height = height}, hscroll(row(std::move(cards))));
               }));
}

// A pager press: the strip's page moves by `step` and only that strip fetches again.
Action turn(const StatePtr& st, Feed<DBuild> State::*feed, int step, void (*fetch)(const StatePtr&)) {
    return [st, feed, step, fetch](Context& ctx, const Value&) {
        int& page = ((*st).*feed).page;
        // Only the lower bound is checked: on page 1 a step of -1 gives 0 and nothing is fetched.
        // The upper end relies on the pager disabling its next button when page equals pageCount.
        if (page + step < 1) return;
        page += step;
        fetch(st);
        ctx.rebuild();
    };
}

}  // namespace

std::vector<std::string> characterFilterItems() {
    std::vector<std::string> items{"ALL"};
    for (const calc::data::CharacterInfo& c : calc::data::characterinfo()) items.emplace_back(c.key);
    return items;
}

void fetchPanelList(const StatePtr& st) {
    // The request kind differs from the verified strip's, so neither fetch replaces the other's
    // running request.
    fetchFeed(*st->home, st, &State::all, sc::panelListPath(st->all.page, st->characterfilter), sc::readBuildList,
              true, "all builds");
}

void fetchvPanelList(const StatePtr& st) {
    fetchFeed(*st->home, st, &State::verified, sc::verifiedPanelListPath(st->verified.page, st->characterfilter),
              sc::readBuildList, true, "verified builds");
}

Node panelDojoPage(const StatePtr& st, const Env& env) {
    const std::vector<std::string> keys = characterFilterItems();
    std::vector<Item> items;
    // Stays 0, the "ALL" entry, if the filter matches no key.
    int current = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        items.push_back({static_cast<int>(i), env.tr(keys[i])});
        if (keys[i] == st->characterfilter) current = static_cast<int>(i);
    }
    Node filter = dropDown("filter", std::move(items), current, [st, keys](Context& ctx, const Value& v) {
        const int i = asInt(v);
        // The value indexes the captured copy of keys, in the order the items were numbered.
        if (i < 0 || i >= static_cast<int>(keys.size())) return;
        st->characterfilter = keys[static_cast<std::size_t>(i)];
        // Both strips fetch again with the new filter; neither page is reset.
        fetchvPanelList(st);
        fetchPanelList(st);
        ctx.rebuild();
    });

    Node body = column({
        box({.height = 40, .align = Align::Center}, std::move(filter)),
        heading(env, "See verified builds"),
        strip(st->verified, kVerifiedHeight, env, buildvPanelCard).keyed("verifiedstrip"),
        pager("v", env, kPagerWidth, st->verified.page, st->verified.pageCount,
              turn(st, &State::verified, -1, fetchvPanelList), turn(st, &State::verified, +1, fetchvPanelList)),
        heading(env, "See how everyone builds their characters"),
        strip(st->all, kAllHeight, env, buildPanelCard).keyed("allstrip"),
        pager("", env, kPagerWidth, st->all.page, st->all.pageCount, turn(st, &State::all, -1, fetchPanelList),
              turn(st, &State::all, +1, fetchPanelList)),
        vgap(20),
    });
    return pushedPage(env, "Panel Dojo", vscroll(std::move(body)).keyed("body"));
}

}  // namespace view::pages

namespace view::home {

void openpaneldojo(Context& ctx) {
    auto st = std::make_shared<pages::PanelDojoPageState>();
    // Must be set before the fetches, which dereference it.
    st->home = &ctx;
    pages::fetchvPanelList(st);
    pages::fetchPanelList(st);
    ctx.openPage([st](const calc::MyHomePageState&, const Env& env) { return pages::panelDojoPage(st, env); });
}

}  // namespace view::home
