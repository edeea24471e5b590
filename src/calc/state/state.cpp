/*
 * Fills the lookup tables of a new state and handles its rebuild request. The members already hold
 * their defaults from the field lists when the constructor body runs; the body then assigns the
 * tables, using small helpers that turn plain value lists into keyed ones. Several tables are
 * copies of one shared list.
 */
#include "calc/state/state.h"

#include "calc/data/weapon_curves.h"

namespace calc {
namespace {

// Keys follow position: the first value is level 1, the fifteenth level 15. The count is not
// checked, so a shorter list would leave the top levels without an entry.
Table<int, double> levelTable15(std::initializer_list<double> values) {
    Table<int, double> t;
    int lv = 1;
    for (double v : values) t.set(lv++, v);
    return t;
}

// The same numbering for tables with whole-number values.
Table<int, int> levelTable15i(std::initializer_list<int> values) {
    Table<int, int> t;
    int lv = 1;
    for (int v : values) t.set(lv++, v);
    return t;
}

// Builds two rows keyed 4 and 5, each mapping an artifact level to a value. In a1hpmap, row 5 at
// level 20 holds 4780.
template <class V>
MainStatTable<V> mainStat(std::initializer_list<V> four, std::initializer_list<V> five) {
    // A row may have at most six values, or the index would run past this array. The four-star
    // lists repeat their level 16 value, so a lookup at 20 finds an entry too.
    static constexpr int kLevels[] = {1, 4, 8, 12, 16, 20};
    auto row = [](std::initializer_list<V> values) {
        Table<int, V> t;
        int i = 0;
        for (V v : values) t.set(kLevels[i++], v);
        return t;
    };
    return MainStatTable<V>{{4, row(four)}, {5, row(five)}};
}

}  // namespace

MyHomePageState::MyHomePageState() {
    // The default weapon's two tables, as the weapon catalog loads them.
    weaponatkmap = data::weaponAtkCurve(data::AtkCurve::A8);
    weaponatkpercentmap = data::weaponSubCurve(data::SubCurve::S15);

    static constexpr double kReactionBase[90] = {
        8,   9,   9,   10,  11,  12,  12,  13,  16,  17,  18,  20,  22,  23,  27,  29,  31,  34,
        37,  40,  42,  46,  48,  51,  53,  56,  59,  61,  64,  68,  71,  75,  78,  81,  85,  88,
        92,  96,  100, 104, 108, 112, 117, 122, 128, 134, 141, 148, 155, 162, 168, 175, 182, 189,
        199, 208, 217, 226, 236, 246, 257, 270, 283, 296, 312, 326, 340, 354, 368, 383, 397, 412,
        426, 439, 457, 473, 490, 506, 522, 538, 555, 571, 588, 605, 627, 644, 663, 682, 703, 723};
    // Levels start at 1 and the array at 0, so level 90 takes index 89, which is 723.
    for (int lv = 1; lv <= 90; ++lv) reactionbasemap.set(lv, kReactionBase[lv - 1]);

    // Only multiples of ten, and level 1, are keys here.
    levelEMmap.set("xiangling",
                   Table<int, int>{
                       {1, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 24}, {60, 48}, {70, 48}, {80, 72}, {90, 96}});

    a1hpmap = mainStat<int>({828, 1377, 2108, 2839, 3571, 3571}, {920, 1530, 2342, 3155, 3967, 4780});
    a2atkmap = mainStat<int>({54, 90, 137, 185, 232, 232}, {60, 100, 152, 205, 258, 311});
    // Shared by the HP, ATK and elemental main stats; a change here reaches every table assigned
    // from it below.
    const auto hpAtkElemental =
        mainStat<double>({8.1, 13.4, 20.6, 27.7, 34.8, 34.8}, {9, 14.9, 22.8, 30.8, 38.7, 46.6});
    const auto defPhysical =
        mainStat<double>({10.1, 16.8, 25.7, 34.6, 43.5, 43.5}, {11.2, 18.6, 28.6, 38.5, 48.4, 58.3});
    const auto em = mainStat<int>({32, 54, 82, 111, 139, 139}, {36, 60, 91, 123, 155, 187});
    a3HPpercentMainmap = hpAtkElemental;
    a3atkpercentMainmap = hpAtkElemental;
    a3defpercentMainmap = defPhysical;
    a3ERpercentMainmap = mainStat<double>({9, 14.9, 22.8, 30.8, 38.7, 38.7}, {10, 16.6, 25.4, 34.2, 43, 51.8});
    a3EMmainmap = em;
    a4HPpercentMainmap = hpAtkElemental;
    a4atkpercentMainmap = hpAtkElemental;
    a4defpercentMainmap = defPhysical;
    a4EMmainmap = em;
    a4PhysicalDMGpercentMainmap = defPhysical;
    a4ElementalDMGpercentMainmap = hpAtkElemental;
    a5HPpercentMainmap = hpAtkElemental;
    a5atkpercentMainmap = hpAtkElemental;
    a5defpercentMainmap = defPhysical;
    a5EMmainmap = em;
    a5CRmainmap = mainStat<double>({5.4, 9, 13.7, 18.5, 23.2, 23.2}, {6, 9.9, 15.2, 20.5, 25.8, 31.1});
    a5CDmainmap = mainStat<double>({10.8, 17.9, 27.4, 36.9, 46.4, 46.4}, {12, 19.9, 30.5, 41, 51.6, 62.2});

    // From level 9 the value stays at 0.3; it is repeated so that all fifteen levels have a key.
    raidenemap = levelTable15({0.22, 0.23, 0.24, 0.25, 0.26, 0.27, 0.28, 0.29, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3});
    bennetqmap = levelTable15({56, 60.2, 64.4, 70, 74.2, 78.4, 84, 89.6, 95.2, 100.8, 106.4, 112, 119, 126, 133});
    kujoemap = levelTable15(
        {42.96, 46.18, 49.4, 53.7, 56.92, 60.14, 64.44, 68.74, 73.03, 77.33, 81.62, 85.92, 91.29, 96.66, 102.03});
    gorouemap = levelTable15i({206, 222, 237, 258, 273, 289, 309, 330, 350, 371, 392, 412, 438, 464, 490});
    shenheemap = levelTable15(
        {45.66, 49.08, 52.5, 57.07, 60.49, 63.92, 68.48, 73.05, 77.62, 82.18, 86.75, 91.31, 97.02, 102.73, 108.43});
    shenheqmap = levelTable15({6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15, 15, 15, 15});
    yunjinqmap = levelTable15(
        {32.16, 34.57, 36.98, 40.2, 42.61, 45.02, 48.24, 51.46, 54.67, 57.89, 61.1, 64.32, 68.34, 72.36, 76.38});
    // The keys run from 1 to 4 and are not talent levels. The last step is larger than the others
    // (7.5 to 11.5), so the values cannot be computed as 2.5 times the key.
    yunjinpartymap = Table<int, double>{{1, 2.5}, {2, 5}, {3, 7.5}, {4, 11.5}};
    monaqmap = levelTable15i({42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 60, 60, 60, 60, 60});

    // Creates eight empty slots, so indexes 0 to 7 are valid from the start.
    showcasecharacters.assign(8, std::nullopt);
}

// An empty string is not null: it is stored and counted like any other text. The label is set
// before the counter moves.
void MyHomePageState::_setLabel(const std::optional<std::string>& text) {
    if (!text) return;
    dialoglabel = *text;
    ++rebuildRequests;
}

}  // namespace calc
