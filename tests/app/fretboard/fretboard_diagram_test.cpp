/*
 * Exercises FretboardDiagram, the scrollable widget that shows a scale's notes across the
 * copedent's strings, and the FretboardDiagramPainter it draws with. Each test starts from the
 * fixture's C Ionian notes on the E9 copedent. The tests check where the layout puts note boxes,
 * whether clicks on them reach the callback, how the canvas widens and scrolls when the viewport
 * is narrow, and that the painter leaves ink in every interval mode, both on screen and in PDF
 * mode.
 */
#include "app/fretboard/fretboard_diagram.h"

#include "app/style/music_font.h"
#include "core/engine/scale_search.h"
#include "fretboard_test_support.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

using namespace quendel::app::testing;

// The copedent is kept as a member so the tests can build painters from the same instance the
// diagram was given.
class FretboardDiagramTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerMusicFont();
        copedent = e9Copedent();
        diagram.setCopedent(copedent);
        diagram.setNotes(findScaleOnFretboard(*copedent, "C", "Ionian", {}, {}));
        diagram.setContext("scale", "Ionian");
    }

    std::shared_ptr<const Copedent> copedent;
    FretboardDiagram diagram;
};

TEST_F(FretboardDiagramTest, PlacesNotesByFretAndStringNumber) {
    // Both the widget and its canvas are set to 1000 wide, so currentLayout is computed at the
    // same width that getNoteCentreX is given below.
    diagram.resize(1000, diagram.height());
    diagram.canvas()->resize(1000, diagram.canvas()->height());
    const DiagramLayout layout = diagram.currentLayout();
    ASSERT_EQ(layout.rows.size(), 10);
    ASSERT_EQ(layout.notes.size(), int(diagram.notes().size()));
    for (const auto& n : layout.notes) {
        EXPECT_DOUBLE_EQ(n.box.center().x(), getNoteCentreX(n.note.fret, 1000));
        // Rows are indexed by stringId - 1, so string 1 is rows[0], and each box must sit wholly
        // inside its own string's row.
        const QRectF& row = layout.rows[n.note.stringId - 1].row;
        EXPECT_TRUE(row.contains(n.box)) << n.note.stringId << " " << n.note.fret;
        EXPECT_LT(n.note.fret, 12); // nothing lands in the column of fret 12
    }
    // String 4 is E4: at fret 1 it sounds F, the scale's fourth.
    const QPointF f4(getNoteCentreX(1, 1000), layout.rows[3].row.center().y());
    // noteAt returns null when the point hits no box, hence the ASSERT before dereferencing.
    const DiagramNoteBox* note = layout.noteAt(f4);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->note.noteName, "F4");
    EXPECT_EQ(note->text.text(), "F [P4]");
}

TEST_F(FretboardDiagramTest, ClicksReachTheCallbackOutsidePdfMode) {
    diagram.resize(1000, diagram.height());
    diagram.canvas()->resize(1000, diagram.canvas()->height());
    std::vector<ScalePosition> clicked;
    diagram.setNoteClickCallback([&](const ScalePosition& n) { clicked.push_back(n); });
    const DiagramLayout layout = diagram.currentLayout();
    const DiagramNoteBox& first = layout.notes.front();
    clickAt(diagram.canvas(), first.box.center());
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], first.note);
    clickAt(diagram.canvas(), QPointF(5, 5)); // the header
    EXPECT_EQ(clicked.size(), 1u);

    // In PDF mode the same click on the same box must not reach the callback, so the count stays
    // at one.
    diagram.setPdfMode(true);
    clickAt(diagram.canvas(), first.box.center());
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(FretboardDiagramTest, ScrollsSidewaysWhenNarrowerThan800) {
    diagram.resize(500, 300);
    diagram.show();
    waitMs(20);
    // A 500 px viewport still gets a canvas at least 800 wide, which gives the horizontal scroll
    // bar a positive range; waitMs lets the resize and layout events run first.
    EXPECT_GE(diagram.canvas()->width(), 800);
    EXPECT_GT(diagram.horizontalScrollBar()->maximum(), 0);
    diagram.resize(1100, 300);
    waitMs(20);
    EXPECT_EQ(diagram.horizontalScrollBar()->maximum(), 0);
    // Expects the canvas height to equal the painter's height at width 800, rounded up, even once
    // the viewport is 1100 wide.
    EXPECT_EQ(diagram.canvas()->height(),
              int(std::ceil(
                  FretboardDiagramPainter(diagram.notes(), *copedent, {}).heightForWidth(800))));
    diagram.hide();
}

TEST_F(FretboardDiagramTest, DrawsIntoAnImageInEveryMode) {
    // Three interval modes times the two PDF flags give six renders, and each must ink more than
    // 5000 pixels at width 900.
    for (const char* mode : {"intervals", "symbols", "none"}) {
        for (bool pdf : {false, true}) {
            DiagramPaintOptions options;
            options.intervalDisplayMode = mode;
            options.isPdfMode = pdf;
            options.scaleName = "Ionian";
            const FretboardDiagramPainter painter(diagram.notes(), *copedent, options);
            QImage image(900, int(painter.heightForWidth(900)), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            painter.paint(p, 900);
            p.end();
            EXPECT_GT(inkedPixels(image), 5000) << mode << pdf;
        }
    }
}

} // namespace
} // namespace quendel::app
