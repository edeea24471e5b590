/*
 * Builds the addresses and the upload body for the content server and turns its replies into
 * records. Each GET reply passes through parseGetReply first; the list readers then hand the items
 * one by one to dbuildFrom or dvideoFrom, while readPageCount and readVersion pick out a single
 * value. Errors travel two ways: what is wrong with one item is thrown by fail() and caught in
 * readList, which drops that item, whereas what is wrong with the whole reply comes back as a
 * Failure. The functions share no state between calls.
 */
#include "share/content_server.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "share/json_input.h"
#include "share/shown_text.h"

namespace share::content {

using nlohmann::json;

namespace {

// %3A is an escaped colon, so the lists come sorted by updatedAt, latest first. The text starts
// the query with "?"; whatever is appended has to bring its own "&".
constexpr std::string_view kListHead = "?populate=*&sort[0]=updatedAt%3Adesc";

// No leading "&": the callers place it, since the pagination does not stand at the same point in
// each address.
std::string pagination(int page) {
    return "pagination[page]=" + std::to_string(page) + "&pagination[pageSize]=" + std::to_string(kPageSize);
}

bool isAll(std::string_view filter) { return filter == "ALL"; }

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// A JSON number without fraction or exponent that fits the target.
template <class Int>
std::optional<Int> wholeNumber(const json& v) {
    // The library stores a parsed non-negative integer as unsigned, and is_number_integer() is
    // true for those too, so the unsigned case has to come first. For an int, 3000000000 is above
    // 2147483647 and ends in nullopt; 80.0 is held as a floating-point number and matches neither
    // branch.
    if (v.is_number_unsigned()) {
        auto u = v.get<json::number_unsigned_t>();
        if (u <= static_cast<json::number_unsigned_t>(std::numeric_limits<Int>::max())) return static_cast<Int>(u);
    } else if (v.is_number_integer()) {
        auto i = v.get<json::number_integer_t>();
        if (i >= std::numeric_limits<Int>::min() && i <= std::numeric_limits<Int>::max()) return static_cast<Int>(i);
    }
    return std::nullopt;
}

// An optional member: absent and null give no value; another type than the
// field's is an error naming the member.
const json* member(const json& obj, const char* name) {
    // The pointer leads into obj and is good only as long as obj is. On a value that is no object,
    // find() gives end(), so the member counts as absent.
    auto it = obj.find(name);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}
std::optional<std::string> optText(const json& obj, const char* name) {
    const json* v = member(obj, name);
    if (!v) return std::nullopt;
    if (!v->is_string()) fail(std::string("\"") + name + "\" is not a text");
    return v->get<std::string>();
}
// A text the cards show.
std::optional<std::string> shownText(const json& obj, const char* name) {
    std::optional<std::string> t = optText(obj, name);
    if (t) t = shortened(std::move(*t), kMaxShownChars);
    return t;
}
std::optional<int> optInt(const json& obj, const char* name) {
    const json* v = member(obj, name);
    if (!v) return std::nullopt;
    // A fraction, an exponent or a value outside int ends up in the same error as a text would.
    auto i = wholeNumber<int>(*v);
    if (!i) fail(std::string("\"") + name + "\" is not a whole number");
    return i;
}
std::optional<bool> optBool(const json& obj, const char* name) {
    const json* v = member(obj, name);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) fail(std::string("\"") + name + "\" is not true or false");
    return v->get<bool>();
}

const json& attributesOf(const json& item) {
    if (!item.is_object()) fail("the item is not a JSON object");
    auto it = item.find("attributes");
    if (it == item.end() || !it->is_object()) fail("the item has no \"attributes\" object");
    return *it;
}

// Joins two sources: the character, the titles and the official flag come from the item's
// attributes, the gear fields from the JSON held as a string in "buildinfo". A wrong type in any
// field read here throws, so the item is refused as a whole rather than returned half filled.
DBuild dbuildFrom(const json& item) {
    const json& a = attributesOf(item);
    auto info = a.find("buildinfo");
    if (info == a.end() || !info->is_string()) fail("\"buildinfo\" is not a text");
    const std::string& text = info->get_ref<const std::string&>();
    // `build` and `text` below are references into `parsed` and `item`; `parsed` has to stay a
    // named local until the last field is read.
    JsonInput parsed = readJson(text);
    const json& build = parsed.value;
    if (!parsed || !build.is_object()) fail("\"buildinfo\" does not hold a JSON object");

    DBuild d;
    auto id = item.find("id");
    std::optional<long long> n;
    if (id != item.end()) n = wholeNumber<long long>(*id);
    // The id is the one number an item must have; an id that is missing, null, negative beyond
    // long long or written as a text all end here.
    if (!n) fail("the item has no whole-number \"id\"");
    d.id = std::to_string(*n);
    d.character = optText(a, "character");
    d.cons = optInt(build, "Constellation");
    d.weapon = optText(build, "weapon");
    d.weaponref = optInt(build, "weaponref");
    d.artifactAselect = optText(build, "artifactAselect");
    d.artifactBselect = optText(build, "artifactBselect");
    // The string itself is kept, not a new dump of the parsed value, which could change spacing,
    // member order or number forms.
    d.buildinfo = text;
    d.isofficial = optBool(a, "official");
    d.cntitle = shownText(a, "CNtitle");
    d.cninfo = shownText(a, "CNinfo");
    return d;
}

// Only the attributes are needed: an item without an id is still a usable video. The links are
// read with optText, because a shortened link would no longer lead anywhere.
DVideo dvideoFrom(const json& item) {
    const json& a = attributesOf(item);
    DVideo v;
    v.title = shownText(a, "title");
    v.user = shownText(a, "user");
    v.videolink = optText(a, "videolink");
    v.videoimagelink = optText(a, "videoimagelink");
    v.buildlink = optText(a, "dbuildlink");
    v.description = shownText(a, "description");
    return v;
}

// Steps shared by every GET reply: the body must be JSON (looked at before the
// status, so an HTML error page is reported as such), then the status 200.
std::optional<Failure> parseGetReply(int status, std::string_view body, json& out) {
    // A number or a text of one item that cannot be held leaves that item out, not the reply.
    JsonInput in = readJson(body, JsonReading::Lenient);
    const std::string seen =
        "status " + std::to_string(status) + ", body of " + std::to_string(body.size()) + " bytes";
    // Deep nesting is JSON, but not of any reply this client reads.
    if (in.refusal == JsonInput::Refusal::TooDeep) return Failure{std::string(kUnreadable), seen + ", " + in.why()};
    // A 404 with an HTML page is reported as kNotJson, a 404 with a JSON body as kFailedToLoad
    // below.
    if (!in) return Failure{std::string(kNotJson), seen};
    // Filled before the status is looked at, so callers must go by the returned Failure and not by
    // whether `out` holds something.
    out = std::move(in.value);
    if (status != 200) return Failure{std::string(kFailedToLoad), "status " + std::to_string(status)};
    return std::nullopt;
}

// meta -> pagination -> pageCount. A reply without meta or pagination, or with
// a count that is not a whole number, cannot be used; one without a count (or
// null there) leaves the count unknown.
std::optional<Failure> readCount(const json& reply, std::optional<int>& count) {
    auto unreadable = [](const char* why) { return Failure{std::string(kUnreadable), why}; };
    if (!reply.is_object()) return unreadable("the reply is not a JSON object");
    auto meta = reply.find("meta");
    if (meta == reply.end() || !meta->is_object()) return unreadable("no \"meta\" object");
    auto pag = meta->find("pagination");
    if (pag == meta->end() || !pag->is_object()) return unreadable("no \"meta\".\"pagination\" object");
    auto pc = pag->find("pageCount");
    // Success with `count` left unset; readPageCount turns this case into a failure of its own,
    // while a build list goes on to its items.
    if (pc == pag->end() || pc->is_null()) return std::nullopt;
    std::optional<int> n = wholeNumber<int>(*pc);
    if (!n) return unreadable("\"pageCount\" is not a whole number");
    // Zero is accepted, as an empty list may have no pages. `count` is written only after both
    // checks.
    if (*n < 0) return unreadable("\"pageCount\" is negative");
    count = n;
    return std::nullopt;
}

// Shared by both lists; `make` turns one item into a Record or throws. Failures of the whole reply
// return early with no items, but a page count read by then stays in the result.
template <class Record, class Make>
ListReply<Record> readList(int status, std::string_view body, bool withCount, Make make) {
    ListReply<Record> r;
    json reply;
    if ((r.failure = parseGetReply(status, body, reply))) return r;
    if (withCount && (r.failure = readCount(reply, r.pageCount))) return r;
    // When withCount is false nothing has yet checked that the reply is an object, so that is done
    // here before `data` is used.
    auto data = reply.is_object() ? reply.find("data") : reply.end();
    if (!reply.is_object() || data == reply.end() || !data->is_array()) {
        r.failure = Failure{std::string(kUnreadable), "\"data\" is not a list"};
        return r;
    }
    // A page holds kPageSize items; a reply with more is read no further.
    const std::size_t taken = std::min(data->size(), static_cast<std::size_t>(kPageSize));
    for (std::size_t index = 0; index < taken; ++index) {
        const json& item = (*data)[index];
        // Recorded before the item is read, so a refused item is printed too. The positions in
        // `printed` therefore follow the reply, not `items`, which has no gaps for skipped ones.
        r.printed.push_back(consoleForm(item));
        // The try covers a single item, so one bad record costs only itself and the loop goes on.
        try {
            r.items.push_back(make(item));
        } catch (const std::exception& e) {
            std::string id;
            // The id is looked up afresh, since the item may have failed before or because of its
            // id. An item that is no object has none to name.
            if (auto it = item.is_object() ? item.find("id") : item.end(); it != item.end())
                id = " (id " + (beyondDouble(*it) ? std::string("out of range") : consoleForm(*it)) + ")";
            r.skipped.push_back("item " + std::to_string(index) + id + ": " + e.what());
        }
    }
    // With 30 items and a page size of 24 the line reads "items 24 to 29: a page holds 24";
    // positions count from 0.
    if (taken < data->size())
        r.skipped.push_back("items " + std::to_string(taken) + " to " + std::to_string(data->size() - 1) +
                            ": a page holds " + std::to_string(kPageSize));
    return r;
}

// Compares characters directly: std::isdigit would need a cast for bytes above 127.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// digits [. digits] | . digits, then an optional exponent; the whole text.
bool decimalShape(std::string_view s) {
    std::size_t i = 0, n = s.size();
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < n && isDigit(s[i])) ++i, ++intDigits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isDigit(s[i])) ++i, ++fracDigits;
    }
    // Digits on either side of the point are enough, but a lone point or an empty text has none.
    if (intDigits + fracDigits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < n && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Anything left over, such as a second point or a unit, makes the whole text no number.
    return i == n;
}


}  // namespace

