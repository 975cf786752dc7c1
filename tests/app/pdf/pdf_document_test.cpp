/*
 * Builds chord and scale chart PDFs through the generator and reads them back with the
 * poppler-based reader helpers, checking page counts, word boxes in points, fonts and file size.
 * Helper functions make voicings on the first default copedent, either from the chord search or by
 * hand, wrap them in tablature requests, and derive copedents with long control names or only
 * three strings. Some tests skip the PDF: they paint one card into a QImage at two pixels per
 * point and measure the ink. The save test puts in a Platform that answers the file dialog and a
 * silent log sink, then puts the previous ones back.
 */
#include "app/host/platform.h"
#include "app/pdf/pdf_generator.h"
#include "app/pdf/pdf_text.h"
#include "core/copedent/default_copedents.h"
#include "core/engine/scale_search.h"
#include "core/engine/voicing_search.h"
#include "core/theory/catalogue.h"
#include "core/util/log.h"
#include "pdf_reader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace quendel::app {
namespace {

using namespace quendel::app::testing;

// The first of the default copedents; every helper and test here that speaks of E9 uses this one.
const Copedent& e9() {
    return DEFAULT_COPEDENTS().front();
}

// Every voicing the search finds for the chord, named and carrying its copedent.
std::vector<Voicing> found(const std::string& root, const std::string& type, std::size_t count) {
    // The chord type's intervals go to the search with the root in octave 4 ("E" becomes "E4").
    // The last argument, 3, is passed on unchanged.
    const ChordType* t = findChordType(type);
    std::vector<Voicing> out;
    // One copy of the copedent, shared by every voicing returned, so all cards of a chart point at
    // the same object.
    const auto shared = std::make_shared<const Copedent>(e9());
    for (Voicing v :
         findChordVoicings(e9(), root + "4", {t->intervals.begin(), t->intervals.end()}, 3)) {
        v.chordName = root + " " + type;
        v.selectedCopedent = shared;
        out.push_back(std::move(v));
        // Stops after `count` voicings. If the search finds fewer, all of them are returned, which
        // is why callers assert the size.
        if (out.size() == count) break;
    }
    return out;
}

// A string note that is both played and a chord tone, with its final note and the ids of the
// controls engaged on it.
StringNote played(int stringId, std::string note, std::vector<std::string> controls = {}) {
    StringNote n;
    n.stringId = stringId;
    n.finalNote = std::move(note);
    n.activeControls = std::move(controls);
    n.isPlayedInVoicing = true;
    n.isChordTone = true;
    return n;
}

// A hand-made voicing at one fret on the E9 copedent.
Voicing tabChord(int fret, std::string name, std::vector<StringNote> notes) {
    // No copedent is attached to the voicing; tablatureOf sets the request's copedent instead.
    Voicing v;
    v.fret = fret;
    v.chordName = std::move(name);
    v.notes = std::move(notes);
    return v;
}

// `mode` becomes the note display mode. The tests use "none", "note" and "note-interval", and mode
// changes how many chords fit on a staff.
ChordChartRequest tablatureOf(std::vector<Voicing> chords, std::string mode = "none") {
    ChordChartRequest r;
    r.voicings = std::move(chords);
    r.copedent = e9();
    r.format = "tablature";
    r.noteDisplayMode = std::move(mode);
    return r;
}

// Exact text match on a 0-based page, so "P1" does not count "P1-P2".
int countWords(const QVector<PdfWord>& words, int page, const QString& text) {
    return static_cast<int>(wordsOn(words, page, text).size());
}

// Seven voicings at six cards to a page: the seventh card falls alone on page two.
TEST(PdfDocument, DiagramChartSixToAPageWithSearchableText) {
    ChordChartRequest request;
    request.voicings = found("E", "Major Triad", 7);
    ASSERT_EQ(request.voicings.size(), 7u);
    request.copedent = e9();
    const QByteArray pdf = buildChordChartPdf(request);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdfPageCount(pdf), 2);

