// Offline rendering cost of the program's heaviest sounds. The "realtime" counter is seconds of
// sound rendered per second of computing: the goal is at least 200.
#include "core/audio/offline_output.h"
#include "core/audio/sound_service.h"
#include "core/theory/notes.h"

#include <benchmark/benchmark.h>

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
// beat, sounding for a beat with the long tail of 2.5 beats, and a metronome click on every beat,
// all scheduled before the first one sounds.
void scheduleProgression(AudioEngine& engine) {
    const std::vector<std::vector<std::string>> chords{
        {"E3", "G#3", "B3", "E4", "G#4", "B4", "E5", "G#2", "B2", "E2"},
        {"A3", "C#4", "E4", "A4", "C#5", "E3", "A2", "C#3", "E5", "A5"},
        {"B3", "D#4", "F#4", "B4", "D#5", "F#3", "B2", "D#3", "F#5", "B5"},
    };
    const double beat = 0.5;
    const double t0 = engine.currentTime() + 0.5;
    for (int k = 0; k < 128; ++k) {
        const double t = t0 + k * beat;
        Tone click(squareWaveform(), k % 4 == 0 ? 800.0 : 600.0);
        click.gain.setValueAtTime(0.001, t);
        click.gain.exponentialRampToValueAtTime(0.3, t + 0.01);
        click.gain.exponentialRampToValueAtTime(0.0001, t + 0.1);
        click.start(t);
        click.stop(t + 0.1);
        engine.play(std::move(click));

        const auto& chord = chords[(k / 4) % chords.size()];
        const double d = beat;
        for (const std::string& note : chord) {
            Tone tone(toneWaveform(), noteToFrequency(note));
            tone.gain.setValueAtTime(0.001, t);
            tone.gain.exponentialRampToValueAtTime(0.95 / chord.size(), t + 0.01);
            tone.gain.exponentialRampToValueAtTime(0.0001, t + 2.5 * d);
            tone.start(t);
            tone.stop(t + 2.5 * d + 0.01);
            engine.play(std::move(tone));
        }
    }
}

void BM_SixtyFourSecondProgression(benchmark::State& state) {
    double seconds = 0.0;
    for (auto _ : state) {
        OfflineOutput output;
        scheduleProgression(*output.engine());
        const auto samples = output.renderSeconds(65.0, BLOCK);
        benchmark::DoNotOptimize(samples.data());
        seconds += 65.0;
    }
    state.counters["realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SixtyFourSecondProgression)->Unit(benchmark::kMillisecond);

} // namespace
