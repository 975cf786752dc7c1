#pragma once

#include "core/engine/scale_position.h"
#include "core/visualizer/string_colors.h"

#include <array>
#include <string>
#include <string_view>

namespace quendel {

// ---- The neck diagram: strings by frets 0 to 12, notes in their fret cells ----

inline constexpr int DIAGRAM_FRET_COUNT = 13; // frets 0 to 12
inline constexpr double DIAGRAM_LABEL_SHARE = 0.06;
inline constexpr double DIAGRAM_FRETS_SHARE = 0.94;
inline constexpr double DIAGRAM_MIN_WIDTH = 800;
inline constexpr double DIAGRAM_REM = 16;    // px
inline constexpr double DIAGRAM_ROW_REM = 2; // one string row
inline constexpr double FRET_LINE_WIDTH = 3; // px
inline constexpr double NUT_LINE_WIDTH = 4;  // px

// The left edge of fret column f (0..12); f = 0 is the nut.
double getFretLineX(int fret, double width);
double getFretColumnWidth(double width);
// The centre of a note box at a fret.
double getNoteCentreX(int fret, double width);
// The top of a note box below the header row, in rem: by string number, not by row.
double getNoteTopRem(int stringId);

enum class DiagramNoteRole { Root, Third, Fifth, Other };

struct DiagramNoteColors {
    DiagramNoteRole role = DiagramNoteRole::Other;
    Shade background = Shade::Blue;
    Shade text = Shade::White;
    bool operator==(const DiagramNoteColors&) const = default;
};

// "R" red, any name holding a 3 green, a 5 yellow, everything else blue.
DiagramNoteColors getDiagramNoteColors(std::string_view intervalName);

// The colour legend under the scale: one label per role.
struct DiagramLegendEntry {
    DiagramNoteRole role;
    std::string_view label;
};
inline constexpr std::array<DiagramLegendEntry, 4> DIAGRAM_LEGEND{{
    {DiagramNoteRole::Root, "Root"},
    {DiagramNoteRole::Third, "3rd"},
    {DiagramNoteRole::Fifth, "5th"},
    {DiagramNoteRole::Other, "Other"},
}};
DiagramNoteColors getDiagramRoleColors(DiagramNoteRole role);

// The interval a note box names, in display symbols. `context` is "scale" or "chord".
std::string getDiagramIntervalText(const ScalePosition& note, std::string_view displayMode,
                                   std::string_view context, std::string_view scaleName);

// The whole label of a note box: the note without octave, then the interval in brackets.
std::string getDiagramNoteText(const ScalePosition& note, std::string_view displayMode,
                               std::string_view context, std::string_view scaleName);

} // namespace quendel