    const auto words = pdfWords(pdf);
    for (int page : {0, 1}) {
        const auto copedent = wordsOn(words, page, "Copedent:");
        ASSERT_EQ(copedent.size(), 1u) << "page " << page;
        EXPECT_NEAR(copedent[0].yMax, 32, 3); // on the top baseline: no title
    }
    // The second page holds one card, in the top-left cell.
    const auto fretLabels = [&](int page) {
        // Counts short words that start with "S", excluding a bare "S". At ten string rows per
        // card, this gives 60 on the full page and 10 on the second.
        int n = 0;
        for (const auto& w : words)
            if (w.page == page && w.text.startsWith("S") && w.text.size() <= 3 && w.text != "S")
                ++n;
        return n;
    };
    EXPECT_EQ(fretLabels(0), 6 * 10); // ten string rows per card
    EXPECT_EQ(fretLabels(1), 10);
    // Each such word on page two must lie in the top-left cell, with x below 297.64 and y between
    // 50 and 310.63 points.
    for (const auto& w : words)
        if (w.page == 1 && w.text.startsWith("S") && w.text.size() <= 3) {
            EXPECT_LT(w.xMax, 10 + 287.64);
            EXPECT_LT(w.yMax, 50 + 260.63);
            EXPECT_GT(w.yMin, 50);
        }
    // Cards are drawn as shapes and text, not pictures: the file stays small.
    EXPECT_LT(pdf.size(), 400 * 1024);
}

// 33 chords with no controls, so each caption reads "Open". The expected counts mean 32 chords to
// a page in note mode (four staves of eight) and 24 in note-interval mode (four of six), leaving 1
// and 9 for page two.
TEST(PdfDocument, TablaturePagesHoldFourStavesOfEightOrSixChords) {
    std::vector<Voicing> chords;
    for (int i = 0; i < 33; ++i)
        chords.push_back(tabChord(i % 12, "E Major Triad", {played(3, "G#4"), played(4, "E4")}));
    struct Case {
        const char* mode;
        int first, second;
    };
    for (const Case& c : {Case{"note", 32, 1}, Case{"note-interval", 24, 9}}) {
        SCOPED_TRACE(c.mode);
        const QByteArray pdf = buildChordChartPdf(tablatureOf(chords, c.mode));
        EXPECT_EQ(pdfPageCount(pdf), 2);
        const auto words = pdfWords(pdf);
        // Every chord prints its caption once.
        EXPECT_EQ(countWords(words, 0, "Open"), c.first);
        EXPECT_EQ(countWords(words, 1, "Open"), c.second);
    }
}

// A header puts its title baseline near y 33 and pushes the copedent line down to about 47;
// without a header the copedent line rises to about 32.
TEST(PdfDocument, HeaderLinesSitOnTheirBaselines) {
    auto request = tablatureOf({tabChord(0, "E Major Triad", {played(3, "G#4")})});
    request.headerText = "Sunday Set";
    auto words = pdfWords(buildChordChartPdf(request));
    auto title = wordsOn(words, 0, "Sunday");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0].yMax, 33, 3.5);
    // Midpoint of the two-word title's outer edges, compared with half the 595.28-point page
    // width, which is 297.64.
    EXPECT_NEAR((title[0].xMin + wordsOn(words, 0, "Set")[0].xMax) / 2, 595.28 / 2, 1.5);
    auto copedent = wordsOn(words, 0, "Copedent:");
    ASSERT_EQ(copedent.size(), 1u);
    EXPECT_NEAR(copedent[0].yMax, 47, 3);

    request.headerText.clear();
    words = pdfWords(buildChordChartPdf(request));
    copedent = wordsOn(words, 0, "Copedent:");
    ASSERT_EQ(copedent.size(), 1u);
    EXPECT_NEAR(copedent[0].yMax, 32, 3);
    EXPECT_LT(copedent[0].yMin, 30);
}

