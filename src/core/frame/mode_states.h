#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/scale_position.h"
#include "core/engine/voicing.h"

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
    std::string selectedChordType = "Major Triad";
    int resultsPerFret = 1;
    std::vector<Voicing> chordResults;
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
    std::optional<std::vector<std::string>> filteredScales;
    std::optional<std::string> contextChord;
    bool useSharps = true;
    std::string intervalDisplayMode = "intervals";
    int scaleSpeed = 400; // milliseconds per note
    std::string scaleDirection = "up";
    bool chordContextEnabled = true;
    double scaleVolume = 0.4;
    double chordVolume = 0.8;
    std::optional<bool> useSharpsOverride;
};

// A chord written into a slot of the measure grid.
struct ChordInSlot {
    std::string root;
    std::string type;
    bool operator==(const ChordInSlot&) const = default;
};

struct Slot {
    int beat = 1; // 1-based
    std::optional<ChordInSlot> chord;
    bool operator==(const Slot&) const = default;
};

struct Measure {
    int id = 0;
    std::vector<Slot> slots;
    bool operator==(const Measure&) const = default;
};

// The default grid: four measures of four empty beats.
std::vector<Measure> defaultMeasures();

// Voice Leader. The arrangement and the per-chord filter maps are kept as JSON until the
// Voice Leader's own records exist; they travel with the files unchanged.
struct VoiceLeaderState {
    Json voiceLeadingArrangement = Json::array();
    std::optional<std::string> currentCopedentId;
    std::vector<int> maskedStrings;
    bool stringOrderReversed = true;
    Json lockedVoicings = Json::array();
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
    std::vector<int> activeIntervalFilters;
    Json chordIntervalFilters = Json::object();
    int resultsPerFret = 1;
    std::string noteDisplayMode = "none";
    int fretStart = 0;
    std::pair<int, int> fretRange{0, 11};
    int jumpSize = 1;
    bool useFavorites = false;
};

// A scale chosen for the scale chart.
struct ScaleExportItem {
    std::string id;
    std::string rootNote;
    std::string scaleName;
    std::vector<ScalePosition> notesOnFretboard;
    std::shared_ptr<const Copedent> copedent;
    std::vector<std::string> activePedals;
    std::vector<std::string> activeLevers;
    std::vector<std::string> activeMechanisms;
};

} // namespace quendel
