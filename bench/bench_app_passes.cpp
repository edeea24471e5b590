// Update passes of the real home screen, counted rather than timed: run under
// callgrind, it measures only the passes themselves, so the instructions per
// pass compare reliably between builds, which times on a shared machine do not.
//
//   bench_app_passes [every_figure|dmgscale|level_sweep|substat_editor_open] [PASSES]
//
// Without valgrind it prints the median and the best time per pass.
// bench/callgrind-pass.sh runs it under callgrind and prints instructions per pass.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "app/application.h"

#include "app_bench_support.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    const std::string name = argc > 1 ? argv[1] : "every_figure";
    const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    bench::SliderMove move;
    bench::Setup setup = bench::homeOnly;
    if (!bench::moveNamed(name, move, setup)) {
        std::fprintf(stderr,
                     "usage: bench_app_passes [every_figure|dmgscale|level_sweep|substat_editor_open] [PASSES]\n");
        return 2;
    }
    app::prepareProcess();
    int qargc = 1;
    QGuiApplication qapp(qargc, argv);
    app::Application a(bench::options());
    a.start();
    setup(a.store());
    QCoreApplication::processEvents();
    // Warm up: every item exists and every string has been shaped once.
    for (int i = 0; i < 20; ++i) move(a.store());
    QCoreApplication::processEvents();

    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(passes));
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < passes; ++i) {
        QElapsedTimer t;
        t.start();
        move(a.store());
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    std::sort(ms.begin(), ms.end());
    std::printf("%s: %d passes, median %.3f ms, best %.3f ms, %zu nodes\n", name.c_str(), passes, ms[ms.size() / 2],
                ms.front(), view::countNodes(a.store().home()));
    return 0;
}
