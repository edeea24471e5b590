#include "view/pages/content_client.h"

#include "calc/state/state.h"
#include "share/address.h"
#include "share/json_input.h"
#include "share/shown_text.h"
#include "view/messages.h"

namespace view::content {

namespace sc = share::content;

std::string unusableServer(const Env& env) {
    const std::string server = env.settings ? env.settings->contentServer : "";
    if (server.empty()) return env.tr(kNoServer);
    if (const auto fault = share::addressFault(server))
        return noReplyText(env, {.error = std::string(share::playerWords(*fault))});
    return {};
}

bool get(Context& ctx, std::string_view path, std::weak_ptr<void> owner, std::function<void(HttpResponse)> done,
         std::string kind) {
    // The callers say why where the user would wait for an answer; the version
    // check stays silent, as it does on any failure.
    if (!unusableServer(ctx.env()).empty()) return false;
    HttpRequest r;
    r.method = "GET";
    r.url = sc::joinAddress(ctx.env().settings->contentServer, path);
    r.kind = std::move(kind);
    ctx.services().startRequest(std::move(r), std::move(done), std::move(owner));
    return true;
}

std::string trJoined(const Env& env, std::string_view fixed, std::string_view rest) {
    return sayAfter(env, fixed, share::named(std::string(rest)));
}

std::string noReplyText(const Env& env, const HttpResponse& r) {
    return sayAfter(env, kNoReply, noReplyReason(r.error));
}

std::string failureText(const Env& env, const sc::Failure& f) { return env.tr(f.message); }

void copyWithConfirmation(Context& ctx, const std::string& text) {
    ctx.services().writeClipboard(text);
    ctx.services().showSnackBar(ctx.env().tr("Copied to your clipboard !"), SnackKind::Plain);
}

void showError(Context& ctx, const std::string& text) { ctx.services().showSnackBar(text, SnackKind::Error); }

namespace {
void cannotLaunch(Context& ctx, std::string_view link, share::Message why) {
    showError(ctx, say(ctx.env(), cannotLaunchWords(link, std::move(why))));
}

// Hands a checked web address to the system: nothing once it is opened, else why
// not. One the launcher says it cannot take is one Qt finds malformed: the system
// was never asked, so the words say what is wrong with it.
std::optional<share::Message> launch(Services& services, const std::string& link) {
    if (!services.canLaunchUrl(link))
        return share::words(std::string(share::playerWords(share::malformedLinkFault(link))));
    if (services.launchUrl(link)) return std::nullopt;
    return share::words(std::string(kLauncherRefused));
}
}  // namespace

void openLink(Context& ctx, const std::string& link, const std::string& rest) {
    Services& services = ctx.services();
    std::optional<share::Message> why = linkFault(link);
    if (!why) why = launch(services, link);
    if (!why) return;
    services.log("Could not launch" + share::clipped(share::loggedAddress(rest)));
    cannotLaunch(ctx, link, *why);
}

void openSite(Context& ctx, const std::string& address) {
    const std::optional<share::AddressFault> fault = share::addressFault(address, share::AddressUse::Site);
    if (!fault) {
        const std::optional<share::Message> why = launch(ctx.services(), address);
        if (!why) return;
        ctx.services().log("Could not launch " + share::loggedAddress(address));
        return cannotLaunch(ctx, address, *why);
    }
    const std::string why(share::playerWords(*fault));
    ctx.services().log(*fault == share::AddressFault::Empty
                           ? "Could not launch: " + why
                           : "Could not launch " + share::loggedAddress(address) + ": " + why);
    cannotLaunch(ctx, address, share::words(why));
}

std::optional<share::Message> linkFault(std::string_view link) {
    if (share::withoutBlanks(link).empty())
        return share::words(std::string(share::playerWords(share::AddressFault::Empty)));
    if (const auto fault = share::linkFault(link)) return share::words(std::string(share::playerWords(*fault)));
    return std::nullopt;
}

share::Message cannotLaunchWords(std::string_view link, share::Message why) {
    if (share::withoutBlanks(link).empty()) return share::words("Could not launch: %1", {std::move(why)});
    // The link as the console has it, with what hides in it or turns it made
    // visible; the browser would have had it whole.
    const std::string shown = share::shortened(share::shownAddress(link), sc::kMaxShownChars);
    return share::words("Could not launch %1: %2", {share::named(shown), std::move(why)});
}

void fetchserverversion(Context& ctx) {
    // Only the home page's context is handed here; it lives as long as the store.
    Context* home = &ctx;
    get(ctx, sc::kVersionPath, ctx.owner(), [home](HttpResponse r) {
        Services& services = home->services();
        if (r.status == 0) {
            services.log("version check: " + noReplyText(home->env(), r));
            return;
        }
        const std::string own = home->env().settings ? home->env().settings->version : "";
        sc::VersionReply v = sc::readVersion(r.status, r.body, own);
        if (v.printed) services.log(*v.printed);
        if (v.failure) services.log("version check: " + v.failure->message + " (" + v.failure->detail + ")");
        if (!v.serverversion) return;
        home->update([&](calc::MyHomePageState& s) {
            s.serverversion = *v.serverversion;
            if (v.newer) s.newversionavailable = *v.newer;
        });
    });
}

}  // namespace view::content
