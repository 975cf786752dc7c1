/*
 * Tests the page layout behind the PDF charts: the diagram and scale grids, tablature pages of
 * staves, headers, measure labels and bar lines, control captions, note entry runs per display
 * mode, text and figure fitting, and placeholder cells. Helpers build a four-string copedent,
 * played notes and voicings, and the tests compare the computed geometry in points. The page is
 * 595.28 by 841.89 with 10-point outer margins, so many expected values are derived from those two
 * sizes.
 */
#include "core/pdf/chart_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace quendel {
namespace {

// Four strings; pedal B moves string 3 only, pedal A strings 2 and 3, the lever string 4.
Copedent smallCopedent() {
    // Each control lists pairs whose first member is a string id, so P1 touches strings 2 and 3,
    // P2 string 3, LKL string 4 and M1 string 1.
    Copedent c;
    c.id = "test-four";
    c.name = "Four String Test";
    c.strings = {{1, "F#4", {}}, {2, "D#4", {}}, {3, "G#4", {}}, {4, "E4", {}}};
    c.pedals = {{"P1", "A", {{2, 1}, {3, 2}}, false, {}}, {"P2", "B", {{3, 1}}, false, {}}};
    c.kneeLevers = {{"LKL", "LKL", {{4, 1}}, false, {}}};
    c.mechanisms = {{"M1", "HS", {{1, -1}}, false, {}}};
    return c;
}

// Marks the note as played and as a chord tone. The control ids it receives are what captions and
// control runs are built from.
StringNote played(int stringId, std::string note, std::vector<std::string> controls = {}) {
    StringNote n;
    n.stringId = stringId;
    n.finalNote = std::move(note);
    n.activeControls = std::move(controls);
    n.isPlayedInVoicing = true;
    n.isChordTone = true;
    return n;
}

Voicing chord(int fret, std::string name, std::vector<StringNote> notes) {
    Voicing v;
    v.fret = fret;
    v.chordName = std::move(name);
    v.notes = std::move(notes);
    return v;
}

// Frets cycle through 0–11, and every chord plays strings 1 and 4.
std::vector<Voicing> chords(std::size_t count) {
    std::vector<Voicing> out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(
            chord(static_cast<int>(i % 12), "E Major Triad", {played(1, "G#4"), played(4, "E4")}));
    return out;
}

ChordChartRequest tablature(std::size_t count, std::string mode) {
    ChordChartRequest r;
    r.voicings = chords(count);
    r.copedent = smallCopedent();
    r.format = "tablature";
    r.noteDisplayMode = std::move(mode);
    return r;
}

// Every chord of the chart lands exactly once, in order, on consecutive cells.
std::vector<std::size_t> cellsPerPage(const std::vector<TabPage>& pages, std::size_t total) {
    std::vector<std::size_t> counts;
    std::size_t next = 0;
    for (const TabPage& page : pages) {
        std::size_t onPage = 0;
        for (const TabStaff& staff : page.staves)
            for (const TabCell& cell : staff.cells) {
                EXPECT_EQ(cell.chordIndex, next++);
                ++onPage;
            }
        counts.push_back(onPage);
    }
    EXPECT_EQ(next, total);
    return counts;
}

// Diagram pages hold six cells, so 7 chords give 6 + 1. The seventh chord (index 6) sits in cell 0
// of the second page, and every page's header ends with the copedent line.
TEST(ChartLayout, ChordsFillPagesInOrder) {
    ChordChartRequest diagrams;
    diagrams.voicings = chords(7);
    diagrams.copedent = smallCopedent();
    const auto pages = layoutDiagramChart(diagrams);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].cells.size(), 6u);
    ASSERT_EQ(pages[1].cells.size(), 1u);
    EXPECT_EQ(pages[1].cells[0].first, 6u);
    EXPECT_EQ(pages[1].cells[0].second, diagramCell(0)); // top left of the second page
    for (const auto& page : pages)
        EXPECT_EQ(page.header.back().text, "Copedent: Four String Test");

    struct Case {
        std::size_t count;
        const char* mode;
        std::vector<std::size_t> perPage;
    };
    // Tablature page capacity depends on the mode: 32 chords for "note" and "none", 24 for the two
    // modes that add a second annotation. Thirty-three chords therefore give 32 + 1 or 24 + 9, and
    // zero chords still produce one empty page.
    for (const Case& c :
         {Case{33, "note", {32, 1}}, Case{33, "none", {32, 1}}, Case{33, "note-interval", {24, 9}},
          Case{33, "note-symbol", {24, 9}}, Case{32, "note", {32}}, Case{0, "none", {0}}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.count));
        EXPECT_EQ(cellsPerPage(layoutTablature(tablature(c.count, c.mode)), c.count), c.perPage);
    }
    // The 9 chords of the second page: staff 1 full (6), staff 2 holds 3, the rest empty.
    const auto second = layoutTablature(tablature(33, "note-interval"))[1];
    EXPECT_EQ(second.staves[0].chordCount, 6);
    EXPECT_EQ(second.staves[1].chordCount, 3);
    EXPECT_EQ(second.staves[2].chordCount, 0);
    EXPECT_EQ(second.staves[1].firstChord, 30u);
}

