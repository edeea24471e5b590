/*
 * Turns the JSON reply of a showcase request into writes on the calculator's state.
 * fillshowcaseslots reads a body into slot names; checkShowcaseEntry parses the stored body again,
 * checks the chosen entry against those slots and gathers the field writes of its five pieces;
 * applyShowcase then replays them into the state. Nothing is stored until the whole entry has
 * passed, since a refusal drops the writes gathered so far. The address and key helpers serve the
 * request itself and stand apart from this path.
 */
#include "share/showcase.h"

#include <nlohmann/json.hpp>

#include "calc/data/characters.h"
#include "share/content_server.h"
#include "share/json_input.h"
#include "share/keytables.h"

namespace share {
namespace {

using nlohmann::json;

// clang-format off
constexpr AvatarId kAvatars[] = {
    {10000037, "ganyu"},
    {10000049, "yoimiya"},
    {10000002, "ayaka"},
    {10000052, "raiden"},
    {10000046, "hutao"},
    {10000051, "eula"},
    {10000057, "itto"},
    {10000026, "xiao"},
    {10000030, "zhongli"},
    {10000058, "yae"},
    {10000066, "ayato"},
    {10000025, "xingqiu"},
    {10000023, "xiangling"},
    {10000060, "yelan"},
    {10000033, "tartaglia"},
};
// clang-format on

constexpr std::string_view kPieceNames[] = {"flower", "plume", "sands", "goblet", "circlet"};
constexpr std::size_t kEquipCount = 6;  // five artifacts and the weapon

// A number beyond a double (an avatarId of 10,000 digits) costs its entry, not the reply.
std::optional<json> parseObject(std::string_view text) {
    JsonInput in = readJson(text, JsonReading::Lenient);
    if (!in || !in.value.is_object()) return std::nullopt;
    return std::move(in.value);
}

std::optional<std::string_view> characterOf(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto id = entry.find("avatarId");
    if (id == entry.end() || !id->is_number_integer()) return std::nullopt;
    return characterOfAvatar(id->get<long long>());
}

bool fullyEquipped(const json& entry) {
    const auto equip = entry.find("equipList");
    return equip != entry.end() && equip->is_array() && equip->size() == kEquipCount;
}

// Looks members up along a path and says what is wrong with the first that
// fails, naming the path ("circlet: flat.reliquarySubstats missing").
class Reader {
public:
    explicit Reader(std::string where) : where_(std::move(where)) {}
    const Message& error() const { return error_; }