std::string panelListPath(int page, std::string_view filter) {
    std::string p = "/api/dbuilds" + std::string(kListHead) + "&" + pagination(page);
    if (!isAll(filter)) p += "&filters[character][$eq]=" + std::string(filter);
    return p;
}

// The filters go before the pagination here, unlike in panelListPath.
std::string verifiedPanelListPath(int page, std::string_view filter) {
    std::string p = "/api/dbuilds" + std::string(kListHead);
    if (!isAll(filter)) p += "&filters[character][$eq]=" + std::string(filter);
    return p + "&filters[verified][$eq]=true&" + pagination(page);
}

std::string videoListPath(int page) { return "/api/d-videos" + std::string(kListHead) + "&" + pagination(page); }

// The page size must be the one videoListPath asks for, otherwise the count would not fit the
// pages fetched later.
std::string videoPageCountPath() {
    return "/api/d-videos?populate=*&pagination[pageSize]=" + std::to_string(kPageSize);
}

// Other 3xx codes, such as 304, do not count as redirects.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Removes every slash at the end, not just one. An empty server gives the path alone.
std::string joinAddress(std::string_view server, std::string_view path) {
    while (!server.empty() && server.back() == '/') server.remove_suffix(1);
    return std::string(server) + std::string(path);
}

ListReply<DBuild> readBuildList(int status, std::string_view body) {
    return readList<DBuild>(status, body, true, dbuildFrom);
}

