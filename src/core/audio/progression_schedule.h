#pragma once

#include "core/engine/voicing.h"
#include "core/progression/measure.h"

#include <map>
#include <optional>
#include <vector>

namespace quendel {

// A progression as it is played: every slot of every measure from the start measure on is one
// beat; a filled slot carries the voicing its chord plays (none for a chord the copedent cannot
// play, which is silent).
struct BeatItem {
    int measureIndex = 0;
    int slotIndex = 0;
    std::optional<ChordInSlot> chord;
    std::optional<Voicing> voicing;
};

// The beats from `fromMeasure` (1-based, held inside the grid) to the end.
std::vector<BeatItem> buildBeatSequence(const std::vector<Measure>& measures,
                                        const std::map<Position, Voicing>& voicings,
                                        int fromMeasure);

// How many beats each chord sounds: until the next filled slot of its measure, or the end of
// the measure; at least one. Empty slots and silent chords have length 0.
std::vector<int> chordLengths(const std::vector<BeatItem>& beats);

struct PlaybackSettings {
    int tempo = 120;
    bool metronomeEnabled = true;
    double clickVolume = 0.1;
    std::vector<int> maskedStrings;
};

// One tone of a run, on the audio clock: a click (square wave) or a chord note (the program's
// tone). The gain starts at 0.001, rises to `peak` at `peakTime`, falls to 0.0001 at `fadeEnd`;
// the tone stops at `stop`.
struct PlannedTone {
    bool click = false;
    double frequency = 0.0;
    double start = 0.0;
    double peak = 0.0;
    double peakTime = 0.0;
    double fadeEnd = 0.0;
    double stop = 0.0;
    int beat = 0;
};

struct BeatHighlight {
    double due = 0.0; // 0.3 s before the beat
    int measureIndex = 0;
};

// A whole run laid out before anything sounds: beat k starts at t0 + k · 60 / tempo.
struct ProgressionPlan {
    double t0 = 0.0;
    double beatLength = 0.5;
    std::vector<double> beatTimes;
    std::vector<PlannedTone> tones;
    std::vector<BeatHighlight> highlights;
    double completionTime = 0.0; // the last beat's start + one beat + 0.5 s
};

inline constexpr double kPlaybackLeadIn = 0.5;
inline constexpr double kDownbeatHz = 800.0;
inline constexpr double kBeatHz = 600.0;

// The plan of a run started at clock time `now`. Each measure's first slot is its downbeat.
ProgressionPlan planProgression(const std::vector<BeatItem>& beats,
                                const PlaybackSettings& settings, double now);

} // namespace quendel
