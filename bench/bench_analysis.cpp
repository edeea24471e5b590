// Panel analysis: the gains alone, and the dialog's whole layout, from a computed
// state, for one character each (argument: theme index). The dialog is laid out
// again on every pass while it is open.
#include <benchmark/benchmark.h>

#include "calc/analysis/analysis.h"
#include "calc/engine/pipeline.h"
#include "layout_env.h"
#include "view/dialogs/panel_analysis.h"

namespace {

void BM_AnalysisGains(benchmark::State& st) {
    calc::MyHomePageState s;
    calc::recompute(s, static_cast<int>(st.range(0)));
    for (auto _ : st) {
        auto options = calc::analysis::panelAnalysis(s);
        benchmark::DoNotOptimize(options);
    }
}
BENCHMARK(BM_AnalysisGains)->Arg(0)->Arg(4)->Arg(14)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AnalysisDialogLayout(benchmark::State& st) {
    calc::MyHomePageState s;
    calc::recompute(s, static_cast<int>(st.range(0)));
    const bench::LayoutEnv layout("zh-Hans-CN");
    const view::Env& env = layout.env;
    for (auto _ : st) {
        view::Node n = view::panelAnalysisDialog(s, env);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_AnalysisDialogLayout)->Arg(0)->Arg(4)->Arg(14)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
