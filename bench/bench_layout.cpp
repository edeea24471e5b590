// Layout phase alone: the whole home tree from a computed state.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "calc/engine/pipeline.h"
#include "view/home/home.h"
#include "view/settings.h"
#include "view/translator.h"

namespace {

std::string readTable(const char* tag) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/langs/" + tag + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void BM_BuildHome(benchmark::State& st) {
    calc::MyHomePageState s;
    calc::recompute(s, 0);
    const view::Translator tr = view::Translator::fromJson(readTable("en"));
    const view::BuildSettings settings;
    view::Env env;
    env.width = 1920;
    env.height = 1080;
    env.translator = &tr;
    env.settings = &settings;
    std::size_t nodes = 0;
    for (auto _ : st) {
        view::Node n = view::buildHome(s, env);
        nodes = view::countNodes(n);
        benchmark::DoNotOptimize(n);
    }
    st.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_BuildHome)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
