/*
 * Finds talent numbers by character key, row key and level, each lookup building on the one before
 * it.
 */
#include "calc/kits/talents.h"

namespace calc::kits {

TalentTable talentmap(std::string_view c) {
    if (c == "ganyu") return ganyuTalents();
    if (c == "yoimiya") return yoimiyaTalents();
    if (c == "ayaka") return ayakaTalents();
    if (c == "raiden") return raidenTalents();
    if (c == "hutao") return hutaoTalents();
    if (c == "eula") return eulaTalents();
    if (c == "itto") return ittoTalents();
    if (c == "xiao") return xiaoTalents();
    if (c == "zhongli") return zhongliTalents();
    if (c == "yae") return yaeTalents();
    if (c == "ayato") return ayatoTalents();
    if (c == "xingqiu") return xingqiuTalents();
    if (c == "xiangling") return xianglingTalents();
    if (c == "yelan") return yelanTalents();
    if (c == "tartaglia") return tartagliaTalents();
    // An empty table makes the row search below find nothing, so an unknown character needs no
    // check there.
    return {};
}

const TalentRow* findTalentRow(std::string_view character, std::string_view row) {
    for (const TalentRow& r : talentmap(character))
        if (r.key == row) return &r;
    // Also the result for an unknown character, so callers cannot tell the two cases apart.
    return nullptr;
}

double talent(std::string_view character, std::string_view row, int level) {
    const TalentRow* r = findTalentRow(character, row);
    // A missing row and a level outside 1..15 both end as 0.
    return r ? talentAt(*r, level) : 0.0;
}

}  // namespace calc::kits
