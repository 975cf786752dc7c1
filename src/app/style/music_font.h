#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

namespace quendel::app {

// The music font: twelve music symbols (plus a space) at ordinary text code points. A font
// whose family list starts with it and falls back to the text font draws a whole chord name
// such as "F♯−7" in one go: letters and digits from the text font, symbols from this one.
inline const QString MUSIC_FONT_FAMILY = QStringLiteral("QuendelMusic");

// The font file inside the program, for anything that embeds the font itself (the PDF writer).
inline const QString MUSIC_FONT_RESOURCE = QStringLiteral(":/fonts/QuendelMusic.ttf");

// The characters the music font draws: ♭ ♮ ♯ × ÷ ‡ † ° Ø + Δ −.
inline const QString MUSIC_SYMBOLS =
    QStringLiteral(u"\u266D\u266E\u266F\u00D7\u00F7\u2021\u2020\u00B0\u00D8\u002B\u0394\u2212");

bool isMusicSymbol(QChar c);

// Makes the music font available to the application. Safe to call more than once; a font
// that cannot be loaded is logged and leaves every text in the text font.
bool registerMusicFont();

// The bytes of the font file, empty when it cannot be read.
QByteArray musicFontData();

// `base` with the music font put in front of its families.
QFont musicTextFont(const QFont& base);

// The application's font at the given size with the music font in front.
QFont musicFont(qreal pointSize);

// The size classes for labels that carry music symbols, relative to the surrounding text.
enum class MusicSymbolSize {
    Regular,   // ordinary labels
    Large,     // card titles
    Small,     // small state boxes
    Tiny,      // small tablature text
    Fretboard, // markers on the neck
};

struct MusicSymbolStyle {
    qreal scale;      // font size in em of the surrounding text
    qreal shiftDown;  // baseline moved down by this many em of the surrounding text
    qreal lineHeight; // line height in em of the label's own size; 0 keeps the font's
};

MusicSymbolStyle musicSymbolStyle(MusicSymbolSize size);

// `base` scaled for the size class, with the music font in front.
QFont musicSymbolFont(const QFont& base, MusicSymbolSize size);

} // namespace quendel::app
