// The exported file played by real MIDI players: fluidsynth (and timidity where it is installed)
// render it with the General MIDI sound font, and the chords' onsets in the sound fall on their
// beats. Skipped where the players or the sound font are not installed (tools/setup.sh installs
// them).
#include "core/voiceleader/arrangement_midi.h"
#include "vl_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace quendel {
namespace {

namespace fs = std::filesystem;

// Sample rate given to both players. The onset hop of 5 ms is rate / 200, which is 220 samples
// here because 44100 / 200 truncates 220.5.
constexpr int kRenderRate = 44100;

// Returns the first of two fixed sound font paths that exists as a regular file, or nullopt, which
// makes the tests skip.
std::optional<fs::path> generalMidiSoundFont() {
    for (const char* path :
         {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"})
        if (fs::is_regular_file(path)) return fs::path(path);
    return std::nullopt;
}

// Asks the shell whether the program is on the path: command -v exits with status 0 only when it
// finds the program.
bool installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Single quotes keep a path with spaces as one shell argument in the player commands.
std::string quotedPath(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A folder of the test's own, removed at the end.
struct ScratchFolder {
    fs::path path;
    // A random number in the folder name makes it unlikely that two runs pick the same folder.
    ScratchFolder() {
        std::random_device random;
        path = fs::temp_directory_path() / ("quendel-midi-" + std::to_string(random()));
        fs::create_directories(path);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// The frames of a 16-bit PCM WAV file, its channels mixed to one.
struct Sound {
    int rate = 0;
    std::vector<float> samples;
};

// Walks the RIFF chunks after the 12-byte header. It takes channels, rate and bit depth from the
// fmt chunk and decodes the first data chunk that follows it. It returns nullopt for a
// non-RIFF/WAVE file, a chunk that overruns the file, a depth other than 16 bits, or no data
// chunk.
std::optional<Sound> readWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    const auto u8 = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    // WAV stores its integers little-endian, and u32 joins two u16 halves.
    const auto u16 = [&](std::size_t at) { return std::uint32_t(u8(at) | (u8(at + 1) << 8)); };
    const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF" ||
        std::string(bytes.data() + 8, 4) != "WAVE")
        return std::nullopt;
    Sound sound;
    int channels = 0;
    int bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        const std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) break;
        // Channel count, rate and bit depth sit at offsets 2, 4 and 14 of the fmt body.
        if (id == "fmt " && size >= 16) {
            channels = int(u16(body + 2));
            sound.rate = int(u32(body + 4));
            bits = int(u16(body + 14));
        } else if (id == "data" && channels > 0 && bits == 16) {
            // A frame holds one 16-bit sample per channel, so a stereo data chunk of 8 bytes gives
            // 2 frames. Each sample is scaled into [-1, 1) by 32768, and the channels are
            // averaged.
            const std::size_t frames = size / (2 * std::size_t(channels));
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    const auto v = static_cast<std::int16_t>(
                        u16(body + 2 * (f * std::size_t(channels) + std::size_t(c))));
                    sum += float(v) / 32768.0f;
                }
                sound.samples.push_back(sum / float(channels));
            }
            return sound;
        }
        // Chunks are padded to an even length, so an odd size skips one more byte.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// The times (seconds) where the sound's energy rises sharply: each 5 ms frame is compared with
// the frame 20 ms before; a rise opens an onset, the next can come 150 ms later.
std::vector<double> onsets(const Sound& sound) {
    // Computes the mean energy of each 5 ms frame; a trailing partial frame is dropped.
    const std::size_t hop = std::size_t(sound.rate) / 200;
    std::vector<double> energy;
    for (std::size_t at = 0; at + hop <= sound.samples.size(); at += hop) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + hop; ++i)
            sum += double(sound.samples[i]) * double(sound.samples[i]);
        energy.push_back(sum / double(hop));
    }
    // An empty sound has no frames, so the loop below never runs and no onset is found.
    const double loudest = energy.empty() ? 0.0 : *std::max_element(energy.begin(), energy.end());
    std::vector<double> times;
    double last = -1.0;
    // Starting at frame 4 lets every frame look back 20 ms. The earliest reportable time is 4 ×
    // 220 / 44100 ≈ 0.020 s, still within 40 ms of beat 0. The 1% floor ignores quiet noise, and
    // the 0.15 s gap keeps one chord from reporting twice.
    for (std::size_t i = 4; i < energy.size(); ++i) {
        const double t = double(i * hop) / sound.rate;
        if (energy[i] > 0.01 * loudest && energy[i] > 6.0 * energy[i - 4] + 1e-9 &&
            (last < 0.0 || t - last > 0.15)) {
            times.push_back(t);
            last = t;
        }
    }
    return times;
}

