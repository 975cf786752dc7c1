#pragma once

#include "core/frame/mode_states.h"

#include <QString>

#include <string>

class QPainter;

namespace quendel::app {

// The card of one scale on a scale chart: a white card with the title (root and scale name),
// the engaged controls in blue unless none is engaged, the copedent's name, and the neck
// diagram in its print form. Drawn as shapes and real text into any painter.
class ScalePdfComponent {
public:
    ScalePdfComponent(const ScaleExportItem& item, std::string displayMode);

    QString title() const;
    // The controls' screen caption, empty when it would read "Open".
    QString caption() const;
    QString copedentLine() const;

    qreal heightForWidth(qreal width) const;
    // Draws the card `width` pixels wide with its top left at the painter's origin.
    void paint(QPainter& painter, qreal width) const;

private:
    const ScaleExportItem& item_;
    std::string intervalMode_;
};

} // namespace quendel::app
