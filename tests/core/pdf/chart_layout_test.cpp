#include "core/pdf/chart_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace quendel {
namespace {

// Four strings; pedal B moves string 3 only, pedal A strings 2 and 3, the lever string 4.
Copedent smallCopedent() {
    Copedent c;
    c.id = "test-four";
    c.name = "Four String Test";
    c.strings = {{1, "F#4", {}}, {2, "D#4", {}}, {3, "G#4", {}}, {4, "E4", {}}};
    c.pedals = {{"P1", "A", {{2, 1}, {3, 2}}, false, {}}, {"P2", "B", {{3, 1}}, false, {}}};
    c.kneeLevers = {{"LKL", "LKL", {{4, 1}}, false, {}}};
    c.mechanisms = {{"M1", "HS", {{1, -1}}, false, {}}};
    return c;
}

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
    const ChartRect first = diagramCell(0);
    EXPECT_DOUBLE_EQ(first.x, 10);
    EXPECT_DOUBLE_EQ(first.y, 50);
    EXPECT_NEAR(first.width, 287.64, 1e-9);
    EXPECT_NEAR(first.height, 260.63, 1e-9);
    const ChartRect last = diagramCell(5); // right column, third row
    EXPECT_NEAR(last.x, 10 + 287.64, 1e-9);
    EXPECT_NEAR(last.y, 50 + 2 * 260.63, 1e-9);
    EXPECT_NEAR(last.y + last.height, 841.89 - 10, 1e-9);

    const ChartRect scale = scaleCell(3);
    EXPECT_NEAR(scale.width, 575.28, 1e-9);
    EXPECT_NEAR(scale.height, 205.4725, 1e-9);
    EXPECT_NEAR(scale.y, 10 + 3 * 205.4725, 1e-9);
    EXPECT_EQ(layoutScaleChart(5).size(), 2u);
    EXPECT_EQ(layoutScaleChart(5)[1].cells[0].second, scaleCell(0));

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
    const auto measure = [](int chords) {
        Measure m;
        for (int beat = 1; beat <= 4; ++beat)
            m.slots.push_back(
                {beat, beat <= chords ? std::optional<ChordInSlot>(ChordInSlot{"E", "Major Triad"})
                                      : std::nullopt});
        return m;
    };
    const std::vector<Measure> grid{measure(2), measure(2), measure(0), measure(1)};
    EXPECT_EQ(computeMeasureBoundaries(grid),
              (std::vector<MeasureBoundary>{{1, 0, 2}, {2, 2, 2}, {4, 4, 1}}));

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
    ChordChartRequest request = tablature(12, "none"); // 8 chords to a staff
    request.measures = std::vector<Measure>{full, full, full};
    const auto page = layoutTablature(request)[0];
    ASSERT_EQ(page.staves[1].labels.back().text, "M3");
    EXPECT_NEAR(page.staves[1].labels.back().x, 30 + 2, 1e-9);
}

TEST(ChartLayout, CaptionsLeaveOutMaskedStringsAndSayOpenWithoutControls) {
    const Copedent c = smallCopedent();
    EXPECT_EQ(formatControlCombinationForPDF({"P1", "P2"}, {"LKL"}, {"M1"}, c), "A-B-LKL-HS");
    EXPECT_EQ(formatControlCombinationForPDF({"P2", "P1"}, {"XYZ"}, {}, c), "B-A");
    EXPECT_EQ(formatControlCombinationForPDF({}, {}, {}, c), "");

    const Voicing v = chord(3, "G Major Triad",
                            {played(1, "A4"), played(2, "E4", {"P1"}),
                             played(3, "B4", {"P1", "P2"}), played(4, "F4", {"LKL"})});
    EXPECT_EQ(tablatureCaption(v, {}, c), "A-B-LKL");
    EXPECT_EQ(tablatureCaption(v, {3}, c), "A-LKL"); // B moves string 3 only
    EXPECT_EQ(tablatureCaption(v, {2, 3, 4}, c), "Open");
    EXPECT_EQ(tablatureCaption(chord(0, "E Major Triad", {played(1, "F#4")}), {}, c), "Open");

    ChordChartRequest request;
    request.voicings = {v};
    request.copedent = c;
    request.format = "tablature";
    request.maskedStrings = {3};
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

    const auto runsFor = [&](const std::string& mode) {
        request.noteDisplayMode = mode;
        return layoutTablature(request)[0].staves[0].cells[0].notes.at(0).runs;
    };
    const auto none = runsFor("none");
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0], (TabRun{"5", {10, true, false}, CHART_BLACK, false, 0}));
    EXPECT_EQ(none[1], (TabRun{"A-B", {8, false, true}, CHART_BLACK, false, 3}));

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
    EXPECT_NEAR(entry.x, 30 + 3, 1e-9);
    EXPECT_NEAR(entry.y, g.stringsTop + 2 * g.stringSpacing + g.stringSpacing / 2 + 4, 1e-9);
}

TEST(ChartLayout, PlaceholderPrintsItsNameInAnEmptyCell) {
    Voicing placeholder;
    placeholder.chordName = "Bb Minor 7 (no 5)";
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
    EXPECT_EQ(withoutOctave("F#4"), "F#");
    EXPECT_EQ(withoutOctave("Bb-1"), "Bb");
    EXPECT_EQ(withoutOctave("E"), "E");
    const TabStaff staff = layoutTablature(tablature(1, "none"))[0].staves[0];
    ASSERT_EQ(staff.labels.size(), 8u);
    EXPECT_EQ(staff.labels[0].text, "1 F#");
    EXPECT_DOUBLE_EQ(staff.labels[0].x, 5);
    EXPECT_EQ(staff.labels[1].text, "1");
    EXPECT_NEAR(staff.labels[1].x, 570.28, 1e-9);
    EXPECT_NEAR(staff.labels[0].y, staff.geometry.bandMiddle(0) + 2, 1e-9);
}

} // namespace
} // namespace quendel
