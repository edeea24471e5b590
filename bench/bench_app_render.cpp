// Speed and memory of the screen machinery, on the real window offscreen:
// one update pass (handler -> recompute -> layout -> reconcile) against
// re-creating every item, start-up to the first frame, resident memory.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <unistd.h>

#include "app/application.h"
#include "app/renderer.h"
#include "calc/state/state.h"
#include "view/store.h"
#include "view/testing/sample_home.h"

namespace {

// Created on first use and kept until the process ends, so every Application started here is given
// the same settings.ini path.
QTemporaryDir& prefs() {
    static QTemporaryDir d;
    return d;
}

app::StartOptions options() {
    app::StartOptions o;
    o.maximize = false;
    o.width = 1400;
    o.height = 900;
    o.settingsFile = prefs().filePath("settings.ini");
    o.home = view::testing::sampleHome;
    return o;
}

// The second field of statm counts resident pages: 25600 pages of 4096 bytes give 100. An
// unreadable or short file gives 0.
double residentMB() {
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    auto parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Runs the event loop until the window has shown a frame (or 5 s have passed).
void waitForFrame(QQuickWindow* w) {
    QEventLoop loop;
    QObject::connect(w, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    // Whichever comes first ends the loop, and the caller is not told which. A timer still pending
    // dies with the loop, its context object.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The handler of a slider: one field written in one update.
void fireSlider(view::Store& store, int& v) {
    // The caller keeps v between calls, so each update writes a value other than the last: from 10
    // it goes 9, 10, 9.
    v = v == 10 ? 9 : 10;
    store.update([v](calc::MyHomePageState& s) { s.dmgscale = v; });
}

void BM_UpdatePass(benchmark::State& st) {
    app::Application a(options());
    a.start();
    QCoreApplication::processEvents();
    int v = 10;
    for (auto _ : st) fireSlider(a.store(), v);
    st.counters["nodes"] = double(view::countNodes(a.store().home()));
}
BENCHMARK(BM_UpdatePass)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UpdatePassRecreatingEveryItem(benchmark::State& st) {
    app::Application a(options());
    a.start();
    QCoreApplication::processEvents();
    int v = 10;
    for (auto _ : st) {
        a.renderer().clear();
        fireSlider(a.store(), v);
        st.PauseTiming();
        // No event loop runs between iterations, so objects waiting on deleteLater are destroyed
        // here, with the clock stopped, rather than piling up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_UpdatePassRecreatingEveryItem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StartupToFirstFrame(benchmark::State& st) {
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        app::Application a(options());
        a.start();
        waitForFrame(a.window());
        // Seconds, read before the Application is destroyed, so shutdown is not counted:
        // 250,000,000 ns is reported as 0.25.
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ResidentMemoryWithHomeShown(benchmark::State& st) {
    app::Application a(options());
    a.start();
    waitForFrame(a.window());
    for (auto _ : st) benchmark::DoNotOptimize(residentMB());
    st.counters["resident_MB"] = residentMB();
}
BENCHMARK(BM_ResidentMemoryWithHomeShown)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, because it picks its platform then; a value already in
    // the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    app::prepareProcess();
    // Qt sees only the program name, leaving the benchmark flags for Initialize. qargc must
    // outlive qapp, which keeps a reference to it.
    int qargc = 1;
    QGuiApplication qapp(qargc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
