/*
 * Checks the layout and styling helpers of the fretboard diagram: fret line positions for a given
 * width, note placement, colours chosen from an interval name, and the note and interval text for
 * each display mode. At width 1300 the label column ends at 78, and thirteen fret columns share
 * the remaining 1222, 94 each.
 */
#include "core/visualizer/fretboard_diagram_model.h"

#include <gtest/gtest.h>

namespace quendel {
namespace {

TEST(FretboardDiagramModel, ColumnsShareTheWidthAfterTheLabelColumn) {
    EXPECT_DOUBLE_EQ(getFretLineX(0, 1300), 78);
    EXPECT_DOUBLE_EQ(getFretLineX(13, 1300), 1300);
    EXPECT_DOUBLE_EQ(getFretColumnWidth(1300), 94);
    // String 1 at fret 0: the middle of the first column, on the top row.
    EXPECT_DOUBLE_EQ(getNoteCentreX(0, 1300), 78 + 47);
    // Rows step down two rem per string: string 1 is at 0 and string 10 at (10 - 1) × 2 = 18.
    EXPECT_DOUBLE_EQ(getNoteTopRem(1), 0);
    EXPECT_DOUBLE_EQ(getNoteCentreX(12, 1300), 1300 - 47);
    EXPECT_DOUBLE_EQ(getNoteTopRem(10), 18);
}

// Roles are read from the name's text: 'R' is the root, 'P5' and 'b5' are fifths, '#4' and 'M7'
// fall into the other group, and so does the empty name.
TEST(FretboardDiagramModel, NoteColoursFollowTheIntervalName) {
    const struct {
        const char* name;
        DiagramNoteRole role;
        Shade background;
        Shade text;
    } cases[] = {
        {"R", DiagramNoteRole::Root, Shade::Red, Shade::White},
        {"M3", DiagramNoteRole::Third, Shade::Green, Shade::White},
        {"m3", DiagramNoteRole::Third, Shade::Green, Shade::White},
        {"b13", DiagramNoteRole::Third, Shade::Green, Shade::White}, // any name holding a 3
        {"P5", DiagramNoteRole::Fifth, Shade::Yellow, Shade::Black},
        {"b5", DiagramNoteRole::Fifth, Shade::Yellow, Shade::Black},
        {"#4", DiagramNoteRole::Other, Shade::Blue, Shade::White},
        {"M7", DiagramNoteRole::Other, Shade::Blue, Shade::White},
        {"", DiagramNoteRole::Other, Shade::Blue, Shade::White},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(getDiagramNoteColors(c.name), (DiagramNoteColors{c.role, c.background, c.text}));
    }
    // The legend has four entries, and the third is at index 1.
    ASSERT_EQ(DIAGRAM_LEGEND.size(), 4u);
    EXPECT_EQ(DIAGRAM_LEGEND[1].label, "3rd");
}

TEST(FretboardDiagramModel, NoteTextPerModeAndContext) {
    const ScalePosition flatThird{3, 2, "Eb4", "b3", 3};
    // 'intervals' appends the interval in brackets with a flat code point, while 'none' shows only
    // the note, without its octave.
    EXPECT_EQ(getDiagramNoteText(flatThird, "intervals", "scale", "Dorian"), "E\u266D [\u266D3]");
    EXPECT_EQ(getDiagramNoteText(flatThird, "none", "scale", "Dorian"), "E\u266D");
    EXPECT_EQ(getDiagramIntervalText(flatThird, "symbols", "scale", "Dorian"), "\u266D3rd");
    // In chord context with no chord name, the symbol label matches the one given in scale
    // context.
    EXPECT_EQ(getDiagramIntervalText(flatThird, "symbols", "chord", ""), "\u266D3rd");
    const ScalePosition root{0, 4, "C4", "R", 0};
    EXPECT_EQ(getDiagramNoteText(root, "intervals", "scale", "Ionian"), "C [R]");
}

} // namespace
} // namespace quendel
