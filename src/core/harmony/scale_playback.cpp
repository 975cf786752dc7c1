/*
 * Turns a scale into something to play and schedules it. getScaleBaseNotes spells the scale from
 * the root in octave 4 and adds the octave above. arrangeScaleNotes reorders those notes by
 * direction, and planScalePlay gives each arranged note a start time and a highlight-clear time in
 * milliseconds. For a scale over a background chord, planScaleWithChordContext works out the
 * chord's length and the note starts. playScaleWithChordContext then hands all of it to the sound
 * service in one pass and returns the chord's stop operation. Apart from the shared generator used
 * for random order, the planners are pure functions of their arguments.
 */
#include "core/harmony/scale_playback.h"

#include "core/harmony/scale_harmony.h"
#include "core/theory/catalogue.h"
#include "core/theory/notes.h"
#include "core/util/log.h"

#include <algorithm>
#include <random>

namespace quendel {
namespace {

constexpr double SCALE_NOTE_SECONDS = 1.5;
// Offset of the first scale note after the context chord starts; both planners add it.
constexpr int CHORD_LEAD_MS = 100;
constexpr int CHORD_TAIL_MS = 500;
constexpr int END_TAIL_MS = 100;
constexpr int HIGHLIGHT_GAP_MS = 50;

// A single generator, seeded once and shared by every call that gets no source of its own; each
// call draws a value in [0, 1).
double programRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

} // namespace

std::vector<std::string> getScaleBaseNotes(std::string_view root, std::string_view scale) {
    const Scale* s = findScale(scale);
    if (!s) return {};
    std::vector<std::string> notes;
    try {
        // normalizeNoteName gives sharp spelling without octave, so a root such as 'Bb' becomes
        // the base 'A#4'.
        const std::string base = normalizeNoteName(root) + "4";
        for (int interval : s->intervals)
            notes.push_back(getNoteAtOffset(base, interval));
        // Adding 12 closes the scale on its octave, so a seven-interval scale yields eight notes.
        notes.push_back(getNoteAtOffset(base, 12));
    } catch (const NoteError& e) {
        logMessage(std::string("ScalePlayback: ") + e.what());
        // A failure partway through returns nothing rather than a partial scale.
        return {};
    }
    return notes;
}

std::vector<std::string> arrangeScaleNotes(const std::vector<std::string>& baseNotes,
                                           std::string_view direction, const RandomSource& random) {
    std::vector<std::string> reversed(baseNotes.rbegin(), baseNotes.rend());
    if (direction == "down") return reversed;
    if (direction == "up-down") {
        std::vector<std::string> out = baseNotes;
        // Skipping the first reversed note keeps the top note from sounding twice: C D E gives C D
        // E D C. The empty check matters because begin() + 1 would pass the end of an empty
        // vector.
        if (!reversed.empty()) out.insert(out.end(), reversed.begin() + 1, reversed.end());
        return out;
    }
    if (direction == "down-up") {
        std::vector<std::string> out = reversed;
        if (!baseNotes.empty()) out.insert(out.end(), baseNotes.begin() + 1, baseNotes.end());
        return out;
    }
    if (direction == "random") {
        std::vector<std::string> out = baseNotes;
        // Fisher-Yates from the back: position i-1 swaps with a j drawn from [0, i-1]. For
        // example, i = 8 and r = 0.99 give j = 7.
        for (std::size_t i = out.size(); i > 1; --i) {
            const double r = random ? random() : programRandom();
            auto j = static_cast<std::size_t>(r * static_cast<double>(i));
            // Clamps j in case a supplied source returns exactly 1.0, which would otherwise give j
            // == i.
            j = std::min(j, i - 1);
            std::swap(out[i - 1], out[j]);
        }
        return out;
    }
    return baseNotes;
}

ScalePlayPlan planScalePlay(const std::vector<std::string>& baseNotes,
                            const std::vector<std::string>& arrangedNotes, int speedMs,
                            bool withContextChord) {
    ScalePlayPlan plan;
    const int lead = withContextChord ? CHORD_LEAD_MS : 0;
    for (std::size_t i = 0; i < arrangedNotes.size(); ++i) {
        ScalePlayStep step;
        step.note = arrangedNotes[i];
        // At speed 300 with a context chord, the steps start at 100, 400 and 700.
        step.startMs = lead + static_cast<int>(i) * speedMs;
        // A repeated note, as in up-down, highlights its first base position; a note that is not
        // among the base notes highlights nothing (-1).
        const auto found = std::find(baseNotes.begin(), baseNotes.end(), arrangedNotes[i]);
        step.highlightIndex =
            found == baseNotes.end() ? -1 : static_cast<int>(found - baseNotes.begin());
        // The highlight clears 50 ms before the next note starts: a start of 100 at speed 300
        // clears at 350, and the next note starts at 400.
        step.highlightClearMs = step.startMs + speedMs - HIGHLIGHT_GAP_MS;
        plan.steps.push_back(std::move(step));
    }
    // Eight notes at 300 ms end at 2500 ms.
    plan.endMs = static_cast<int>(arrangedNotes.size()) * speedMs + END_TAIL_MS;
    return plan;
}

ScaleWithChordTiming planScaleWithChordContext(std::size_t noteCount,
                                               const ScaleWithChordOptions& options) {
    ScaleWithChordTiming timing;
    // Eight notes at a 300 ms interval hold the chord for 2900 ms.
    timing.chordDurationMs = static_cast<int>(noteCount) * options.noteInterval + CHORD_TAIL_MS;
    for (std::size_t i = 0; i < noteCount; ++i)
        timing.noteStartsMs.push_back(options.chordStartDelay + CHORD_LEAD_MS +
                                      static_cast<int>(i) * options.noteInterval);
    return timing;
}

StopOperation playScaleWithChordContext(const std::vector<std::string>& scaleNotes,
                                        const std::vector<std::string>& chordNotes,
                                        const ScaleWithChordOptions& options, SoundService& sound) {
    sound.resumeAudioContext();
    // Every time below is measured from this moment on the output's clock, so the notes keep
    // their spacing however busy the interface is.
    const double start = sound.currentTime();
    // noteStartsMs holds one entry per scale note, so the indexed loop below stays in range.
    const ScaleWithChordTiming timing = planScaleWithChordContext(scaleNotes.size(), options);

    StopOperation stop = [] {};
    if (chordNotes.empty()) {
        logMessage("No notes provided for sustained chord audio");
    } else {
        // If the chord fails to start, the error is logged and the scale still plays, with a stop
        // operation that does nothing.
        try {
            stop = sound.playBackgroundChord(chordNotes, timing.chordDurationMs / 1000.0,
                                             options.chordVolume);
        } catch (const std::exception& e) {
            logMessage(std::string("Error starting sustained chord audio: ") + e.what());
            stop = [] {};
        }
    }
    for (std::size_t i = 0; i < scaleNotes.size(); ++i)
        sound.playSingleNoteAt(scaleNotes[i], start + timing.noteStartsMs[i] / 1000.0,
                               SCALE_NOTE_SECONDS, options.scaleVolume);
    return stop;
}

} // namespace quendel
