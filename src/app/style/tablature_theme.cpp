/*
 * Provides the tablature theme's one shared instance, picks a grid column width from a note
 * display mode string, and supplies the style sheet for the buttons above the grid.
 */
#include "app/style/tablature_theme.h"

namespace quendel::app {

int TablatureTheme::columnWidthFor(std::string_view noteDisplayMode) const {
    // Modes are compared as exact strings. "note-symbol" gives 212, and an empty or unknown mode
    // gives the notes-off width of 156.
    if (noteDisplayMode == "note") return columnWidthNotes;
    if (noteDisplayMode == "note-interval" || noteDisplayMode == "note-symbol")
        return columnWidthIntervals;
    return columnWidth;
}

const TablatureTheme& tablatureTheme() {
    // Every value comes from the struct's default member initialisers. The object is built once
    // and shared.
    static const TablatureTheme theme;
    return theme;
}

QString tablatureToolbarStyleSheet() {
    // The id rules outweigh the generic QPushButton rules, so the export button and the pills keep
    // their own colours. A pill shows green while checked and grey otherwise.
    return R"(
#tablatureToolbar { background: #ffffff; }
#tablatureToolbar QLabel#tablatureSectionLabel { color: #374151; font-weight: 600; }
#tablatureToolbar QPushButton { background: #ffffff; border: 1px solid #d1d5db; border-radius: 6px;
                                padding: 4px 10px; color: #374151; }
#tablatureToolbar QPushButton:hover { background: #fef2f2; border-color: #fca5a5; }
#tablatureToolbar QPushButton:disabled { color: #c0c4cc; background: #f9fafb; }
#tablatureToolbar QPushButton#tablatureExport { background: #dc2626; color: #ffffff; border: none;
                                                font-weight: 600; }
#tablatureToolbar QPushButton#tablatureExport:hover { background: #b91c1c; }
#tablatureToolbar QPushButton#tablatureExport:disabled { background: #9ca3af; }
#tablatureToolbar QPushButton#tablaturePill { border-radius: 10px; padding: 2px 8px;
                                              min-width: 26px; }
#tablatureToolbar QPushButton#tablaturePill:checked { background: #dcfce7; border-color: #22c55e;
                                                      color: #166534; }
#tablatureToolbar QPushButton#tablaturePill:!checked { background: #e5e7eb; color: #9ca3af; }
)";
}

} // namespace quendel::app