TEST(PdfDocument, MeasureLabelsMarkTheBarLinesOfFilledMeasures) {
    // Four beat slots; the first `chords` of them hold an A7 and the rest stay empty.
    const auto measure = [](int chords) {
        Measure m;
        for (int beat = 1; beat <= 4; ++beat)
            m.slots.push_back({beat, beat <= chords
                                         ? std::optional<ChordInSlot>(ChordInSlot{"A", "7"})
                                         : std::nullopt});
        return m;
    };
    std::vector<Voicing> progression;
    for (int i = 0; i < 5; ++i)
        progression.push_back(tabChord(5, "A 7", {played(3, "C#5"), played(6, "E4")}));
    auto request = tablatureOf(progression);
    // 2 + 2 + 0 + 1 chords, matching the five voicings in the progression.
    request.measures = std::vector<Measure>{measure(2), measure(2), measure(0), measure(1)};
    const auto words = pdfWords(buildChordChartPdf(request));
    // One of eight cells across the 535.28-point staff, about 66.91 points each. Cell 4 starts at
    // 30 + 4 × 66.91 = 297.64, so M4 is expected near 299.64.
    const double w = 535.28 / 8;
    // Each label sits at its measure's first chord: M1 at chord 0, M2 at chord 2, and M4 at chord
    // 4. M3 holds no chord and gets no label.
    const struct {
        const char* label;
        int cell;
    } expected[] = {{"M1", 0}, {"M2", 2}, {"M4", 4}};
    for (const auto& e : expected) {
        const auto found = wordsOn(words, 0, e.label);
        ASSERT_EQ(found.size(), 1u) << e.label;
        EXPECT_NEAR(found[0].xMin, 30 + e.cell * w + 2, 1.0) << e.label;
    }
    EXPECT_TRUE(wordsOn(words, 0, "M3").isEmpty());
}

TEST(PdfDocument, MaskedStringShowsNoFretAndLeavesTheCaption) {
    // P2 raises string 3 only; P1 raises strings 5 and 10.
    const Voicing v = tabChord(
        11, "B Major Triad",
        {played(3, "A#4", {"P2"}), played(4, "B4"), played(5, "F#4", {"P1"}), played(6, "D#4")});
    auto request = tablatureOf({v});
    auto words = pdfWords(buildChordChartPdf(request));
    // Unmasked, fret 11 prints once for each of the four strings, and the caption joins the
    // controls as "P1-P2".
    EXPECT_EQ(countWords(words, 0, "11"), 4);
    EXPECT_EQ(countWords(words, 0, "P1-P2"), 1);

    // Only string 3 uses P2, so masking it removes its fret and every trace of P2.
    request.maskedStrings = {3};
    words = pdfWords(buildChordChartPdf(request));
    EXPECT_EQ(countWords(words, 0, "11"), 3);
    EXPECT_EQ(countWords(words, 0, "P1"), 2); // the caption and string 5's own controls
    EXPECT_EQ(countWords(words, 0, "P1-P2"), 0);
    EXPECT_EQ(countWords(words, 0, "P2"), 0);
    // String 3 keeps its labels on all four staves, at both ends.
    EXPECT_EQ(countWords(words, 0, "3"), 8);

    // Masking strings 3 and 5 leaves no control at all, so the caption falls back to "Open".
    request.maskedStrings = {3, 5};
    words = pdfWords(buildChordChartPdf(request));
    EXPECT_EQ(countWords(words, 0, "Open"), 1);
}

