#include "view/pages/websitepage.h"

#include <cmath>

#include "view/home/slots.h"
#include "view/pages/feed.h"

namespace view::pages {
namespace {

using StatePtr = std::shared_ptr<WebsitePageState>;

constexpr float kAppBarHeight = 56;
constexpr float kTabBarHeight = 48;
constexpr double kSwipeDistance = 60;
// Around the picture and button, between the two, and the button's own height.
constexpr float kEdge = 16;
constexpr float kSpacing = 10;
constexpr float kButtonHeight = 56;

struct Site {
    const char* label;  // the tab's label, translated
    Color background;
    std::string picture;
    float pictureWidth;
    std::string button;  // shown as it stands
    std::string address;
};

Site site(const Env& env, int tab) {
    const BuildSettings& b = *env.settings;
    const auto h = static_cast<float>(env.height);
    if (tab == 0) return {"Vantiro Wiki", red(), b.outsideSite1Picture, h - 100, "Amber project", b.outsideSite1};
    return {"Wish Counter", blue(), b.outsideSite2Picture, h / 2, domainName(b.outsideSite2), b.outsideSite2};
}

Node tabBar(const StatePtr& st, const Env& env) {
    const auto half = static_cast<float>(env.width / 2);
    std::vector<Node> tabs;
    for (int i = 0; i < 2; ++i) {
        const bool selected = st->tab == i;
        Node label = text(env.tr(site(env, i).label),
                          {.color = selected ? kWhite : withOpacity(kWhite, 0.7), .size = 14, .bold = selected});
        Node underline = box({.width = half, .height = 2, .background = selected ? kWhite : kTransparent});
        tabs.push_back(
            box({.width = half, .height = kTabBarHeight, .background = env.theme.primary},
                column({box({.width = half, .height = kTabBarHeight - 2, .align = Align::Center}, std::move(label)),
                        std::move(underline)}))
                .keyed("tab" + std::to_string(i))
                .onAction([st, i](Context& ctx, const Value&) {
                    st->tab = i;
                    ctx.rebuild();
                }));
    }
    return row(std::move(tabs)).keyed("tabs");
}

Node tabArea(const StatePtr& st, const Env& env) {
    const Site s = site(env, st->tab);
    const auto width = static_cast<float>(env.width);
    const float height = std::max(0.0f, static_cast<float>(env.height) - kAppBarHeight - kTabBarHeight);
    // The picture's width follows the window's height, but never beyond the room the
    // area leaves: no wider than it, and no taller than it less the button (the
    // renderer shrinks a picture whose proportions make it taller, keeping them).
    const float roomW = std::max(0.0f, width - 2 * kEdge);
    const float roomH = std::max(0.0f, height - 2 * kEdge - kSpacing - kButtonHeight);
    std::vector<Node> content;
    if (isWebUrl(s.picture))
        content.push_back(
            image(s.picture, {.width = std::min(s.pictureWidth, roomW), .height = roomH}).keyed("picture"));
    const ButtonStyle outlined{.foreground = kWhite, .outline = kWhite, .labelSize = 30, .bold = true};
    // Handed over without asking first; a failed launch changes nothing. An
    // address that is empty or no web site's says why instead.
    Node siteButton = button("sitebutton", s.button, "", outlined, [address = s.address](Context& ctx, const Value&) {
                          content::openSite(ctx, address);
                      }).withHeight(kButtonHeight);
    // A long site name is drawn smaller rather than pushed past the window's sides.
    content.push_back(fitDown(std::move(siteButton), roomW));
    Node area = box({.width = width, .height = height, .background = s.background, .align = Align::Center},
                    column(std::move(content), {.spacing = kSpacing, .cross = Align::Center}))
                    .keyed("area");
    // A sideways swipe moves to the neighbouring tab.
    return strokeArea("swipe", std::move(area), [st](Context& ctx, const Value& v) {
        const auto* pan = std::get_if<Pan>(&v);
        if (!pan) return;
        if (pan->phase == Pan::Start) st->swiped = 0;
        st->swiped += pan->dx;
        if (pan->phase != Pan::End) return;
        const double dx = st->swiped;
        if (std::abs(dx) < kSwipeDistance) return;
        const int tab = dx < 0 ? 1 : 0;
        if (tab == st->tab) return;
        st->tab = tab;
        ctx.rebuild();
    });
}

}  // namespace

std::string domainName(std::string_view address) {
    auto scheme = address.find("://");
    if (scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
    address = address.substr(0, address.find_first_of("/?#"));
    auto at = address.rfind('@');
    if (at != std::string_view::npos) address.remove_prefix(at + 1);
    return std::string(address.substr(0, address.find(':')));
}

Node websitePage(const StatePtr& st, const Env& env) {
    return pushedPage(env, "Vantiro toolbox", column({tabBar(st, env), tabArea(st, env)}).keyed("body"));
}

}  // namespace view::pages

namespace view::home {

void openwebsitepage(Context& ctx) {
    auto st = std::make_shared<pages::WebsitePageState>();
    ctx.openPage([st](const calc::MyHomePageState&, const Env& env) { return pages::websitePage(st, env); });
}

}  // namespace view::home
