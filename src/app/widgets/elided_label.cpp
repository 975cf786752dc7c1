/*
 * Keeps a one-line label's shown text inside the room its layout gives it, never wider than
 * maxWidth_. elide() rebuilds the shown text from the stored full text on construction, on resize
 * and on a font or style change. The size hints ask for the full text's width, capped at the
 * maximum, and shrink down to one letter and an ellipsis.
 */
#include "app/widgets/elided_label.h"

#include "app/widgets/view_parts.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace quendel::app {

ElidedLabel::ElidedLabel(const QString& text, int maxWidth, QWidget* parent)
    : QLabel(text, parent), fullText_(text), maxWidth_(maxWidth) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    elide();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    // Both contents margins plus the label's own margin on each side.
    const int margins = contentsMargins().left() + contentsMargins().right() + 2 * margin();
    return {std::min(metrics.horizontalAdvance(fullText_) + margins + 1, maxWidth_),
            QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    // The narrowest the label may be squeezed: one wide letter and the ellipsis.
    return {std::min(metrics.horizontalAdvance(QStringLiteral("M…")), maxWidth_),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A style sheet sets the font when the label is polished: measure again in it.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The size hints are measured in the font, so the layout must ask for them again.
        updateGeometry();
        elide();
    }
}

void ElidedLabel::elide() {
    // Until a layout has given the label its size, it has the room it asks for.
    const bool placed = testAttribute(Qt::WA_Resized) || isVisible();
    // Example: placed with a 150-pixel contents width, a margin of 0 and a maximum of 200, the
    // room is 150; unplaced, it is the full 200.
    const int room =
        placed ? std::min(contentsRect().width() - 2 * margin(), maxWidth_) : maxWidth_;
    const QFontMetrics metrics(font());
    const QString shown = metrics.horizontalAdvance(fullText_) <= room
                              ? fullText_
                              : metrics.elidedText(fullText_, Qt::ElideRight, std::max(room, 0));
    if (shown != text()) setText(shown);
    // The tooltip appears only while the text is cut short.
    setToolTip(shown == fullText_ ? QString() : plainToolTip(fullText_));
}

} // namespace quendel::app