TEST(PdfDocument, MusicSymbolsPrintInTheEmbeddedMusicFont) {
    auto request =
        tablatureOf({tabChord(0, "F# Minor 7", {played(1, "F#4"), played(4, "E4")})}, "note");
    request.useSymbols = true;
    const QByteArray pdf = buildChordChartPdf(request);
    // The sharp sign and the minus sign, as Unicode code points.
    const QString sharp(QChar(0x266F)), minus(QChar(0x2212));
    // pdfPageText counts pages from 1, so this is the first page; pdfWords counts from 0.
    const QString page = pdfPageText(pdf, 1);
    EXPECT_TRUE(page.contains("F" + sharp + minus + "7")) << page.toStdString();
    // The symbols run on from the letters before them, in their own font.
    const auto words = pdfWords(pdf);
    const auto symbol = wordsOn(words, 0, sharp + minus);
    ASSERT_EQ(symbol.size(), 1);
    const auto seven = wordsOn(words, 0, "7");
    ASSERT_FALSE(seven.isEmpty());
    // The "7" must start within half a point of where the symbols end and share their baseline
    // within 3 points.
    EXPECT_TRUE(std::any_of(seven.begin(), seven.end(), [&](const PdfWord& w) {
        return std::abs(w.xMin - symbol[0].xMax) < 0.5 && std::abs(w.yMax - symbol[0].yMax) < 3;
    }));
    // The strings' note names are set with symbols too.
    EXPECT_TRUE(page.contains("1 F" + sharp)) << page.toStdString();

    // A QuendelMusic line counts as embedded when it has more than four fields and contains " yes
    // ". The text font may be listed as NimbusSans or Helvetica.
    const QString fonts = runPdfTool("pdffonts", {}, pdf);
    bool musicEmbedded = false, textFont = false;
    for (const QString& line : fonts.split('\n')) {
        const QStringList fields = line.simplified().split(' ');
        if (line.contains("QuendelMusic"))
            musicEmbedded = fields.size() > 4 && line.contains(" yes ");
        if (line.contains("NimbusSans") || line.contains("Helvetica")) textFont = true;
    }
    EXPECT_TRUE(musicEmbedded) << fonts.toStdString();
    EXPECT_TRUE(textFont) << fonts.toStdString();

    // The symbols are 1.15 times the size of the letters around them.
    const QString code = "F" + sharp;
    QFont text = chartFont({8, true, false});
    // "F♯" splits into a letter run and a symbol run. The symbol run is scaled to 8 × 1.15 = 9.2
    // points.
    const auto runs = chartTextRuns(code, text, nullptr);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs[1].symbols);
    EXPECT_NEAR(runs[1].font.pointSizeF(), 8 * 1.15, 1e-6);
}

TEST(PdfDocument, PlaceholderPrintsItsNameWithoutStoppingTheChart) {
    Voicing placeholder;
    placeholder.chordName = "Db Major 7 (no 5)";
    placeholder.extra = Json{{"isPlaceholder", true}};
    const QByteArray pdf = buildChordChartPdf(
        tablatureOf({tabChord(2, "A Major Triad", {played(4, "C#5")}), placeholder,
                     tabChord(4, "B Major Triad", {played(4, "D#5")})}));
    const auto words = pdfWords(pdf);
    // Only the two real chords print an "Open" caption. The placeholder still prints its name, in
    // short form, and the chord after it is kept.
    EXPECT_EQ(countWords(words, 0, "Open"), 2);
    const QString page = pdfPageText(pdf, 1);
    EXPECT_TRUE(page.contains(QString::fromUtf8("D♭maj7(no5)"))) << page.toStdString();
}

