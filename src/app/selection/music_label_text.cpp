/*
 * Turns musical text into rich text for labels by cutting it into runs of ordinary characters,
 * accidentals and other music signs. Each run that is not ordinary text is wrapped in a span of
 * the music font: accidentals at the label's pixel size, signs 1.3 times larger. setMusicLabelText
 * applies this at the label's own font size and keeps the original text in the property
 * "plainText". musicLabelPlainText reads that property back, and setMusicLineHeight restores it
 * after it has borrowed the label to measure a sample.
 */
#include "app/selection/music_label_text.h"

#include "app/style/music_font.h"

#include <QFontInfo>
#include <QLabel>

#include <cmath>

namespace quendel::app {
namespace {

// Accidentals keep the label's size: the music font stands them on the baseline as tall as the
// capitals. The chord signs are drawn a little larger.
constexpr double SIGN_SCALE = 1.3;

// Membership in this fixed set alone decides the Accidental kind. kindOf tests it before the
// music-symbol test, so a character in both sets counts as an accidental.
bool isAccidental(QChar c) {
    static const QString ACCIDENTALS =
        QStringLiteral(u"\u266D\u266E\u266F\u00D7\u00F7\u2021\u2020");
    return ACCIDENTALS.contains(c);
}

enum class Kind { Text, Accidental, Sign };

Kind kindOf(QChar c) {
    if (isAccidental(c)) return Kind::Accidental;
    // The plus of the augmented sign reads as well in the text font.
    if (isMusicSymbol(c) && c != QLatin1Char('+')) return Kind::Sign;
    return Kind::Text;
}

} // namespace

namespace {

// The three placeholders take the font family, the pixel size and any extra CSS, which lands
// inside the style attribute.
const QString SPAN_OPEN = QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px;%3\">");

QString accidentalSpan(int pixelSize, const QString& extra = {}) {
    return SPAN_OPEN.arg(MUSIC_FONT_FAMILY).arg(pixelSize).arg(extra);
}

} // namespace

QString musicLineStrut(int pixelSize) {
    return accidentalSpan(pixelSize, QStringLiteral(" white-space:pre;")) + " </span>";
}

QString musicRichText(const QString& text, int pixelSize) {
    const QString& open = SPAN_OPEN;
    const QString accidental = accidentalSpan(pixelSize);
    // With SIGN_SCALE at 1.3, a 20-pixel label draws its signs at lround(26.0) = 26 pixels.
    const QString sign =
        open.arg(MUSIC_FONT_FAMILY).arg(std::lround(pixelSize * SIGN_SCALE)).arg(QString());
    QString html;
    QString run;
    Kind kind = Kind::Text;
    // Characters of one kind are gathered into run and emitted together. Escaping is done per run,
    // so characters such as < in ordinary text never reach the HTML unescaped.
    auto flush = [&] {
        if (run.isEmpty()) return;
        switch (kind) {
        case Kind::Text:
            html += run.toHtmlEscaped();
            break;
        case Kind::Accidental:
            html += accidental + run.toHtmlEscaped() + "</span>";
            break;
        case Kind::Sign:
            html += sign + run.toHtmlEscaped() + "</span>";
            break;
        }
        run.clear();
    };
    for (const QChar c : text) {
        const Kind k = kindOf(c);
        if (k != kind) {
            flush();
            kind = k;
        }
        run += c;
    }
    flush();
    return html;
}

void setMusicLabelText(QLabel* label, const QString& text) {
    // Polishing first applies the label's style sheet, so the pixel size read next is the one the
    // label will draw at.
    label->ensurePolished();
    const int pixels = QFontInfo(label->font()).pixelSize();
    label->setTextFormat(Qt::RichText);
    label->setText(musicRichText(text, pixels));
    label->setProperty("plainText", text);
}

void setMusicLineHeight(QLabel* label, int lines) {
    const QString text = label->text();
    const Qt::TextFormat format = label->textFormat();
    const QVariant plain = label->property("plainText");
    QStringList sample;
    for (int i = 0; i < lines; ++i)
        sample << QStringLiteral(u"E\u266D\u00D7\u00B0");
    setMusicLabelText(label, sample.join('\n'));
    // Rich text treats a plain newline as a space, so the newlines become <br> and the sample
    // really takes the requested number of lines.
    label->setText(label->text().replace('\n', "<br>"));
    label->setFixedHeight(label->sizeHint().height());
    label->setTextFormat(format);
    label->setText(text);
    label->setProperty("plainText", plain);
}

QString musicLabelPlainText(const QLabel* label) {
    const QVariant plain = label->property("plainText");
    return plain.isValid() ? plain.toString() : label->text();
}

} // namespace quendel::app
