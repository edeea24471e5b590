// Reading builds in: checking and storing a build text, and checking one
// showcased character of a real reply (about 150 kB of JSON).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "share/buildimport.h"
#include "share/buildtext.h"
#include "share/showcase.h"

namespace {

std::string busyBuild() {
    calc::MyHomePageState s;
    s.currentcharacter = "raiden";
    s.weapon = "engulfinglightning";
    s.stat1CRpercentOn = s.stat2CDpercentOn = s.stat3EMOn = true;
    s.stat1CRpercent = 10.5;
    s.stat2CDpercent = 21.0;
    s.stat3EM = 40;
    return share::buildText(s);
}

void BM_CheckBuildText(benchmark::State& st) {
    const std::string text = busyBuild();
    for (auto _ : st) benchmark::DoNotOptimize(share::checkBuildText(text));
}
BENCHMARK(BM_CheckBuildText)->Repetitions(9)->DisplayAggregatesOnly(true);

// What Paste Build does before the pass: check, then store with the catalogs.
void BM_CheckAndApplyBuildText(benchmark::State& st) {
    const std::string text = busyBuild();
    calc::MyHomePageState s;
    for (auto _ : st) {
        share::BuildCheck c = share::checkBuildText(text);
        share::applyBuild(s, *c.build);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CheckAndApplyBuildText)->Repetitions(9)->DisplayAggregatesOnly(true);

void BM_ShowcaseCard(benchmark::State& st) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/tests/fixtures/showcase/reply-1.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string reply = ss.str();
    const share::ShowcaseSlots slots = share::fillshowcaseslots(reply).characters;
    for (auto _ : st) benchmark::DoNotOptimize(share::checkShowcaseEntry(reply, slots, 3));
}
BENCHMARK(BM_ShowcaseCard)->Repetitions(9)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
