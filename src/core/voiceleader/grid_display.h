#pragma once

#include "core/progression/measure.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// What the Voice Leader's grid and controls show, as plain values the window draws.

// 'names' → 'roman' → 'nashville' → 'names'.
std::string nextDisplayMode(std::string_view mode);

// The chord's label in a slot: its short name (with music symbols when `useSymbols`), and above
// it the Roman numeral or Nashville number in the key when the display mode asks for one.
struct SlotLabel {
    std::string name;     // in display symbols
    std::string analysis; // empty in 'names' mode
};
SlotLabel slotLabel(const ChordInSlot& chord, std::string_view displayMode, bool useSymbols,
                    std::string_view tonalCenter);

// The pill of a chord name shrinks with its length in five steps: up to 6 characters, 7-8,
// 9-10, 11-12, 13 or more (0 is the largest).
int pillSizeStep(std::string_view displayedName);

// The key list: "Major" C, Db, D, Eb, E, F, Gb, G, Ab, A, Bb, B and "Minor" Am, Bbm, Bm, Cm, C#m,
// Dm, Ebm, Em, Fm, F#m, Gm, G#m, relatives in the same places.
const std::array<std::string_view, 12>& majorKeyChoices();
const std::array<std::string_view, 12>& minorKeyChoices();
// Is `key` the relative of `selected` (greyed in the list, followed by " - Relative")?
bool isRelativeOf(std::string_view key, std::string_view selected);

// The grid panel's title: "Chord Progression" or "Chord Progression Loaded: {name}".
std::string gridTitle(const std::string* loadedFileName);

} // namespace quendel
