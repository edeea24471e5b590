// Coverage-guided fuzzing of the content server's replies. The first byte picks
// the reply (a build list, a video list, the video page count, the version, an
// upload's answer), the second its status; the rest is the body. For every
// input: reading never crashes or throws; a failure carries one of the words
// the view shows; what is kept is within its bounds (a page of items, texts
// the cards can lay out, a short version, a page count that is not negative).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "share/buildimport.h"
#include "share/content_server.h"
#include "share/json_input.h"
#include "share/shown_text.h"
#include "fuzz_fail.h"

namespace sc = share::content;

namespace {

using fuzz::fail;

std::size_t characters(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

void shown(const std::optional<std::string>& text) {
    if (!text) return;
    if (!share::isUtf8(*text)) fail("a shown text is not UTF-8", *text);
    // Cut to kMaxShownChars characters, and the "…" that says so.
    if (characters(*text) > sc::kMaxShownChars + 1) fail("a shown text is longer than the cards take", *text);
}

void failure(const std::optional<sc::Failure>& f) {
    if (!f) return;
    if (f->message != sc::kNotJson && f->message != sc::kFailedToLoad && f->message != sc::kUnreadable)
        fail("a failure the view has no words for", f->message);
}

// The console line of one item: clipped, with its length after it.
void printed(const std::string& line) {
    if (line.size() > share::kConsoleBytes + 64) fail("an item's console line is not clipped", line);
}

template <class Record, class Check>
void list(const sc::ListReply<Record>& r, Check check) {
    failure(r.failure);
    if (r.pageCount && *r.pageCount < 0) fail("a negative page count is kept");
    if (r.items.size() > static_cast<std::size_t>(sc::kPageSize)) fail("more items than a page");
    if (r.printed.size() > static_cast<std::size_t>(sc::kPageSize)) fail("more items printed than a page");
    if (r.failure && !r.items.empty()) fail("items kept from a failed reply");
    for (const std::string& line : r.printed) printed(line);
    for (const Record& item : r.items) check(item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static constexpr int kStatuses[] = {200, 201, 204, 301, 302, 303, 307, 308, 400, 401, 403, 404, 500, 0};
    const int status = kStatuses[data[1] % std::size(kStatuses)];
    const std::string_view body(reinterpret_cast<const char*>(data) + 2, size - 2);
    switch (data[0] % 5) {
    case 0:
        list(sc::readBuildList(status, body), [](const sc::DBuild& b) {
            if (b.id.empty()) fail("a build without an id");
            shown(b.cntitle);
            shown(b.cninfo);
        });
        break;
    case 1:
        list(sc::readVideoList(status, body), [](const sc::DVideo& v) {
            shown(v.title);
            shown(v.user);
            shown(v.description);
        });
        break;
    case 2: {
        const sc::PageCountReply r = sc::readPageCount(status, body);
        failure(r.failure);
        if (!r.failure && (!r.pageCount || *r.pageCount < 0)) fail("a page count taken that is none");
        break;
    }
    case 3: {
        const sc::VersionReply r = sc::readVersion(status, body, "1.5");
        failure(r.failure);
        if (r.serverversion && share::characterCount(share::trimWhiteSpace(*r.serverversion)) > sc::kMaxVersionChars)
            fail("a long version is stored");
        if (r.newer && (r.failure || !r.serverversion)) fail("a version compared from a failed reply");
        if (r.printed) printed(*r.printed);
        break;
    }
    case 4: {
        const sc::UploadReply r = sc::readUploadReply(status, body);
        if (r.accepted != (status >= 200 && status < 300)) fail("an upload's status misread");
        if (r.id && (!r.accepted || r.id->empty())) fail("an id read from a refused upload");
        if (r.accepted && !r.id && r.detail.empty()) fail("no id and no reason");
        break;
    }
    }
    return 0;
}