TEST(ChartLayout, PageGeometry) {
    // Two columns and three rows. Width 287.64 = (595.28 − 2·10) / 2, and height 260.63 = (841.89
    // − 50 − 10) / 3, with the top 50 points kept for the header.
    const ChartRect first = diagramCell(0);
    EXPECT_DOUBLE_EQ(first.x, 10);
    EXPECT_DOUBLE_EQ(first.y, 50);
    EXPECT_NEAR(first.width, 287.64, 1e-9);
    EXPECT_NEAR(first.height, 260.63, 1e-9);
    const ChartRect last = diagramCell(5); // right column, third row
    EXPECT_NEAR(last.x, 10 + 287.64, 1e-9);
    EXPECT_NEAR(last.y, 50 + 2 * 260.63, 1e-9);
    EXPECT_NEAR(last.y + last.height, 841.89 - 10, 1e-9);

    // Scale cells span the full inner width, 575.28, and four fit a page: (841.89 − 20) / 4 =
    // 205.4725. Five scales therefore need two pages, and the fifth starts at cell 0.
    const ChartRect scale = scaleCell(3);
    EXPECT_NEAR(scale.width, 575.28, 1e-9);
    EXPECT_NEAR(scale.height, 205.4725, 1e-9);
    EXPECT_NEAR(scale.y, 10 + 3 * 205.4725, 1e-9);
    EXPECT_EQ(layoutScaleChart(5).size(), 2u);
    EXPECT_EQ(layoutScaleChart(5)[1].cells[0].second, scaleCell(0));

    // The arguments read as staff index, string count and cells per staff. With h = (841.89 − 100)
    // / 4, staff 2 starts at 70 + 2h. The strings fill the middle 70% of the staff, starting 15%
    // down, and cells start at x 30, so cellLeft(6) = 30 + 535.28.
    const StaffGeometry g = staffGeometry(2, 10, 6);
    const double h = 741.89 / 4;
    EXPECT_NEAR(g.top, 70 + 2 * h, 1e-9);
    EXPECT_NEAR(g.stringsTop, g.top + 0.15 * h, 1e-9);
    EXPECT_NEAR(g.stringSpacing, 0.7 * h / 10, 1e-9);
    EXPECT_NEAR(g.bottom(), g.stringsTop + 0.7 * h, 1e-9);
    EXPECT_NEAR(g.cellWidth, 535.28 / 6, 1e-9);
    EXPECT_NEAR(g.cellLeft(6), 565.28, 1e-9);
}

