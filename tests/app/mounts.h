#pragma once
// A test that needs a mount of its own (a FUSE server, a tmpfs) skips where it
// cannot mount (not root, no /dev/fuse), saying why. With VC_REQUIRE_MOUNTS=1
// (CI, which runs as root with /dev/fuse) it fails instead: a runner that cannot
// mount would otherwise pass with every file-fault test skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <source_location>
#include <string>

namespace app::testing {

inline bool mountsRequired() {
    const char* required = std::getenv("VC_REQUIRE_MOUNTS");
    return required && std::string(required) == "1";
}

// For a case a test leaves out where it cannot mount; a failure is told where it is called.
inline void withoutMount(const std::string& why, std::source_location at = std::source_location::current()) {
    if (mountsRequired()) ADD_FAILURE_AT(at.file_name(), at.line()) << why << " (VC_REQUIRE_MOUNTS=1: it must run)";
    else std::cout << why << "\n";
}

}  // namespace app::testing

// REQUIRE_MOUNT(fs): ends the test unless `fs` (whose unavailable() says why it
// did not mount, empty once mounted) is mounted.
#define REQUIRE_MOUNT(fs)                                                                                  \
    if (const std::string vcMountWhy = (fs).unavailable(); !vcMountWhy.empty()) {                          \
        if (app::testing::mountsRequired()) FAIL() << vcMountWhy << " (VC_REQUIRE_MOUNTS=1: it must run)"; \
        GTEST_SKIP() << vcMountWhy;                                                                        \
    }
