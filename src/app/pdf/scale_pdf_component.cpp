/*
 * Lays out and paints one scale card: a centred title, the caption when controls are engaged, the
 * copedent line, and then the neck diagram, with each text fitted to the card's inner width.
 * heightForWidth and paint use the same fitted texts and spacing, and paint calls heightForWidth
 * to size the border, so the reported height matches the card that is drawn. The component keeps a
 * reference to its item, so the item must outlive it.
 */
#include "app/pdf/scale_pdf_component.h"

#include "app/fretboard/fretboard_diagram_painter.h"
#include "app/fretboard/music_text.h"
#include "core/copedent/copedent_utils.h"
#include "core/pdf/chart_layout.h"
#include "core/theory/symbols.h"

#include <QPainter>

namespace quendel::app {
namespace {

// PADDING surrounds the card's contents on every side; GAP follows each text line and comes before
// the diagram.
constexpr qreal PADDING = 20;
constexpr qreal GAP = 8;
const QColor CARD_BORDER(0xe5, 0xe7, 0xeb);
const QColor TITLE_COLOUR(0x11, 0x18, 0x27);
const QColor CAPTION_COLOUR(0x25, 0x63, 0xeb);
const QColor COPEDENT_COLOUR(0x6b, 0x72, 0x80);

MusicText titleText(const QString& title, qreal width) {
    return MusicText::fitted(title, drawingFont(34, true), width, 18);
}

// The controls' names are the player's own: what still does not fit after shrinking is cut
// short with "…".
MusicText captionText(const QString& caption, qreal width) {
    return MusicText::fitted(caption, drawingFont(22, true), width, 12, false).elided(width);
}

MusicText copedentText(const QString& line, qreal width) {
    return MusicText::fitted(line, drawingFont(16), width, 10, false);
}

// A single shared empty copedent, used only so heightForWidth can measure a diagram when the item
// has none; paint then draws no diagram, and the measured height is left blank.
const Copedent& emptyCopedent() {
    static const Copedent none;
    return none;
}

} // namespace

// The interval mode is derived once here, so paint does not need the display-mode string.
ScalePdfComponent::ScalePdfComponent(const ScaleExportItem& item, std::string displayMode)
    : item_(item), intervalMode_(diagramIntervalMode(displayMode)) {}

QString ScalePdfComponent::title() const {
    return QString::fromStdString(asciiToUnicode(item_.rootNote + " " + item_.scaleName));
}

QString ScalePdfComponent::caption() const {
    const std::string text = formatControlCombination(item_.activePedals, item_.activeLevers,
                                                      item_.activeMechanisms, item_.copedent.get());
    // The "Open" text of formatControlCombination becomes empty, which makes heightForWidth and
    // paint skip the caption line.
    return text == "Open" ? QString() : QString::fromStdString(text);
}

QString ScalePdfComponent::copedentLine() const {
    return "Copedent: " + QString::fromStdString(item_.copedent ? item_.copedent->name : "");
}

// The height is PADDING, then each text's line spacing plus GAP, then the diagram height at the
// inner width, then PADDING; a card 300 wide has an inner width of 260.
qreal ScalePdfComponent::heightForWidth(qreal width) const {
    const qreal inner = width - 2 * PADDING;
    qreal height = PADDING + titleText(title(), inner).lineSpacing() + GAP;
    if (!caption().isEmpty()) height += captionText(caption(), inner).lineSpacing() + GAP;
    height += copedentText(copedentLine(), inner).lineSpacing() + GAP;
    const Copedent& copedent = item_.copedent ? *item_.copedent : emptyCopedent();
    height += FretboardDiagramPainter(item_.notesOnFretboard, copedent, {}).heightForWidth(inner);
    return height + PADDING;
}

void ScalePdfComponent::paint(QPainter& painter, qreal width) const {
    const qreal height = heightForWidth(width);
    const qreal inner = width - 2 * PADDING;
    // save and restore undo the pen, brush, render hint and the translation added below, so the
    // caller's painter is unchanged afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(CARD_BORDER, 1));
    painter.setBrush(Qt::white);
    // The border rectangle is inset by half a pixel so the 1-pixel line falls inside the card.
    painter.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 10, 10);

    qreal y = PADDING;
    // Each line is centred on the full card width, drawn with its baseline at y plus its ascent,
    // and then y moves past its line spacing and GAP.
    const auto centred = [&](const MusicText& line, const QColor& colour) {
        painter.setPen(colour);
        line.draw(painter, QPointF((width - line.width()) / 2, y + line.ascent()));
        y += line.lineSpacing() + GAP;
    };
    centred(titleText(title(), inner), TITLE_COLOUR);
    if (!caption().isEmpty()) centred(captionText(caption(), inner), CAPTION_COLOUR);
    centred(copedentText(copedentLine(), inner), COPEDENT_COLOUR);

    if (item_.copedent) {
        DiagramPaintOptions options;
        options.isPdfMode = true;
        options.intervalDisplayMode = intervalMode_;
        options.context = "scale";
        options.scaleName = item_.scaleName;
        const FretboardDiagramPainter diagram(item_.notesOnFretboard, *item_.copedent, options);
        // The translation puts the diagram's origin at the left padding, just below the last text
        // line, and the diagram is drawn at the inner width.
        painter.translate(PADDING, y);
        diagram.paint(painter, inner);
    }
    painter.restore();
}

} // namespace quendel::app
