/*
 * Turns a neck width into the x positions of fret lines and note boxes, picks a note box's colours
 * from its interval name, and builds the box's label. The first 6% of the width holds the string
 * labels, and the other 94% is split into 13 equal columns for frets 0 to 12. Colour lookups go
 * through getDiagramRoleColors, so the boxes and the legend share one role-to-shade mapping.
 */
#include "core/visualizer/fretboard_diagram_model.h"

#include "core/theory/notes.h"
#include "core/theory/symbols.h"

#include <cctype>

namespace quendel {

// Worked example with width 1300: the label band is 78 and each column is 1222 / 13 = 94, so fret
// 3 gives 78 + 3 × 94 = 360, and fret 0 gives 78, the nut.
double getFretLineX(int fret, double width) {
    return DIAGRAM_LABEL_SHARE * width +
           (fret / double(DIAGRAM_FRET_COUNT)) * DIAGRAM_FRETS_SHARE * width;
}

double getFretColumnWidth(double width) {
    return DIAGRAM_FRETS_SHARE * width / DIAGRAM_FRET_COUNT;
}

// The + 0.5 moves to the middle of the column: with width 1300, fret 3 gives 78 + 3.5 × 94 = 407.
double getNoteCentreX(int fret, double width) {
    return DIAGRAM_LABEL_SHARE * width +
           ((fret + 0.5) / DIAGRAM_FRET_COUNT) * DIAGRAM_FRETS_SHARE * width;
}

// Each row is 2 rem, so string 1 sits at 0 and string 3 at 4; a diagram that leaves a string out
// still keeps its gap.
double getNoteTopRem(int stringId) {
    return 2.0 * stringId - 2.0;
}

DiagramNoteColors getDiagramRoleColors(DiagramNoteRole role) {
    switch (role) {
    case DiagramNoteRole::Root:
        return {role, Shade::Red, Shade::White};
    case DiagramNoteRole::Third:
        return {role, Shade::Green, Shade::White};
    case DiagramNoteRole::Fifth:
        return {role, Shade::Yellow, Shade::Black};
    case DiagramNoteRole::Other:
        break;
    }
    // Reached for Other and for any value outside the enum.
    return {DiagramNoteRole::Other, Shade::Blue, Shade::White};
}

// The checks run in order: only an exact "R" is a root, and the '3' test comes before the '5'
// test, so a name such as "b13" counts as a third.
DiagramNoteColors getDiagramNoteColors(std::string_view intervalName) {
    if (intervalName == "R") return getDiagramRoleColors(DiagramNoteRole::Root);
    if (intervalName.find('3') != std::string_view::npos)
        return getDiagramRoleColors(DiagramNoteRole::Third);
    if (intervalName.find('5') != std::string_view::npos)
        return getDiagramRoleColors(DiagramNoteRole::Fifth);
    return getDiagramRoleColors(DiagramNoteRole::Other);
}

std::string getDiagramIntervalText(const ScalePosition& note, std::string_view displayMode,
                                   std::string_view context, std::string_view scaleName) {
    // The empty result is what makes getDiagramNoteText leave off the brackets.
    if (displayMode == "none") return {};
    if (displayMode == "symbols") {
        // In a scale, the symbol comes from the degree name the scale gives the semitone distance;
        // in a chord, it comes straight from the semitones.
        if (context == "scale")
            return asciiToUnicode(
                getScaleDegreeSymbol(getScaleIntervalName(note.semitonesFromRoot, scaleName)));
        return getIntervalSymbol(note.semitonesFromRoot, "");
    }
    return intervalToUnicode(note.intervalName);
}

std::string getDiagramNoteText(const ScalePosition& note, std::string_view displayMode,
                               std::string_view context, std::string_view scaleName) {
    std::string_view name = note.noteName;
    // Trailing digits are the octave, so "C#4" becomes "C#" before it is turned into display
    // symbols.
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
        name.remove_suffix(1);
    std::string text = noteNameToUnicode(name);
    const std::string interval = getDiagramIntervalText(note, displayMode, context, scaleName);
    if (!interval.empty()) text += " [" + interval + "]";
    return text;
}

} // namespace quendel
