// One compute pass that keeps the character: what every slider movement costs.
#include <benchmark/benchmark.h>

#include "calc/engine/pipeline.h"
#include "calc/state/state.h"

namespace {

void BM_ComputePass(benchmark::State& st) {
    calc::MyHomePageState s;
    calc::recompute(s, 0);  // the first pass loads the default weapon
    for (auto _ : st) {
        calc::recompute(s, 0);
        benchmark::DoNotOptimize(s.allatk);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputePass)->Repetitions(9)->DisplayAggregatesOnly(true);

// A busier state: sub stats, team buffs and options on, so most terms apply.
void BM_ComputePassBusy(benchmark::State& st) {
    calc::MyHomePageState s;
    calc::recompute(s, 4);
    s.paramitapapilioOn = s.lowhpOn = s.hutaoc6On = true;
    s.pyro2On = s.bennetqOn = s.bennetc1On = s.kujoeOn = s.kazuhatOn = s.monaqOn = true;
    s.elegyfortheendbuffOn = s.freedomswornbuffOn = s.shenheepressOn = s.geo2On = true;
    s.manualatkOn = s.manualCRpercentOn = s.manualDMGpercentOn = true;
    s.stat1atkpercentOn = s.stat2CRpercentOn = s.stat3CDpercentOn = s.stat4EMOn = true;
    s.stat1atkpercent = 5.8;
    s.stat2CRpercent = 3.9;
    s.stat3CDpercent = 7.8;
    s.stat4EM = 23;
    for (auto _ : st) {
        calc::recompute(s, 4);
        benchmark::DoNotOptimize(s.allatk);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputePassBusy)->Repetitions(9)->DisplayAggregatesOnly(true);

// Ganyu with her options and the terms her attacks can take, against an enemy with
// reductions on: the whole pass, damage stages and kit included.
void BM_ComputePassGanyuKit(benchmark::State& st) {
    calc::MyHomePageState s;
    calc::recompute(s, 0);
    s.undividedheartOn = s.harmonyheavenearthOn = s.ganyuc1On = true;
    s.shenheepressOn = s.shenheqOn = s.vsetOn = s.zhonglieOn = s.superconductOn = true;
    s.echo4pOn = s.yunjinqOn = true;
    s.enemytype = 34;
    s.enemylv = 90;
    s.stat1EMOn = true;
    s.stat1EM = 40;
    for (auto _ : st) {
        calc::recompute(s, 0);
        benchmark::DoNotOptimize(s.celestialshowerdmgexp);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputePassGanyuKit)->Repetitions(9)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
