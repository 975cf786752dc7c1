// Offline rendering cost of the program's heaviest sounds. The "realtime" counter is seconds of
// sound rendered per second of computing: the goal is at least 200.
#include "core/audio/offline_output.h"
#include "core/audio/precise_audio_scheduler.h"
#include "core/audio/progression_schedule.h"
#include "core/audio/sound_service.h"
#include "core/theory/notes.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quendel;

constexpr std::size_t BLOCK = 512;

const std::vector<std::string> TWELVE_NOTES{"B2", "D3", "E3",  "F#3", "G#3", "B3",
                                            "D4", "E4", "F#4", "G#4", "B4",  "E5"};

void BM_BlockChordOfTwelve(benchmark::State& state) {
    double seconds = 0.0;
    for (auto _ : state) {
        auto output = std::make_shared<OfflineOutput>();
        SoundService sound(output);
        sound.playBlockChord(TWELVE_NOTES, 1.0);
        const auto samples = output->renderSeconds(1.1, BLOCK);
        benchmark::DoNotOptimize(samples.data());
        seconds += 1.1;
    }
    state.counters["realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlockChordOfTwelve)->Unit(benchmark::kMillisecond);

// A progression at 120 beats per minute in 4/4 for 32 measures: a chord of ten strings on every
// beat, sounding for a beat with the long tail of 2.5 beats, and a metronome click on every beat.
std::vector<BeatItem> thirtyTwoMeasures() {
    const std::vector<std::vector<std::string>> chords{
        {"E3", "G#3", "B3", "E4", "G#4", "B4", "E5", "G#2", "B2", "E2"},
        {"A3", "C#4", "E4", "A4", "C#5", "E3", "A2", "C#3", "E5", "A5"},
        {"B3", "D#4", "F#4", "B4", "D#5", "F#3", "B2", "D#3", "F#5", "B5"},
    };
    std::vector<Measure> grid = emptyMeasures(32, 4);
    std::map<Position, Voicing> voicings;
    for (int m = 0; m < 32; ++m)
        for (int s = 0; s < 4; ++s) {
            grid[std::size_t(m)].slots[std::size_t(s)].chord = ChordInSlot{"E", "Major Triad"};
            Voicing v;
            int id = 1;
            for (const auto& note : chords[std::size_t(m) % chords.size()]) {
                StringNote n;
                n.stringId = id++;
                n.finalNote = note;
                n.isChordTone = n.isPlayedInVoicing = true;
                v.notes.push_back(n);
            }
            voicings[{m, s}] = v;
        }
    return buildBeatSequence(grid, voicings, 1);
}

PlaybackSettings clicks() {
    PlaybackSettings settings;
    settings.clickVolume = 0.3;
    return settings;
}

// Play's scheduling of the whole run: the plan and every tone handed to the engine (goal 5 ms).
void BM_ScheduleProgression(benchmark::State& state) {
    const auto beats = thirtyTwoMeasures();
    for (auto _ : state) {
        state.PauseTiming();
        auto output = std::make_shared<OfflineOutput>();
        {
            PreciseAudioScheduler scheduler(output->engine());
            state.ResumeTiming();
            benchmark::DoNotOptimize(&scheduler.scheduleProgression(beats, clicks()));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScheduleProgression)->Unit(benchmark::kMillisecond);

// The run rendered offline, as quendel-cli render does (goal 500x real time).
void BM_SixtyFourSecondProgression(benchmark::State& state) {
    const auto beats = thirtyTwoMeasures();
    double seconds = 0.0;
    for (auto _ : state) {
        auto output = std::make_shared<OfflineOutput>();
        PreciseAudioScheduler scheduler(output->engine());
        scheduler.scheduleProgression(beats, clicks());
        const auto samples = output->renderSeconds(65.0, BLOCK);
        benchmark::DoNotOptimize(samples.data());
        seconds += 65.0;
    }
    state.counters["realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SixtyFourSecondProgression)->Unit(benchmark::kMillisecond);

} // namespace
