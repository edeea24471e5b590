// The "Manual Adjusts" section: eleven switch chips, each with a number field
// for its amount.
#include "view/home/slots.h"
#include "view/options/controls.h"
#include "view/options/manual.h"

namespace view::options {

std::span<const ManualAdjust> manualAdjustTable() {
    static const ManualAdjust kAdjusts[] = {
        {"ATK", "", &S::manualatkOn, "Bonus atk", ":", "manualatk", &S::manualatkcontroller, 4, 100},
        {"Crit Rate", "%", &S::manualCRpercentOn, "Bonus Crit Rate", "%:", "manualCRpercent",
         &S::manualCRpercentcontroller, 2, 100},
        {"ATK", "%", &S::manualatkpercentOn, "Bonus atk", "%:", "manualatkpercent", &S::manualatkpercentcontroller, 3,
         100},
        {"Crit Damage", "%", &S::manualCDpercentOn, "Bonus Crit Damage", "%:", "manualCDpercent",
         &S::manualCDpercentcontroller, 3, 120},
        {"EM", "", &S::manualEMOn, "Bonus EM", ":", "manualEM", &S::manualEMcontroller, 3, 100},
        {"Damage Bonus", "%", &S::manualDMGpercentOn, "Damage Bonus", "%:", "manualDMGpercent",
         &S::manualDMGpercentcontroller, 3, 100},
        {"RES debuff", "", &S::manualresdebuffOn, "Enemy Res Decrease", ":", "manualresdebuff",
         &S::manualresdebuffcontroller, 2, 120},
        {"Basic ATK", "", &S::manualbasicatkOn, "Bonus basic atk", ":", "manualbasicatk",
         &S::manualbasicatkcontroller, 4, 100},
        {"HP", "%", &S::manualhppercentOn, "Bonus hp", "%:", "manualhppercent", &S::manualhppercentcontroller, 3,
         120},
        {"DEF", "%", &S::manualdefpercentOn, "Bonus def", "%:", "manualdefpercent", &S::manualdefpercentcontroller, 3,
         100},
        {"Energy Recharge", "%", &S::manualERpercentOn, "Bonus ER", "%:", "manualERpercent",
         &S::manualERpercentcontroller, 3, 120},
    };
    return kAdjusts;
}

}  // namespace view::options

namespace view::home {

// Six wrapping rows of pairs (two per row, Energy Recharge alone); the second
// pair of a row sits in a centred group 280 wide (narrower in a narrow column,
// where the pair is drawn smaller to fit); the first three rows are
// centred, the last three start-aligned with 10-high gaps before the fifth and sixth.
std::vector<Node> manualAdjusts(const State& s, const Env& env) {
    using namespace options;
    auto pair = [&](const ManualAdjust& a) {
        std::vector<Node> out;
        const std::string key(a.amount);
        out.push_back(chipNode({key + "On", env.tr(a.chip) + a.chipEnd, s.*a.flag, false, true, red(300), red(200),
                                Press::toggle(a.flag)}));
        out.push_back(numberBox(s, {a.amount, a.controller, env.tr(a.label) + a.labelEnd, a.maxChars, a.width}));
        out.push_back(hgap(10).keyed(key + "-gap"));
        return out;
    };
    const auto adjusts = manualAdjustTable();
    std::vector<Node> out;
    for (std::size_t i = 0, line = 0; i < adjusts.size(); i += 2, ++line) {
        std::vector<Node> items = pair(adjusts[i]);
        if (i + 1 < adjusts.size())
            items.push_back(centredGroup(280, row(pair(adjusts[i + 1]), FlexStyle{0, Align::Center, Align::Center}))
                                .keyed(std::string(adjusts[i + 1].amount) + "-group"));
        if (line >= 4) out.push_back(vgap(10).keyed("gap" + std::to_string(line)));
        Node r = wrap(std::move(items));
        r.mainAlign = line < 3 ? Align::Center : Align::Start;
        out.push_back(std::move(r).keyed("line" + std::to_string(line + 1)));
    }
    return out;
}

}  // namespace view::home
