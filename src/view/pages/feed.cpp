#include "view/pages/feed.h"

namespace view::pages {

Node pushedPage(const Env& env, std::string_view title, Node body) {
    return page(
        appBar(text(env.tr(title), {.color = env.theme.onPrimary, .size = 20}).keyed("title"), env.theme.primary),
        std::move(body));
}

Node pager(const std::string& prefix, const Env& env, float width, int page, int pageCount, Action onPrevious,
           Action onNext) {
    const float part = width / 3;
    // Clear, with an outline that shows it on the near-white page.
    const ButtonStyle outlined{.foreground = env.theme.primary, .outline = env.theme.primary};
    Node previous = button(prefix + "prev", "", "chevron_left", outlined, std::move(onPrevious));
    previous.enabled = page != 1;
    // Equality only: a page past the count (a count of 0) still offers the next one.
    Node next = button(prefix + "next", "", "chevron_right", outlined, std::move(onNext));
    next.enabled = page != pageCount;
    Node indicator = text(std::to_string(page) + "/" + std::to_string(pageCount)).keyed(prefix + "indicator");
    auto slot = [part](Node child) {
        return box({.width = part, .height = 40, .align = Align::Center}, std::move(child));
    };
    return box({.height = 40, .align = Align::Center},
               row({slot(std::move(previous)), slot(std::move(indicator)), slot(std::move(next))}))
        .keyed(prefix + "pager");
}

namespace {
// Centred in an area `height` high; without a height, centred across the top.
Node centred(float height, Node child) {
    if (height < 0) return row({std::move(child)}, {.main = Align::Center}).withMargin(Insets::all(16));
    return box({.height = height, .padding = Insets::all(16), .align = Align::Center}, std::move(child));
}
}  // namespace

Node progressArea(float height) { return centred(height, busy()).keyed("progress"); }

Node errorArea(float height, const std::string& error) {
    return centred(height, text(error, {.color = red(), .size = 15, .align = Align::Center})).keyed("error");
}

}  // namespace view::pages
