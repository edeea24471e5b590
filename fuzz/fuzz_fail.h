#pragma once
// How a fuzz target reports a broken rule: what and the input's detail on the
// error channel, then an abort, which libFuzzer keeps as a crashing input.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace fuzz