TEST(ChartLayout, HeaderPlacesTheCopedentLineUnderATitleOrAtTheTop) {
    // A title is centred on the page at y 30 and the copedent line goes below it at y 45. Without
    // a title, the copedent line alone takes y 30.
    const auto titled = pageHeader("Gig Sheet", "Varo E9");
    ASSERT_EQ(titled.size(), 2u);
    EXPECT_EQ(titled[0].text, "Gig Sheet");
    EXPECT_DOUBLE_EQ(titled[0].y, 30);
    EXPECT_EQ(titled[0].font, (ChartFont{14, true, false}));
    EXPECT_EQ(titled[0].align, ChartAlign::Center);
    EXPECT_NEAR(titled[0].x, 595.28 / 2, 1e-9);
    EXPECT_EQ(titled[1].text, "Copedent: Varo E9");
    EXPECT_DOUBLE_EQ(titled[1].y, 45);
    EXPECT_EQ(titled[1].font, (ChartFont{9, false, true}));

    const auto untitled = pageHeader("", "Varo E9");
    ASSERT_EQ(untitled.size(), 1u);
    EXPECT_DOUBLE_EQ(untitled[0].y, 30);
}

TEST(ChartLayout, MeasureBoundariesSkipEmptyMeasuresAndLabelTheBarLines) {
    // Builds a four-beat measure whose first `chords` beats hold a chord and the rest are empty.
    const auto measure = [](int chords) {
        Measure m;
        for (int beat = 1; beat <= 4; ++beat)
            m.slots.push_back(
                {beat, beat <= chords ? std::optional<ChordInSlot>(ChordInSlot{"E", "Major Triad"})
                                      : std::nullopt});
        return m;
    };
    const std::vector<Measure> grid{measure(2), measure(2), measure(0), measure(1)};
    // Each boundary reads as measure number, first chord index, chord count. Measure 3 has no
    // chords and gets no boundary, and measure 4's single chord is the fifth chord overall (index
    // 4).
    EXPECT_EQ(computeMeasureBoundaries(grid),
              (std::vector<MeasureBoundary>{{1, 0, 2}, {2, 2, 2}, {4, 4, 1}}));

    // Five chords in "none" mode all fit on the first staff, which holds eight.
    ChordChartRequest request = tablature(5, "none");
    request.measures = grid;
    const TabStaff staff = layoutTablature(request)[0].staves[0];
    const StaffGeometry& g = staff.geometry;
    std::vector<std::string> labels;
    for (const ChartText& t : staff.labels)
        if (t.text[0] == 'M') {
            labels.push_back(t.text);
            EXPECT_EQ(t.color, CHART_MEASURE_BLUE);
            EXPECT_NEAR(t.y, g.bottom() + 15, 1e-9);
        }
    EXPECT_EQ(labels, (std::vector<std::string>{"M1", "M2", "M4"}));
    std::vector<double> bars;
    for (const ChartLine& l : staff.lines)
        if (l.x1 == l.x2) {
            EXPECT_DOUBLE_EQ(l.width, 1.5);
            bars.push_back(l.x1);
        }
    // Before chords 1, 3 and 5 and after chord 5; no cell separators.
    EXPECT_EQ(bars,
              (std::vector<double>{g.cellLeft(0), g.cellLeft(2), g.cellLeft(4), g.cellLeft(5)}));
    // The other staves are empty: no bar lines at all.
    const auto next = layoutTablature(request)[0].staves[1];
    EXPECT_TRUE(std::none_of(next.lines.begin(), next.lines.end(),
                             [](const ChartLine& l) { return l.x1 == l.x2; }));

    // Without measures every cell boundary is drawn, thin.
    const TabStaff plain = layoutTablature(tablature(5, "none"))[0].staves[0];
    EXPECT_EQ(std::count_if(plain.lines.begin(), plain.lines.end(),
                            [](const ChartLine& l) { return l.x1 == l.x2 && l.width == 1.0; }),
              9);
}

