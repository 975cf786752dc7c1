// The chord engine's costs: cold and cached searches on every built-in copedent, chord
// identification and scale positions.
#include "core/copedent/default_copedents.h"
#include "core/engine/chord_cache.h"
#include "core/engine/chord_identification.h"
#include "core/engine/scale_search.h"
#include "core/engine/voicing_search.h"
#include "core/theory/catalogue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace quendel;

std::vector<int> intervalsOf(std::string_view type) {
    const ChordType* t = findChordType(type);
    return {t->intervals.begin(), t->intervals.end()};
}

const char* const kTypes[] = {"Major Triad", "7", "Major 13"};

// On a shared machine the fastest of several runs is the figure closest to the work itself.
double fastest(const std::vector<double>& runs) {
    return *std::min_element(runs.begin(), runs.end());
}

// A search as the Chord Finder makes it after a copedent change: the cache holds nothing. Only
// the search is timed, not the clearing before it.
void timeColdSearch(benchmark::State& state, const Copedent& copedent, const char* type,
                    int perFret) {
    const auto intervals = intervalsOf(type);
    std::size_t results = 0;
    for (auto _ : state) {
        clearEntireChordCache();
        const auto start = std::chrono::steady_clock::now();
        auto found = findChordVoicingsWithCache(copedent, "E4", intervals, perFret);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        results = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(copedent.name + ", E " + type + ", N=" + std::to_string(perFret) + ", " +
                   std::to_string(results) + " results");
}

// The case the search's speed goal is set for: the 12-string with three half stops has the most
// combinations, and five voicings per fret make the filters work through most of them.
void coldSearch12String3HalfStops(benchmark::State& state) {
    const Copedent* copedent = findDefaultCopedent("default-gfi_12u_7p_5kl_3hs");
    if (!copedent) {
        state.SkipWithError("no 12-string copedent with three half stops");
        return;
    }
    timeColdSearch(state, *copedent, "Major Triad", static_cast<int>(state.range(0)));
}
BENCHMARK(coldSearch12String3HalfStops)
    ->ArgName("N")
    ->Arg(1)
    ->Arg(5)
    ->UseManualTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

void coldSearch(benchmark::State& state) {
    timeColdSearch(state, DEFAULT_COPEDENTS()[static_cast<std::size_t>(state.range(0))],
                   kTypes[state.range(1)], static_cast<int>(state.range(2)));
}
BENCHMARK(coldSearch)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}, {1, 5}})
    ->ArgNames({"copedent", "chord", "N"})
    ->UseManualTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

// The search alone, without the cache's bookkeeping and without pausing the clock.
void uncachedSearch(benchmark::State& state) {
    const Copedent& copedent = DEFAULT_COPEDENTS()[static_cast<std::size_t>(state.range(0))];
    const auto intervals = intervalsOf(kTypes[state.range(1)]);
    const int perFret = static_cast<int>(state.range(2));
    for (auto _ : state) {
        auto found = findChordVoicings(copedent, "E4", intervals, perFret);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(copedent.name + ", " + kTypes[state.range(1)] +
                   ", N=" + std::to_string(perFret));
}
BENCHMARK(uncachedSearch)
    ->ArgsProduct({{3}, {0, 1, 2}, {1, 5}})
    ->ArgNames({"copedent", "chord", "N"})
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

void cachedSearch(benchmark::State& state) {
    const Copedent& copedent = DEFAULT_COPEDENTS()[3];
    const auto intervals = intervalsOf("Major Triad");
    const int perFret = static_cast<int>(state.range(0));
    clearEntireChordCache();
    findChordVoicingsWithCache(copedent, "E4", intervals, perFret);
    for (auto _ : state) {
        auto found = findChordVoicingsWithCache(copedent, "E4", intervals, perFret);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(copedent.name + ", Major Triad, N=" + std::to_string(perFret));
}
BENCHMARK(cachedSearch)
    ->ArgName("N")
    ->Arg(1)
    ->Arg(5)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

// Six strings of the E9 at fret 5 with P1+P2 and LKL.
void decipherSixStrings(benchmark::State& state) {
    const auto copedent = std::make_shared<const Copedent>(DEFAULT_COPEDENTS()[0]);
    const std::vector<int> strings{3, 4, 5, 6, 8, 10};
    for (auto _ : state) {
        auto readings = decipherChord(copedent, 5, strings, {"P1", "P2"}, {"LKL"});
        benchmark::DoNotOptimize(readings);
    }
}
BENCHMARK(decipherSixStrings)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

// The same, handing in a plain copedent that the results then share a copy of.
void decipherSixStringsCopying(benchmark::State& state) {
    const Copedent& copedent = DEFAULT_COPEDENTS()[0];
    const std::vector<int> strings{3, 4, 5, 6, 8, 10};
    for (auto _ : state) {
        auto readings = decipherChord(copedent, 5, strings, {"P1", "P2"}, {"LKL"});
        benchmark::DoNotOptimize(readings);
    }
}
BENCHMARK(decipherSixStringsCopying)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

void scaleOnFretboard(benchmark::State& state) {
    const Copedent& copedent = DEFAULT_COPEDENTS()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        auto positions = findScaleOnFretboard(copedent, "Bb", "Mixolydian", {"P1"}, {});
        benchmark::DoNotOptimize(positions);
    }
    state.SetLabel(copedent.name + ", Bb Mixolydian");
}
BENCHMARK(scaleOnFretboard)
    ->Arg(0)
    ->Arg(3)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->Unit(benchmark::kMicrosecond);

} // namespace
