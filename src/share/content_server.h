#pragma once
// The content server's protocol: the address of every request, the upload, and
// the reading of every reply into plain records. Nothing here opens a socket;
// the caller sends the requests and hands the replies back.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace share::content {

// ---- Addresses (the part after the server's address) ----

inline constexpr std::string_view kVersionPath = "/api/version";
inline constexpr std::string_view kUploadPath = "/api/dbuilds/";
inline constexpr int kPageSize = 24;
// The longest text the cards show of a record (a title, a user, a description);
// a longer one is cut. Enough for a paragraph, little to lay out.
inline constexpr std::size_t kMaxShownChars = 1000;
// The longest server version taken, in characters less the white space around
// it: release numbers are short, and the drawer names the version in a line of
// its own.
inline constexpr std::size_t kMaxVersionChars = 32;

// filter is "ALL" (exactly) or a character key, inserted unchanged.
std::string panelListPath(int page, std::string_view filter);
std::string verifiedPanelListPath(int page, std::string_view filter);
std::string videoListPath(int page);
std::string videoPageCountPath();

// The server's address followed by the path; trailing slashes of the address
// are dropped so that a path starting with "/" never doubles one.
std::string joinAddress(std::string_view server, std::string_view path);

// ---- Records ----
// The texts shown of a record (CNtitle, CNinfo, title, user, description) hold
// at most kMaxShownChars characters.

// One uploaded build. Every field but id may be without a value.
struct DBuild {
    std::string id;  // the item's integer id in decimal
    std::optional<std::string> character;
    std::optional<int> cons;
    std::optional<std::string> weapon;
    std::optional<int> weaponref;
    std::optional<std::string> artifactAselect;
    std::optional<std::string> artifactBselect;
    std::string buildinfo;  // the build text exactly as the server holds it
    std::optional<bool> isofficial;
    std::optional<std::string> cntitle;
    std::optional<std::string> cninfo;
};

// One recommended video; every field may be without a value.
struct DVideo {
    std::optional<std::string> title;
    std::optional<std::string> user;
    std::optional<std::string> videolink;
    std::optional<std::string> videoimagelink;
    std::optional<std::string> buildlink;
    std::optional<std::string> description;
};

// ---- Replies ----

// Why a reply could not be used. `message` is one of the texts below (shown to
// the user through the translation lookup); `detail` says more, for the console.
struct Failure {
    std::string message;
    std::string detail;
};
inline constexpr std::string_view kNotJson = "The server's reply is not JSON";
inline constexpr std::string_view kFailedToLoad = "Failed to load";
inline constexpr std::string_view kUnreadable = "The server's reply could not be read";

// A list reply. The page count is read before the items, so it is kept even
// when the list then fails; a negative one cannot be used. Of the items, the
// first kPageSize are read; an item that cannot be read is left out and named
// in `skipped`, and so are the items past a page; the others stay.
template <class Record>
struct ListReply {
    std::optional<int> pageCount;
    std::vector<Record> items;
    std::vector<std::string> skipped;
    std::vector<std::string> printed;  // each item's text, clipped, for the console
    std::optional<Failure> failure;
};
ListReply<DBuild> readBuildList(int status, std::string_view body);
ListReply<DVideo> readVideoList(int status, std::string_view body);

// The reply to the video page-count request: only its page count.
struct PageCountReply {
    std::optional<int> pageCount;
    std::optional<Failure> failure;
};
PageCountReply readPageCount(int status, std::string_view body);

// One item of a list reply; throws std::runtime_error naming what is wrong.
DBuild dbuildFromItem(std::string_view itemJson);
DVideo dvideoFromItem(std::string_view itemJson);

// ---- Version check ----

// A whole text, less surrounding white space, read as one decimal number:
// sign, digits with an optional point and fraction (or a point and digits),
// optional exponent; NaN and Infinity with an optional sign. nullopt otherwise.
std::optional<double> parseDecimal(std::string_view text);

struct VersionReply {
    // What to store in the server-version field: the reply's text, or "" when
    // the reply has no version. Unset when nothing is to be stored, also when
    // the text is longer than kMaxVersionChars.
    std::optional<std::string> serverversion;
    // Whether the server's version is newer; unset when the texts did not compare.
    std::optional<bool> newer;
    std::optional<std::string> printed;  // the version value's text, clipped, for the console
    std::optional<Failure> failure;
};
VersionReply readVersion(int status, std::string_view body, std::string_view ownVersion);

// ---- Upload ----

struct Request {
    std::string method;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};
// The POST of a build: its two headers (the token after "Bearer ") and the
// compact body {"data":{"character":...,"buildinfo":...}}.
Request uploadRequest(std::string_view server, std::string_view character, std::string_view buildText,
                      std::string_view token);

// 301, 302, 303, 307 and 308: the server names another address to ask.
bool isRedirect(int status);

struct UploadReply {
    bool accepted = false;          // a 2xx status
    bool redirected = false;        // a redirect, which an upload never follows
    std::optional<std::string> id;  // the new record's id in decimal, when it could be read
    std::string detail;             // why no id could be read
};
UploadReply readUploadReply(int status, std::string_view body);

}  // namespace share::content