TEST(ChartLayout, MeasureStartingOnALaterStaffIsLabelledThere) {
    Measure full;
    for (int beat = 1; beat <= 4; ++beat)
        full.slots.push_back({beat, ChordInSlot{"A", "7"}});
    // Twelve chords in four-chord measures put measure 3 at chord 8, the first cell of staff 1.
    // Its label is placed 2 points right of that cell's left edge at x 30.
    ChordChartRequest request = tablature(12, "none"); // 8 chords to a staff
    request.measures = std::vector<Measure>{full, full, full};
    const auto page = layoutTablature(request)[0];
    ASSERT_EQ(page.staves[1].labels.back().text, "M3");
    EXPECT_NEAR(page.staves[1].labels.back().x, 30 + 2, 1e-9);
}

TEST(ChartLayout, CaptionsLeaveOutMaskedStringsAndSayOpenWithoutControls) {
    const Copedent c = smallCopedent();
    // Control ids are replaced by their names and joined with '-', in the order given, pedals then
    // levers then mechanisms. An id the copedent lacks (XYZ) is dropped.
    EXPECT_EQ(formatControlCombinationForPDF({"P1", "P2"}, {"LKL"}, {"M1"}, c), "A-B-LKL-HS");
    EXPECT_EQ(formatControlCombinationForPDF({"P2", "P1"}, {"XYZ"}, {}, c), "B-A");
    EXPECT_EQ(formatControlCombinationForPDF({}, {}, {}, c), "");

    const Voicing v = chord(3, "G Major Triad",
                            {played(1, "A4"), played(2, "E4", {"P1"}),
                             played(3, "B4", {"P1", "P2"}), played(4, "F4", {"LKL"})});
    // The caption is built from the controls used by played notes. Masking string 3 removes B,
    // which moves only that string, while A stays through string 2. With strings 2, 3 and 4
    // masked, only string 1 remains, and it uses no control, giving "Open".
    EXPECT_EQ(tablatureCaption(v, {}, c), "A-B-LKL");
    EXPECT_EQ(tablatureCaption(v, {3}, c), "A-LKL"); // B moves string 3 only
    EXPECT_EQ(tablatureCaption(v, {2, 3, 4}, c), "Open");
    EXPECT_EQ(tablatureCaption(chord(0, "E Major Triad", {played(1, "F#4")}), {}, c), "Open");

    ChordChartRequest request;
    request.voicings = {v};
    request.copedent = c;
    request.format = "tablature";
    request.maskedStrings = {3};
    // The masked string draws no note, and the caption sits 20 points below the top of the staff.
    const TabCell cell = layoutTablature(request)[0].staves[0].cells[0];
    std::set<int> drawn;
    for (const auto& n : cell.notes)
        drawn.insert(n.stringId);
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 4}));
    ASSERT_TRUE(cell.caption);
    EXPECT_EQ(cell.caption->text, "A-LKL");
    EXPECT_NEAR(cell.caption->y, staffGeometry(0, 4, 8).top + 20, 1e-9);
    // The masked string keeps its band and labels.
    EXPECT_EQ(layoutTablature(request)[0].staves[0].labels[4].text, "3 G#");
}

