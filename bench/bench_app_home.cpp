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
#include <string>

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

// A slider of the topmost screen (the home screen, or a dialog over it) as the
// user moves it: its own action on its node, between two values, one update pass
// each time.
struct SliderMove {
    const char* key;
    double a, b;
    double now = a;
    void operator()(view::Store& store) {
        now = now == a ? b : a;
        const view::Node* slider = view::find(store.top(), key);
        if (!slider || !slider->action) throw std::runtime_error(std::string("no slider ") + key);
        view::Action act = slider->action;
        store.dispatch(store.roots().back().id, act, now);
    }
};
// "Dmg scale" 10 <-> 5: every damage bar changes.
SliderMove dmgScale() { return {"dmgscale", 10, 5}; }
// Character level 80 <-> 90: every stat and damage figure, hence most texts, changes.
SliderMove characterLevel() { return {"level", 80, 90}; }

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

// Taps a node of the topmost screen, as the user does.
void tap(view::Store& store, const char* key, const view::Value& value = {}) {
    const view::Node* n = view::find(store.top(), key);
    if (!n || !n->action) throw std::runtime_error(std::string("nothing to tap at ") + key);
    view::Action act = n->action;
    store.dispatch(store.roots().back().id, act, value);
}

// Before the timing: nothing, or the sands' sub-stat editor opened from its card
// with Critical Rate ticked, so that its slider moves every crit figure behind it.
using Setup = void (*)(view::Store&);
void homeOnly(view::Store&) {}
void sandsEditorOpen(view::Store& store) {
    tap(store, "piece3summary");
    tap(store, "stat3CRpercentOn", true);
}

void BM_UpdatePass(benchmark::State& st, SliderMove move, Setup setup) {
    app::Application a(options());
    a.start();
    setup(a.store());
    QCoreApplication::processEvents();
    for (auto _ : st) move(a.store());
    st.counters["nodes"] = double(view::countNodes(a.store().home()));
    QCoreApplication::processEvents();
}
BENCHMARK_CAPTURE(BM_UpdatePass, dmgscale, dmgScale(), homeOnly)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_UpdatePass, every_figure, characterLevel(), homeOnly)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
// Critical Rate 5.0 <-> 12.4 in the open editor: the dialog and the whole home
// screen behind it are laid out and reconciled on every move.
BENCHMARK_CAPTURE(BM_UpdatePass, substat_editor_open, (SliderMove{"stat3CRpercent", 5.0, 12.4}),
                  sandsEditorOpen)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_UpdatePassRecreatingEveryItem(benchmark::State& st) {
    app::Application a(options());
    a.start();
    QCoreApplication::processEvents();
    SliderMove move = dmgScale();
    for (auto _ : st) {
        a.renderer().clear();
        move(a.store());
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
