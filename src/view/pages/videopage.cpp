#include "view/pages/videopage.h"

#include <cmath>
#include <limits>

#include "view/home/slots.h"
#include "view/pages/feed.h"

namespace view::pages {
namespace {

namespace sc = share::content;
using StatePtr = std::shared_ptr<VideoPageState>;

constexpr double kDesiredCell = 320;
constexpr double kMinSpacing = 1;
constexpr float kPagerHeight = 40;
// A height that takes all the room the parent gives.
constexpr float kFillHeight = std::numeric_limits<float>::infinity();

Action openLinkOf(std::optional<std::string> link) {
    return [link = link.value_or("")](Context& ctx, const Value&) { content::openLink(ctx, link, " " + link); };
}

Node grid(const std::vector<DVideo>& videos, const Env& env) {
    const VideoGrid g = videoGrid(env.width);
    std::vector<Node> rows;
    for (std::size_t first = 0; first < videos.size(); first += static_cast<std::size_t>(g.perRow)) {
        std::vector<Node> cells{hgap(static_cast<float>(g.spacing))};
        for (std::size_t i = first; i < videos.size() && i < first + static_cast<std::size_t>(g.perRow); ++i) {
            cells.push_back(box({.width = static_cast<float>(g.cell)}, videoCard(videos[i], env))
                                .keyed("video-" + std::to_string(i)));
            cells.push_back(hgap(static_cast<float>(g.spacing)));
        }
        if (!rows.empty()) rows.push_back(vgap(1));
        rows.push_back(row(std::move(cells)));
    }
    return column(std::move(rows)).keyed("grid");
}

}  // namespace

VideoGrid videoGrid(double width) {
    const double slots = (width - kMinSpacing) / (kDesiredCell + kMinSpacing);
    const int n = static_cast<int>(std::floor(slots));
    VideoGrid g;
    if (n < 1) {
        // Narrower than one cell with its spacing: one card as wide as fits.
        g.cell = std::max(0.0, width - 2 * kMinSpacing);
        return g;
    }
    g.perRow = n;
    if (slots == n) return g;
    g.cell = kDesiredCell + (width - ((kDesiredCell + kMinSpacing) * n + kMinSpacing)) / n * kDesiredCell /
                                (kDesiredCell + kMinSpacing);
    g.spacing = (width - n * g.cell) / (n + 1);
    return g;
}

namespace {
// A server's text in a box of its own that clips it: a letter under a heap of
// accents reaches far above its line, over the button above it.
Node clippedText(Node t) { return box({.clip = true}, std::move(t)); }
}  // namespace

Node videoCard(const DVideo& v, const Env& env) {
    std::vector<Node> c;
    if (v.videoimagelink && isWebUrl(*v.videoimagelink)) c.push_back(image(*v.videoimagelink).keyed("cover"));
    c.push_back(clippedText(text(v.title.value_or(""), {.selectable = true}).keyed("title")));
    c.push_back(
        clippedText(text(v.user.value_or(""), {.color = grey(), .size = 15, .lineHeight = 1.1f, .selectable = true})
                        .keyed("user")));
    c.push_back(vgap(10));
    c.push_back(
        button("openvideo", env.tr("Open Video"), "video_collection", {}, openLinkOf(v.videolink)).withHeight(40));
    if (v.buildlink && v.description) {
        c.push_back(vgap(10));
        c.push_back(clippedText(
            text(*v.description, {.size = 15, .lineHeight = 1.1f, .selectable = true}).keyed("description")));
    }
    if (v.buildlink) {
        c.push_back(vgap(10));
        c.push_back(
            button("openbuild", env.tr("Open Build"), "settings", {}, openLinkOf(v.buildlink)).withHeight(40));
    }
    // Nothing of a server's text is drawn past the card (a letter under a heap of
    // accents reaches far above its line). The clip is square: the corners hold no text.
    return card({.radius = 10, .margin = Insets::all(10)},
                box({.clip = true}, column(std::move(c), {.cross = Align::Stretch})));
}

void fetchDVideoList(const StatePtr& st) {
    fetchFeed(*st->home, st, &VideoPageState::videos, sc::videoListPath(st->videos.page), sc::readVideoList, false,
              "videos");
}

void fetchpagenum(const StatePtr& st) {
    std::weak_ptr<VideoPageState> weak = st;
    Context* home = st->home;
    content::get(*home, sc::videoPageCountPath(), weak, [weak, home](HttpResponse r) {
        std::shared_ptr<VideoPageState> s = weak.lock();
        if (!s) return;
        if (r.status == 0) {
            home->services().log("page count: " + content::noReplyText(home->env(), r));
            return;
        }
        sc::PageCountReply reply = sc::readPageCount(r.status, r.body);
        if (reply.failure) {
            home->services().log("page count: " + reply.failure->message + " (" + reply.failure->detail + ")");
            return;
        }
        home->services().log(std::to_string(*reply.pageCount));
        s->videos.pageCount = *reply.pageCount;
        home->rebuild();
    });
}

Node videoPage(const StatePtr& st, const Env& env) {
    auto turn = [st](int step) {
        return [st, step](Context& ctx, const Value&) {
            if (st->videos.page + step < 1) return;
            st->videos.page += step;
            fetchDVideoList(st);
            ctx.rebuild();
        };
    };
    Node list = feedArea(st->videos, -1, [&] { return vscroll(grid(st->videos.items, env)); });
    // The list fills the body under the pager; the body ends above a snack bar,
    // so the last row can be scrolled clear of one. The pager lies on top.
    Node body = stack({
        box({.height = kFillHeight, .padding = {0, kPagerHeight, 0, 0}}, std::move(list)).keyed("list"),
        pager("", env, 200, st->videos.page, st->videos.pageCount, turn(-1), turn(+1)),
    });
    return pushedPage(env, "Recommended Video", std::move(body).keyed("body"));
}

}  // namespace view::pages

namespace view::home {

void openvideopage(Context& ctx) {
    auto st = std::make_shared<pages::VideoPageState>();
    st->home = &ctx;
    pages::fetchpagenum(st);
    pages::fetchDVideoList(st);
    ctx.openPage([st](const calc::MyHomePageState&, const Env& env) { return pages::videoPage(st, env); });
}

}  // namespace view::home
