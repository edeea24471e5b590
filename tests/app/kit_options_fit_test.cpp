// Every character's options read whole in the options column, from the four
// columns of a 992 px window to 1366 px: a stack slider beside a long caption
// goes under it instead of widening the column, which centred the other
// options in more room than shows and cut them (Yelan's party-types picker
// could not be reached).
#include <gtest/gtest.h>

#include <sstream>

#include "calc/data/characters.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"

namespace app {
namespace {

class KitOptionsFit : public ::testing::TestWithParam<int> {};

TEST_P(KitOptionsFit, NoOptionTextIsCut) {
    testing::qtApp();
    for (int theme = 0; theme < calc::data::kThemeCount; ++theme) {
        SCOPED_TRACE(std::string(calc::data::themecharacter(theme)));
        std::istringstream in("theme " + std::to_string(theme) + "\nsize " + std::to_string(GetParam()) +
                              " 900\ntexts optionspanel\n");
        std::ostringstream out;
        ASSERT_EQ(drive::run(in, out, {}), 0) << out.str();
        EXPECT_EQ(out.str().find("cut:"), std::string::npos) << out.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, KitOptionsFit, ::testing::Values(992, 1100, 1199, 1366));

}  // namespace
}  // namespace app
