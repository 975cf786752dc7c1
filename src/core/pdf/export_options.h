#pragma once

#include "core/engine/voicing.h"
#include "core/visualizer/fretboard_card.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// ---- The print options of the export dialogs ----

inline constexpr std::size_t PDF_TITLE_MAX_LENGTH = 70;

struct DisplayModeOption {
    std::string_view id;
    std::string_view label;
};

// The display modes a chart format offers, in the order the "Display:" button cycles them:
// diagrams 'none', 'intervals', 'symbols'; tablature 'none', 'note', 'note-interval',
// 'note-symbol'.
const std::vector<DisplayModeOption>& displayModesForFormat(std::string_view format);

// The scale chart's modes: 'none', 'intervals', 'symbols'.
const std::vector<DisplayModeOption>& scaleDisplayModes();

// The mode after `current` in the format's cycle (the first after the last, or when `current`
// is not offered).
std::string nextDisplayMode(std::string_view format, std::string_view current);

// The mode kept when the format changes: the same when the new format offers it, else 'none'.
std::string displayModeForFormat(std::string_view format, std::string_view current);

// The button label of a mode ("Note+Int"); the id itself when no format offers it.
std::string displayModeLabel(std::string_view mode);

// The format's display mode for a word typed on the command line: "none", "notes", "intervals"
// or "symbols" (tablature: 'none', 'note', 'note-interval', 'note-symbol'; diagrams, which
// always name their notes: 'none', 'intervals', 'symbols'), or one of the format's own ids.
// Nothing when the format offers no such mode.
std::optional<std::string> displayModeForWord(std::string_view format, std::string_view word);

// ---- Playing a chord or a scale from the export lists (one at a time) ----

inline constexpr int EXPORT_ARPEGGIO_TAIL_MS = ARPEGGIO_STEP_MS + 300;
inline constexpr int SCALE_PLAY_STEP_MS = 300;

// The played notes from the highest string id down, 333 ms apart, 1.5 s each; over 633 ms after
// the last start.
PlaybackPlan exportArpeggioPlan(const Voicing& voicing);

// The played notes together; over after 1000 ms.
PlaybackPlan exportBlockPlan(const Voicing& voicing);

// The scale from its root in octave 4 and the octave above, 300 ms apart; over 300 ms after the
// last start. Empty for a scale the catalogue does not hold.
struct ScaleExportPlay {
    std::vector<std::string> notes;
    std::vector<int> startMs;
    int endMs = 0;
    bool empty() const { return notes.empty(); }
};
ScaleExportPlay exportScalePlan(std::string_view rootNote, std::string_view scaleName);

} // namespace quendel
