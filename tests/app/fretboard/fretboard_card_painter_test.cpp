#include "app/fretboard/fretboard_card_painter.h"
#include "fretboard_test_support.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

using namespace quendel::app::testing;

// The E9 copedent with every pedal and lever under a 40-character name.
std::shared_ptr<const Copedent> longNamedE9() {
    Copedent c = *e9Copedent();
    for (auto* controls : {&c.pedals, &c.kneeLevers})
        for (Control& control : *controls) {
            const std::string tail = " " + control.id;
            control.name = std::string(40 - tail.size(), 'W') + tail;
        }
    return std::make_shared<const Copedent>(std::move(c));
}

TEST(FretboardCardPainter, LongControlNamesKeepToTheirBoxes) {
    Voicing voicing = unisonVoicing();
    voicing.selectedCopedent = longNamedE9();
    voicing.pedalCombo = {"P1", "P2"};
    voicing.leverCombo = {"LKL"};
    voicing.notes[2].activeControls = {"P1", "P2", "LKL"}; // string 4
    voicing.notes[3].activeControls = {"P1"};              // string 5
    const FretboardCard card(voicing, "E Major Triad");

    for (const CardForm form : {CardForm::Interactive, CardForm::PdfExport}) {
        for (const qreal width : {460.0, 750.0}) {
            SCOPED_TRACE(std::to_string(int(form)) + " at " + std::to_string(int(width)));
            CardPaintOptions options;
            options.form = form;
            const CardLayout layout = FretboardCardPainter(card, options).layout(width);
            int named = 0;
            for (const CardRowLayout& r : layout.rows) {
                if (r.controlText.isEmpty()) continue;
                ++named;
                // Note on the left, names on the right, inside the box's padding of 8 and with
                // a gap between them.
                EXPECT_LE(r.noteText.width() + 12 + r.controlText.width(), r.state.width() - 16)
                    << r.controlText.text().toStdString();
                EXPECT_TRUE(r.controlText.text().endsWith(QChar(0x2026)));
            }
            EXPECT_EQ(named, 2);
            // The combination stays in its quarter of the header, clear of the title.
            ASSERT_FALSE(layout.combination.isEmpty());
            for (const MusicText& line : layout.combination)
                EXPECT_LE(line.width(), layout.combinationBox.width() + 0.01)
                    << line.text().toStdString();
            EXPECT_GE(layout.combinationBox.left(), layout.titleBox.right());
            // Nor does it grow without end: four lines at most, the last cut short.
            EXPECT_LE(layout.combination.size(), 4);
            EXPECT_TRUE(layout.combination.back().text().endsWith(QChar(0x2026)));
        }
    }
}

TEST(FretboardCardPainter, LightUnusedRowsOnlyWhenAsked) {
    const Voicing voicing = unisonVoicing(); // string 1 is unused
    const FretboardCard card(voicing, "E Major Triad");
    const auto redPixels = [&](bool light) {
        CardPaintOptions options;
        options.form = CardForm::PdfExport;
        options.lightUnusedRows = light;
        const FretboardCardPainter painter(card, options);
        QImage image(600, int(painter.heightForWidth(600)), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            painter.paint(p, 600);
        }
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 100 && c.blue() < 100) ++red;
            }
        return red;
    };
    EXPECT_GT(redPixels(false), 2000); // the screen's solid red box
    EXPECT_LT(redPixels(true), 20);
}

} // namespace
} // namespace quendel::app
