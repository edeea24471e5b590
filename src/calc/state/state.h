#pragma once
// The calculator state: every input, intermediate value, result, data table and
// text controller of the home screen, one object for the application's life.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/table.h"

namespace calc {

// Plain text holder; the view layer binds it to a real text field.
struct TextController {
    std::string text;
    bool operator==(const TextController&) const = default;
};

#define CALC_T(...) __VA_ARGS__
#define CALC_D(...) __VA_ARGS__
#define FIELD(kind, type, name, def, bt, key, linked) type name = def;

struct AppFields {
#include "calc/state/fields/app.inc"
};
struct StatsFields {
#include "calc/state/fields/stats.inc"
};
struct EquipFields {
#include "calc/state/fields/equip.inc"
};
struct PieceFields {
#include "calc/state/fields/artifact1.inc"
#include "calc/state/fields/artifact2.inc"
#include "calc/state/fields/artifact3.inc"
#include "calc/state/fields/artifact4.inc"
#include "calc/state/fields/artifact5.inc"
};
struct EnemyFields {
#include "calc/state/fields/enemy.inc"
};
struct ResultFields {
#include "calc/state/fields/results.inc"
};
struct CharacterOptionFields {
#include "calc/state/fields/charopts.inc"
};
struct SetFlagFields {
#include "calc/state/fields/setflags.inc"
};
struct WeaponOptionFields {
#include "calc/state/fields/weaponopts.inc"
};
struct TeamFields {
#include "calc/state/fields/team.inc"
};
struct ManualFields {
#include "calc/state/fields/manual.inc"
};
struct DisplayFields {
#include "calc/state/fields/display.inc"
};

#undef FIELD

class MyHomePageState : public AppFields,
                        public StatsFields,
                        public EquipFields,
                        public PieceFields,
                        public EnemyFields,
                        public ResultFields,
                        public CharacterOptionFields,
                        public SetFlagFields,
                        public WeaponOptionFields,
                        public TeamFields,
                        public ManualFields,
                        public DisplayFields {
public:
    // Every default, then every table, controller and the showcase slots.
    MyHomePageState();

    // Rebuild trigger: a null text does nothing; any other text is stored and a
    // rebuild is requested, also when the text is unchanged.
    void _setLabel(const std::optional<std::string>& text);

    // Counts rebuild requests; the store compares it to decide to run a pass.
    unsigned rebuildRequests = 0;

    // Unreleased-content mode, switched on by the stroke pattern over the home
    // screen. Nothing reads it; it is not part of the build text nor kept.
    bool spoilermode = false;
};

}  // namespace calc
