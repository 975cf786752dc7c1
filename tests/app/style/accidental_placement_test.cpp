// Accidentals beside letters: wherever a note or chord name is set (a plain widget in the music
// font, a drawing, a rich-text label) a sharp, natural or flat stands on the baseline and reaches
// the top of the capital beside it, at the small and large sizes of 100% and 200% screens.
#include "app/fretboard/music_text.h"
#include "app/selection/music_label_text.h"
#include "app/style/music_font.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace quendel::app {
namespace {

struct InkBox {
    int top = 0;
    int bottom = 0;
};

// Anti-aliased edges count as ink down to a light grey.
bool inked(QRgb pixel) {
    return qGray(pixel) < 200;
}

// Rows holding ink in the columns [from, to).
std::optional<InkBox> inkRows(const QImage& image, int from, int to) {
    std::optional<InkBox> box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x) {
            if (!inked(image.pixel(x, y))) continue;
            if (!box) box = InkBox{y, y};
            box->bottom = y;
            break;
        }
    return box;
}

int lastInkedColumn(const QImage& image) {
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (inked(image.pixel(x, y))) return x;
    return -1;
}

QFont textFont(int pixels) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixels);
    return font;
}

QImage blank(int pixels) {
    QImage image(pixels * 6, pixels * 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

using Renderer = std::function<QImage(const QString&, int pixels)>;

// Renders "E" and then "E" with the accidental the same way: the letter's ink is what the first
// shows, the accidental's is what the second adds to the right of it.
void expectStandsBesideTheCapital(const Renderer& render, int pixels) {
    const QImage letterAlone = render("E", pixels);
    const int letterEnd = lastInkedColumn(letterAlone) + 1;
    ASSERT_GT(letterEnd, 0);
    const auto letter = inkRows(letterAlone, 0, letterEnd);
    for (const QChar accidental : {QChar(0x266F), QChar(0x266E), QChar(0x266D)}) {
        SCOPED_TRACE(QString(accidental).toStdString() + " at " + std::to_string(pixels) + " px");
        const QImage both = render(QString("E") + accidental, pixels);
        const auto sign = inkRows(both, letterEnd + 1, both.width());
        ASSERT_TRUE(letter && sign);
        const int capital = letter->bottom - letter->top + 1;
        // One pixel of rounding at small sizes, a tenth of the capital at large ones.
        const int tolerance = std::max(1, capital / 10);
        EXPECT_NEAR(sign->bottom, letter->bottom, 1);
        EXPECT_NEAR(sign->top, letter->top, tolerance);
    }
}

class AccidentalPlacementTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(registerMusicFont()); }
};

TEST_P(AccidentalPlacementTest, InAPlainWidgetFont) {
    expectStandsBesideTheCapital(
        [](const QString& text, int pixels) {
            QImage image = blank(pixels);
            QPainter painter(&image);
            painter.setFont(musicTextFont(textFont(pixels)));
            painter.setPen(Qt::black);
            painter.drawText(QPointF(4, pixels * 2), text);
            return image;
        },
        GetParam());
}

TEST_P(AccidentalPlacementTest, InADrawing) {
    expectStandsBesideTheCapital(
        [](const QString& text, int pixels) {
            QImage image = blank(pixels);
            QPainter painter(&image);
            painter.setPen(Qt::black);
            MusicText(text, drawingFont(pixels)).draw(painter, QPointF(4, pixels * 2));
            return image;
        },
        GetParam());
}

TEST_P(AccidentalPlacementTest, InARichTextLabel) {
    expectStandsBesideTheCapital(
        [](const QString& text, int pixels) {
            QLabel label;
            label.setFont(textFont(pixels));
            label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            setMusicLabelText(&label, text);
            label.resize(pixels * 6, pixels * 3);
            QImage image = blank(pixels);
            label.render(&image);
            return image;
        },
        GetParam());
}

// Label, table and chart sizes at 100%, and the same at 200%.
INSTANTIATE_TEST_SUITE_P(Sizes, AccidentalPlacementTest,
                         ::testing::Values(10, 12, 13, 15, 20, 24, 26, 30, 40));

} // namespace
} // namespace quendel::app
