/*
 * Loads the music font built into the program, registers it with Qt's font database and builds
 * fonts that list it first, so letters fall back to the text font while symbols come from the
 * music font. musicFontData registers the resource before reading it. registerMusicFont returns at
 * once when the family is already known. musicFont and musicSymbolFont both go through
 * musicTextFont. musicSymbolFont also scales the size by the factor from the per-class style
 * table.
 */
#include "app/style/music_font.h"

#include "core/util/log.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

// The font is compiled into the application library; a static library's resources are only
// linked in when something asks for them by name.
static void initialiseMusicFontResource() {
    // Qt's resource macro has to be used outside any namespace, which is why this helper stands at
    // file scope.
    Q_INIT_RESOURCE(resources);
}

namespace quendel::app {

bool isMusicSymbol(QChar c) {
    return MUSIC_SYMBOLS.contains(c);
}

QByteArray musicFontData() {
    // Without this the resource path is not found and the data comes back empty.
    initialiseMusicFontResource();
    QFile file(MUSIC_FONT_RESOURCE);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool registerMusicFont() {
    // A second call finds the family already registered and adds nothing.
    if (QFontDatabase::families().contains(MUSIC_FONT_FAMILY)) return true;
    const QByteArray data = musicFontData();
    if (data.isEmpty()) {
        logMessage("MusicFont: " + MUSIC_FONT_RESOURCE.toStdString() + " is missing");
        return false;
    }
    const int id = QFontDatabase::addApplicationFontFromData(data);
    // The family check also rejects a file that loads but names a different family.
    if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(MUSIC_FONT_FAMILY)) {
        logMessage("MusicFont: could not load " + MUSIC_FONT_RESOURCE.toStdString() +
                   "; music symbols fall back to the text font");
        return false;
    }
    return true;
}

QFont musicTextFont(const QFont& base) {
    QStringList families = base.families();
    // A font whose family was set without a list has an empty list, so its single family is kept
    // as the fallback.
    if (families.isEmpty()) families.append(base.family());
    // Removing the family first avoids a duplicate: {"Arial"} and {"QuendelMusic", "Arial"} both
    // end as {"QuendelMusic", "Arial"}.
    families.removeAll(MUSIC_FONT_FAMILY);
    families.prepend(MUSIC_FONT_FAMILY);
    QFont font = base;
    font.setFamilies(families);
    return font;
}

QFont musicFont(qreal pointSize) {
    QFont base = QGuiApplication::font();
    base.setPointSizeF(pointSize);
    return musicTextFont(base);
}

MusicSymbolStyle musicSymbolStyle(MusicSymbolSize size) {
    switch (size) {
    case MusicSymbolSize::Regular:
        return {1.3, 0.1, 0};
    case MusicSymbolSize::Large:
        return {1.9, 0.1, 0};
    case MusicSymbolSize::Small:
        return {1.8, 0.02, 0};
    case MusicSymbolSize::Tiny:
        return {1.6, 0.04, 1};
    case MusicSymbolSize::Fretboard:
        return {1.2, 0, 1};
    }
    // Reached only for a value outside the enumerators; it gives the neutral style.
    return {1, 0, 0};
}

QFont musicSymbolFont(const QFont& base, MusicSymbolSize size) {
    const qreal scale = musicSymbolStyle(size).scale;
    QFont font = musicTextFont(base);
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead: 12
    // px at Large's 1.9 gives qRound(22.8) = 23 px.
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * scale);
    else
        font.setPixelSize(qRound(base.pixelSize() * scale));
    return font;
}

} // namespace quendel::app
