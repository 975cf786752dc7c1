// The cost of the chart documents, built in memory without a dialog: a full chord list as
// result cards, a long progression as tablature, and a full scale list.
#include "app/pdf/pdf_generator.h"
#include "core/copedent/default_copedents.h"
#include "core/engine/scale_search.h"
#include "core/engine/voicing_search.h"
#include "core/theory/catalogue.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quendel;

// The painters need a GUI application; the off-screen platform needs no display.
void ensureApplication() {
    // The arguments are static because the application object keeps them for its whole life; the
    // lambda runs only on the first call, so every benchmark shares one application and later
    // calls do nothing.
    static int argc = 1;
    static char name[] = "pdf_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app = [] {
        // The platform is chosen in the environment before the application object exists, because
        // the application reads it as it is constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

// `count` voicings of several chords, as a chord list or a progression holds them.
std::vector<Voicing> voicings(std::size_t count) {
    const Copedent& copedent = DEFAULT_COPEDENTS().front();
    // Every voicing points at this one shared copy of the copedent rather than at a copy of its
    // own.
    const auto shared = std::make_shared<const Copedent>(copedent);
    const char* roots[] = {"E", "A", "B", "C#", "F#", "G", "D"};
    const char* types[] = {"Major Triad", "7", "Minor 7", "Major 7", "9"};
    std::vector<Voicing> out;
    // Roots change fastest and types every seven steps: i = 8 gives root "A" (8 % 7 = 1) with type
    // "7" ((8 / 7) % 5 = 1), searched as "A4".
    for (std::size_t i = 0; out.size() < count; ++i) {
        const std::string root = roots[i % 7];
        const std::string type = types[(i / 7) % 5];
        const ChordType* t = findChordType(type);
        // Each search asks for two voicings per fret, and the loop stops once count is reached,
        // even partway through one chord's results.
        for (Voicing v : findChordVoicings(copedent, root + "4",
                                           {t->intervals.begin(), t->intervals.end()}, 2)) {
            v.chordName = root + " " + type;
            v.selectedCopedent = shared;
            out.push_back(std::move(v));
            if (out.size() == count) break;
        }
    }
    return out;
}

void diagramChart(benchmark::State& state) {
    ensureApplication();
    // The request and its voicings are built before the loop, so only the document build is timed.
    ChordChartRequest request;
    request.voicings = voicings(60);
    request.copedent = DEFAULT_COPEDENTS().front();
    request.headerText = "Sixty chords";
    request.noteDisplayMode = "intervals";
    std::size_t bytes = 0;
    // Only the size of the last document is kept, reported in kilobytes.
    for (auto _ : state)
        bytes = static_cast<std::size_t>(app::buildChordChartPdf(request).size());
    state.counters["kB"] = static_cast<double>(bytes) / 1024;
}
// MinTime(3) keeps iterating for at least three seconds, since each document takes milliseconds.
BENCHMARK(diagramChart)->Unit(benchmark::kMillisecond)->MinTime(3);

void tablatureChart(benchmark::State& state) {
    ensureApplication();
    ChordChartRequest request;
    request.voicings = voicings(128);
    request.copedent = DEFAULT_COPEDENTS().front();
    request.format = "tablature";
    request.headerText = "A long progression";
    request.noteDisplayMode = "note-interval";
    // 32 measures of four chords each.
    std::vector<Measure> measures(32);
    for (auto& m : measures)
        for (int beat = 1; beat <= 4; ++beat)
            m.slots.push_back({beat, ChordInSlot{"E", "Major Triad"}});
    // The 32 measures give 32 × 4 = 128 slots, one for each of the 128 voicings.
    request.measures = measures;
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = static_cast<std::size_t>(app::buildChordChartPdf(request).size());
    state.counters["kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(tablatureChart)->Unit(benchmark::kMillisecond)->MinTime(3);

void scaleChart(benchmark::State& state) {
    ensureApplication();
    const auto copedent = std::make_shared<const Copedent>(DEFAULT_COPEDENTS().front());
    const char* scales[] = {"Ionian", "Dorian", "Mixolydian", "Aeolian", "Major Pentatonic"};
    const char* roots[] = {"C", "E", "Bb", "F#"};
    ScaleChartRequest request;
    request.displayMode = "intervals";
    // Four roots and five scales share no factor, so the 20 items pair every root with every scale
    // once; odd items press P1 and P2.
    for (int i = 0; i < 20; ++i) {
        ScaleExportItem item;
        item.id = std::to_string(i);
        item.rootNote = roots[i % 4];
        item.scaleName = scales[i % 5];
        item.copedent = copedent;
        item.activePedals =
            i % 2 ? std::vector<std::string>{"P1", "P2"} : std::vector<std::string>{};
        // The scale positions are found here, outside the timed loop, so only the chart build is
        // measured.
        item.notesOnFretboard =
            findScaleOnFretboard(*copedent, item.rootNote, item.scaleName, item.activePedals, {});
        request.items.push_back(std::move(item));
    }
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = static_cast<std::size_t>(app::buildScaleChartPdf(request).size());
    state.counters["kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(scaleChart)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
