#pragma once
// The application's side of the content server: sending its requests through
// the services, the texts that tell the user what went wrong, the links that
// come from it, and the version check.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "share/content_server.h"
#include "share/message.h"
#include "view/services.h"

namespace view::content {

// Shown (translated) when a request is not sent because no address is set.
inline constexpr std::string_view kNoServer = "No content server address is set";
// Put (translated) before the reason a request got no reply at all.
inline constexpr std::string_view kNoReply = "Could not reach the content server: ";

// Why nothing can be asked of the content server, as the player reads it: no
// address is set, or it is not one to ask (share/address.h: not http or https, a
// blank, a control character, a query, a fragment, not well formed; a local
// file is never read as a reply); "" when requests can go.
std::string unusableServer(const Env& env);

// Sends a GET of the path (see share/content_server.h) to the content server;
// it replaces the running request of the same kind and owner (HttpRequest::kind).
// Where unusableServer says why, nothing is sent (and nothing logged), and false
// is returned.
bool get(Context& ctx, std::string_view path, std::weak_ptr<void> owner, std::function<void(HttpResponse)> done,
         std::string kind = {});

// What the user reads for a failed request: no reply at all (transport error,
// time-out) or a reply that could not be used.
std::string noReplyText(const Env& env, const HttpResponse& r);
std::string failureText(const Env& env, const share::content::Failure& f);

// The whole text through the translation lookup when the table has it, else its
// fixed part translated and the rest (a number, an address) behind it.
std::string trJoined(const Env& env, std::string_view fixed, std::string_view rest);

// The reason, translated, why a web link the platform's launcher did not take
// is not opened (an empty one, a record's link that is there but empty, says
// share::playerWords(AddressFault::Empty)).
inline constexpr std::string_view kLauncherRefused = "the system could not open it";

// Opens a link that came from the server or a build, after asking whether it
// can be opened: only http and https with a host, and only one Qt does not find
// malformed (said as share::malformedLinkFault words it). One that is not opened
// writes "Could not launch" and `rest` (clipped, without the link's user,
// password and query values: share::loggedAddress) to the console and says why
// in red (cannotLaunchWords).
void openLink(Context& ctx, const std::string& link, const std::string& rest);
// Hands the address of a setting (the maker's web site, an outside site) to the
// launcher without asking first. One that is no web site's address
// (share::addressFault for a site, which counts one of blanks alone as empty) is
// not handed over: the console and a red bar say why.
void openSite(Context& ctx, const std::string& address);
// Why a link is not even offered to the launcher: it is empty or only blanks,
// not http or https, or has nothing after "://" (share::playerWords' words);
// nullopt when it may be.
std::optional<share::Message> linkFault(std::string_view link);
// What the red bar says of a link that is not opened, and why: "Could not
// launch <link>: <why>", the link as share::shownAddress has it (without user,
// password and query values, every blank and hidden character made visible),
// cut to kMaxShownChars; for one empty or only blanks "Could not launch: <why>".
share::Message cannotLaunchWords(std::string_view link, share::Message why);

// Puts the text on the clipboard and confirms it with "Copied to your clipboard !".
void copyWithConfirmation(Context& ctx, const std::string& text);

// Shows a red snack bar that lasts until closed.
void showError(Context& ctx, const std::string& text);

// Asks the content server for the latest version once; a good reply stores
// it in `serverversion` and `newversionavailable`. Failures go to the console only.
void fetchserverversion(Context& ctx);

}  // namespace view::content
