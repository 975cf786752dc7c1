// The Voice Leader's progression tablature on a long progression: 32 measures of four chords on
// the twelve-string universal copedent. How long one screenful takes to paint, and how long the
// model behind it takes to build after a change.
#include "app/voiceleader/progression_tablature.h"
#include "core/copedent/default_copedents.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/tablature_model.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quendel;

// Widgets need an application; the off-screen platform needs no display.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "tablature_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
}

struct LongProgression {
    VoiceLeader voiceLeader;
    VoiceLeaderState state;
    const Copedent& copedent = *findDefaultCopedent("default-gfi_12u_7p_5kl_3hs");

    LongProgression() {
        const ChordInSlot chords[] = {{"C", "Major 7"}, {"A", "Minor 7"}, {"D", "9"},
                                      {"G", "7"},       {"E", "Minor 7"}, {"F", "Major Triad"}};
        state.measures = emptyMeasures(32, 4);
        for (std::size_t m = 0; m < 32; ++m)
            for (std::size_t s = 0; s < 4; ++s)
                state.measures[m].slots[s].chord = chords[(m * 4 + s) % 6];
        state.noteDisplayMode = "note-interval"; // the widest cells
        state.displayMode = "roman";
        smartRecalculateProgression(state, voiceLeader, copedent);
    }
};

LongProgression& progression() {
    static LongProgression p;
    return p;
}

// A tablature of the long progression with a 1400 × 700 grid, scrolled to its middle.
void showScreenful(app::ProgressionTablature& tablature,
                   const std::vector<TablatureColumn>& columns) {
    LongProgression& p = progression();
    tablature.setModel(columns, p.copedent, p.state);
    tablature.resize(1400, 900);
    tablature.show();
    QApplication::processEvents();
    const QSize extra = tablature.size() - tablature.viewport()->size();
    tablature.resize(1400 + extra.width(), 700 + extra.height());
    QApplication::processEvents();
    tablature.horizontalScrollBar()->setValue(tablature.horizontalScrollBar()->maximum() / 2);
}

// Painting the screenful again, as hovering, pressing and scrolling back do.
void paintScreenful(benchmark::State& bench) {
    ensureApplication();
    LongProgression& p = progression();
    app::ProgressionTablature tablature;
    showScreenful(tablature, buildTablature(p.state, p.voiceLeader, p.copedent));
    QImage image(tablature.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : bench) {
        tablature.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    bench.counters["columns"] = static_cast<double>(tablature.columns().size());
    bench.counters["width"] = tablature.viewport()->width();
    bench.counters["height"] = tablature.viewport()->height();
}
BENCHMARK(paintScreenful)->Unit(benchmark::kMillisecond)->MinTime(2);

// The first paint of a new widget: every text laid out and every box drawn for the first time.
void paintFirstScreenful(benchmark::State& bench) {
    ensureApplication();
    LongProgression& p = progression();
    const auto columns = buildTablature(p.state, p.voiceLeader, p.copedent);
    for (auto _ : bench) {
        bench.PauseTiming();
        auto tablature = std::make_unique<app::ProgressionTablature>();
        showScreenful(*tablature, columns);
        QImage image(tablature->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        bench.ResumeTiming();
        tablature->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        bench.PauseTiming();
        tablature.reset();
        bench.ResumeTiming();
    }
}
BENCHMARK(paintFirstScreenful)->Unit(benchmark::kMillisecond)->MinTime(2);

// The model of all 128 chords, as the view rebuilds it after every change.
void buildModel(benchmark::State& bench) {
    LongProgression& p = progression();
    for (auto _ : bench) {
        auto columns = buildTablature(p.state, p.voiceLeader, p.copedent);
        benchmark::DoNotOptimize(columns.data());
    }
}
BENCHMARK(buildModel)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
