#pragma once

#include <QColor>
#include <QString>

namespace quendel::app {

// The colours of the four modes, used by the tab bar and the mode views.
struct ModeColours {
    QColor strong; // filled active tab, primary buttons
    QColor tint;   // hover of an inactive tab
};

ModeColours modeColours(const QString& mode);

// The look of the whole application: a light page in the system sans-serif font.
QString applicationStyleSheet();

// A style sheet for a filled button in the given colour.
QString filledButtonStyle(const QColor& colour);

} // namespace quendel::app
