#pragma once
// What the content pages share: one list of records fetched page by page (its
// current page, the page count the server reported, the newest request and
// what it brought), the pager that moves through it, and the area that shows a
// list's progress, error or records.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "share/content_server.h"
#include "view/pages/content_client.h"

namespace view::pages {

template <class Record>
struct Feed {
    enum class Status { Loading, Shown, Failed };
    int page = 1;
    int pageCount = 1;
    unsigned generation = 0;  // of the newest request; older replies are dropped
    Status status = Status::Loading;
    std::vector<Record> items;
    std::string error;  // what the user reads when the request failed
};

// Logs what the console gets of a list reply (each item, each left-out one).
template <class Record>
void logReply(Services& services, const share::content::ListReply<Record>& r) {
    for (const std::string& line : r.printed) services.log(line);
    for (const std::string& line : r.skipped) services.log("left out: " + line);
    if (r.failure) services.log(r.failure->message + " (" + r.failure->detail + ")");
}

// Starts the newest request of a feed (member `feed` of the page state), which
// replaces the feed's running one (its `kind`, unique on the page), and shows its
// progress; the reply updates the state while the page is open and is dropped
// once it has closed. `home` outlives every page.
template <class State, class Record>
void fetchFeed(Context& home, const std::shared_ptr<State>& state, Feed<Record> State::*feed, const std::string& path,
               share::content::ListReply<Record> (*read)(int, std::string_view), bool takesPageCount,
               std::string kind) {
    Feed<Record>& f = (*state).*feed;
    const unsigned generation = ++f.generation;
    f.status = Feed<Record>::Status::Loading;
    f.items.clear();
    f.error.clear();
    std::weak_ptr<State> weak = state;
    Context* ctx = &home;
    bool sent = content::get(
        home, path, weak,
        [weak, feed, generation, read, takesPageCount, ctx](HttpResponse r) {
            std::shared_ptr<State> s = weak.lock();
            if (!s) return;
            Feed<Record>& f = (*s).*feed;
            if (generation != f.generation) return;
            if (r.status == 0) {
                f.status = Feed<Record>::Status::Failed;
                f.error = content::noReplyText(ctx->env(), r);
                ctx->services().log(f.error);
            } else {
                share::content::ListReply<Record> reply = read(r.status, r.body);
                logReply(ctx->services(), reply);
                if (takesPageCount && reply.pageCount) f.pageCount = *reply.pageCount;
                if (reply.failure) {
                    f.status = Feed<Record>::Status::Failed;
                    f.error = content::failureText(ctx->env(), *reply.failure);
                } else {
                    f.status = Feed<Record>::Status::Shown;
                    f.items = std::move(reply.items);
                }
            }
            ctx->rebuild();
        },
        std::move(kind));
    if (!sent) {
        f.status = Feed<Record>::Status::Failed;
        f.error = content::unusableServer(home.env());
    }
}

// A pushed page: its app bar with the translated title (key "title") over the body.
Node pushedPage(const Env& env, std::string_view title, Node body);

// A centred block `width` wide and 40 high in three equal parts: the previous-
// page button (enabled unless the page is 1), "page/count", and the next-page
// button (enabled unless the page equals the count). Keys: prefix + "prev",
// "indicator", "next".
Node pager(const std::string& prefix, const Env& env, float width, int page, int pageCount, Action onPrevious,
           Action onNext);

// A list area `height` high (no fixed height when negative): a progress
// indicator while loading, the red error when the request failed, else the
// content.
Node progressArea(float height);
Node errorArea(float height, const std::string& error);
template <class Record>
Node feedArea(const Feed<Record>& f, float height, const std::function<Node()>& content) {
    switch (f.status) {
    case Feed<Record>::Status::Loading: return progressArea(height);
    case Feed<Record>::Status::Failed: return errorArea(height, f.error);
    case Feed<Record>::Status::Shown: break;
    }
    return content();
}

}  // namespace view::pages