// Five scale cards at four to a page, so the fifth, Lydian, lands on page two.
TEST(PdfDocument, ScaleChartFourCardsToAPage) {
    const auto copedent = std::make_shared<const Copedent>(e9());
    ScaleChartRequest request;
    request.displayMode = "intervals";
    const char* names[] = {"Ionian", "Dorian", "Mixolydian", "Aeolian", "Lydian"};
    for (int i = 0; i < 5; ++i) {
        ScaleExportItem item;
        item.id = std::to_string(i);
        item.rootNote = "A";
        item.scaleName = names[i];
        item.copedent = copedent;
        // Only Dorian has pedals down, so only its card shows the "(P1+P2)" caption.
        if (i == 1) item.activePedals = {"P1", "P2"};
        item.notesOnFretboard =
            findScaleOnFretboard(*copedent, "A", names[i], item.activePedals, {});
        request.items.push_back(std::move(item));
    }
    const QByteArray pdf = buildScaleChartPdf(request);
    EXPECT_EQ(pdfPageCount(pdf), 2);
    const auto words = pdfWords(pdf);
    for (int i = 0; i < 4; ++i) {
        const auto title = wordsOn(words, 0, names[i]);
        ASSERT_EQ(title.size(), 1u) << names[i];
        // Card i spans its quarter of the page.
        EXPECT_GT(title[0].yMin, 10 + i * 205.47);
        EXPECT_LT(title[0].yMax, 10 + (i + 1) * 205.47);
    }
    EXPECT_EQ(wordsOn(words, 1, "Lydian").size(), 1u);
    EXPECT_EQ(countWords(words, 0, "(P1+P2)"), 1); // the screen caption, on the pedalled card only
    EXPECT_EQ(countWords(words, 0, "Open"), 0);
    EXPECT_EQ(countWords(words, 0, "Copedent:"), 4);
    EXPECT_EQ(countWords(words, 0, "Chords"), 0); // no chord chart header on scale charts
}

// The E9 copedent with every pedal and lever renamed to a long name of `length` characters
// (ending in the control's id, so that each stays its own).
Copedent longNamed(std::size_t length) {
    // `length` must be at least the id's size plus one. With length 40 and id "P1", the tail " P1"
    // is 3 characters, so the name is 37 Ws followed by " P1".
    Copedent c = e9();
    for (auto* controls : {&c.pedals, &c.kneeLevers}) {
        for (Control& control : *controls) {
            const std::string tail = " " + control.id;
            control.name = std::string(length - tail.size(), 'W') + tail;
        }
    }
    return c;
}

// A chord at fret 10 whose every string carries every pedal and lever of the copedent.
Voicing everyControl(const Copedent& c, const std::string& name) {
    std::vector<std::string> ids;
    for (const auto* controls : {&c.pedals, &c.kneeLevers})
        for (const Control& control : *controls)
            ids.push_back(control.id);
    std::vector<StringNote> notes;
    // Every string gets F#4 with every control id, so each cell carries as much control text as
    // the copedent allows.
    for (const StringRecord& string : c.strings)
        notes.push_back(played(string.id, "F#4", ids));
    return tabChord(10, name, notes);
}

