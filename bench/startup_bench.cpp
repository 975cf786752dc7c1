// The start of the app up to its first painted window, in the order the app takes the steps: the
// application object and its platform, the style and the music font, the store, the frame's first
// state, the window's widgets, and the first paint. The first start of the process is measured
// once (loading the program itself is not part of it); the later ones show the steps warm.
#include "app/application.h"
#include "app/frame/frame_model.h"
#include "app/host/main_window.h"
#include "core/store/sqlite_store.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quendel;

// A saved store of a user who has worked with the app: opened as the app opens it.
std::unique_ptr<KeyValueStore> openStore(const QTemporaryDir& folder) {
    return app::openStore(folder.path(), nullptr);
}

// Opens the store, starts the frame, builds the window and paints it once, as a start does.
void paintFirstWindow(const QTemporaryDir& folder) {
    auto store = openStore(folder);
    app::FrameModel model(*store);
    model.frame().start();
    app::MainWindow window(model);
    window.resize(1400, 1000);
    window.show();
    const QPixmap painted = window.grab();
    benchmark::DoNotOptimize(painted.cacheKey());
    window.close();
}

struct ColdStart {
    qint64 applicationNs = 0; // the application object, its platform, style and music font
    qint64 windowNs = 0;      // store, frame, window and first paint, the first time
};

// The first start of the process, as the app makes it: measured once, when it happens.
ColdStart& coldStart() {
    static int argc = 1;
    static char name[] = "startup_bench";
    static char* argv[] = {name, nullptr};
    static ColdStart times;
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QElapsedTimer timer;
        timer.start();
        auto made = std::make_unique<QApplication>(argc, argv);
        app::prepareApplication();
        times.applicationNs = timer.nsecsElapsed();
        timer.restart();
        const QTemporaryDir folder;
        paintFirstWindow(folder);
        times.windowNs = timer.nsecsElapsed();
        return made;
    }();
    return times;
}

void application() {
    coldStart();
}

// The whole first start after the program is loaded: the goal is well under 300 ms.
void coldStartToFirstPaint(benchmark::State& state) {
    const ColdStart& times = coldStart();
    for (auto _ : state)
        state.SetIterationTime(static_cast<double>(times.applicationNs + times.windowNs) / 1e9);
    state.counters["application_ms"] = static_cast<double>(times.applicationNs) / 1e6;
    state.counters["window_ms"] = static_cast<double>(times.windowNs) / 1e6;
}
BENCHMARK(coldStartToFirstPaint)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Store, frame, window and first paint again, with the fonts and styles loaded.
void firstPaintedWindow(benchmark::State& state) {
    application();
    const QTemporaryDir folder;
    for (auto _ : state) {
        paintFirstWindow(folder);
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(firstPaintedWindow)->Unit(benchmark::kMillisecond);

// The steps one by one.
void storeAndFrame(benchmark::State& state) {
    application();
    QTemporaryDir folder;
    for (auto _ : state) {
        auto store = openStore(folder);
        app::FrameModel model(*store);
        model.frame().start();
        benchmark::DoNotOptimize(&model);
    }
}
BENCHMARK(storeAndFrame)->Unit(benchmark::kMillisecond);

void windowWidgets(benchmark::State& state) {
    application();
    QTemporaryDir folder;
    auto store = openStore(folder);
    app::FrameModel model(*store);
    model.frame().start();
    for (auto _ : state) {
        app::MainWindow window(model);
        window.resize(1400, 1000);
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(windowWidgets)->Unit(benchmark::kMillisecond);

} // namespace