TEST(ChartLayout, NoteEntriesFollowTheDisplayMode) {
    const Copedent c = smallCopedent();
    ChordChartRequest request;
    request.voicings = {chord(5, "A Major Triad", {played(3, "C#5", {"P1", "P2"})})};
    request.copedent = c;
    request.format = "tablature";

    // Changes the shared request's mode and returns the runs of the single note entry on the first
    // cell.
    const auto runsFor = [&](const std::string& mode) {
        request.noteDisplayMode = mode;
        return layoutTablature(request)[0].staves[0].cells[0].notes.at(0).runs;
    };
    const auto none = runsFor("none");
    ASSERT_EQ(none.size(), 2u);
    // The fields read as text, font, colour, music-symbol flag and gap before. In "none" mode the
    // entry is the fret figure followed by the control names in a font 0.8 times the figure's
    // size, 3 points after it.
    EXPECT_EQ(none[0], (TabRun{"5", {10, true, false}, CHART_BLACK, false, 0}));
    EXPECT_EQ(none[1], (TabRun{"A-B", {8, false, true}, CHART_BLACK, false, 3}));

    // In "note-interval" mode, a separator, the blue note name (drawn with music symbols), a dash
    // and the purple interval follow the fret and controls. "note" mode drops the last two,
    // leaving 4 runs.
    const auto full = runsFor("note-interval");
    ASSERT_EQ(full.size(), 6u);
    EXPECT_EQ(full[2].text, " - ");
    EXPECT_DOUBLE_EQ(full[2].gapBefore, 1);
    EXPECT_EQ(full[3].text, "C#");
    EXPECT_EQ(full[3].color, CHART_NOTE_BLUE);
    EXPECT_TRUE(full[3].musicSymbols);
    EXPECT_EQ(full[4].text, "-");
    EXPECT_EQ(full[5].text, "M3");
    EXPECT_EQ(full[5].color, CHART_INTERVAL_PURPLE);

    EXPECT_EQ(runsFor("note").size(), 4u);
    const TabNoteEntry entry = layoutTablature(request)[0].staves[0].cells[0].notes[0];
    const StaffGeometry g = staffGeometry(0, 4, 8);
    // The entry starts 3 points into the cell at x 30. Its baseline is 4 below the middle of the
    // band for string 3 (index 2).
    EXPECT_NEAR(entry.x, 30 + 3, 1e-9);
    EXPECT_NEAR(entry.y, g.stringsTop + 2 * g.stringSpacing + g.stringSpacing / 2 + 4, 1e-9);
}

// n strings, all open E; pedal P1 moves every string, so each string names it.
Copedent manyStrings(int n, const std::string& pedalName = "A") {
    // Every string gets a change from P1, so every played note names that pedal beside its fret.
    Copedent c;
    c.id = "test-many";
    c.name = "Many";
    std::vector<std::pair<int, int>> changes;
    for (int i = 1; i <= n; ++i) {
        c.strings.push_back({i, "E4", {}});
        changes.emplace_back(i, 1);
    }
    c.pedals = {{"P1", pedalName, changes, false, {}}};
    return c;
}

Voicing allStrings(int n, int fret, const std::string& name) {
    std::vector<StringNote> notes;
    for (int i = 1; i <= n; ++i)
        notes.push_back(played(i, "F4", {"P1"}));
    return chord(fret, name, notes);
}

// For each string count and mode, the figure's extent above and below its baseline
// (CHART_FIGURE_TOP and CHART_FIGURE_BOTTOM times the size) must keep TAB_FIGURE_CLEARANCE from
// the half-point edges of lines i and i + 1 that bound band i. Up to 10 strings keep the 10-point
// figure at bandMiddle + 4; denser staves shrink it, but not below 5.
TEST(ChartLayout, FretFiguresKeepClearOfTheStringLines) {
    for (int n : {4, 6, 8, 10, 12, 14, 16}) {
        for (const char* mode : {"none", "note-interval"}) {
            SCOPED_TRACE(std::to_string(n) + " strings, " + mode);
            ChordChartRequest request;
            request.copedent = manyStrings(n);
            request.voicings = {allStrings(n, 10, "F Major Triad")};
            request.format = "tablature";
            request.noteDisplayMode = mode;
            const TabStaff staff = layoutTablature(request)[0].staves[0];
            const StaffGeometry& g = staff.geometry;
            ASSERT_EQ(staff.cells[0].notes.size(), static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                const TabNoteEntry& entry = staff.cells[0].notes[static_cast<std::size_t>(i)];
                const double size = entry.runs.at(0).font.size;
                const double top = entry.y - CHART_FIGURE_TOP * size;
                const double bottom = entry.y + CHART_FIGURE_BOTTOM * size;
                EXPECT_GE(top - (g.lineY(i) + 0.5), TAB_FIGURE_CLEARANCE - 1e-9) << "string " << i;
                EXPECT_GE(g.lineY(i + 1) - 0.5 - bottom, TAB_FIGURE_CLEARANCE - 1e-9)
                    << "string " << i;
                EXPECT_GE(size, 5.0); // still legible with 16 strings
                // The controls beside the figure shrink with it.
                EXPECT_NEAR(entry.runs.at(1).font.size, size * 0.8, 1e-9);
                if (n <= 10) { // roomy bands keep the usual size and place
                    EXPECT_DOUBLE_EQ(size, 10);
                    EXPECT_NEAR(entry.y, g.bandMiddle(i) + 4, 1e-9);
                }
            }
        }
    }
}

