/*
 * Checks the bundled music font as the rest of the app uses it. Each test first registers the font
 * through the fixture. The tests then check five things: the font registers only once; it has a
 * glyph for every music symbol and for no letter; its spacing and line height match the text font;
 * Qt's font fallback mixes both fonts within one string; and musicTextFont and musicSymbolFont
 * keep the base font's settings. The last test draws chord names to a PNG file beside the test
 * binary, so they can be checked by eye.
 */
#include "app/style/music_font.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

class MusicFontTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(registerMusicFont()); }
};

TEST_F(MusicFontTest, RegistersOnceAndIsAvailableByName) {
    // The fixture has already registered the font, so this call must succeed without registering
    // it a second time.
    EXPECT_TRUE(registerMusicFont()); // a second call finds it already there
    // A second registration would give a second family of the same name, and the count would then
    // be 2.
    EXPECT_EQ(QFontDatabase::families().count(MUSIC_FONT_FAMILY), 1);
}

TEST_F(MusicFontTest, DrawsEveryMusicSymbolAndNoLetters) {
    const QRawFont raw(musicFontData(), 100);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), MUSIC_FONT_FAMILY);
    // The loop below then checks all twelve symbols, so adding a symbol without updating this
    // count fails here first.
    ASSERT_EQ(MUSIC_SYMBOLS.size(), 12);
    for (const QChar symbol : MUSIC_SYMBOLS) {
        SCOPED_TRACE(QString("U+%1").arg(symbol.unicode(), 4, 16, QChar('0')).toStdString());
        EXPECT_TRUE(isMusicSymbol(symbol));
        ASSERT_TRUE(raw.supportsCharacter(symbol));
        const auto glyphs = raw.glyphIndexesForString(QString(symbol));
        ASSERT_EQ(glyphs.size(), 1);
        EXPECT_FALSE(raw.pathForGlyph(glyphs[0]).isEmpty());
        // Every symbol stands on or above the baseline and below the top of the line.
        const QRectF box = raw.boundingRect(glyphs[0]);
        // QRawFont puts the baseline at y = 0 with y growing downward. A bottom of at most 1.0 at
        // 100 px therefore lets a glyph reach at most one pixel below the baseline.
        EXPECT_LE(box.bottom(), 1.0);
        EXPECT_GE(box.top(), -raw.ascent());
        // An advance wider than the ink keeps the next character from touching the symbol.
        EXPECT_GT(raw.advancesForGlyphIndexes(glyphs)[0].x(), box.right());
    }
    // Letters, digits and the ASCII accidentals stay with the text font.
    for (const QChar other : QString("AFbm7#-n\u00F8")) {
        EXPECT_FALSE(raw.supportsCharacter(other)) << QString(other).toStdString();
        EXPECT_FALSE(isMusicSymbol(other)) << QString(other).toStdString();
    }
}

TEST_F(MusicFontTest, KeepsTheSpacingOfTheTextFont) {
    const QRawFont raw(musicFontData(), 100);
    // The music font carries its own space, so the spaces between symbols in a mixed string keep
    // an ordinary width.
    ASSERT_TRUE(raw.supportsCharacter(QChar(' ')));
    const auto glyphs = raw.glyphIndexesForString(" ");
    ASSERT_EQ(glyphs.size(), 1);
    // At 100 px the space must be at least 20 px wide, a fifth of the size. At 20 px the font from
    // musicFont must give more than 4 px.
    EXPECT_GE(raw.advancesForGlyphIndexes(glyphs)[0].x(), 0.2 * 100);
    EXPECT_GT(QFontMetricsF(musicFont(20)).horizontalAdvance(' '), 0.2 * 20);

    // A label in the music font is as high as the same label in the text font.
    QFont text("DejaVu Sans");
    text.setPixelSize(100);
    const QFontMetricsF plain(text);
    const QFontMetricsF music(musicTextFont(text));
    // At 100 px a difference of 5 px is 5%. Any more would make rows in the music font taller or
    // shorter than plain rows.
    EXPECT_NEAR(music.ascent(), plain.ascent(), 5);
    EXPECT_NEAR(music.descent(), plain.descent(), 5);
    EXPECT_NEAR(music.lineSpacing(), plain.lineSpacing(), 5);
}

// How many glyphs of a laid-out line come from the music font.
int musicGlyphCount(const QString& text, const QFont& font) {
    // A single line is laid out so that glyphRuns splits the text at each change of font. Runs
    // whose raw font is the music family are then counted.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int count = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        if (run.rawFont().familyName() == MUSIC_FONT_FAMILY)
            count += int(run.glyphIndexes().size());
    return count;
}

