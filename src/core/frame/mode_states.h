/*
 * Declares the records the app frame keeps for each mode across mode switches, their starting
 * values, and the item held in the scale export list. The built-in Reset of the Finder, Decipher
 * and Scale Finder assigns a default-constructed record, so these initialisers are what Reset
 * restores for those modes.
 */
#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/scale_position.h"
#include "core/engine/voicing.h"
#include "core/progression/measure.h"
#include "core/voiceleader/voice_leader_state.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quendel {

// The four modes, by their ids.
inline constexpr const char* kModeFinder = "finder";
inline constexpr const char* kModeScaleFinder = "scaleFinder";
inline constexpr const char* kModeDecipher = "decipher";
inline constexpr const char* kModeVoiceLeader = "voiceLeader";

// Chord Finder.
struct FinderState {
    std::string selectedRootNote = "C";
    // activeIntervalFilters below starts at 0, 4, 7 to go with this default type.
    std::string selectedChordType = "Major Triad";
    int resultsPerFret = 1;
    std::vector<Voicing> chordResults;
    // Pitch classes above the root, 0 to 11, that the search must contain; toggleIntervalInFilters
    // keeps them sorted.
    std::vector<int> activeIntervalFilters{0, 4, 7};
    bool useSharps = true;
    std::string searchQueryDisplay;
    std::string intervalDisplayMode = "intervals"; // 'intervals', 'symbols' or 'none'
    std::optional<bool> useSharpsOverride;
};

// Chord Decipher.
struct DecipherState {
    int fret = 0;
    std::vector<int> selectedStrings;
    std::vector<std::string> selectedPedals;
    std::vector<std::string> selectedLevers;
    std::vector<Voicing> decipherResults;
    std::vector<std::string> selectedMechanisms;
    bool stringOrderReversed = true;
    std::string intervalDisplayMode = "intervals";
};

// Scale Finder, with its playback settings.
struct ScaleFinderState {
    std::string selectedRoot = "C";
    std::string selectedScale = "Ionian";
    std::vector<std::string> activePedals;
    std::vector<std::string> activeLevers;
    std::vector<std::string> activeMechanisms;
    std::vector<ScalePosition> notesOnFretboard;
    // Unset by default; handleFindScales sets it to a chord's scale list, which may be empty.
    std::optional<std::vector<std::string>> filteredScales;
    // The chord whose scales were handed over by handleFindScales.
    std::optional<std::string> contextChord;
    bool useSharps = true;
    std::string intervalDisplayMode = "intervals";
    int scaleSpeed = 400; // milliseconds per note
    std::string scaleDirection = "up";
    bool chordContextEnabled = true;
    double scaleVolume = 0.4;
    double chordVolume = 0.8;
    std::optional<bool> useSharpsOverride;
    // The harmony panel: seventh chords instead of triads, Roman numerals instead of Nashville
    // numbers.
    bool harmonyIncludeSevenths = false;
    bool harmonyShowRoman = true;
};

// A scale chosen for the scale chart.
struct ScaleExportItem {
    // toggleScaleSelect matches items by this id alone.
    std::string id;
    std::string rootNote;
    std::string scaleName;
    std::vector<ScalePosition> notesOnFretboard;
    // Shared and const, so several export items can point at one copedent without copying it.
    std::shared_ptr<const Copedent> copedent;
    std::vector<std::string> activePedals;
    std::vector<std::string> activeLevers;
    std::vector<std::string> activeMechanisms;
};

} // namespace quendel
