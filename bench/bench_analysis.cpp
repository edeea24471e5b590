// Panel analysis: the gains alone, and the dialog's whole layout, from a computed
// state, for one character each (argument: theme index). The dialog is laid out
// again on every pass while it is open.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "calc/analysis/analysis.h"
#include "calc/engine/pipeline.h"
#include "view/dialogs/panel_analysis.h"
#include "view/settings.h"
#include "view/translator.h"

namespace {

std::string readTable(const char* tag) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/langs/" + tag + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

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
    const view::Translator tr = view::Translator::fromJson(readTable("zh-Hans-CN"));
    const view::BuildSettings settings;
    view::Env env;
    env.width = 1920;
    env.height = 1080;
    env.translator = &tr;
    env.settings = &settings;
    for (auto _ : st) {
        view::Node n = view::panelAnalysisDialog(s, env);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_AnalysisDialogLayout)->Arg(0)->Arg(4)->Arg(14)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
