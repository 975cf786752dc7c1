/*
 * Turns a chord chart request into page layouts in PDF points, as plain records of rectangles,
 * lines and texts for a separate drawing step. paginate splits items into page slices, and the
 * diagram and scale layouts pair each item's chart-wide index with a fixed grid cell.
 * layoutTablature builds four staves per page from staffGeometry, adds string lines, separators or
 * bar lines and labels, and fills each chord cell with its name, caption and per-string note
 * entries. noteEntry scales those entries' fonts by the fret figure size that tabFigurePlacement
 * picks for the string's band.
 */
#include "core/pdf/chart_layout.h"

#include "core/copedent/copedent_utils.h"

#include "core/engine/voicing_search.h"
#include "core/theory/chord_names.h"
#include "core/theory/symbols.h"

#include <algorithm>
#include <cmath>

namespace quendel {
namespace {

constexpr double DIAGRAM_TOP = PDF_DIAGRAM_MARGIN + PDF_HEADER_SPACE; // 50
// 575.28 points: the page less the 10-point diagram margin on both sides.
constexpr double DIAGRAM_AREA_WIDTH = PDF_PAGE_WIDTH - 2 * PDF_DIAGRAM_MARGIN;
// 781.89 points from under the header to the bottom margin, split into three rows by diagramCell.
constexpr double DIAGRAM_AREA_HEIGHT = PDF_PAGE_HEIGHT - DIAGRAM_TOP - PDF_DIAGRAM_MARGIN;
// Scale cards carry no header, so they share the full height less both margins: 821.89 points.
constexpr double SCALE_AREA_HEIGHT = PDF_PAGE_HEIGHT - 2 * PDF_DIAGRAM_MARGIN;

constexpr double TAB_TOP = PDF_PAGE_MARGIN + PDF_HEADER_SPACE; // 70
constexpr double TAB_BOTTOM = PDF_PAGE_HEIGHT - PDF_PAGE_MARGIN;
// 535.28, the same as StaffGeometry's default right minus left, so the cells fill the staff
// exactly.
constexpr double TAB_WIDTH = PDF_PAGE_WIDTH - 2 * PDF_PAGE_MARGIN;

constexpr ChartFont STRING_LABEL_FONT{7, false, false};
constexpr ChartFont MEASURE_LABEL_FONT{8, true, false};
constexpr ChartFont CHORD_NAME_FONT{8, true, false};
constexpr ChartFont CAPTION_FONT{7, false, false};
// The reference size of note entries: noteEntry scales every run by the figure size over these 10
// points.
constexpr ChartFont FRET_FONT{10, true, false};
constexpr ChartFont NOTE_CONTROLS_FONT{8, false, true};
constexpr ChartFont NOTE_TEXT_FONT{8, false, false};

// Chord names keep to one line of their cell; captions may break onto a second line.
constexpr double CELL_TEXT_PADDING = 2;
// maxWidth stays 0 here and is set per cell; a chord name shrinks down to 5.5 points on one line,
// a caption to 5 points before breaking into two lines of 6.
constexpr ChartFit CHORD_NAME_FIT{0, 5.5, 1, 0};
constexpr ChartFit CAPTION_FIT{0, 5, 2, 6};
// An entry starts 3 points into its cell and may use the cell width less 6.
constexpr double NOTE_ENTRY_INSET = 3;

// Shared with the header constant, so the clearance computed in tabFigurePlacement matches the
// lines drawn.
constexpr double STRING_LINE_WIDTH = TAB_STRING_LINE_WIDTH;
constexpr double CELL_LINE_WIDTH = 1.0;
constexpr double BAR_LINE_WIDTH = 1.5;

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Names of the given controls that the copedent has, in the order given.
void appendNames(std::vector<std::string>& out, const IdList& ids,
                 const std::vector<Control>& controls) {
    // Each id takes the first control with that id; an id not in the copedent is skipped and a
    // repeated id repeats its name.
    for (const auto& id : ids) {
        const auto it = std::find_if(controls.begin(), controls.end(),
                                     [&](const Control& c) { return c.id == id; });
        if (it != controls.end()) out.push_back(it->name);
    }
}

// Returns the first note on the string, or null when the voicing holds none; the pointer lives
// only as long as the voicing.
const StringNote* noteOn(const Voicing& voicing, int stringId) {
    for (const auto& n : voicing.notes)
        if (n.stringId == stringId) return &n;
    return nullptr;
}

// A font of the note entries scaled with the fret figures of a narrow band.
ChartFont scaled(ChartFont font, double factor) {
    font.size *= factor;
    return font;
}

// Runs are built in print order: the fret, the controls, then " - " and the note in blue, then "-"
// and the interval in purple. A 12-string band's figure size of 9.03 gives a factor of 0.903, so
// the 8-point texts print at about 7.2.
TabNoteEntry noteEntry(const Voicing& voicing, const StringNote& note, const Copedent& copedent,
                       std::string_view noteDisplayMode, double x, double maxWidth,
                       const TabFigurePlacement& figures) {
    TabNoteEntry entry;
    entry.stringId = note.stringId;
    entry.x = x;
    entry.y = figures.baseline;
    entry.maxWidth = maxWidth;
    const double factor = figures.size / FRET_FONT.size;
    const ChartFont controlsFont = scaled(NOTE_CONTROLS_FONT, factor);
    const ChartFont textFont = scaled(NOTE_TEXT_FONT, factor);
    entry.runs.push_back(
        {std::to_string(voicing.fret), scaled(FRET_FONT, factor), CHART_BLACK, false, 0});
    // The gap before the note text is 3 without controls and 1 after them.
    double gap = 3;
    const std::string controls = noteControlsCaption(note, copedent);
    if (!controls.empty()) {
        entry.runs.push_back({controls, controlsFont, CHART_BLACK, false, gap});
        gap = 1;
    }
    // A missing chord name is passed as empty; with no display or an empty note text only the fret
    // and controls remain, and an interval prints only after a note.
    const auto display =
        calculateNoteDisplay(note.finalNote, voicing.chordName.value_or(""), noteDisplayMode);
    if (display && !display->noteText.empty()) {
        entry.runs.push_back({" - ", textFont, CHART_BLACK, false, gap});
        entry.runs.push_back({display->noteText, textFont, CHART_NOTE_BLUE, true, 0});
        if (!display->intervalText.empty()) {
            entry.runs.push_back({"-", textFont, CHART_BLACK, false, 0});
            entry.runs.push_back({display->intervalText, textFont, CHART_INTERVAL_PURPLE, true, 0});
        }
    }
    return entry;
}

} // namespace

// Scales by the tighter ratio: a 750 by 600 drawing in a 287.64 by 260.63 diagram cell scales by
// 0.3835 to 287.64 by 230.11, 15.26 points down from the cell's top. A drawing without width or
// height gives an empty rectangle at the cell's centre instead of dividing by zero.
ChartRect fitCentred(const ChartRect& cell, double width, double height) {
    if (width <= 0 || height <= 0) return {cell.x + cell.width / 2, cell.y + cell.height / 2, 0, 0};
    const double scale = std::min(cell.width / width, cell.height / height);
    const double w = width * scale;
    const double h = height * scale;
    return {cell.x + (cell.width - w) / 2, cell.y + (cell.height - h) / 2, w, h};
}

// Each pass turns the drawing's height at the current width into the width of the cell's aspect,
// clamped to the bounds; it stops after four passes, on a change under half a point or a
// non-positive height. A card 600 high in a cell of aspect 1.104 gives 662.2, then stops.
double layoutWidthForCell(const ChartRect& cell,
                          const std::function<double(double)>& heightForWidth, double minWidth,
                          double maxWidth) {
    if (cell.width <= 0 || cell.height <= 0) return maxWidth;
    const double aspect = cell.width / cell.height;
    double width = maxWidth;
    for (int i = 0; i < 4; ++i) {
        const double height = heightForWidth(width);
        if (height <= 0) break;
        const double wanted = std::clamp(height * aspect, minWidth, maxWidth);
        if (std::abs(wanted - width) < 0.5) break;
        width = wanted;
    }
    return width;
}

// At 6 points two lines sit at y - 3.3 and y + 3.3; any count above two still gets two baselines.
std::vector<double> chartTextBaselines(const ChartText& text, int lines, double size) {
    if (lines < 2) return {text.y};
    const double half = CHART_LINE_LEAD * size / 2;
    return {text.y - half, text.y + half};
}

// The box is as wide as the room, whatever the text's own width. A 7-point caption wrapping at 6
// spans y - 5.25 to y + 1.47 on one line and y - 7.8 to y + 4.56 on two, so the box takes the
// latter.
ChartRect chartTextBox(const ChartText& text) {
    const ChartFit& fit = text.fit;
    double top = text.y - CHART_TEXT_ASCENT * text.font.size;
    double bottom = text.y + CHART_TEXT_DESCENT * text.font.size;
    if (fit.maxLines >= 2 && fit.wrapSize > 0) {
        const auto baselines = chartTextBaselines(text, 2, fit.wrapSize);
        top = std::min(top, baselines.front() - CHART_TEXT_ASCENT * fit.wrapSize);
        bottom = std::max(bottom, baselines.back() + CHART_TEXT_DESCENT * fit.wrapSize);
    }
    double left = text.x;
    if (text.align == ChartAlign::Center) left -= fit.maxWidth / 2;
    if (text.align == ChartAlign::Right) left -= fit.maxWidth;
    return {left, top, fit.maxWidth, bottom - top};
}

// Each bound lies half a line width plus the clearance inside the band. The 10-point default fits
// once the spacing reaches 12.5: ten strings in a 185.47-point staff give 12.98.
TabFigurePlacement tabFigurePlacement(const StaffGeometry& g, int stringIndex) {
    const double above = g.lineY(stringIndex) + STRING_LINE_WIDTH / 2 + TAB_FIGURE_CLEARANCE;
    const double below = g.lineY(stringIndex + 1) - STRING_LINE_WIDTH / 2 - TAB_FIGURE_CLEARANCE;
    TabFigurePlacement p;
    p.size = FRET_FONT.size;
    p.baseline = g.bandMiddle(stringIndex) + 4;
    if (p.baseline - CHART_FIGURE_TOP * p.size >= above &&
        p.baseline + CHART_FIGURE_BOTTOM * p.size <= below)
        return p;
    // Centre the figures' box in the band, as large as the clearance allows.
    const double extent = CHART_FIGURE_TOP + CHART_FIGURE_BOTTOM;
    // Twelve strings give spacing 10.82, 6.82 between the bounds and size 9.03; a band narrower
    // than both clearances gives size 0, not a negative one.
    p.size = std::min(FRET_FONT.size, std::max(below - above, 0.0) / extent);
    // Puts the figures' top and bottom equally far from the band's middle: at 9.03 points the
    // baseline is 3.18 below it.
    p.baseline = g.bandMiddle(stringIndex) + (CHART_FIGURE_TOP - CHART_FIGURE_BOTTOM) * p.size / 2;
    return p;
}

// Thirteen items at six to a page give {0,6}, {6,6}, {12,1}. A perPage of 0 also returns the
// single empty slice, so the loop never steps by zero.
std::vector<PageSlice> paginate(std::size_t itemCount, std::size_t perPage) {
    std::vector<PageSlice> pages;
    if (perPage == 0 || itemCount == 0) return {PageSlice{0, 0}};
    for (std::size_t first = 0; first < itemCount; first += perPage)
        pages.push_back({first, std::min(perPage, itemCount - first)});
    return pages;
}

// The copedent line is always added, even with an empty name.
std::vector<ChartText> pageHeader(std::string_view title, std::string_view copedentName) {
    std::vector<ChartText> lines;
    const double centre = PDF_PAGE_WIDTH / 2;
    if (!title.empty())
        lines.push_back({std::string(title),
                         centre,
                         PDF_HEADER_TITLE_Y,
                         ChartAlign::Center,
                         ChartFont{14, true, false},
                         CHART_BLACK,
                         false,
                         {}});
    lines.push_back({"Copedent: " + std::string(copedentName),
                     centre,
                     title.empty() ? PDF_HEADER_TITLE_Y : PDF_HEADER_COPEDENT_Y,
                     ChartAlign::Center,
                     ChartFont{9, false, true},
                     CHART_BLACK,
                     false,
                     {}});
    return lines;
}

// Row by row: index 3 is column 1, row 1, at x 297.64, y 310.63; indexes of 6 and over fall below
// the area.
ChartRect diagramCell(std::size_t indexOnPage) {
    const double width = DIAGRAM_AREA_WIDTH / DIAGRAM_COLUMNS;
    const double height = DIAGRAM_AREA_HEIGHT / DIAGRAM_ROWS;
    const auto column = static_cast<double>(indexOnPage % DIAGRAM_COLUMNS);
    const auto row = static_cast<double>(indexOnPage / DIAGRAM_COLUMNS);
    return {PDF_DIAGRAM_MARGIN + column * width, DIAGRAM_TOP + row * height, width, height};
}

std::string diagramIntervalMode(std::string_view displayMode) {
    if (displayMode == "none") return "none";
    if (displayMode == "symbols") return "symbols";
    return "intervals";
}

// Each cell pairs the chart-wide chord index with the position of j on the page; no voicings give
// one page with only its header.
std::vector<DiagramPage> layoutDiagramChart(const ChordChartRequest& request) {
    std::vector<DiagramPage> pages;
    for (const PageSlice& slice : paginate(request.voicings.size(), DIAGRAMS_PER_PAGE)) {
        DiagramPage page;
        page.header = pageHeader(request.headerText, request.copedent.name);
        for (std::size_t j = 0; j < slice.count; ++j)
            page.cells.emplace_back(slice.first + j, diagramCell(j));
        pages.push_back(std::move(page));
    }
    return pages;
}

// Each card is 575.28 by 205.47, stacked from the 10-point top margin.
ChartRect scaleCell(std::size_t indexOnPage) {
    const double height = SCALE_AREA_HEIGHT / SCALES_PER_PAGE;
    return {PDF_DIAGRAM_MARGIN, PDF_DIAGRAM_MARGIN + static_cast<double>(indexOnPage) * height,
            DIAGRAM_AREA_WIDTH, height};
}

std::vector<ScalePage> layoutScaleChart(std::size_t itemCount) {
    std::vector<ScalePage> pages;
    for (const PageSlice& slice : paginate(itemCount, SCALES_PER_PAGE)) {
        ScalePage page;
        for (std::size_t j = 0; j < slice.count; ++j)
            page.cells.emplace_back(slice.first + j, scaleCell(j));
        pages.push_back(std::move(page));
    }
    return pages;
}

// Any other mode, an unknown one included, gets 8 cells.
int chordsPerStaff(std::string_view noteDisplayMode) {
    return noteDisplayMode == "note-interval" || noteDisplayMode == "note-symbol" ? 6 : 8;
}

int chordsPerTablaturePage(std::string_view noteDisplayMode) {
    return TAB_STAVES_PER_PAGE * chordsPerStaff(noteDisplayMode);
}

// Strings fill 0.15 to 0.85 of the staff height, leaving the top for name and caption and the
// bottom for measure numbers. With no strings the spacing is 0, and at least one cell keeps
// cellWidth finite.
StaffGeometry staffGeometry(int staffIndex, int stringCount, int chordsPerStaff) {
    StaffGeometry g;
    g.height = (TAB_BOTTOM - TAB_TOP) / TAB_STAVES_PER_PAGE;
    g.top = TAB_TOP + staffIndex * g.height;
    g.stringsTop = g.top + 0.15 * g.height;
    g.stringCount = std::max(stringCount, 0);
    g.stringSpacing = stringCount > 0 ? 0.7 * g.height / stringCount : 0;
    g.cells = std::max(chordsPerStaff, 1);
    g.cellWidth = TAB_WIDTH / g.cells;
    return g;
}

// Empty measures are skipped but keep their 1-based position as number; start totals earlier
// chords. Measures holding 2, 0 and 3 chords give {1, 0, 2} and {3, 2, 3}.
std::vector<MeasureBoundary> computeMeasureBoundaries(const std::vector<Measure>& measures) {
    std::vector<MeasureBoundary> out;
    int index = 0;
    for (std::size_t m = 0; m < measures.size(); ++m) {
        int count = 0;
        for (const Slot& slot : measures[m].slots)
            if (slot.chord) ++count;
        if (count == 0) continue;
        out.push_back({static_cast<int>(m) + 1, index, count});
        index += count;
    }
    return out;
}

std::string formatControlCombinationForPDF(const IdList& pedals, const IdList& levers,
                                           const IdList& mechanisms, const Copedent& copedent) {
    std::vector<std::string> names;
    appendNames(names, pedals, copedent.pedals);
    appendNames(names, levers, copedent.kneeLevers);
    appendNames(names, mechanisms, copedent.mechanisms);
    std::string out;
    for (const auto& name : names) {
        if (!out.empty()) out += '-';
        out += name;
    }
    return out;
}

// "Open" also when every shown control is missing from the copedent, since no names are then
// found.
std::string tablatureCaption(const Voicing& voicing, const std::vector<int>& maskedStrings,
                             const Copedent& copedent) {
    const DisplayedControls shown = getDisplayedControls(voicing, maskedStrings);
    const std::string caption = formatControlCombinationForPDF(shown.pedalCombo, shown.leverCombo,
                                                               shown.mecCombo, copedent);
    return caption.empty() ? "Open" : caption;
}

std::string noteControlsCaption(const StringNote& note, const Copedent& copedent) {
    // A string's controls come as one list.
    const auto [pedals, levers, mechanisms] = groupControlIds(note.activeControls);
    return formatControlCombinationForPDF(pedals, levers, mechanisms, copedent);
}

// A non-boolean isPlaceholder value is ignored; a voicing without notes counts either way.
bool isPlaceholderVoicing(const Voicing& voicing) {
    if (voicing.extra.is_object()) {
        const auto it = voicing.extra.find("isPlaceholder");
        if (it != voicing.extra.end() && it->is_boolean() && it->get<bool>()) return true;
    }
    return voicing.notes.empty();
}

// Strips trailing digits and minus signs, so "C-1" gives "C"; a name without octave is returned
// whole.
std::string withoutOctave(std::string_view note) {
    std::size_t end = note.size();
    while (end > 0 && ((note[end - 1] >= '0' && note[end - 1] <= '9') || note[end - 1] == '-'))
        --end;
    return std::string(note.substr(0, end));
}

// Every page gets all four staves: with 10 chords at 8 to a staff, staves 2 and 3 start at 16 and
// 24, past the page's end, so they hold no chords but still get string lines and labels.
std::vector<TabPage> layoutTablature(const ChordChartRequest& request) {
    const Copedent& copedent = request.copedent;
    const std::vector<Voicing>& chords = request.voicings;
    const int perStaff = chordsPerStaff(request.noteDisplayMode);
    const int stringCount = static_cast<int>(copedent.strings.size());
    const bool withMeasures = request.measures.has_value();
    const std::vector<MeasureBoundary> boundaries =
        withMeasures ? computeMeasureBoundaries(*request.measures) : std::vector<MeasureBoundary>{};

    std::vector<TabPage> pages;
    for (const PageSlice& slice :
         paginate(chords.size(),
                  static_cast<std::size_t>(chordsPerTablaturePage(request.noteDisplayMode)))) {
        TabPage page;
        page.header = pageHeader(request.headerText, copedent.name);
        for (int s = 0; s < TAB_STAVES_PER_PAGE; ++s) {
            TabStaff staff;
            StaffGeometry& g = staff.geometry;
            g = staffGeometry(s, stringCount, perStaff);
            staff.firstChord = slice.first + static_cast<std::size_t>(s * perStaff);
            const std::size_t pageEnd = slice.first + slice.count;
            staff.chordCount =
                staff.firstChord >= pageEnd
                    ? 0
                    : static_cast<int>(std::min<std::size_t>(perStaff, pageEnd - staff.firstChord));

            // n strings need n + 1 lines, each string being the band between two.
            for (int i = 0; i <= stringCount; ++i)
                staff.lines.push_back({g.left, g.lineY(i), g.right, g.lineY(i), STRING_LINE_WIDTH});
            for (int i = 0; i < stringCount; ++i) {
                const StringRecord& string = copedent.strings[static_cast<std::size_t>(i)];
                const double y = g.bandMiddle(i) + 2;
                // The left label sits inside the 30-point margin with id and open note; the right
                // one, past the staff, gives the id alone.
                staff.labels.push_back(
                    {std::to_string(string.id) + " " + withoutOctave(string.openNote),
                     5,
                     y,
                     ChartAlign::Left,
                     STRING_LABEL_FONT,
                     CHART_BLACK,
                     true,
                     {}});
                staff.labels.push_back({std::to_string(string.id),
                                        g.right + 5,
                                        y,
                                        ChartAlign::Left,
                                        STRING_LABEL_FONT,
                                        CHART_BLACK,
                                        false,
                                        {}});
            }

            // Without measures every staff gets perStaff + 1 separators, even over empty cells;
            // with measures only staves holding chords get lines.
            if (!withMeasures) {
                for (int k = 0; k <= perStaff; ++k)
                    staff.lines.push_back(
                        {g.cellLeft(k), g.stringsTop, g.cellLeft(k), g.bottom(), CELL_LINE_WIDTH});
            } else if (staff.chordCount > 0) {
                const auto first = static_cast<int>(staff.firstChord);
                // Only measures starting on this staff get a bar line and label, so a measure
                // carried over from the previous staff has no opening line here.
                for (const MeasureBoundary& b : boundaries) {
                    if (b.start < first || b.start >= first + staff.chordCount) continue;
                    const double x = g.cellLeft(b.start - first);
                    staff.lines.push_back({x, g.stringsTop, x, g.bottom(), BAR_LINE_WIDTH});
                    staff.labels.push_back({"M" + std::to_string(b.measureNumber),
                                            x + 2,
                                            g.bottom() + 15,
                                            ChartAlign::Left,
                                            MEASURE_LABEL_FONT,
                                            CHART_MEASURE_BLUE,
                                            false,
                                            {}});
                }
                // The closing bar follows the last chord: with 2 chords it lies at cellLeft(2),
                // not at the staff's end.
                const double end = g.cellLeft(staff.chordCount);
                staff.lines.push_back({end, g.stringsTop, end, g.bottom(), BAR_LINE_WIDTH});
            }

            for (int k = 0; k < staff.chordCount; ++k) {
                const std::size_t index = staff.firstChord + static_cast<std::size_t>(k);
                const Voicing& voicing = chords[index];
                TabCell cell;
                cell.chordIndex = index;
                cell.cell = k;
                cell.placeholder = isPlaceholderVoicing(voicing);
                const double x0 = g.cellLeft(k);
                const double xc = x0 + g.cellWidth / 2;
                const std::string chordName = voicing.chordName.value_or("");
                // 62.91 points of text room at 8 chords a staff.
                const double room = g.cellWidth - 2 * CELL_TEXT_PADDING;
                ChartFit nameFit = CHORD_NAME_FIT;
                nameFit.maxWidth = room;
                cell.name = {chordName.empty() ? std::string()
                                               : formatChordName(chordName, request.useSymbols),
                             xc,
                             g.top + 10,
                             ChartAlign::Center,
                             CHORD_NAME_FONT,
                             CHART_BLACK,
                             true,
                             nameFit};
                if (!cell.placeholder) {
                    ChartFit captionFit = CAPTION_FIT;
                    captionFit.maxWidth = room;
                    cell.caption =
                        ChartText{tablatureCaption(voicing, request.maskedStrings, copedent),
                                  xc,
                                  g.top + 20,
                                  ChartAlign::Center,
                                  CAPTION_FONT,
                                  CHART_BLACK,
                                  false,
                                  captionFit};
                    // Strings go in copedent order; masked ids, strings the voicing lacks and
                    // unplayed ones are skipped. Placement takes list position i, not the string
                    // id.
                    for (int i = 0; i < stringCount; ++i) {
                        const int stringId = copedent.strings[static_cast<std::size_t>(i)].id;
                        if (contains(request.maskedStrings, stringId)) continue;
                        const StringNote* note = noteOn(voicing, stringId);
                        if (!note || !note->isPlayedInVoicing) continue;
                        cell.notes.push_back(
                            noteEntry(voicing, *note, copedent, request.noteDisplayMode,
                                      x0 + NOTE_ENTRY_INSET, g.cellWidth - 2 * NOTE_ENTRY_INSET,
                                      tabFigurePlacement(g, i)));
                    }
                }
                staff.cells.push_back(std::move(cell));
            }
            page.staves.push_back(std::move(staff));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace quendel
