// Layout phase alone: the whole home tree from a computed state.
#include <benchmark/benchmark.h>

#include "calc/engine/pipeline.h"
#include "layout_env.h"
#include "view/home/home.h"

namespace {

void BM_BuildHome(benchmark::State& st) {
    calc::MyHomePageState s;
    // Run once before the timing, so the loop measures layout from figures already computed.
    calc::recompute(s, 0);
    // Owns the translator and settings that env points to, so it must outlive every buildHome
    // call.
    const bench::LayoutEnv layout("en");
    const view::Env& env = layout.env;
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