// Does not look at the page count and leaves it unset; readPageCount takes it from a separate
// reply.
ListReply<DVideo> readVideoList(int status, std::string_view body) {
    return readList<DVideo>(status, body, false, dvideoFrom);
}

PageCountReply readPageCount(int status, std::string_view body) {
    PageCountReply r;
    json reply;
    if ((r.failure = parseGetReply(status, body, reply))) return r;
    r.failure = readCount(reply, r.pageCount);
    if (!r.failure && !r.pageCount) r.failure = Failure{std::string(kUnreadable), "no \"pageCount\""};
    return r;
}

DBuild dbuildFromItem(std::string_view itemJson) { return dbuildFrom(json::parse(itemJson)); }
DVideo dvideoFromItem(std::string_view itemJson) { return dvideoFrom(json::parse(itemJson)); }

// The shape is checked before from_chars runs, because from_chars would also take words such as
// "inf" and stop quietly at the first character it cannot use. The sign is removed first and put
// back at the end.
std::optional<double> parseDecimal(std::string_view text) {
    // White space only: a direction mark or another invisible character makes
    // the text no number, whatever it turns or hides when shown.
    std::string_view s = trimWhiteSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // These two words are case-sensitive, and a sign before NaN has no effect.
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (!decimalShape(s)) return std::nullopt;
    double v = 0;
    // from_chars reads "1." and ".5" as the general format does.
    std::string digits(s);
    // ".5" becomes "0.5". front() is valid because decimalShape has refused the empty text.
    if (digits.front() == '.') digits.insert(digits.begin(), '0');
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // from_chars leaves v untouched when the number is out of range, so the 0 it started with must
    // not be returned as the result.
    if (ec == std::errc::result_out_of_range) v = outOfRangeMagnitude(digits);
    else if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return negative ? -v : v;
}