// Chords on beats 0, 2, 5 and 8 of three 4/4 measures; beat 4 is silent.
ArrangementMidiInput beatsFile(int tempo) {
    ArrangementMidiInput input;
    input.measures = emptyMeasures(3, 4);
    input.tempo = tempo;
    // Every slot is labelled C Major Triad; the pitches that sound come from the voicing stored
    // for the same position.
    const auto put = [&](Position p, std::vector<std::string> notes) {
        input.measures[std::size_t(p.measureIndex)].slots[std::size_t(p.slotIndex)].chord =
            ChordInSlot{"C", "Major Triad"};
        input.voicings.emplace(p, testing::chordOf(std::move(notes)));
    };
    // Positions are (measure, slot) with four slots a measure, so {1, 1} is beat 5 and {2, 0} is
    // beat 8.
    put({0, 0}, {"C4", "E4", "G4"});
    put({0, 2}, {"F4", "A4", "C5"});
    put({1, 1}, {"G3", "B3", "D4"});
    put({2, 0}, {"C4", "E4", "G4", "C5"});
    return input;
}

void expectOnsetsOnTheBeats(const std::string& player, const std::string& command,
                            const fs::path& wav, double beatSeconds) {
    // A failed ASSERT returns only from this helper, so the caller's loop still runs its other
    // tempo.
    ASSERT_EQ(std::system(command.c_str()), 0) << player << ": " << command;
    const auto sound = readWav(wav);
    ASSERT_TRUE(sound) << player << " wrote no 16-bit WAV";
    ASSERT_GT(sound->rate, 0);
    // At 120 bpm a beat is 0.5 s, giving 0, 1.0, 2.5 and 4.0 s. At 75 bpm a beat is 0.8 s, giving
    // 0, 1.6, 4.0 and 6.4 s.
    const std::vector<double> expected{0.0, 2 * beatSeconds, 5 * beatSeconds, 8 * beatSeconds};
    const std::vector<double> found = onsets(*sound);
    // Within 40 ms: the sound font's attack and the players' block sizes.
    const auto near = [](double a, double b) { return std::abs(a - b) <= 0.04; };
    // The check runs both ways: each beat needs a nearby onset and each onset a nearby beat. So a
    // missing chord and a stray attack both fail.
    for (const double t : expected)
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](double f) { return near(f, t); }))
            << player << ": no onset at " << t << " s";
    for (const double f : found)
        EXPECT_TRUE(
            std::any_of(expected.begin(), expected.end(), [&](double t) { return near(f, t); }))
            << player << ": an onset off the beats at " << f << " s";
}

TEST(ArrangementMidiRender, FluidsynthSoundsTheChordsOnTheirBeats) {
    const auto soundFont = generalMidiSoundFont();
    if (!installed("fluidsynth") || !soundFont)
        GTEST_SKIP() << "fluidsynth or the General MIDI sound font is not installed";
    ScratchFolder folder;
    // Both tempos rewrite the same .mid and .wav paths in one folder. The exit-status assert
    // guards against reading a WAV that the current command did not produce.
    for (const int tempo : {120, 75}) {
        SCOPED_TRACE(std::to_string(tempo) + " bpm");
        const fs::path mid = folder.path / "arrangement.mid";
        const fs::path wav = folder.path / "arrangement.wav";
        // Default options write no Click track, which would otherwise add an onset on every beat,
        // including silent beat 4.
        const auto bytes = arrangementMidiFile(beatsFile(tempo), {});
        std::ofstream(mid, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const std::string command = "fluidsynth -ni -q -r " + std::to_string(kRenderRate) + " -F " +
                                    quotedPath(wav) + " " + quotedPath(*soundFont) + " " +
                                    quotedPath(mid) + " >/dev/null 2>&1";
        // 60 / tempo turns beats per minute into seconds per beat.
        expectOnsetsOnTheBeats("fluidsynth", command, wav, 60.0 / tempo);
    }
}

TEST(ArrangementMidiRender, TimiditySoundsTheChordsOnTheirBeats) {
    if (!installed("timidity") || !generalMidiSoundFont())
        GTEST_SKIP() << "timidity or the General MIDI sound font is not installed";
    ScratchFolder folder;
    const fs::path mid = folder.path / "arrangement.mid";
    const fs::path wav = folder.path / "arrangement.wav";
    // Timidity runs at one tempo, 100 bpm, so a beat is 0.6 s and the expected onsets are 0, 1.2,
    // 3.0 and 4.8 s.
    const auto bytes = arrangementMidiFile(beatsFile(100), {});
    std::ofstream(mid, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string command = "timidity -Ow -s " + std::to_string(kRenderRate) + " -o " +
                                quotedPath(wav) + " " + quotedPath(mid) + " >/dev/null 2>&1";
    expectOnsetsOnTheBeats("timidity", command, wav, 60.0 / 100);
}

} // namespace
} // namespace quendel
