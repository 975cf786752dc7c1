#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// ---- The small tablature card of the export dialogs ----

// One row per string, in string-id order. Texts are ASCII; the card shows them with symbols.
struct TabPreviewRow {
    int stringId = 0;
    std::string openNote; // without octave
    bool shown = false;   // the string is played (and not masked)
    int fret = 0;
    std::string controls;     // the string's controls, without the caption's brackets
    std::string noteText;     // empty unless a note display mode names the note
    std::string intervalText; // empty unless the mode names the interval
    bool operator==(const TabPreviewRow&) const = default;
};

struct TabPreviewModel {
    std::string chordName; // short name, in display symbols
    std::string caption;   // the voicing's controls, or "Open"
    std::vector<TabPreviewRow> rows;
};

TabPreviewModel tabPreviewModel(const Voicing& voicing, const Copedent& copedent,
                                const std::vector<int>& maskedStrings,
                                std::string_view noteDisplayMode, bool useSymbols);

// A stable key of a chord-list entry for the play buttons: its copedent, its id (or its fret and
// controls when it has none) and its chord name.
std::string pdfItemKey(const Voicing& voicing);

} // namespace quendel
