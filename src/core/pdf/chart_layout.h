#pragma once

#include "core/copedent/copedent.h"
#include "core/copedent/copedent_utils.h"
#include "core/engine/voicing.h"
#include "core/frame/mode_states.h"
#include "core/pdf/chart_request.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// ---- Where everything of a chart goes, in PDF points (origin top left, y downwards) ----

inline constexpr double PDF_PAGE_WIDTH = 595.28; // A4 portrait
inline constexpr double PDF_PAGE_HEIGHT = 841.89;
inline constexpr double PDF_PAGE_MARGIN = 30;    // header and tablature, on every side
inline constexpr double PDF_DIAGRAM_MARGIN = 10; // diagrams and scale cards, on every side
inline constexpr double PDF_HEADER_SPACE = 40;   // kept under the top margin for the header
inline constexpr double PDF_HEADER_TITLE_Y = 30;
inline constexpr double PDF_HEADER_COPEDENT_Y = 45;

inline constexpr int DIAGRAM_COLUMNS = 2;
inline constexpr int DIAGRAM_ROWS = 3;
inline constexpr int DIAGRAMS_PER_PAGE = DIAGRAM_COLUMNS * DIAGRAM_ROWS;
inline constexpr int TAB_STAVES_PER_PAGE = 4;
inline constexpr int SCALES_PER_PAGE = 4;

// The result card is laid out at most this wide and the scale card at most this wide, narrower
// where that brings them nearer their cell's shape, then scaled evenly into the cell.
inline constexpr double CARD_LAYOUT_WIDTH = 750;
inline constexpr double CARD_MIN_LAYOUT_WIDTH = 420;
inline constexpr double SCALE_CARD_LAYOUT_WIDTH = 1400;
inline constexpr double SCALE_CARD_MIN_LAYOUT_WIDTH = 700;

struct ChartRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool intersects(const ChartRect& other) const {
        return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
    }
    bool contains(const ChartRect& other) const {
        return other.x >= x && other.y >= y && other.right() <= right() &&
               other.bottom() <= bottom();
    }
    bool operator==(const ChartRect&) const = default;
};

// A drawing `width` by `height` scaled evenly to fit the cell and centred in it: drawings keep
// their proportions on the page.
ChartRect fitCentred(const ChartRect& cell, double width, double height);

// The width to lay a drawing out at so that its shape comes closest to the cell's, between
// `minWidth` and `maxWidth`. The drawing's height may follow its width (a narrower card wraps
// its title), so the width is refined a few times.
double layoutWidthForCell(const ChartRect& cell,
                          const std::function<double(double)>& heightForWidth, double minWidth,
                          double maxWidth);

enum class ChartAlign { Left, Center, Right };

// Extents of the chart font's glyphs (Helvetica and its metric twins), in ems of the font size.
inline constexpr double CHART_FIGURE_TOP = 0.73;     // the tops of the figures 0-9
inline constexpr double CHART_FIGURE_BOTTOM = 0.025; // round figures dip below the baseline
inline constexpr double CHART_TEXT_ASCENT = 0.75;    // capitals, figures and brackets
inline constexpr double CHART_TEXT_DESCENT = 0.21;
inline constexpr double CHART_LINE_LEAD = 1.1; // baseline to baseline of a text on two lines

// The chart's text font (Helvetica) in one size and style.
struct ChartFont {
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool operator==(const ChartFont&) const = default;
};

struct ChartColor {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const ChartColor&) const = default;
};

inline constexpr ChartColor CHART_BLACK{0, 0, 0};
inline constexpr ChartColor CHART_MEASURE_BLUE{0, 0, 255};
inline constexpr ChartColor CHART_NOTE_BLUE{37, 99, 235};
inline constexpr ChartColor CHART_INTERVAL_PURPLE{147, 51, 234};

// How a text keeps to its room: when it is wider than `maxWidth` it shrinks, down to
// `minSize`; a text allowed two lines then breaks after a '-' (or at a blank) onto two lines of
// at most `wrapSize`; what still does not fit is cut short with "…". No room given (0): the text
// is drawn as it is.
struct ChartFit {
    double maxWidth = 0;
    double minSize = 0;
    int maxLines = 1;
    double wrapSize = 0;
    bool operator==(const ChartFit&) const = default;
};

// One line of text: `x`, `y` is the point on the baseline that the alignment refers to. With
// `musicSymbols` its ASCII accidentals and chord signs print as music symbols.
struct ChartText {
    std::string text;
    double x = 0;
    double y = 0;
    ChartAlign align = ChartAlign::Left;
    ChartFont font;
    ChartColor color = CHART_BLACK;
    bool musicSymbols = false;
    ChartFit fit;
    bool operator==(const ChartText&) const = default;
};

// The baselines of a text set `lines` lines high in `size` points: one line stays on its
// baseline, two lines straddle it.
std::vector<double> chartTextBaselines(const ChartText& text, int lines, double size);

// The most a text with a room can cover once fitted: its room's width (placed as it is aligned)
// and the height from the capitals of its first line to the descenders of its last.
ChartRect chartTextBox(const ChartText& text);

struct ChartLine {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double width = 1;
    bool operator==(const ChartLine&) const = default;
};

// ---- Pages ----

// A run of items that share a page: items first .. first + count - 1.
struct PageSlice {
    std::size_t first = 0;
    std::size_t count = 0;
    bool operator==(const PageSlice&) const = default;
};

// Items in order, `perPage` to a page. A chart always has a page, so no items give one empty page.
std::vector<PageSlice> paginate(std::size_t itemCount, std::size_t perPage);

