#pragma once

#include "core/audio/sound_service.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// Playing a scale as a melody, alone or over a sustained background chord.

// The playback directions, by their ids and menu texts.
struct ScaleDirectionOption {
    std::string_view id;
    std::string_view label;
};
inline constexpr std::array<ScaleDirectionOption, 5> SCALE_DIRECTIONS{{
    {"up", "Up"},
    {"down", "Down"},
    {"up-down", "Up-Down"},
    {"down-up", "Down-Up"},
    {"random", "Random"},
}};

// The speed slider runs from 100 to 800 in steps of 50; moving it right plays faster.
inline constexpr int SCALE_SPEED_MIN = 100;
inline constexpr int SCALE_SPEED_MAX = 800;
inline constexpr int SCALE_SPEED_STEP = 50;
constexpr int speedToSliderPosition(int speedMs) {
    return 900 - speedMs;
}
constexpr int sliderPositionToSpeed(int position) {
    return 900 - position;
}

// The scale from the root in octave 4, then the octave above the root (C Ionian: C4 D4 E4 F4 G4
// A4 B4 C5), in sharp spelling. Empty for an unknown scale or root.
std::vector<std::string> getScaleBaseNotes(std::string_view root, std::string_view scale);

// A number in [0, 1), uniformly; tests pass their own.
using RandomSource = std::function<double()>;

// The base notes in playing order: "up" as they are, "down" reversed, "up-down" up and back
// without repeating the top note, "down-up" down and back without repeating the lowest note,
// "random" shuffled (Fisher-Yates; an empty source uses the program's generator). Any other
// direction plays up.
std::vector<std::string> arrangeScaleNotes(const std::vector<std::string>& baseNotes,
                                           std::string_view direction,
                                           const RandomSource& random = {});

// When each note of a scale play sounds and what it highlights, in milliseconds from the start.
struct ScalePlayStep {
    std::string note;
    int startMs = 0;
    // Position of the note among the base notes (its first occurrence), or -1.
    int highlightIndex = -1;
    int highlightClearMs = 0;
    bool operator==(const ScalePlayStep&) const = default;
};
struct ScalePlayPlan {
    std::vector<ScalePlayStep> steps;
    // When the play is over: playing ends and a background chord is stopped.
    int endMs = 0;
};

// Note i starts at i × speed, or at 100 + i × speed over a context chord (which starts at 0);
// its highlight is cleared speed − 50 ms later; the play ends at (notes × speed) + 100 ms.
ScalePlayPlan planScalePlay(const std::vector<std::string>& baseNotes,
                            const std::vector<std::string>& arrangedNotes, int speedMs,
                            bool withContextChord);

struct ScaleWithChordOptions {
    double scaleVolume = 0.7;
    double chordVolume = 0.4;
    int noteInterval = 300;  // ms between note starts
    int chordStartDelay = 0; // ms before the first note's 100 ms lead
};

// The timing of a scale over a background chord, in milliseconds from the call: the chord
// sounds at once for notes × interval + 500 ms; note i starts at delay + 100 + i × interval.
struct ScaleWithChordTiming {
    int chordDurationMs = 0;
    std::vector<int> noteStartsMs;
};
ScaleWithChordTiming planScaleWithChordContext(std::size_t noteCount,
                                               const ScaleWithChordOptions& options);

// Schedules the chord and every scale note on the audio clock at once (1.5 s notes) and answers
// the operation that stops the chord. Without chord notes it logs "No notes provided for
// sustained chord audio" and answers an operation that does nothing.
StopOperation playScaleWithChordContext(const std::vector<std::string>& scaleNotes,
                                        const std::vector<std::string>& chordNotes,
                                        const ScaleWithChordOptions& options = {},
                                        SoundService& sound = soundService());

} // namespace quendel