TEST(ChartLayout, NamesAndCaptionsKeepToTheirCells) {
    // A 40-character pedal name and a long chord name on all eight cells push the text-fitting
    // code to its limits.
    const std::string lever(40, 'L');
    for (const char* mode : {"none", "note-interval"}) {
        SCOPED_TRACE(mode);
        ChordChartRequest request;
        request.copedent = manyStrings(12, lever);
        request.format = "tablature";
        request.noteDisplayMode = mode;
        for (int k = 0; k < 8; ++k)
            request.voicings.push_back(allStrings(12, k, "C# Minor 7 b5 b9 #11 13 (no 3)"));
        const TabStaff staff = layoutTablature(request)[0].staves[0];
        const StaffGeometry& g = staff.geometry;
        std::vector<ChartRect> boxes;
        for (const TabCell& cell : staff.cells) {
            // Each cell's text column runs from the staff top down to half a point above the first
            // string line.
            const ChartRect column{g.cellLeft(cell.cell), g.top, g.cellWidth,
                                   g.stringsTop - 0.5 - g.top};
            ASSERT_TRUE(cell.caption);
            // The name and the caption must each fit inside their own column. Afterwards, no two
            // boxes from any cells may overlap.
            for (const ChartText* text : {&cell.name, &*cell.caption}) {
                const ChartRect box = chartTextBox(*text);
                EXPECT_GT(box.width, 0);
                EXPECT_TRUE(column.contains(box)) << text->text;
                boxes.push_back(box);
            }
            // The note entries keep to the cell too.
            for (const TabNoteEntry& entry : cell.notes)
                EXPECT_LE(entry.x + entry.maxWidth, g.cellLeft(cell.cell + 1));
        }
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].intersects(boxes[b])) << a << " and " << b;
    }
    // A caption on two lines straddles its baseline.
    ChartText twoLines;
    twoLines.y = 20;
    // The arguments read as text, line count and font size. Two lines at size 6 are spaced 6.6
    // apart and centred on y, giving 20 − 3.3 and 20 + 3.3. A single line keeps y itself.
    const auto baselines = chartTextBaselines(twoLines, 2, 6);
    ASSERT_EQ(baselines.size(), 2u);
    EXPECT_NEAR(baselines[0], 20 - 3.3, 1e-9);
    EXPECT_NEAR(baselines[1], 20 + 3.3, 1e-9);
    EXPECT_EQ(chartTextBaselines(twoLines, 1, 6), std::vector<double>{20});
}

