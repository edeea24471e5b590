// The stroke pattern: drag moves arrive by the dozen a second while the finger
// moves, so one move over the home screen must cost next to nothing.
#include <benchmark/benchmark.h>

#include "gestures/gestures.h"
#include "view/home/home.h"
#include "view/testing/harness.h"

namespace {

// One move through the store to the home grid's detector (no state change, no pass).
void BM_StrokeMoveOverHome(benchmark::State& st) {
    view::testing::Harness h(view::buildHome, 1920, 1080);
    const view::Node* area = h.find("strokes");
    const view::Action action = area->action;
    const int root = h.store.roots().front().id;
    h.store.dispatch(root, action, view::Pan{view::Pan::Start, 0, 0});
    double dx = 1;
    for (auto _ : st) {
        // Back and forth sideways: the first stroke never starts, the drag goes on.
        h.store.dispatch(root, action, view::Pan{view::Pan::Move, dx, 0});
        dx = -dx;
    }
    benchmark::DoNotOptimize(h.store.passCount());
}
BENCHMARK(BM_StrokeMoveOverHome)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole three-stroke drag in steps of 10 through the recogniser alone.
void BM_RecogniseWholePattern(benchmark::State& st) {
    using D = gestures::AxisDirection;
    int heard = 0;
    const gestures::CustomGestureDetector widget{gestures::makeStrokes({D::down, D::right, D::up}),
                                                 [&](bool v) { heard += v; }};
    gestures::CustomGestureDetectorState state;
    const gestures::Offset path[] = {{0, 10}, {10, 0}, {0, -10}};
    for (auto _ : st) {
        state.onPanStart(widget);
        for (auto step : path)
            for (int i = 0; i < 13; ++i) state.onPanUpdate(widget, step);
        state.onPanEnd(widget);
    }
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_RecogniseWholePattern)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