// The counts rely on fallback: the music font comes first in the family list, and every character
// it lacks goes to the text font.
TEST_F(MusicFontTest, OneStringMixesLettersFromTheTextFontWithSymbolsFromTheMusicFont) {
    const struct {
        const char16_t* text;
        int symbols;
    } cases[] = {
        {u"F\u266F\u22127", 2},                  // F♯−7
        {u"B\u00F7", 1},                         // B÷
        {u"C\u266Fm7\u266D5", 2},                // C♯m7♭5
        {u"C\u03947", 1},                        // CΔ7
        {u"B\u00D87", 1},                        // BØ7
        {u"C\u00B07", 1},                        // C°7
        {u"G+", 1},                              // G+
        {u"E\u00D7 A\u2021 G\u2020 D\u266E", 7}, // three spaces and four accidentals
        {u"Cmaj7", 0},
    };
    const QFont font = musicFont(20);
    EXPECT_EQ(font.families().value(0), MUSIC_FONT_FAMILY);
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(musicGlyphCount(text, font), c.symbols) << text.toStdString();
        // The application font does not include the music family, so not one glyph may come from
        // it.
        EXPECT_EQ(musicGlyphCount(text, QGuiApplication::font()), 0) << text.toStdString();
    }
}

TEST_F(MusicFontTest, MusicTextFontKeepsTheBaseFontAsFallback) {
    QFont base("DejaVu Sans");
    base.setPointSizeF(13);
    base.setBold(true);
    const QFont font = musicTextFont(base);
    // The music family comes first so that its symbols win, and the base family follows as the
    // fallback for letters.
    EXPECT_EQ(font.families(), QStringList({MUSIC_FONT_FAMILY, "DejaVu Sans"}));
    EXPECT_EQ(font.pointSizeF(), 13);
    EXPECT_TRUE(font.bold());
    // A font that already leads with the music family is returned with its family list unchanged.
    EXPECT_EQ(musicTextFont(font).families(), font.families()); // not put in twice

    QFont pixels = base;
    pixels.setPixelSize(10);
    // Both size settings are scaled. A 10 px base gives 19 px at Large, and 13 pt gives 16.9 pt at
    // Regular.
    EXPECT_EQ(musicSymbolFont(pixels, MusicSymbolSize::Large).pixelSize(), 19);
    EXPECT_DOUBLE_EQ(musicSymbolFont(base, MusicSymbolSize::Regular).pointSizeF(), 13 * 1.3);
}

// Draws chord names in the music font above the same names in plain text at three sizes and
// keeps the picture in the build directory for a look by eye.
TEST_F(MusicFontTest, RendersChordNamesBesideText) {
    // The first two rows are set in the music font. The third spells the same kinds of names in
    // plain ASCII, for comparison.
    const QStringList names = {
        QString::fromUtf16(u"F\u266F\u22127  B\u00F7  C\u266Fm7\u266D5  C\u03947  B\u00D87  "
                           u"C\u00B07  G+  D\u266E  E\u00D7  A\u2021  G\u2020"),
        QString::fromUtf16(u"E\u266D  A\u266Dmaj7  B\u266D\u22127  G7\u266F9  D7\u266D13  "
                           u"Dorian \u266D2  Locrian \u266E2"),
        "F#-7  Bbb  C#m7b5  Cmaj7  Bm7b5  Cdim7  Gaug  Dn  Ex  A###  Gbbb",
    };
    QImage image(1700, 420, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    qreal y = 0;
    for (const int size : {14, 20, 36}) {
        QFont text = QGuiApplication::font();
        text.setPointSize(size);
        for (int i = 0; i < names.size(); ++i) {
            const QFont font = i < 2 ? musicTextFont(text) : text;
            painter.setFont(font);
            y += QFontMetricsF(font).lineSpacing();
            painter.drawText(QPointF(10, y), names[i]);
        }
        y += 8;
    }
    painter.end();
    // All nine rows, three sizes of three names, must end above the bottom of the 420-row image.
    EXPECT_LT(y, image.height());

    int inked = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, row)) < 128;
    // More than a thousand dark pixels shows that text was actually drawn, not just a white image.
    EXPECT_GT(inked, 1000);

    // The file goes next to the test binary, which is usually in the build tree.
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("music_font.png");
    EXPECT_TRUE(image.save(file)) << file.toStdString();
}

} // namespace
} // namespace quendel::app
