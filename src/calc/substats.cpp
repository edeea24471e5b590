/*
 * Reads and edits the substat rows of the artifact pieces by slider, arrow and switch. A piece
 * number (from 1) and a row number (from 0) are resolved to member pointers, and the edits bound
 * or round a value before storing it. A pair out of range reads as zero, false or empty; an edit
 * on it changes nothing and calls no rebuild. The rebuild callback may be empty.
 */
#include "calc/substats.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "calc/format.h"

namespace calc {
namespace {

using S = MyHomePageState;

// One row number indexes both this table and the member pointers of a piece, so the two must keep
// the same order.
constexpr std::array<SubStatRow, kSubStatRowCount> kRows{{
    {"ATK", "%:", "atkpercent", SubStatKind::Decimal, 34.8, 0.1},
    {"HP", "%:", "hppercent", SubStatKind::Decimal, 34.8, 0.1},
    {"DEF", "%:", "defpercent", SubStatKind::Decimal, 43.8, 0.1},
    {"Critical Rate", "%:", "CRpercent", SubStatKind::Decimal, 23.4, 0.1},
    {"Critical Damage", "%:", "CDpercent", SubStatKind::Decimal, 46.8, 0.1},
    {"Elemental Mastery", ":", "EM", SubStatKind::Integer, 138, 1},
    {"Energy Recharge", "%:", "ERpercent", SubStatKind::Decimal, 39, 0.1},
    {"HP", ":", "hp", SubStatKind::Integer, 1794, 1},
    {"ATK", ":", "atk", SubStatKind::Integer, 114, 1},
    {"DEF", ":", "def", SubStatKind::Integer, 138, 1},
}};

// Pieces count from 1, so piece 1 is index 0; anything outside the range gives null.
const SubStatPiece* pieceAt(int piece) {
    return piece >= 1 && piece <= kSubStatPieces ? &kSubStatFields[std::size_t(piece - 1)] : nullptr;
}

const SubStatFields* rowAt(int piece, int row) {
    const SubStatPiece* p = pieceAt(piece);
    return p && row >= 0 && row < kSubStatRowCount ? &p->rows[std::size_t(row)] : nullptr;
}

// A null decimal pointer marks an integer row.
double read(const S& s, const SubStatFields& f) { return f.decimal ? s.*f.decimal : double(s.*f.integer); }

// Stores a value the caller has bounded (and made whole for an integer row).
void write(S& s, const SubStatFields& f, double v) {
    if (f.decimal) s.*f.decimal = v == 0 ? 0.0 : v;  // never a negative zero
    else s.*f.integer = static_cast<int>(v);
}

// One arrow press in direction dir (+1 up, -1 down); the bound is tested on the
// value as it stands, and a step past it stores the bound.
void step(S& s, int piece, int row, int dir, const Rebuild& rebuild) {
    const SubStatFields* f = rowAt(piece, row);
    if (!f) return;
    const SubStatRow& r = kRows[std::size_t(row)];
    const double v = read(s, *f);
    // A value already above the maximum is not pulled back by an up press: 50 on a row limited to
    // 34.8 stays 50, while a down press gives 49.9.
    if (dir > 0 ? v < r.max : v > 0) {
        double next = v + dir * r.step;
        // Stops binary drift: 0.2 + 0.1 would give 0.30000000000000004, and rounding stores 0.3.
        if (r.kind == SubStatKind::Decimal) next = roundToTenth(next);
        write(s, *f, dir > 0 ? std::min(next, r.max) : std::max(next, 0.0));
    }
    // Runs even when the value was at its bound and did not change.
    if (rebuild) rebuild();
}

}  // namespace

const std::array<SubStatRow, kSubStatRowCount>& substatRows() { return kRows; }

std::string substatPrefix(int piece) { return "stat" + std::to_string(piece); }

double substatValue(const S& s, int piece, int row) {
    const SubStatFields* f = rowAt(piece, row);
    return f ? read(s, *f) : 0.0;
}

bool substatTicked(const S& s, int piece, int row) {
    const SubStatFields* f = rowAt(piece, row);
    return f && s.*f->on;
}

std::string substatValueText(const S& s, int piece, int row) {
    const SubStatFields* f = rowAt(piece, row);
    if (!f) return {};
    return f->decimal ? fmt::shortest(s.*f->decimal) : fmt::integer(s.*f->integer);
}

// Counts the switches afresh instead of reading the piece's stored count.
int substatTicks(const S& s, int piece) {
    const SubStatPiece* p = pieceAt(piece);
    if (!p) return 0;
    return int(std::count_if(p->rows.begin(), p->rows.end(), [&](const SubStatFields& f) { return s.*f.on; }));
}

// Going through one-decimal text yields the double nearest to that decimal, which prints back
// short. Infinities and NaN come back unchanged.
double roundToTenth(double v) {
    if (!std::isfinite(v)) return v;
    const std::string text = fmt::fixed(v, 1);
    double out = v;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

void slidesubstat(S& s, int piece, int row, double position, const Rebuild& rebuild) {
    const SubStatFields* f = rowAt(piece, row);
    // NaN must be refused here, because clamp would let it through.
    if (!f || std::isnan(position)) return;
    const SubStatRow& r = kRows[std::size_t(row)];
    const double x = std::clamp(position, 0.0, r.max);
    // Integer rows drop the fraction, so 137.9 becomes 137, while 34.76 on a decimal row becomes
    // 34.8. Decimal maxima have one decimal, so rounding cannot exceed them.
    write(s, *f, r.kind == SubStatKind::Decimal ? roundToTenth(x) : std::trunc(x));
    if (rebuild) rebuild();
}

void increasesubstat(S& s, int piece, int row, const Rebuild& rebuild) { step(s, piece, row, +1, rebuild); }

void decreasesubstat(S& s, int piece, int row, const Rebuild& rebuild) { step(s, piece, row, -1, rebuild); }

// Switching off is never limited, and neither is ticking a row that is already on. A tick refused
// by the limit returns before any rebuild.
void ticksubstat(S& s, int piece, int row, bool ticked, const Rebuild& rebuild) {
    const SubStatFields* f = rowAt(piece, row);
    if (!f) return;
    // The limit counts the switches themselves, so a piece whose switches were set
    // elsewhere (an import) is neither locked nor let past four.
    if (ticked && !(s.*f->on) && substatTicks(s, piece) >= kMaxSubStatTicks) return;
    s.*f->on = ticked;
    if (rebuild) rebuild();
    s.*pieceAt(piece)->count = substatTicks(s, piece);
}

void tapsubstat(const Rebuild& rebuild) {
    if (rebuild) rebuild();
}

}  // namespace calc
