// Renders a result card and a scale diagram into pictures and a one-page PDF beside the test
// program, for a look by eye; the PDF keeps its text as text.
#include "app/fretboard/fretboard_diagram_painter.h"
#include "app/fretboard/fretboard_visualizer.h"
#include "app/style/music_font.h"
#include "core/engine/scale_search.h"
#include "fretboard_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

using namespace quendel::app::testing;

// Resolves a file name against the directory holding the test executable, so the outputs land
// beside it whatever the working directory is.
QString outputPath(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

TEST(FretboardPreview, RendersTheOpenEMajorCardAndTheCIonianDiagram) {
    // Unlike the widget fixtures, this test stops if the music font cannot be registered.
    ASSERT_TRUE(registerMusicFont());
    const auto copedent = e9Copedent();
    const Voicing voicing = searchedVoicing("E", {0, 4, 7}, 0, "Major Triad");
    // searchedVoicing returns an empty Voicing when none sits at fret 0, so this check stops the
    // test before it draws nothing.
    ASSERT_FALSE(voicing.notes.empty());
    const auto scale = findScaleOnFretboard(*copedent, "C", "Ionian", {}, {});

    // The card on screen, with its controls.
    FretboardVisualizer card;
    // Setting the copedent and all three callbacks makes the star, export and find-scales controls
    // visible, so the picture shows the full set.
    card.setVoicing(voicing, "E Major Triad");
    card.setCurrentCopedent(copedent);
    card.setFavoriteToggle([](const Voicing&, const std::string&) {});
    card.setExportToggle([](const Voicing&) {});
    card.setScaleHandOff(
        [](const std::string&, const std::vector<std::string>&, const std::string&) {});
    card.resize(640, card.heightForWidth(640));
    QImage screen(card.size(), QImage::Format_ARGB32);
    screen.fill(QColor("#f3f4f6"));
    card.render(&screen);
    EXPECT_TRUE(screen.save(outputPath("fretboard_card.png")));

    // A narrow favourite card with a unison, a split and long control names.
    Voicing busy = unisonVoicing();
    // The voicing and every one of its notes are moved to fret 11, with two knee levers and three
    // controls on one string.
    busy.fret = 11;
    busy.leverCombo = {"LKL", "RKR2"};
    for (auto& n : busy.notes)
        n.fret = 11;
    busy.notes[2].activeControls = {"LKL", "RKR2", "P1"};
    busy.notes[3].splitType = "include";
    busy.notes[3].isOverriddenBySplit = true;
    busy.notes[5].splitType = "include";
    FretboardVisualizer narrow;
    narrow.setVoicing(busy, "Db Minor Major 7 b9 (no P5, no M3)");
    narrow.setCurrentCopedent(copedent);
    narrow.setFavorite(true);
    narrow.setFavoriteToggle([](const Voicing&, const std::string&) {});
    narrow.setExportToggle([](const Voicing&) {});
    narrow.setSelectedForPdf(true);
    narrow.setIntervalDisplayMode("symbols");
    // String 6 of the working copy is toggled before sizing, so the height is taken for the card
    // as it will render.
    narrow.toggleString(6);
    narrow.resize(460, narrow.heightForWidth(460));
    QImage narrowImage(narrow.size(), QImage::Format_ARGB32);
    narrowImage.fill(QColor("#f3f4f6"));
    narrow.render(&narrowImage);
    EXPECT_TRUE(narrowImage.save(outputPath("fretboard_card_narrow.png")));

    // The PDF page's form, 750 px wide as the chart places it.
    CardPaintOptions pdfOptions;
    pdfOptions.form = CardForm::PdfExport;
    // The painter reads card.card(), the card's current model, so it draws the open E card in the
    // PdfExport form without any widget.
    const FretboardCardPainter pdfCard(card.card(), pdfOptions);
    QImage exportImage(750, int(pdfCard.heightForWidth(750)), QImage::Format_ARGB32);
    exportImage.fill(Qt::white);
    {
        QPainter p(&exportImage);
        pdfCard.paint(p, 750);
    }
    EXPECT_TRUE(exportImage.save(outputPath("fretboard_card_pdf.png")));

    DiagramPaintOptions diagramOptions;
    diagramOptions.scaleName = "Ionian";
    const FretboardDiagramPainter diagram(scale, *copedent, diagramOptions);
    QImage diagramImage(1000, int(diagram.heightForWidth(1000)), QImage::Format_ARGB32);
    diagramImage.fill(Qt::white);
    {
        QPainter p(&diagramImage);
        diagram.paint(p, 1000);
    }
    EXPECT_TRUE(diagramImage.save(outputPath("fretboard_diagram.png")));

    // One A4 page in points: the card in a chart cell in both PDF forms, the diagram below.
    const QString pdfPath = outputPath("fretboard_preview.pdf");
    {
        QPdfWriter writer(pdfPath);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dpi one unit is one point, so the A4 page is 595.28 wide: the two 287.64 cells
        // start at x 10 and x 297.64 and end at 585.28, and the 575.28 wide diagram leaves 10 on
        // each side.
        writer.setResolution(72);
        QPainter p(&writer);
        pdfCard.paintInto(p, QRectF(10, 50, 287.64, 260.63));
        CardPaintOptions previewOptions;
        previewOptions.form = CardForm::PdfPreview;
        FretboardCardPainter(card.card(), previewOptions)
            .paintInto(p, QRectF(297.64, 50, 287.64, 260.63));
        diagram.paintInto(p, QRectF(10, 330, 575.28, 205.47));
    }
    QFile pdf(pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The trailing newline or carriage return keeps "/Type /Pages" from matching, so the sum
    // counts only single page objects and must be one.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 1);
    EXPECT_FALSE(bytes.contains("/Subtype /Image")) << "drawn as vectors and text";
    // /FontFile2 is the PDF key for an embedded TrueType font program.
    EXPECT_TRUE(bytes.contains("/FontFile2")) << "real text with embedded fonts";
}

} // namespace
} // namespace quendel::app
