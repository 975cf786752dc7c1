#pragma once

#include "core/engine/voicing.h"
#include "core/progression/measure.h"
#include "core/voiceleader/arrangement_entry.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quendel {

// A chord's pool as published for the whole progression: shared, never changed in place.
using SharedVoicings = std::shared_ptr<const std::vector<Voicing>>;

// The Voice Leader's record. Everything that belongs to one chord (its interval filter, its lock,
// its chosen customization) is keyed by the chord's position in the grid, so it stays with that
// chord whatever happens to the chords around it; files key them by progression index.
struct VoiceLeaderState {
    Arrangement voiceLeadingArrangement;
    std::optional<std::string> currentCopedentId;
    std::vector<int> maskedStrings;
    bool stringOrderReversed = true;
    std::vector<Position> lockedVoicings;
    std::vector<Measure> measures = defaultMeasures();
    std::string displayMode = "names"; // 'names', 'roman' or 'nashville'
    bool useSymbols = false;
    bool useSharps = true;
    std::string tonalCenter = "C";
    int tempo = 120;
    std::string timeSignature = "4/4";
    double clickVolume = 0.1;
    bool metronomeEnabled = true;
    int playFromMeasure = 1;
    bool playFromChordInitiated = false;
    std::optional<int> originalPlayFromMeasure;
    bool shouldStartPlayback = false;
    std::vector<int> activeIntervalFilters;
    std::map<Position, std::vector<int>> chordIntervalFilters;
    int resultsPerFret = 1;
    std::string noteDisplayMode = "none"; // 'none', 'note', 'note-interval', 'note-symbol'
    int fretStart = 0;
    std::pair<int, int> fretRange{0, 11};
    int jumpSize = 1;
    bool useFavorites = false;
    std::optional<bool> useSharpsOverride;
    std::optional<std::string> loadedFileName;
    // The customization chosen on each tablature chord (0 = the chord as its pool has it).
    std::map<Position, int> selectedCustomizations;

    // Derived by the calculation: one voicing per entry with a voicing, in arrangement order,
    // and each chord's pool in progression order. Absent until a calculation published them.
    std::optional<std::vector<Voicing>> results;
    std::optional<std::vector<SharedVoicings>> alternativesByStep;
};

// The interval list a chord is searched with: its filter when one is set, else its type's
// intervals; empty for an unknown type.
std::vector<int> chordIntervalsAt(const VoiceLeaderState& state, Position position,
                                  const std::string& chordType);

// Is the chord at this position locked?
bool isLocked(const VoiceLeaderState& state, Position position);

// The playback start measure held to 1 … number of measures.
int clampedPlayFromMeasure(const VoiceLeaderState& state);

} // namespace quendel