// Walks data, attributes, version. The order of the checks decides what is left in the result: the
// printed form is set before the value is judged, and the server version only once its type and
// length are accepted, or to "" when there is none.
VersionReply readVersion(int status, std::string_view body, std::string_view ownVersion) {
    VersionReply r;
    json reply;
    if ((r.failure = parseGetReply(status, body, reply))) return r;
    // Unlike member(), this keeps a null apart from a missing member, and it takes any JSON value,
    // so the steps can be chained without checking each level.
    auto lookup = [](const json& obj, const char* name) -> const json* {
        if (!obj.is_object()) return nullptr;
        auto it = obj.find(name);
        return it == obj.end() ? nullptr : &*it;
    };
    const json* data = lookup(reply, "data");
    const json* attributes = data ? lookup(*data, "attributes") : nullptr;
    if (!attributes || !attributes->is_object()) {
        r.failure = Failure{std::string(kUnreadable), "no \"data\".\"attributes\" object"};
        return r;
    }
    const json* version = lookup(*attributes, "version");
    r.printed = !version               ? "null"
                : version->is_string() ? clipped(version->get<std::string>())
                                       : consoleForm(*version);
    // A bare number such as 5.4 is refused here without storing anything, whereas a missing or
    // null version goes on to the next check.
    if (version && !version->is_null() && !version->is_string()) {
        r.failure = Failure{std::string(kUnreadable), "\"version\" is not a text"};
        return r;
    }
    if (!version || version->is_null()) {
        r.serverversion = "";
        r.failure = Failure{std::string(kUnreadable), "the reply has no version"};
        return r;
    }
    const std::string& text = version->get_ref<const std::string&>();
    // Counted as the number is read, without the white space around it.
    if (const std::size_t chars = characterCount(trimWhiteSpace(text)); chars > kMaxVersionChars) {
        // Not the short number a release is named by: nothing is stored or announced.
        r.failure =
            Failure{std::string(kUnreadable), "the version is " + std::to_string(chars) +
                                                  " characters long, more than " + std::to_string(kMaxVersionChars)};
        return r;
    }
    // Stored before the comparison, so a short text that is no number is still kept while `newer`
    // stays unset.
    r.serverversion = text;
    // Each version is one decimal number, not a row of dotted parts: own "5.4" and server "5.41"
    // make the server newer, while "1.2.3" does not parse and ends in the failure below.
    std::optional<double> own = parseDecimal(ownVersion), server = parseDecimal(*r.serverversion);
    if (!own || !server) {
        r.failure = Failure{std::string(kUnreadable), "the version \"" + *r.serverversion + "\" is not a number"};
        return r;
    }
    // A NaN on either side compares false.
    r.newer = *own < *server;
    return r;
}

Request uploadRequest(std::string_view server, std::string_view character, std::string_view buildText,
                      std::string_view token) {
    Request q;
    q.method = "POST";
    q.url = joinAddress(server, kUploadPath);
    q.headers = {{"content-type", "application/json; charset=UTF-8"},
                 {"Authorization", "Bearer " + std::string(token)}};
    // Members in this order: character, then buildinfo.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    data["character"] = std::string(character);
    // The build goes in as a JSON string, so its quotes are escaped in the body; dbuildFrom undoes
    // this with its second parse.
    data["buildinfo"] = std::string(buildText);
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["data"] = std::move(data);
    // Invalid UTF-8 in a text is replaced rather than failing the whole upload.
    q.body = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return q;
}

// Acceptance rests on the status alone. An accepted reply whose id cannot be read keeps accepted
// true and says why in `detail`, so a missing id must not be taken as a failed upload.
UploadReply readUploadReply(int status, std::string_view body) {
    UploadReply r;
    r.accepted = status >= 200 && status < 300;
    r.redirected = isRedirect(status);
    // For any other status the body is not looked at, and both id and detail stay empty.
    if (!r.accepted) return r;
    JsonInput in = readJson(body, JsonReading::Lenient);
    const json& reply = in.value;
    if (!in || !reply.is_object()) {
        r.detail = "the reply is not a JSON object";
        return r;
    }
    auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) {
        r.detail = "the reply has no \"data\" object";
        return r;
    }
    auto id = data->find("id");
    std::optional<long long> n;
    if (id != data->end()) n = wholeNumber<long long>(*id);
    if (!n) {
        r.detail = "the reply has no whole-number \"data\".\"id\"";
        return r;
    }
    r.id = std::to_string(*n);
    return r;
}

}  // namespace share::content
