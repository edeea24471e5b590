// Speed and memory of the screen machinery with the real home screen (Ganyu) in
// the real window offscreen: one update pass (handler -> recompute -> layout ->
// reconcile) against re-creating every item, start-up to the first frame,
// resident memory. Each timing runs several repetitions; read the medians.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <unistd.h>

#include <stdexcept>

#include "app/application.h"
#include "app/renderer.h"
#include "calc/state/state.h"
#include "view/store.h"

namespace {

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
    o.themeIndex = 0;  // Ganyu
    o.locale = view::Locale{"en", "", ""};
    return o;
}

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
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The "Dmg scale" slider as the user moves it: its own action on the home
// screen's node, between 10 and 5, so that every damage bar changes.
void moveDmgScale(view::Store& store, double& v) {
    v = v == 10 ? 5 : 10;
    const view::Node* slider = view::find(store.home(), "dmgscale");
    if (!slider || !slider->action) throw std::runtime_error("no dmgscale slider on the home screen");
    view::Action a = slider->action;
    store.dispatch(store.roots().front().id, a, v);
}

void BM_StartupToFirstFrame(benchmark::State& st) {
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        app::Application a(options());
        a.start();
        waitForFrame(a.window());
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
// Registered first, once: the process's first start, which compiles the QML
// components (the later repetitions find them cached).
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_UpdatePass(benchmark::State& st) {
    app::Application a(options());
    a.start();
    QCoreApplication::processEvents();
    double v = 10;
    for (auto _ : st) moveDmgScale(a.store(), v);
    st.counters["nodes"] = double(view::countNodes(a.store().home()));
    QCoreApplication::processEvents();
}
BENCHMARK(BM_UpdatePass)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(10)->ReportAggregatesOnly(true);

// A character level change: every stat and damage figure, hence most texts,
// changes in one pass.
void BM_UpdatePassEveryFigureChanges(benchmark::State& st) {
    app::Application a(options());
    a.start();
    QCoreApplication::processEvents();
    double v = 80;
    const int home = a.store().roots().front().id;
    for (auto _ : st) {
        v = v == 80 ? 90 : 80;
        const view::Node* slider = view::find(a.store().home(), "level");
        if (!slider || !slider->action) throw std::runtime_error("no level slider on the home screen");
        view::Action act = slider->action;
        a.store().dispatch(home, act, v);
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_UpdatePassEveryFigureChanges)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_UpdatePassRecreatingEveryItem(benchmark::State& st) {
    app::Application a(options());
    a.start();
    QCoreApplication::processEvents();
    double v = 10;
    for (auto _ : st) {
        a.renderer().clear();
        moveDmgScale(a.store(), v);
        st.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
    st.counters["items"] = double(a.renderer().itemsCreated());
}
BENCHMARK(BM_UpdatePassRecreatingEveryItem)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_StartupToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    app::prepareProcess();
    int qargc = 1;
    QGuiApplication qapp(qargc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