// Strict comparisons: boxes that only touch edges do not overlap.
bool overlap(const PdfWord& a, const PdfWord& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

TEST(PdfDocument, CellTextsKeepToTheirColumns) {
    struct Case {
        std::size_t nameLength; // 0: the copedent's own names
        const char* mode;
        int perStaff;
    };
    for (const Case& c : {Case{0, "none", 8}, Case{40, "none", 8}, Case{40, "note-interval", 6}}) {
        SCOPED_TRACE(std::to_string(c.nameLength) + " " + c.mode);
        auto request = tablatureOf({}, c.mode);
        if (c.nameLength > 0) request.copedent = longNamed(c.nameLength);
        for (int k = 0; k < c.perStaff; ++k)
            request.voicings.push_back(
                everyControl(request.copedent, "C# Minor Major 7 b9 #11 (no 5)"));
        const auto words = pdfWords(buildChordChartPdf(request));
        const double w = 535.28 / c.perStaff;
        const double staffTop = 70;
        int cellWords = 0;
        for (const PdfWord& word : words) {
            // Keeps page-0 words in the first staff band, from y 70 down to 70 plus a quarter of
            // 741.89 points.
            if (word.page != 0 || word.yMin < staffTop || word.yMax > 70 + 741.89 / 4) continue;
            if (word.xMin < 30 || word.xMax > 565.28) continue; // the string labels
            ++cellWords;
            // Every word stays in the column it starts in.
            const int start = static_cast<int>((word.xMin - 30) / w);
            EXPECT_LE(word.xMax, 30 + (start + 1) * w + 0.5) << word.text.toStdString();
        }
        // Over twelve words per cell on average, so the column check cannot pass on a nearly empty
        // staff.
        EXPECT_GT(cellWords, c.perStaff * 12);
        // Words of neighbouring cells never run into each other.
        const auto column = [&](const PdfWord& word) { return int((word.xMin - 30) / w); };
        // Compares every pair of words on a page, skipping pairs that start in the same column.
        for (qsizetype a = 0; a < words.size(); ++a) {
            for (qsizetype b = a + 1; b < words.size(); ++b) {
                if (words[a].page != words[b].page || column(words[a]) == column(words[b]))
                    continue;
                EXPECT_FALSE(overlap(words[a], words[b]))
                    << words[a].text.toStdString() << " / " << words[b].text.toStdString();
            }
        }
    }
}

// A copedent of three strings: a card of it is much wider than tall.
Copedent threeStrings() {
    // Only three open strings and no pedals or levers.
    Copedent c;
    c.id = "three";
    c.name = "Three";
    c.strings = {{1, "E4", {}}, {2, "B3", {}}, {3, "G#3", {}}};
    return c;
}

// The box of the pixels that are not white.
QRect inkedBox(const QImage& image) {
    // Unites one-pixel rectangles for every pixel that is not exactly white, so grey anti-aliasing
    // counts too. The box stays empty when nothing was drawn.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(PdfDocument, CardsKeepTheirShapeCentredInTheirCells) {
    const auto copedent = std::make_shared<const Copedent>(threeStrings());
    Voicing voicing;
    voicing.chordName = "E Major Triad";
    voicing.selectedCopedent = copedent;
    voicing.notes = {played(1, "E4"), played(2, "B3"), played(3, "G#3")};
    // Sets the original note to the final note, or to an empty string when there is none.
    for (auto& n : voicing.notes)
        n.originalNote = n.finalNote.value_or("");
    ScaleExportItem scale;
    scale.rootNote = "E";
    scale.scaleName = "Ionian";
    scale.copedent = copedent;
    scale.notesOnFretboard = findScaleOnFretboard(*copedent, "E", "Ionian", {}, {});

    struct Case {
        const char* name;
        std::function<void(QPainter&, const ChartRect&)> draw;
    };
    const Case cases[] = {
        {"card",
         [&](QPainter& p, const ChartRect& cell) {
             drawChordDiagram(p, voicing, *copedent, cell, "intervals");
         }},
        {"scale card",
         [&](QPainter& p, const ChartRect& cell) { drawScaleCard(p, scale, cell, "intervals"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A cell of the diagram chart's size; two pixels to the point.
        const ChartRect cell{0, 0, diagramCell(0).width, diagramCell(0).height};
        // Two pixels per point, matching the painter's scale(2, 2) below.
        QImage image(int(cell.width * 2), int(cell.height * 2), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.scale(2, 2);
            c.draw(p, cell);
        }
        const QRect box = inkedBox(image);
        ASSERT_FALSE(box.isEmpty());
        // Much wider than the cell's shape: it fills the width and is centred top to bottom,
        // not stretched to the cell's height.
        EXPECT_NEAR(box.width(), image.width(), 3);
        EXPECT_LT(box.height(), image.height() * 0.8);
        // The gap above the ink must equal the gap below it within 3 pixels.
        EXPECT_NEAR(box.top(), image.height() - 1 - box.bottom(), 3);
    }
}

TEST(PdfDocument, UnusedStringsPrintAsLightOutlines) {
    // Strings 1, 2, 7 and 9 are unused in the open E major voicing.
    const Voicing voicing = found("E", "Major Triad", 1).at(0);
    // Fewer than all ten strings are played, so some strings must be drawn as unused.
    ASSERT_LT(std::count_if(voicing.notes.begin(), voicing.notes.end(),
                            [](const StringNote& n) { return n.isPlayedInVoicing; }),
              10);
    const ChartRect cell{0, 0, diagramCell(0).width, diagramCell(0).height};
    QImage image(int(cell.width * 2), int(cell.height * 2), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(2, 2);
        drawChordDiagram(p, voicing, e9(), cell, "none");
    }
    int solidRed = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts strongly red pixels. A filled marker would exceed the limit of 50, while a
            // light outline stays under it.
            if (c.red() > 180 && c.green() < 100 && c.blue() < 100) ++solidRed;
        }
    EXPECT_LT(solidRed, 50); // none but the odd anti-aliased pixel of a light outline
}

TEST(PdfDocument, LongControlNamesKeepToTheScaleCard) {
    const auto copedent = std::make_shared<const Copedent>(longNamed(40));
    ScaleExportItem item;
    item.rootNote = "A";
    item.scaleName = "Dorian";
    item.copedent = copedent;
    item.activePedals = {"P1", "P2"};
    // Every knee lever is active as well, giving the longest caption the long names allow.
    for (const Control& lever : copedent->kneeLevers)
        item.activeLevers.push_back(lever.id);
    item.notesOnFretboard = findScaleOnFretboard(*copedent, "A", "Dorian", item.activePedals, {});
    ScaleChartRequest request;
    request.items = {item};
    const auto words = pdfWords(buildScaleChartPdf(request));
    ASSERT_FALSE(words.isEmpty());
    for (const PdfWord& word : words) {
        // Every word must stay within 10 and 585.28 points across, with half a point of slack.
        EXPECT_GE(word.xMin, 10 - 0.5) << word.text.toStdString();
        EXPECT_LE(word.xMax, 10 + 575.28 + 0.5) << word.text.toStdString();
    }
}

// Answers the save dialog from the test.
class AnsweringPlatform : public Platform {
public:
    // Returned from the save dialog. An empty value acts as a cancelled dialog.
    std::optional<QString> answer;
    QStringList asked;
    std::optional<QString> saveFileName(QWidget*, const QString& title, const QString& name,
                                        const FileFilter& filter) override {
        // Records the title, the suggested name, the filter name and the comma-joined extensions
        // of the last call.
        asked = {title, name, filter.name, filter.extensions.join(',')};
        return answer;
    }
};

TEST(PdfDocument, SaveStepWritesTheChosenFileOrNothing) {
    AnsweringPlatform platform;
    // setInstance returns the platform it replaces, which is put back at the end.
    Platform* previous = Platform::setInstance(&platform);
    const LogSink previousLog = setLogSink([](const std::string&) {});
    QTemporaryDir dir;
    const auto request = tablatureOf({tabChord(0, "E Major Triad", {played(3, "G#4")})});

    // With no answer, nothing is written and the call returns false.
    EXPECT_FALSE(generatePdfFromVoicings(request));
    EXPECT_EQ(platform.asked,
              (QStringList{"Save PDF As", "Pedal_Steel_Chords.pdf", "PDF Document", "pdf"}));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    platform.answer = dir.filePath("chart.pdf");
    EXPECT_TRUE(generatePdfFromVoicings(request));
    QFile file(*platform.answer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdfPageCount(file.readAll()), 1);

    // A path in a folder that does not exist makes the write fail, so the call reports false.
    platform.answer = dir.filePath("no-such-folder/chart.pdf");
    EXPECT_FALSE(generatePdfFromVoicings(request));

    platform.answer = std::nullopt;
    // The scale export asks through the same dialog, suggesting its own file name.
    EXPECT_FALSE(generateScalesPdf(ScaleChartRequest{}));
    EXPECT_EQ(platform.asked[1], "Pedal_Steel_Scales.pdf");

    setLogSink(previousLog);
    Platform::setInstance(previous);
}

} // namespace
} // namespace quendel::app
