/*
 * Answers from fixed tables whether a build value is allowed and which state field it belongs to.
 * A key is first turned into a Range, and that Range then drives the check, the bounds and the
 * wording of a refusal, so the three agree only while the tables and the literal texts are changed
 * together. Field pointers for the five pieces are looked up by assembled names once, on first
 * use, and shared by the accessors and the tick count. Checking and storing are separate steps:
 * storeField tests a value's kind but not its range, so a caller checks first.
 */
#include "share/keytables.h"

#include <algorithm>
#include <array>
#include <climits>

#include "calc/data/weapon_curves.h"

namespace share {
namespace {

// Pairs a build key, spelled exactly as in the build text, with the range its value must lie in.
struct KeyRange {
    std::string_view key;
    Range range;
};
constexpr KeyRange kRanges[] = {
    {"level", Range::CharacterLevel},
    {"normalatklv", Range::Talent},
    {"eskilllv", Range::Talent},
    {"eburstlv", Range::Talent},
    {"Constellation", Range::Constellation},
    {"weaponlv", Range::WeaponLevel},
    {"weaponref", Range::Refinement},
    {"fstar", Range::Rarity},
    {"pstar", Range::Rarity},
    {"sstar", Range::Rarity},
    {"gstar", Range::Rarity},
    {"cstar", Range::Rarity},
    {"flv", Range::ArtifactLevel},
    {"plv", Range::ArtifactLevel},
    {"slv", Range::ArtifactLevel},
    {"glv", Range::ArtifactLevel},
    {"clv", Range::ArtifactLevel},
    {"artifact3mainstatcat", Range::SandsMain},
    {"artifact4mainstatcat", Range::GobletMain},
    {"artifact5mainstatcat", Range::CircletMain},
    {"enemylv", Range::EnemyLevel},
    {"enemytype", Range::EnemyType},
    {"bennetqlv", Range::BuffLevel},
    {"kujoelv", Range::BuffLevel},
    {"raidenelv", Range::BuffLevel},
    {"gorouelv", Range::BuffLevel},
    {"shenheelv", Range::BuffLevel},
    {"shenheqlv", Range::BuffLevel},
    {"yunjinqlv", Range::BuffLevel},
    {"monaqlv", Range::BuffLevel},
    {"yunjinpartynum", Range::PartyCount},
    {"manualbasicatk", Range::BaseAtk},
    {"elegyfortheendref", Range::Refinement},
    {"freedomswornref", Range::Refinement},
};

// Both lists must stay in ascending order, because boundsOf takes the first and last entries as
// the least and greatest value.
constexpr std::array<int, 10> kCharacterLevels = {1, 10, 20, 30, 40, 50, 60, 70, 80, 90};
constexpr std::array<int, 6> kArtifactLevels = {1, 4, 8, 12, 16, 20};

struct Span {
    int lo, hi;
};
// The closed interval of a range that is one; {0, -1} for the level-key ranges.
constexpr Span interval(Range r) {
    // The default's {0, -1} is an empty interval: no v is both >= 0 and <= -1, so a range added to
    // the enum without a case here refuses every value.
    switch (r) {
    case Range::Talent: return {1, 15};
    case Range::Constellation: return {0, 6};
    case Range::Refinement: return {1, 5};
    case Range::Rarity: return {4, 5};
    case Range::SandsMain: return {1, 5};
    case Range::GobletMain: return {1, 11};
    case Range::CircletMain: return {1, 7};
    case Range::EnemyType: return {1, 113};
    case Range::EnemyLevel: return {1, 100};
    case Range::BaseAtk: return {-1000000, 1000000};
    case Range::BuffLevel: return {1, 15};
    case Range::PartyCount: return {1, 4};
    default: return {0, -1};
    }
}

// The search compares each int key with the long long as it is, so a value too wide for an int
// cannot be cut down into a matching key.
template <class Keys>
bool isKey(const Keys& keys, long long v) {
    return std::find(keys.begin(), keys.end(), v) != keys.end();
}

// The position in this table is the stem index that subStatFields takes, and each stem is also the
// tail of a field name, so a changed spelling makes the lookup in pieceFields throw.
constexpr SubStem kStems[] = {
    {"atkpercent", StemKind::Percent, "FIGHT_PROP_ATTACK_PERCENT"},
    {"hppercent", StemKind::Percent, "FIGHT_PROP_HP_PERCENT"},
    {"defpercent", StemKind::Percent, "FIGHT_PROP_DEFENSE_PERCENT"},
    {"CDpercent", StemKind::Percent, "FIGHT_PROP_CRITICAL_HURT"},
    {"CRpercent", StemKind::Percent, "FIGHT_PROP_CRITICAL"},
    {"EM", StemKind::Whole, "FIGHT_PROP_ELEMENT_MASTERY"},
    {"ERpercent", StemKind::Percent, "FIGHT_PROP_CHARGE_EFFICIENCY"},
    {"atk", StemKind::Whole, "FIGHT_PROP_ATTACK"},
    {"hp", StemKind::Whole, "FIGHT_PROP_HP"},
    {"def", StemKind::Whole, "FIGHT_PROP_DEFENSE"},
};
constexpr std::size_t kStemCount = std::size(kStems);

// Showcase main-stat ids and the code each sets on the sands, goblet and circlet
// (0: that piece has no such main stat).
struct MainStatId {
    std::string_view propId;
    // Indexed by piece - 3: sands, goblet, circlet.
    std::array<int, 3> codes;
};
// clang-format off
constexpr MainStatId kMainStats[] = {
    {"FIGHT_PROP_HP_PERCENT", {1, 1, 1}},
    {"FIGHT_PROP_CHARGE_EFFICIENCY", {5, 0, 0}},
    {"FIGHT_PROP_DEFENSE_PERCENT", {3, 3, 3}},
    {"FIGHT_PROP_ATTACK_PERCENT", {2, 2, 2}},
    {"FIGHT_PROP_ELEMENT_MASTERY", {4, 4, 4}},
    {"FIGHT_PROP_PHYSICAL_ADD_HURT", {0, 5, 0}},
    {"FIGHT_PROP_FIRE_ADD_HURT", {0, 6, 0}},
    {"FIGHT_PROP_WATER_ADD_HURT", {0, 7, 0}},
    {"FIGHT_PROP_ICE_ADD_HURT", {0, 8, 0}},
    {"FIGHT_PROP_ELEC_ADD_HURT", {0, 9, 0}},
    {"FIGHT_PROP_WIND_ADD_HURT", {0, 10, 0}},
    {"FIGHT_PROP_ROCK_ADD_HURT", {0, 11, 0}},
    {"FIGHT_PROP_CRITICAL", {0, 0, 5}},
    {"FIGHT_PROP_CRITICAL_HURT", {0, 0, 6}},
    {"FIGHT_PROP_HEAL_ADD", {0, 0, 7}},
};
// clang-format on

const calc::FieldInfo& field(const std::string& name) {
    // A name the registry lacks throws here instead of leaving a null pointer in the table. The
    // address found is kept for the rest of the run, so registry entries must not move.
    const calc::FieldInfo* f = calc::findField(name);
    if (!f) throw std::logic_error("no state field " + name);
    return *f;
}

// The fields of one piece; subs runs parallel to kStems, and mainStat stays null for pieces 1 and
// 2.
struct PieceFields {
    std::array<SubStatFields, kStemCount> subs;
    const calc::FieldInfo* mainStat = nullptr;
    int calc::MyHomePageState::*count = nullptr;
};

// Built on the first call and then shared; should a lookup throw, the table stays unbuilt and the
// next call tries again. For piece 3 and stem 0 the names are "stat3atkpercent" and
// "stat3atkpercentOn", with "artifact3mainstatcat" and "stat3count" for the piece itself.
const std::array<PieceFields, 5>& pieceFields() {
    static const auto table = [] {
        std::array<PieceFields, 5> t{};
        for (int piece = 1; piece <= 5; ++piece) {
            PieceFields& p = t[piece - 1];
            const std::string prefix = "stat" + std::to_string(piece);
            for (std::size_t i = 0; i < kStemCount; ++i) {
                const std::string name = prefix + std::string(kStems[i].stem);
                p.subs[i] = {&field(name), &field(name + "On")};
            }
            if (piece >= 3) p.mainStat = &field("artifact" + std::to_string(piece) + "mainstatcat");
            // std::get throws if the count field is not an int member, so a changed field type
            // shows up when the table is built.
            p.count = std::get<int calc::MyHomePageState::*>(field(prefix + "count").member);
        }
        return t;
    }();
    return table;
}

}  // namespace

// The comparison is exact, case included: "Constellation" is found, "constellation" is not.
std::optional<Range> rangeOf(std::string_view buildKey) {
    for (const KeyRange& k : kRanges)
        if (k.key == buildKey) return k.range;
    return std::nullopt;
}

// Level ranges need an exact key, the others only the interval: character level 25 is refused
// though it lies between 20 and 30, while talent 7 passes. Taking a long long lets a caller test a
// value before narrowing it to int.
bool inRange(Range r, long long v) {
    switch (r) {
    case Range::CharacterLevel: return isKey(kCharacterLevels, v);
    case Range::WeaponLevel: return isKey(calc::data::kWeaponLevels, v);
    case Range::ArtifactLevel: return isKey(kArtifactLevels, v);
    default: {
        const Span s = interval(r);
        return v >= s.lo && v <= s.hi;
    }
    }
}

// For the level ranges these are only the outer ends, not a promise about what lies between:
// ArtifactLevel gives 1 and 20, yet inRange refuses 2.
Bounds boundsOf(Range r) {
    switch (r) {
    case Range::CharacterLevel: return {kCharacterLevels.front(), kCharacterLevels.back()};
    case Range::WeaponLevel: return {calc::data::kWeaponLevels.front(), calc::data::kWeaponLevels.back()};
    case Range::ArtifactLevel: return {kArtifactLevels.front(), kArtifactLevels.back()};
    default: {
        const Span s = interval(r);
        return {s.lo, s.hi};
    }
    }
}

// The level and rarity texts are written out by hand and must follow the tables; the rest take
// their numbers from interval, as in "within 1..15" for Talent.
Message describeRange(Range r) {
    switch (r) {
    case Range::CharacterLevel: return words("one of 1, 10, 20, ..., 90");
    case Range::WeaponLevel: return words("one of 1, 5, 10, ..., 90");
    case Range::ArtifactLevel: return words("one of 1, 4, 8, 12, 16, 20");
    case Range::Rarity: return words("4 or 5");
    default: {
        const Span s = interval(r);
        return words("within %1..%2", {named(std::to_string(s.lo)), named(std::to_string(s.hi))});
    }
    }
}

// NaN fails both comparisons and the infinities fail one, so each is refused without a test of its
// own.
bool usableAmount(double v) { return v >= -kAmountBound && v <= kAmountBound; }

// The limits are literal text and must be changed along with kAmountBound. The inner message is
// passed as an argument, so it stays a translatable phrase of its own.
Message amountRefusal(const std::string& key, const nlohmann::json& v) {
    return words("%1: %2 is not %3",
                 {named(key), named(v.dump()), words("within %1..%2", {named("-1e9"), named("1e9")})});
}

Message describeJson(const nlohmann::json& v, bool whole) {
    // Must come before the switch, which would otherwise describe 18446744073709551616, held as a
    // double, as a number with a decimal point or exponent.
    if (whole && v.is_number_float()) return words("an integer beyond the integer range");
    switch (v.type()) {
    case nlohmann::json::value_t::null: return named("null");
    case nlohmann::json::value_t::boolean: return words("a boolean");
    case nlohmann::json::value_t::string: return words("a string");
    case nlohmann::json::value_t::array: return words("an array");
    case nlohmann::json::value_t::object: return words("an object");
    case nlohmann::json::value_t::number_float: return words("a number with a decimal point or exponent");
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return words(jsonInt(v) ? "an integer" : "an integer beyond the integer range");
    default: return words("an unreadable value");
    }
}

std::optional<int> jsonInt(const nlohmann::json& v) {
    // Unsigned has to be tested first, because is_number_integer is also true for unsigned values:
    // read as int64, 18446744073709551615 would turn into -1 and pass as an int. Here 3000000000
    // exceeds INT_MAX and gives nullopt.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::span<const SubStem> subStems() { return kStems; }

// The pointer returned leads into the static table, so it stays valid and the caller does not own
// it.
const SubStem* findSubStem(std::string_view propId) {
    for (const SubStem& s : kStems)
        if (s.propId == propId) return &s;
    return nullptr;
}

// Both at() calls throw std::out_of_range on a bad index; piece 0 becomes a huge unsigned index
// and throws as well.
SubStatFields subStatFields(int piece, std::size_t stem) { return pieceFields().at(piece - 1).subs.at(stem); }

const calc::FieldInfo* mainStatField(int piece) { return pieceFields().at(piece - 1).mainStat; }

std::optional<int> mainStatCode(int piece, std::string_view propId) {
    // Unlike the field accessors, a piece without a choice of main stat yields nullopt rather than
    // an exception; the test also keeps piece - 3 within the three codes.
    if (piece < 3 || piece > 5) return std::nullopt;
    // "FIGHT_PROP_CRITICAL" on piece 5 reads codes[2] and gives 5; on piece 4 it reads codes[1],
    // which is 0, and so gives nullopt.
    for (const MainStatId& m : kMainStats)
        if (m.propId == propId && m.codes[piece - 3] != 0) return m.codes[piece - 3];
    return std::nullopt;
}

// Overwrites whatever counts the state held, so it belongs after the last change to a switch.
void syncTickCounts(calc::MyHomePageState& s) {
    for (const PieceFields& p : pieceFields()) {
        int on = 0;
        // A switch that is on adds 1, so the count runs from 0 to 10.
        for (const SubStatFields& f : p.subs) on += s.*std::get<bool calc::MyHomePageState::*>(f.on->member);
        s.*p.count = on;
    }
}

void storeField(calc::MyHomePageState& s, const calc::FieldInfo& f, const calc::BuildValue& v) {
    // The visit picks the branch by the member's type, and get_if then requires the value to hold
    // that same type. Nothing is converted: an int offered to a double field leaves the field as
    // it was.
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, int calc::MyHomePageState::*>) {
                if (auto p = std::get_if<int>(&v)) s.*member = *p;
            } else if constexpr (std::is_same_v<M, double calc::MyHomePageState::*>) {
                if (auto p = std::get_if<double>(&v)) s.*member = *p;
            } else if constexpr (std::is_same_v<M, bool calc::MyHomePageState::*>) {
                if (auto p = std::get_if<bool>(&v)) s.*member = *p;
            } else if constexpr (std::is_same_v<M, std::string calc::MyHomePageState::*>) {
                if (auto p = std::get_if<std::string>(&v)) s.*member = *p;
            }
        },
        f.member);
}

}  // namespace share
