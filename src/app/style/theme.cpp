/*
 * Picks each mode's colour pair and builds the Qt style sheets the application applies.
 * modeColours chooses a strong and a tint colour from the mode key. applicationStyleSheet returns
 * one fixed sheet for the window, panels, combo boxes, text fields and spin boxes.
 * filledButtonStyle builds a push-button sheet around a colour the caller passes in, often a
 * strong mode colour. No state is kept between calls.
 */
#include "app/style/theme.h"

namespace quendel::app {

ModeColours modeColours(const QString& mode) {
    if (mode == "scaleFinder") return {QColor("#7c3aed"), QColor("#ede9fe")};
    if (mode == "decipher") return {QColor("#16a34a"), QColor("#dcfce7")};
    if (mode == "voiceLeader") return {QColor("#dc2626"), QColor("#fee2e2")};
    // Any key not matched above gets the blue pair, including "finder", an unknown key and an
    // empty string.
    return {QColor("#2563eb"), QColor("#dbeafe")};
}

// The arrow images are loaded from the Qt resource paths under :/icons, so renaming those
// resources means changing the paths here too.
QString applicationStyleSheet() {
    return R"(
QMainWindow, #framePage { background: #f3f4f6; }
QWidget { color: #111827; }
QMenu::item:disabled { color: #9ca3af; }
QToolTip { color: #111827; background: #ffffff; border: 1px solid #d1d5db; padding: 4px; }
#modeTabBar { background: #e5e7eb; border-radius: 10px; }
#resetButton { background: #ffffff; border: 1px solid #d1d5db; border-radius: 6px;
               padding: 6px 14px; color: #374151; }
#resetButton:hover { background: #f9fafb; border-color: #9ca3af; }
#panel { background: #ffffff; border: 1px solid #e5e7eb; border-radius: 10px; }
QComboBox { background: #ffffff; border: 1px solid #d1d5db; border-radius: 6px;
            padding: 4px 26px 4px 8px; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 22px;
                       border: none; }
QComboBox::down-arrow, QSpinBox::down-arrow { image: url(:/icons/arrow-down.svg); width: 10px;
                                              height: 10px; }
QComboBox::down-arrow:disabled { image: url(:/icons/arrow-down-off.svg); }
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox { background: #ffffff; border: 1px solid #d1d5db;
               border-radius: 6px; padding: 4px 6px; }
QSpinBox { padding: 0px 0px 0px 6px; min-height: 24px; }
QSpinBox::up-button, QSpinBox::down-button { subcontrol-origin: padding; width: 20px;
    border: none; border-left: 1px solid #e5e7eb; background: #f9fafb; }
QSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: 6px; }
QSpinBox::down-button { subcontrol-position: bottom right; border-bottom-right-radius: 6px;
                        border-top: 1px solid #e5e7eb; }
QSpinBox::up-button:hover, QSpinBox::down-button:hover { background: #e5e7eb; }
QSpinBox::up-arrow { image: url(:/icons/arrow-up.svg); width: 10px; height: 10px; }
QSpinBox::up-arrow:disabled, QSpinBox::up-arrow:off { image: url(:/icons/arrow-up-off.svg); }
QSpinBox::down-arrow:disabled, QSpinBox::down-arrow:off { image: url(:/icons/arrow-down-off.svg); }
)";
}

// The hover colour is the given colour darkened by a factor of 1.15 through QColor::darker(115),
// so a colour with HSV value 230 hovers at value 200. The disabled grey stays the same whatever
// colour is passed.
QString filledButtonStyle(const QColor& colour) {
    return QString("QPushButton { background: %1; color: white; border: none; border-radius: 6px;"
                   " padding: 7px 16px; font-weight: 600; }"
                   "QPushButton:hover { background: %2; }"
                   "QPushButton:disabled { background: #9ca3af; }")
        .arg(colour.name(), colour.darker(115).name());
}

} // namespace quendel::app