// The header of a chord chart page: the title (bold 14, centred, baseline 30) when there is
// one, then "Copedent: {name}" (italic 9, centred) at 45, or at 30 without a title.
std::vector<ChartText> pageHeader(std::string_view title, std::string_view copedentName);

// ---- Chord diagrams: two columns by three rows under the header ----

// The cell of the j-th diagram of a page, row by row.
ChartRect diagramCell(std::size_t indexOnPage);

// The card's interval labels for a chart display mode: 'none', 'symbols', else 'intervals'.
std::string diagramIntervalMode(std::string_view displayMode);

struct DiagramPage {
    std::vector<ChartText> header;
    std::vector<std::pair<std::size_t, ChartRect>> cells; // chord index and its cell
};
std::vector<DiagramPage> layoutDiagramChart(const ChordChartRequest& request);

// ---- Scale charts: four full-width cards to a page, no header ----

ChartRect scaleCell(std::size_t indexOnPage);

struct ScalePage {
    std::vector<std::pair<std::size_t, ChartRect>> cells; // scale index and its cell
};
std::vector<ScalePage> layoutScaleChart(std::size_t itemCount);

// ---- Tablature ----

// 8 chords to a staff; 6 when notes carry their intervals ('note-interval', 'note-symbol').
int chordsPerStaff(std::string_view noteDisplayMode);
int chordsPerTablaturePage(std::string_view noteDisplayMode);

// One staff: four share the page height below the header. Each string is the band between two
// of the n + 1 horizontal lines.
struct StaffGeometry {
    double top = 0;           // y0
    double height = 0;        // h
    double stringsTop = 0;    // ys = y0 + 0.15 h
    double stringSpacing = 0; // d = 0.7 h / n
    double left = PDF_PAGE_MARGIN;
    double right = PDF_PAGE_WIDTH - PDF_PAGE_MARGIN;
    double cellWidth = 0; // w
    int stringCount = 0;
    int cells = 0;

    double lineY(int i) const { return stringsTop + i * stringSpacing; }
    double bottom() const { return lineY(stringCount); }
    double bandMiddle(int i) const { return stringsTop + i * stringSpacing + stringSpacing / 2; }
    double cellLeft(int k) const { return left + k * cellWidth; }
};
StaffGeometry staffGeometry(int staffIndex, int stringCount, int chordsPerStaff);

// Where a measure's chords start in the progression. Measures without chords have none.
struct MeasureBoundary {
    int measureNumber = 0; // 1-based
    int start = 0;         // progression index of its first chord
    int chordCount = 0;
    bool operator==(const MeasureBoundary&) const = default;
};
std::vector<MeasureBoundary> computeMeasureBoundaries(const std::vector<Measure>& measures);

// Control names for print: pedals (in the order given), then levers, then mechanisms, each
// looked up in the copedent and left out when it is not there, joined by '-' ('A-B-LKL').
// Empty when there are none.
std::string formatControlCombinationForPDF(const IdList& pedals, const IdList& levers,
                                           const IdList& mechanisms, const Copedent& copedent);

// A chord's caption in the tablature: the controls acting on its played, unmasked strings, or
// "Open" when none acts.
std::string tablatureCaption(const Voicing& voicing, const std::vector<int>& maskedStrings,
                             const Copedent& copedent);

// The caption of the controls acting on one string.
std::string noteControlsCaption(const StringNote& note, const Copedent& copedent);

// A Voice Leader chord without a voicing: it prints as an empty cell with its name.
bool isPlaceholderVoicing(const Voicing& voicing);

// The open note of a string label, without its octave ('F#4' gives 'F#').
std::string withoutOctave(std::string_view note);

// One piece of a string's entry in a chord cell, drawn after the previous piece plus `gapBefore`.
struct TabRun {
    std::string text;
    ChartFont font;
    ChartColor color = CHART_BLACK;
    bool musicSymbols = false;
    double gapBefore = 0;
    bool operator==(const TabRun&) const = default;
};

// What a played string shows in a chord cell, left to right from `x` on the baseline `y`: the
// fret, the string's controls, then the note and its interval as the display mode asks. The
// runs after the fret shrink, and are cut short, to stay within `maxWidth` of the cell.
struct TabNoteEntry {
    int stringId = 0;
    double x = 0;
    double y = 0;
    double maxWidth = 0;
    std::vector<TabRun> runs;
};

// Room kept between a fret figure and the string lines above and below it, in points.
inline constexpr double TAB_FIGURE_CLEARANCE = 1.5;
inline constexpr double TAB_STRING_LINE_WIDTH = 1.0;

// The size and baseline of the fret figures in the band of the string at list position i: 10
// points, 4 below the band's middle, where that leaves the clearance to both lines; in the
// narrower bands of many strings smaller and centred in the band.
struct TabFigurePlacement {
    double size = 10;
    double baseline = 0;
};
TabFigurePlacement tabFigurePlacement(const StaffGeometry& geometry, int stringIndex);

struct TabCell {
    std::size_t chordIndex = 0; // in the whole chart
    int cell = 0;               // on its staff
    ChartText name;
    std::optional<ChartText> caption; // none for a placeholder
    std::vector<TabNoteEntry> notes;
    bool placeholder = false;
};

struct TabStaff {
    StaffGeometry geometry;
    std::size_t firstChord = 0; // progression index of its first cell
    int chordCount = 0;         // chords drawn on it
    std::vector<ChartLine> lines;
    std::vector<ChartText> labels; // string labels and measure numbers
    std::vector<TabCell> cells;
};

struct TabPage {
    std::vector<ChartText> header;
    std::vector<TabStaff> staves;
};

// Every page of a tablature chart: staves, bar lines or cell separators, labels and cells.
std::vector<TabPage> layoutTablature(const ChordChartRequest& request);

} // namespace quendel
