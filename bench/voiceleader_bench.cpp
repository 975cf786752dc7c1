// The Voice Leader's calculations on a full grid: 32 measures of four chords, a mix of triads,
// sevenths and extended chords in the key of G, on the E9 and the 12-string 3-half-stop
// copedents. Goals: cold (empty caches) at most 10 ms, after one chord change at most 1 ms, a
// direction run at most 2 ms.
#include "core/copedent/default_copedents.h"
#include "core/engine/chord_cache.h"
#include "core/voiceleader/directional_selection.h"
#include "core/voiceleader/grid_operations.h"
#include "core/voiceleader/progression_builder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace quendel;

const Copedent& copedentFor(std::int64_t which) {
    return which == 0 ? DEFAULT_COPEDENTS()[0] : *findDefaultCopedent("default-gfi_12u_7p_5kl_3hs");
}

// A song's worth of changes: sixteen chords repeated over 128 slots.
std::vector<Measure> fullGrid() {
    const ChordInSlot cycle[] = {
        {"G", "Major Triad"}, {"E", "Minor 7"}, {"A", "Minor 7"},     {"D", "7"},
        {"G", "Major 7"},     {"C", "Major 9"}, {"B", "Minor 7"},     {"E", "7"},
        {"A", "Minor Triad"}, {"D", "9"},       {"G", "6"},           {"C", "Major Triad"},
        {"F#", "Minor 7b5"},  {"B", "7"},       {"E", "Minor Triad"}, {"D", "13"},
    };
    std::vector<Measure> grid = emptyMeasures(32, 4);
    int i = 0;
    for (auto& measure : grid)
        for (auto& slot : measure.slots)
            slot.chord = cycle[i++ % 16];
    return grid;
}

double fastest(const std::vector<double>& runs) {
    return *std::min_element(runs.begin(), runs.end());
}

std::string label(const Copedent& copedent, int perFret) {
    return copedent.name + ", N=" + std::to_string(perFret);
}

// A calculation with empty caches: the incremental one after a copedent change or a reset, and
// the full build a loaded file runs.
template <class Calculate> void coldCalculation(benchmark::State& state, Calculate calculate) {
    const Copedent& copedent = copedentFor(state.range(0));
    const int perFret = static_cast<int>(state.range(1));
    for (auto _ : state) {
        clearEntireChordCache();
        auto vl = std::make_unique<VoiceLeader>();
        VoiceLeaderState vlState;
        vlState.measures = fullGrid();
        vlState.resultsPerFret = perFret;
        const auto start = std::chrono::steady_clock::now();
        calculate(vlState, *vl, copedent);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        benchmark::DoNotOptimize(vlState.results);
    }
    state.SetLabel(label(copedent, perFret));
}

void coldRecalculation(benchmark::State& state) {
    coldCalculation(state, [](VoiceLeaderState& s, VoiceLeader& vl, const Copedent& c) {
        smartRecalculateProgression(s, vl, c);
    });
}
void coldFullBuild(benchmark::State& state) {
    coldCalculation(state, [](VoiceLeaderState& s, VoiceLeader& vl, const Copedent& c) {
        handleCalculate(s, vl, c);
    });
}
BENCHMARK(coldRecalculation)
    ->ArgsProduct({{0, 1}, {1, 3}})
    ->UseManualTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(coldFullBuild)
    ->ArgsProduct({{0, 1}, {1, 3}})
    ->UseManualTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMillisecond);

// The full grid calculated once, caches warm.
VoiceLeaderState calculatedGrid(const Copedent& copedent, int perFret, VoiceLeader& vl) {
    clearEntireChordCache();
    VoiceLeaderState vlState;
    vlState.measures = fullGrid();
    vlState.resultsPerFret = perFret;
    smartRecalculateProgression(vlState, vl, copedent);
    return vlState;
}

// One chord replaced in a calculated grid, then the recalculation that follows.
void recalculationAfterOneChange(benchmark::State& state) {
    const Copedent& copedent = copedentFor(state.range(0));
    const int perFret = static_cast<int>(state.range(1));
    VoiceLeader vl;
    VoiceLeaderState vlState = calculatedGrid(copedent, perFret, vl);
    const ChordInSlot choices[] = {{"C", "Major Triad"}, {"A", "7"}};
    int i = 0;
    for (auto _ : state) {
        // Alternate between two chords in one slot: each change is a real replacement.
        handleChordSelect(vlState, {17, 2}, choices[i++ % 2]);
        smartRecalculateProgression(vlState, vl, copedent);
        benchmark::DoNotOptimize(vlState.results);
    }
    state.SetLabel(label(copedent, perFret));
}
BENCHMARK(recalculationAfterOneChange)
    ->ArgsProduct({{0, 1}, {1, 3}})
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

void directionRun(benchmark::State& state) {
    const Copedent& copedent = copedentFor(state.range(0));
    const int perFret = static_cast<int>(state.range(1));
    VoiceLeader vl;
    VoiceLeaderState vlState = calculatedGrid(copedent, perFret, vl);
    DirectionRun run;
    run.direction = "zigzag-up";
    run.settings = {0, {0, 15}, 3, perFret};
    for (auto _ : state) {
        Arrangement moved = applyDirectionToArrangement(
            vlState.voiceLeadingArrangement, vlState.chordIntervalFilters, copedent, run, vl);
        benchmark::DoNotOptimize(moved);
    }
    state.SetLabel(label(copedent, perFret));
}
BENCHMARK(directionRun)
    ->ArgsProduct({{0, 1}, {1, 3}})
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

} // namespace
