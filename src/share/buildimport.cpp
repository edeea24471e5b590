/*
 * Reads a build from JSON text, checks it field by field and writes it into the page state.
 * checkBuildText parses the text and walks the known fields in the order of buildReadOrder; the
 * first fault ends it with a refusal, so a CheckedBuild comes out whole or not at all. applyBuild
 * then stores the entries in that same order without checking them again, and updates what depends
 * on them.
 */
#include "share/buildimport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "calc/format.h"
#include "share/json_input.h"
#include "share/keytables.h"

namespace share {
namespace {

using nlohmann::json;
using calc::FieldInfo;
using calc::FieldKind;

// Fields with a buildIndex up to this one must be in the text with a value; later ones may be
// missing or null.
constexpr int kLastRequired = 124;

// Where the JSON reader stopped, as line and column (bytes, from 1).
Message position(std::string_view text, std::size_t byte) {
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return words("line %1, column %2", {named(std::to_string(line)), named(std::to_string(end - lineStart + 1))});
}

const char* kindName(FieldKind k) {
    switch (k) {
    case FieldKind::Text: return "a string";
    case FieldKind::Int: return "an integer";
    case FieldKind::Double: return "a number";
    case FieldKind::Bool: return "true or false";
    default: return "a value";
    }
}

// The value of one key, or the reason it is refused.
// `whole`: the text gave it as a whole number too long for 64 bits.
std::optional<calc::BuildValue> readValue(const FieldInfo& f, const json& v, bool whole, Message& error) {
    const Message key = named(std::string(f.buildKey));
    auto wrongKind = [&] {
        error = words("%1: expected %2, got %3", {key, words(kindName(f.kind)), describeJson(v, whole)});
        return std::nullopt;
    };
    switch (f.kind) {
    case FieldKind::Text:
        if (!v.is_string()) return wrongKind();
        return calc::BuildValue{v.get<std::string>()};
    case FieldKind::Bool:
        if (!v.is_boolean()) return wrongKind();
        return calc::BuildValue{v.get<bool>()};
    case FieldKind::Double:
        if (!v.is_number()) return wrongKind();
        if (!usableAmount(v.get<double>())) {
            error = amountRefusal(std::string(f.buildKey), v);
            return std::nullopt;
        }
        return calc::BuildValue{v.get<double>()};
    case FieldKind::Int: {
        const std::optional<int> n = jsonInt(v);
        if (!n) return wrongKind();
        // A key without a range takes whatever int jsonInt yields.
        if (const std::optional<Range> r = rangeOf(f.buildKey); r && !inRange(*r, *n)) {
            error = words("%1: %2 is not %3", {key, named(std::to_string(*n)), describeRange(*r)});
            return std::nullopt;
        }
        return calc::BuildValue{*n};
    }
    default: error = words("%1: cannot be read", {key}); return std::nullopt;
    }
}

BuildCheck refuse(Message why) {
    BuildCheck c;
    // english() has to run before `why` is moved away.
    c.error = why.english();
    c.why = std::move(why);
    return c;
}

BuildCheck notJson(Message where) { return refuse(words("the text is not valid JSON (%1)", {std::move(where)})); }

}  // namespace

bool isUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // 0xC0 and 0xC1 could only begin overlong forms, so they fall through to the refusal
        // below.
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;       // no overlong forms
            else if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            else if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
        } else {
            return false;
        }
        // Makes sure the whole sequence is there before its later bytes are read; a text cut off
        // in the middle of a character is refused.
        if (n - i < len) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (std::size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// Sorted once, on the first call, and kept in a static, so the span stays valid between calls. The
// order decides which fault is reported first and in which order applyBuild stores the fields.
std::span<const FieldInfo* const> buildReadOrder() {
    static const auto order = [] {
        // The manual pairs of HP%, DEF% and Energy Recharge% (185..190) are read
        // right after the ATK% pair (173, 174).
        auto rank = [](const FieldInfo* f) {
            const int i = f->buildIndex;
            // Index 185 ranks 1741 and 190 ranks 1746, between 174 (1740) and 175 (1750). An index
            // of 194 would tie with 175.
            return i >= 185 ? (174 * 10 + (i - 184)) : i * 10;
        };
        std::vector<const FieldInfo*> v(calc::buildTextFields().begin(), calc::buildTextFields().end());
        std::stable_sort(v.begin(), v.end(), [&](auto a, auto b) { return rank(a) < rank(b); });
        return v;
    }();
    return order;
}

BuildCheck checkBuildText(std::string_view text) {
    const JsonInput in = readJson(text);
    switch (in.refusal) {
    case JsonInput::Refusal::None: break;
    case JsonInput::Refusal::NotJson: return notJson(position(text, in.byte));
    case JsonInput::Refusal::TooLarge: {
        // Valid JSON that no double holds: named by its key as a member of the
        // build, elsewhere by where it stands.
        const Message where = in.topMember ? named(in.at.back()) : position(text, in.byte);
        return refuse(words("%1: %2", {where, words("a number is out of range")}));
    }
    case JsonInput::Refusal::TooDeep:
        return refuse(words("the text is nested deeper than %1 levels", {named(std::to_string(kMaxJsonDepth))}));
    }
    const json& doc = in.value;
    if (!doc.is_object())
        return refuse(words("a build text is a JSON object, not %1",
                            {describeJson(doc, in.wholeBeyond64At(json::json_pointer()))}));

    CheckedBuild b;
    Message error;
    for (const FieldInfo* f : buildReadOrder()) {
        const auto it = doc.find(std::string(f->buildKey));
        const bool required = f->buildIndex <= kLastRequired;
        if (it == doc.end() && required) return refuse(words("%1: missing", {named(std::string(f->buildKey))}));
        // An absent optional field still gets an entry, so that applyBuild comes past its key. A
        // null in a required field goes on to readValue and is refused there.
        if (it == doc.end() || (it->is_null() && !required)) {
            b.entries.push_back({f, std::nullopt});
            continue;
        }
        const bool whole = in.wholeBeyond64At(json::json_pointer() / std::string(f->buildKey));
        std::optional<calc::BuildValue> v = readValue(*f, *it, whole, error);
        if (!v) return refuse(error);
        // The character goes into the build's own members, not into `entries`. Its field must be
        // of kind Text, or std::get throws.
        if (f->buildIndex == 1) {
            const auto* info = calc::data::findCharacter(std::get<std::string>(*v));
            if (!info)
                return refuse(words("%1: not one of the fifteen character keys", {named(std::string(f->buildKey))}));
            b.character = info->key;
            b.themeIndex = info->color;
            continue;
        }
        b.entries.push_back({f, std::move(v)});
    }
    BuildCheck c;
    c.build = std::move(b);
    return c;
}

void applyBuild(calc::MyHomePageState& s, const CheckedBuild& b, const LogLine& log) {
    auto say = [&](const std::string& line) {
        if (log) log(line);
    };
    s.currentcharacter = b.character;
    s.manualset = true;
    for (const CheckedBuild::Entry& e : b.entries) {
        const FieldInfo& f = *e.field;
        // An entry without a value leaves the field in the state as it was.
        if (e.value) {
            storeField(s, f, *e.value);
            // A linked field shows the same number as text: it is looked up by its key and written
            // only if it is a TextController. The field that links to it must be of kind Int, or
            // std::get throws.
            if (!f.linked.empty())
                if (const FieldInfo* c = calc::findField(f.linked))
                    if (auto m = std::get_if<calc::TextController calc::MyHomePageState::*>(&c->member))
                        (s.**m).text = calc::fmt::integer(std::get<int>(*e.value));
        }
        // These reactions run inside the loop, so they see the fields stored so far and still the
        // old values of those to come. The weapon entry must hold a value, which means that its
        // buildIndex may not pass kLastRequired.
        const std::string_view key = f.buildKey;
        // The catalog stores the key into `weapon` itself: hand it the checked
        // value, never a view of the field it overwrites.
        if (key == "weapon") calc::weaponstatcontrol(s, std::get<std::string>(*e.value));
        else if (key == "artifactBselect") calc::deriveSetFlags(s);
        else if (key == "level") say("level: " + calc::fmt::integer(s.level));
        else if (key == "artifactAselect") say("artifactAselect: " + s.artifactAselect);
        else if (key == "bennetbasicatk")
            say("bennetbasicatk: " + (e.value ? calc::fmt::integer(s.bennetbasicatk) : std::string("null")));
    }
    // Left to the end, when all entries have been stored.
    syncTickCounts(s);
}

}  // namespace share
