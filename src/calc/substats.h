#pragma once
// The sub stats of the five artifact pieces as their editor works on them: the
// ten rows, reading a row, and the five operations of the editor's controls.
//
// The operations write the state directly and call `rebuild` (the rebuild
// trigger) where the home screen must recompute; a refused tick calls nothing.
// A piece outside 1..5 or a row outside 0..9 is no row: nothing is read as set,
// nothing is written and nothing is called.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "calc/state/state.h"

namespace calc {

enum class SubStatKind { Decimal, Integer };

struct SubStatRow {
    std::string_view label;      // translation key; rows 0/8, 1/7, 2/9 share one
    std::string_view separator;  // "%:" for percentages, ":" for the rest
    std::string_view stem;       // field name after the piece prefix ("atkpercent")
    SubStatKind kind;
    double max;   // the slider's end and the bound of a step up; 0 is the other
    double step;  // one arrow press
};

inline constexpr int kSubStatPieces = 5;
inline constexpr int kSubStatRowCount = 10;
// A piece counts at most this many switched-on sub stats.
inline constexpr int kMaxSubStatTicks = 4;

// The rows in the editor's order, top to bottom.
const std::array<SubStatRow, kSubStatRowCount>& substatRows();
enum class SubStat { AtkPercent, HpPercent, DefPercent, CritRate, CritDamage, EM, ER, Hp, Atk, Def };

// One row's fields of one piece: its value (one of the two members, after the
// row's kind) and its switch.
struct SubStatFields {
    double MyHomePageState::*decimal = nullptr;
    int MyHomePageState::*integer = nullptr;
    bool MyHomePageState::*on = nullptr;
};

struct SubStatPiece {
    std::array<SubStatFields, kSubStatRowCount> rows;
    int MyHomePageState::*count;
};

// The same field names over each piece prefix, in the row order above. Constant
// here, so the stat terms that read them compile to plain field reads.
#define CALC_SUBSTAT_D(P, stem) \
    SubStatFields { &MyHomePageState::P##stem, nullptr, &MyHomePageState::P##stem##On }
#define CALC_SUBSTAT_I(P, stem) \
    SubStatFields { nullptr, &MyHomePageState::P##stem, &MyHomePageState::P##stem##On }
#define CALC_SUBSTAT_PIECE(P)                                                                        \
    SubStatPiece {                                                                                   \
        {CALC_SUBSTAT_D(P, atkpercent), CALC_SUBSTAT_D(P, hppercent), CALC_SUBSTAT_D(P, defpercent), \
         CALC_SUBSTAT_D(P, CRpercent),  CALC_SUBSTAT_D(P, CDpercent), CALC_SUBSTAT_I(P, EM),         \
         CALC_SUBSTAT_D(P, ERpercent),  CALC_SUBSTAT_I(P, hp),        CALC_SUBSTAT_I(P, atk),        \
         CALC_SUBSTAT_I(P, def)},                                                                    \
            &MyHomePageState::P##count                                                               \
    }

inline constexpr std::array<SubStatPiece, kSubStatPieces> kSubStatFields{
    CALC_SUBSTAT_PIECE(stat1), CALC_SUBSTAT_PIECE(stat2), CALC_SUBSTAT_PIECE(stat3),
    CALC_SUBSTAT_PIECE(stat4), CALC_SUBSTAT_PIECE(stat5),
};

#undef CALC_SUBSTAT_PIECE
#undef CALC_SUBSTAT_I
#undef CALC_SUBSTAT_D

// The fields of a row of a piece (1..5) that exists.
constexpr const SubStatFields& substatFields(int piece, SubStat row) {
    return kSubStatFields[std::size_t(piece - 1)].rows[std::size_t(row)];
}

// "stat" and the piece number: the prefix of the piece's field names.
std::string substatPrefix(int piece);

// Reading one row (piece 1 flower .. 5 circlet, row 0..9).
double substatValue(const MyHomePageState& s, int piece, int row);  // an integer converted
bool substatTicked(const MyHomePageState& s, int piece, int row);
// The value as it is shown: plain digits, or the shortest decimal with a digit
// after the point (10 -> "10.0", 12.34 stays); "" for no row.
std::string substatValueText(const MyHomePageState& s, int piece, int row);
// How many of the piece's ten switches are on.
int substatTicks(const MyHomePageState& s, int piece);

// The nearest tenth of the exact binary value, an exact half away from zero
// (12.35 -> 12.3, 0.25 -> 0.3).
double roundToTenth(double v);

using Rebuild = std::function<void()>;

// Slider moved to a position: a decimal row stores it to the nearest tenth, an
// integer row with its fraction cut off.
void slidesubstat(MyHomePageState& s, int piece, int row, double position, const Rebuild& rebuild);
// One step up while below the maximum, one down while above 0; a step that would
// pass its bound stores the bound. The trigger runs whether or not the value moved.
void increasesubstat(MyHomePageState& s, int piece, int row, const Rebuild& rebuild);
void decreasesubstat(MyHomePageState& s, int piece, int row, const Rebuild& rebuild);
// Ticking a fifth switch on is refused; unticking is always accepted. The piece's
// tick count follows the switches.
void ticksubstat(MyHomePageState& s, int piece, int row, bool ticked, const Rebuild& rebuild);
// A tap on the row: only the trigger.
void tapsubstat(const Rebuild& rebuild);

}  // namespace calc