    // The member, or null after recording why it is missing or of another kind.
    const json* member(const json& parent, const std::string& path, const char* key, json::value_t kind) {
        // The parent must already be known to be an object. The pointer returned points into it,
        // so the parsed document has to outlive its use.
        const auto it = parent.find(key);
        const std::string at = path.empty() ? std::string(key) : path + "." + key;
        if (it == parent.end()) return fail(missing(at));
        if (it->type() != kind) return fail(wrongKind(at, words(kindName(kind)), *it));
        return &*it;
    }
    const json* expect(const json& v, const std::string& at, json::value_t kind) {
        if (v.type() != kind) return fail(wrongKind(at, words(kindName(kind)), v));
        return &v;
    }
    // Keeps only the first failure, prefixed with the reader's name when it has one, and returns
    // null so that a caller can record and leave in one statement.
    const json* fail(Message what) {
        if (error_.empty())
            error_ = where_.empty() ? std::move(what) : words("%1: %2", {named(where_), std::move(what)});
        return nullptr;
    }
    static Message missing(const std::string& at) { return words("%1 missing", {named(at)}); }
    static Message wrongKind(const std::string& at, Message expected, const json& v) {
        return words("%1: expected %2, got %3", {named(at), std::move(expected), describeJson(v)});
    }

private:
    static const char* kindName(json::value_t k) {
        switch (k) {
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a string";
        default: return "a value";
        }
    }
    std::string where_;
    Message error_;
};

ShowcaseCheck refuse(Message why) {
    ShowcaseCheck c;
    c.error = why.english();
    c.why = std::move(why);
    return c;
}

template <class V>
void write(std::vector<FieldWrite>& out, const calc::FieldInfo* field, V value) {
    FieldWrite& w = out.emplace_back();
    w.field = field;
    w.value = std::move(value);
}

// The writes of one sub-stat entry of a piece: its switch on and its value. An
// entry whose id names no sub stat of the calculator (another name, none, null,
// a number) is passed over, its value unread: the rest of the piece still comes.
bool setsubstatfromuid(int piece, const json& e, const std::string& at, Reader& r, std::vector<FieldWrite>& out) {
    if (!r.expect(e, at, json::value_t::object)) return false;
    const auto id = e.find("appendPropId");
    if (id == e.end() || !id->is_string()) return true;
    const SubStem* stem = findSubStem(id->get<std::string>());
    if (!stem) return true;
    const auto v = e.find("statValue");
    const std::string where = at + ".statValue";
    Message problem;
    calc::BuildValue value{0};
    // Absence is tested first, as the later branches dereference v. If problem is still empty
    // after the chain, value has been set.
    if (v == e.end()) {
        problem = Reader::missing(where);
    } else if (beyondDouble(*v)) {
        problem = words("%1: %2", {named(where), words("a number is out of range")});
    } else if (stem->kind == StemKind::Percent) {
        // A whole number such as 5 is read as 5.0, so a percent field gets a double.
        if (!v->is_number()) problem = Reader::wrongKind(where, words("a number"), *v);
        else if (!usableAmount(v->get<double>())) problem = amountRefusal(where, *v);
        else value = v->get<double>();
    } else if (const std::optional<int> n = jsonInt(*v); !n) {
        problem = Reader::wrongKind(where, words("an integer"), *v);
    } else {
        value = *n;
    }
    if (!problem.empty()) {
        r.fail(problem);
        return false;
    }
    // The stem points into the subStems table, so its distance from the start is the index
    // subStatFields needs: the third stem gives 2.
    const SubStatFields f = subStatFields(piece, static_cast<std::size_t>(stem - subStems().data()));
    // These follow the clearing writes of readPiece and so win for the same fields. A sub stat
    // listed twice ends with its last value.
    write(out, f.on, true);
    write(out, f.value, value);
    return true;
}

// The writes of one piece, or the reason it is refused.
bool readPiece(int piece, const json& item, std::vector<FieldWrite>& out, Message& error) {
    // Pieces count from 1 to 5, so piece 5 is kPieceNames[4], the circlet.
    const std::string name(kPieceNames[piece - 1]);
    Reader r(name);
    auto failed = [&] {
        error = r.error();
        return false;
    };
    if (!r.expect(item, "equipList entry", json::value_t::object)) return failed();
    const json* flat = r.member(item, "", "flat", json::value_t::object);
    if (!flat) return failed();

    // Every sub stat of the piece is cleared before the piece's own are set.
    for (std::size_t i = 0; i < subStems().size(); ++i) {
        // Without these writes, a sub stat set by an earlier import would stay on whenever the new
        // piece lacks it. The zero follows the stem's kind, as the values in setsubstatfromuid do.
        const SubStatFields f = subStatFields(piece, i);
        write(out, f.on, false);
        if (subStems()[i].kind == StemKind::Percent) write(out, f.value, 0.0);
        else write(out, f.value, 0);
    }
    // A piece without a main-stat field skips this block, so its reliquaryMainstat is not asked
    // for and may be absent.
    if (const calc::FieldInfo* category = mainStatField(piece)) {
        const json* main = r.member(*flat, "flat", "reliquaryMainstat", json::value_t::object);
        if (!main) return failed();
        // A main stat outside the piece's column (a newer element's bonus, a
        // healing bonus on a goblet), a number or none at all costs the entry
        // nothing: the category keeps its value and the sub stats still come.
        const auto id = main->find("mainPropId");
        if (id != main->end() && id->is_string())
            if (const std::optional<int> code = mainStatCode(piece, id->get<std::string>()))
                write(out, category, *code);
    }
    const json* subs = r.member(*flat, "flat", "reliquarySubstats", json::value_t::array);
    if (!subs) return failed();
    // The index goes into the path, so a third entry of the circlet without its value reads
    // "circlet: flat.reliquarySubstats[2].statValue missing".
    for (std::size_t k = 0; k < subs->size(); ++k)
        if (!setsubstatfromuid(piece, (*subs)[k], "flat.reliquarySubstats[" + std::to_string(k) + "]", r, out))
            return failed();
    return true;
}

}  // namespace

std::span<const AvatarId> avatarIdMap() { return kAvatars; }

std::optional<std::string_view> characterOfAvatar(long long avatarId) {
    for (const AvatarId& a : kAvatars)
        if (a.avatarId == avatarId) return a.character;
    return std::nullopt;
}

// A key holding "&" is sent with "%26", so it cannot end the query parameter early.
std::string showcaseUrl(std::string_view base, std::string_view uid, std::string_view key) {
    return content::joinAddress(base, "/u/" + std::string(uid) + "/__data.json?key=" + percentEncoded(key));
}

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // A plain char may be signed; a byte from 0x80 up would then be negative and index kHex
        // out of bounds after the shift.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // The high four bits come first: "/" is 0x2F, giving 2 and 15, hence "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string withoutSecret(std::string text, std::string_view secret, std::string_view mark) {
    // An empty secret is found at every position, so the loop below would never end.
    if (secret.empty()) return text;
    const std::string encoded = percentEncoded(secret);
    // The search resumes behind the inserted mark, so a mark that itself contains the secret is
    // not replaced again within the pass.
    for (std::string_view form : {secret, std::string_view(encoded)})
        for (std::size_t at = text.find(form); at != std::string::npos; at = text.find(form, at + mark.size()))
            text.replace(at, form.size(), mark);
    return text;
}

