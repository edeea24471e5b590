#pragma once
// The tables both imports go by (a build text and a showcase entry): which
// values a key may take, the ten sub-stat stems of a piece with their showcase
// ids, the main-stat codes of each piece, and the one way a checked value is
// stored into its field.
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/state/buildmap.h"
#include "calc/state/registry.h"
#include "share/message.h"

namespace share {

// ---- Values the engine looks up ----

// Which values of an integer key the engine can take: a table's keys for the
// values it looks up, the enemy levels its DEF factor can divide by, and the base
// ATK that every ATK percentage multiplies. An amount it only adds up may be any
// int: its sums are made wide enough for it.
enum class Range {
    CharacterLevel,  // 1, 10, 20, ..., 90
    WeaponLevel,     // 1, 5, 10, ..., 90
    Talent,          // 1..15
    Constellation,   // 0..6
    Refinement,      // 1..5
    Rarity,          // 4 or 5
    ArtifactLevel,   // 1, 4, 8, 12, 16, 20
    SandsMain,       // main-stat codes of piece 3: 1..5
    GobletMain,      // piece 4: 1..11
    CircletMain,     // piece 5: 1..7
    EnemyType,       // 1..113
    EnemyLevel,      // 1..100: at -(level + 200) the DEF factor's divisor is zero
    BaseAtk,         // -1000000..1000000: see kAmountBound
    BuffLevel,       // 1..15
    PartyCount,      // 1..4
};
// The range of a build key; nullopt for the integer keys no table looks up.
std::optional<Range> rangeOf(std::string_view buildKey);
bool inRange(Range r, long long v);
// The least and the greatest value a range takes.
struct Bounds {
    long long lo, hi;
};
Bounds boundsOf(Range r);
// What the range allows, for messages: "one of 1, 10, 20, ..., 90", "within 1..15".
Message describeRange(Range r);

// A floating-point amount (a sub stat's percent) the engine can use: within
// -1e9..1e9. A percentage multiplies a base before it is summed; with the base
// ATK within its range and every whole amount within an int, the largest total
// (ATK, under 1e14) stays far below 2^53, where a double stops holding every
// whole number, so each sum a panel shows adds up to its digits.
inline constexpr double kAmountBound = 1e9;
bool usableAmount(double v);
// "<key>: <value> is not within -1e9..1e9".
Message amountRefusal(const std::string& key, const nlohmann::json& v);

// ---- JSON kinds ----

// What a JSON value is, for messages: "a string", "null", "an array",
// "a number with a decimal point or exponent" ... A value the text gave as a
// whole number too long for 64 bits (JsonInput::wholeBeyond64) is read as a
// double: `whole` says it was an integer all the same.
Message describeJson(const nlohmann::json& v, bool whole = false);
// A JSON integer literal that fits an int (80, not 80.0, 8e1 or 3000000000).
std::optional<int> jsonInt(const nlohmann::json& v);

// ---- Sub stats and main stats of the five pieces ----

enum class StemKind { Percent, Whole };
struct SubStem {
    std::string_view stem;    // "atkpercent" ... as in stat1atkpercent
    StemKind kind;            // Percent: a double field; Whole: an int field
    std::string_view propId;  // the showcase's sub-stat id
};
// The ten stems in build-text order, which is also the order the showcase ids
// are tried in.
std::span<const SubStem> subStems();
const SubStem* findSubStem(std::string_view propId);  // whole-text match, case included

struct SubStatFields {
    const calc::FieldInfo* value;
    const calc::FieldInfo* on;
};
// The value and switch fields of piece 1..5 and a stem index 0..9.
SubStatFields subStatFields(int piece, std::size_t stem);
// The main-stat category field of piece 3..5; nullptr for the flower and plume.
const calc::FieldInfo* mainStatField(int piece);
// The code a showcase main-stat id sets on piece 3..5; nullopt when the piece's
// column has no such id.
std::optional<int> mainStatCode(int piece, std::string_view propId);

// Sets each piece's tick count to the number of its sub-stat switches that are on.
void syncTickCounts(calc::MyHomePageState& s);

// ---- Storing ----

// Stores a value of the field's own kind (the checkers guarantee it; a value of
// another kind is ignored).
void storeField(calc::MyHomePageState& s, const calc::FieldInfo& f, const calc::BuildValue& v);

}  // namespace share
