/*
 * Uploads the current build to the content server and shows the link to the new record. A press
 * turns the state into text, checks the server setting, sends the request and sorts the reply into
 * a redirect, a new id, an unreadable success or a failure. An id opens the share dialog, whose
 * link is made from the website setting, which is separate from the content server. Both the
 * dialog and the opening of a link first ask whether that setting can give a link at all.
 */
#include "view/dialogs/share.h"

#include <algorithm>

#include "share/address.h"
#include "share/buildtext.h"
#include "share/content_server.h"
#include "share/json_input.h"
#include "view/colors.h"
#include "view/home/frame.h"
#include "view/home/slots.h"
#include "view/messages.h"
#include "view/pages/content_client.h"

namespace view {

namespace sc = share::content;

namespace {
constexpr std::string_view kRedirected = "The server answered with a redirect; the build was not uploaded";
// Put (translated) before why the website setting gives no share link.
constexpr std::string_view kNoShareLink = "No share link can be made from the website address: ";
}  // namespace

// No value means that a link can be made. shareLink does not check this itself, so callers ask
// here first.
std::optional<std::string> noShareLink(const Env& env) {
    const std::optional<share::AddressFault> fault =
        share::addressFault(home::buildSettings(env).websiteAddress, share::AddressUse::Site);
    if (!fault) return std::nullopt;
    return sayAfter(env, kNoShareLink, share::words(std::string(share::playerWords(*fault))));
}

std::string shareLinkPrefix(const Env& env) {
    // Only the site's scheme, host and port: a user, a password or a query of
    // the setting would go to whoever gets the link, and break it.
    return sc::joinAddress(share::siteRoot(home::buildSettings(env).websiteAddress), "/build.html?id=");
}

// The id is added after the lookup, so one translation entry serves all ids.
std::string shareLink(const Env& env, std::string_view id) { return env.tr(shareLinkPrefix(env)) + std::string(id); }

void openShareLink(Context& ctx, std::string_view id) {
    const Env& env = ctx.env();
    if (const std::optional<std::string> why = noShareLink(env)) return content::showError(ctx, *why);
    // The leading space belongs to the lookup key, so this text is translated by a different entry
    // than the link itself.
    content::openLink(ctx, shareLink(env, id), env.tr(" " + shareLinkPrefix(env)) + std::string(id));
}

Node shareDialog(const Env& env, const std::string& id) {
    // As wide as a phone's dialog, never wider than the window allows.
    const float width = static_cast<float>(env.dialogBodyWidth());
    // With a faulty setting the reason takes the place of the link and of both buttons, so there
    // is nothing to open or copy.
    if (const std::optional<std::string> why = noShareLink(env))
        return dialog(
            env.tr("Share Link:"),
            {box({.width = width}, text(*why, {.color = red(), .size = 15, .lineHeight = 1.1f, .selectable = true})
                                       .keyed("nosharelink"))});
    // Both actions hold their own copy of the id, since they run after this function has returned.
    // They build the link at the press, from the environment of that moment.
    auto copy = [id](Context& ctx, const Value&) { content::copyWithConfirmation(ctx, shareLink(ctx.env(), id)); };
    auto open = [id](Context& ctx, const Value&) { openShareLink(ctx, id); };
    return dialog(
        env.tr("Share Link:"),
        {box({.width = width},
             column({text(shareLink(env, id), {.color = kBlack, .size = 15, .lineHeight = 1.1f, .selectable = true})
                         .keyed("sharelink"),
                     vgap(8), button("openlink", env.tr("Open Link"), "link", {}, open), vgap(8),
                     button("copylink", env.tr("Copy Link"), "content_copy", {}, copy)},
                    {.cross = Align::Stretch}))});
}

void showShareDialog(Context& ctx, const std::string& id) {
    // The id is copied into the layout function because the caller's string, a local of the reply
    // handler in the upload, ends before the dialog does.
    ctx.openDialog([id](const calc::MyHomePageState&, const Env& env) { return shareDialog(env, id); },
                   [](Context& under, const std::optional<std::string>& result) { under.setLabel(result); });
}

namespace home {

void sharebuild(Context& ctx) {
    const Env& env = ctx.env();
    // The text is fixed at the press, so edits made while the upload runs are not part of it.
    const std::string buildText = share::buildText(ctx.state());
    const std::string server = env.settings ? env.settings->contentServer : "";
    // An unusable server ends the upload here, before a request is built or the progress bar
    // appears. An empty address gets its own log line; for other faults just the red message is
    // shown.
    if (const std::string why = content::unusableServer(env); !why.empty()) {
        // (An address that is not http or https was logged at the start.)
        if (server.empty()) ctx.services().log(std::string(content::kNoServer) + ": the build was not uploaded");
        content::showError(ctx, why);
        return;
    }
    sc::Request q =
        sc::uploadRequest(server, ctx.state().currentcharacter, buildText, ctx.services().secrets().uploadToken);
    HttpRequest r;
    r.method = q.method;
    r.url = q.url;
    // A header name that occurs twice keeps its last value.
    for (auto& [name, value] : q.headers) r.headers[name] = value;
    r.body = std::move(q.body);

    // The bar stays up until the reply handler hides it, which it does before it shows a message
    // or dialog of its own.
    ctx.services().showSnackBar(env.tr("Loading....."), SnackKind::Progress);
    // The button lives on the home page, whose context lasts as long as the store.
    Context* home = &ctx;
    ctx.services().startRequest(
        std::move(r),
        [home](HttpResponse reply) {
            Services& services = home->services();
            const Env& env = home->env();
            services.hideSnackBar();
            // Status 0 stands for no reply at all. It is handled before the reply is read, as
            // there is neither a body to parse nor a status worth showing.
            if (reply.status == 0) {
                std::string text = content::noReplyText(env, reply);
                services.log("upload: " + text);
                content::showError(*home, text);
                return;
            }
            services.log(share::clipped(reply.body));
            // The order of the tests matters: a redirect is refused whatever else was read, and
            // the accepted case is reached only without an id, when the server took the build but
            // no link can be shown.
            sc::UploadReply u = sc::readUploadReply(reply.status, reply.body);
            if (u.redirected) {
                // The build goes to the content server or nowhere.
                services.log("upload: status " + std::to_string(reply.status) + ", a redirect, not followed");
                content::showError(*home, env.tr(kRedirected));
            } else if (u.id) {
                showShareDialog(*home, *u.id);
            } else if (u.accepted) {
                services.log("upload: status " + std::to_string(reply.status) + ", " + u.detail);
                content::showError(
                    *home, env.tr("The build may have been uploaded, but the server's reply could not be read"));
            } else {
                home->rebuild();
                content::showError(*home, content::trJoined(env, "Failed to post ", std::to_string(reply.status)));
            }
        },
        ctx.owner());
}

}  // namespace home
}  // namespace view