TEST(ChartLayout, FittedDrawingsKeepTheirShapeAndSitCentred) {
    struct Case {
        ChartRect cell;
        double width, height;
    };
    // The cases cover drawings wider and taller than their cells, for both diagram and scale
    // cells.
    for (const Case& c : {Case{diagramCell(3), 750, 540}, Case{diagramCell(0), 300, 900},
                          Case{scaleCell(1), 1000, 300}, Case{scaleCell(0), 1000, 420}}) {
        const ChartRect fitted = fitCentred(c.cell, c.width, c.height);
        EXPECT_NEAR(fitted.width / fitted.height, c.width / c.height, 1e-9);
        // The room is widened by 1e-9 on each side so that rounding at an exact fit does not fail
        // the containment check.
        const ChartRect room{c.cell.x - 1e-9, c.cell.y - 1e-9, c.cell.width + 2e-9,
                             c.cell.height + 2e-9};
        EXPECT_TRUE(room.contains(fitted));
        // It fills the cell one way and is centred the other.
        EXPECT_TRUE(std::abs(fitted.width - c.cell.width) < 1e-9 ||
                    std::abs(fitted.height - c.cell.height) < 1e-9);
        EXPECT_NEAR(fitted.x + fitted.width / 2, c.cell.x + c.cell.width / 2, 1e-9);
        EXPECT_NEAR(fitted.y + fitted.height / 2, c.cell.y + c.cell.height / 2, 1e-9);
    }

    // A card as tall as it is, whatever its width, is laid out as wide as the cell's shape asks.
    const ChartRect cell = diagramCell(0);
    const double aspect = cell.width / cell.height;
    // The arguments read as cell, height for a given width, and the width limits 400 and 750. A
    // constant height of 460 gives 460 × aspect, about 508, which lies within the limits.
    EXPECT_NEAR(layoutWidthForCell(
                    cell, [](double) { return 460.0; }, 400, 750),
                460 * aspect, 1e-9);
    // A card that grows taller as it narrows settles near the cell's shape.
    const auto wrapping = [](double w) { return 400 + 30000 / w; };
    const double width = layoutWidthForCell(cell, wrapping, 400, 750);
    EXPECT_NEAR(width / wrapping(width), aspect, 0.01);
    // Limits hold for very short and very tall cards.
    EXPECT_DOUBLE_EQ(layoutWidthForCell(
                         cell, [](double) { return 100.0; }, 400, 750),
                     400);
    EXPECT_DOUBLE_EQ(layoutWidthForCell(
                         cell, [](double) { return 2000.0; }, 400, 750),
                     750);
}

TEST(ChartLayout, PlaceholderPrintsItsNameInAnEmptyCell) {
    Voicing placeholder;
    placeholder.chordName = "Bb Minor 7 (no 5)";
    // The isPlaceholder flag in extra makes a cell that shows only the chord name: no caption, no
    // notes, but it still takes its place in the order.
    placeholder.extra = Json{{"isPlaceholder", true}};
    ChordChartRequest request = tablature(2, "note");
    request.voicings.insert(request.voicings.begin() + 1, placeholder);
    const auto cells = layoutTablature(request)[0].staves[0].cells;
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_TRUE(cells[1].placeholder);
    EXPECT_FALSE(cells[1].name.text.empty());
    EXPECT_FALSE(cells[1].caption);
    EXPECT_TRUE(cells[1].notes.empty());
    EXPECT_FALSE(cells[2].placeholder);
}

TEST(ChartLayout, StringLabelsDropTheOctave) {
    // The trailing octave is removed even when it is negative, and a note without one is
    // unchanged.
    EXPECT_EQ(withoutOctave("F#4"), "F#");
    EXPECT_EQ(withoutOctave("Bb-1"), "Bb");
    EXPECT_EQ(withoutOctave("E"), "E");
    const TabStaff staff = layoutTablature(tablature(1, "none"))[0].staves[0];
    ASSERT_EQ(staff.labels.size(), 8u);
    EXPECT_EQ(staff.labels[0].text, "1 F#");
    // The left label reads string id and note at x 5. The right label shows the id alone at
    // 570.28, 5 past the last cell edge, and both sit 2 below the band middle.
    EXPECT_DOUBLE_EQ(staff.labels[0].x, 5);
    EXPECT_EQ(staff.labels[1].text, "1");
    EXPECT_NEAR(staff.labels[1].x, 570.28, 1e-9);
    EXPECT_NEAR(staff.labels[0].y, staff.geometry.bandMiddle(0) + 2, 1e-9);
}

} // namespace
} // namespace quendel