std::string redactKey(std::string text, std::string_view key) { return withoutSecret(std::move(text), key, "***"); }

ShowcaseReply fillshowcaseslots(std::string_view body) {
    ShowcaseReply r;
    const std::optional<json> doc = parseObject(body);
    if (!doc) {
        r.why = words("the reply is not a JSON object");
        r.error = r.why.english();
        return r;
    }
    r.ok = true;
    r.characters.assign(kShowcaseSlots, std::nullopt);
    const auto list = doc->find("avatarInfoList");
    if (list == doc->end() || !list->is_array()) return r;
    // Slot i stays tied to list entry i: an entry passed over leaves a gap instead of moving later
    // ones up, because checkShowcaseEntry uses the slot as the list index. Entries past the eighth
    // are ignored.
    for (std::size_t i = 0; i < kShowcaseSlots && i < list->size(); ++i) {
        const json& entry = (*list)[i];
        if (!entry.is_object() || !fullyEquipped(entry)) continue;
        if (auto character = characterOf(entry)) r.characters[i] = std::string(*character);
    }
    return r;
}

ShowcaseCheck checkShowcaseEntry(std::string_view showcasedata, const ShowcaseSlots& slots, std::size_t slot) {
    const Message empty = words("slot %1 holds no character", {named(std::to_string(slot))});
    if (slot >= slots.size() || !slots[slot]) return refuse(empty);
    const calc::data::CharacterInfo* info = calc::data::findCharacter(*slots[slot]);
    if (!info) return refuse(empty);
    const std::optional<json> doc = parseObject(showcasedata);
    if (!doc) return refuse(words("the stored showcase is not a JSON object"));

    // This reader has no name to prefix, as its paths start at the document's root; readPiece
    // makes its own, named after the piece.
    Reader r("");
    const json* list = r.member(*doc, "", "avatarInfoList", json::value_t::array);
    if (!list) return refuse(r.error());
    const std::string at = "avatarInfoList[" + std::to_string(slot) + "]";
    if (slot >= list->size())
        return refuse(words("%1 has no entry %2", {named("avatarInfoList"), named(std::to_string(slot))}));
    const json& entry = (*list)[slot];
    if (!r.expect(entry, at, json::value_t::object)) return refuse(r.error());
    // An id outside the table gives no value, which equals no key, so it is refused here along
    // with the id of another character.
    if (characterOf(entry) != std::string_view(info->key))
        return refuse(words("%1: not the card's character", {named(at + ".avatarId")}));
    const json* equip = r.member(entry, at, "equipList", json::value_t::array);
    if (!equip) return refuse(r.error());
    // Six entries make the indexes 0 to 4 of the loop below valid; the one at index 5 is counted
    // but not read.
    if (equip->size() != kEquipCount)
        return refuse(words(
            "%1: expected %2 entries, got %3",
            {named(at + ".equipList"), named(std::to_string(kEquipCount)), named(std::to_string(equip->size()))}));

    CheckedShowcase c;
    c.character = info->key;
    c.themeIndex = info->color;
    Message error;
    // A refused piece returns at once and c goes with it, so the writes of earlier pieces do not
    // reach the caller.
    for (int piece = 1; piece <= 5; ++piece)
        if (!readPiece(piece, (*equip)[static_cast<std::size_t>(piece - 1)], c.writes, error)) return refuse(error);
    ShowcaseCheck out;
    out.entry = std::move(c);
    return out;
}

void applyShowcase(calc::MyHomePageState& s, const CheckedShowcase& c) {
    s.currentcharacter = c.character;
    // The order matters: each piece's clearing writes come before its filling ones, and the later
    // write to a field must win. Each write must carry a field, as the pointer is dereferenced.
    for (const FieldWrite& w : c.writes) storeField(s, *w.field, w.value);
    syncTickCounts(s);
}

}  // namespace share
