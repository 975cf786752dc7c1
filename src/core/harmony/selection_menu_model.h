#pragma once

#include "core/frame/mode_states.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The rules of the chord and scale selection dialog that do not depend on its widgets.

// The dialog's three uses: a chord for the Chord Finder or the Voice Leader, a scale for the
// Scale Finder. Ids "chordFinder", "voiceLeader", "scaleFinder".
enum class SelectionMode { ChordFinder, ScaleFinder, VoiceLeader };

std::string_view selectionModeId(SelectionMode mode);
bool isScaleSelection(SelectionMode mode);

// A category of the dialog: its name and the names of its chord types or scales.
struct SelectionCategory {
    std::string name;
    std::vector<std::string> items;
};

// The chord categories or the scale categories of the catalogue, in menu order.
std::vector<SelectionCategory> chordSelectionCategories();
std::vector<SelectionCategory> scaleSelectionCategories();
std::vector<SelectionCategory> defaultSelectionCategories(SelectionMode mode);

// The categories the dialog lists: all of them, except that the Voice Leader leaves out those
// whose name contains "slash" or "poly" (in any case).
std::vector<SelectionCategory> shownCategories(SelectionMode mode,
                                               const std::vector<SelectionCategory>& categories);

// The slot of the Voice Leader grid being edited.
struct SlotPosition {
    int measureIndex = 0;
    int slotIndex = 0;
};

// What the caller hands over when the dialog opens.
struct SelectionOpeningInput {
    std::string selectedRoot = "C";
    std::string tonalCenter = "C";
    std::optional<SlotPosition> selectedSlot;
    std::vector<Measure> measures;
    std::optional<bool> useSharpsOverride;
};

// The root and the sharp/flat choice the dialog opens with.
struct SelectionOpening {
    std::string root;
    bool useSharps = true;
    bool operator==(const SelectionOpening&) const = default;
};

// True when a key's relative major is written with flats (F, Bb, Eb, Ab, Db, Gb, Cb).
bool keyUsesFlats(std::string_view key);

// The opening rules. Voice Leader: sharps or flats from the remembered choice, else from the key;
// then the chord already in the slot decides root and accidentals. Other modes: the caller's
// root; the accidentals stay as they were unless the root is written the other way ('Db' with
// sharps shown switches to flats), so the root list can show it.
SelectionOpening openSelection(SelectionMode mode, const SelectionOpeningInput& input,
                               bool currentUseSharps);

// The root after switching accidentals: C#↔Db, D#↔Eb, F#↔Gb, G#↔Ab, A#↔Bb in the direction of
// the switch; every other root unchanged.
std::string convertRootForAccidentals(std::string_view root, bool toSharps);

// The results-per-fret entry: an integer from 1 to 5, anything else nothing.
std::optional<int> parseResultsPerFret(std::string_view text);

// "{count} chord type(s) available" or "{count} scale(s) available".
std::string availableCountLine(std::size_t count, bool scales);

// The accept button: "Accept {root} {name}" in display symbols, or "Select a chord to continue"
// / "Select a scale to continue" without a staged item.
std::string acceptButtonText(std::string_view root, const std::optional<std::string>& stagedName,
                             bool scales);

} // namespace quendel
