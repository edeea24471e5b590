#pragma once
// A driver script run in this process: what it printed (its run must end well).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "drive/lib/drive.h"
#include "drive/lib/driver.h"

namespace app::testing {

inline std::string driveScript(const std::string& script) {
    qtApp();
    std::istringstream in(script);
    std::ostringstream out;
    EXPECT_EQ(drive::run(in, out), 0) << out.str();
    return out.str();
}

}  // namespace app::testing
