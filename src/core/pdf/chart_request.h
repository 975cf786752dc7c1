#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/frame/mode_states.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quendel {

// A chord chart to print: the chords in print order and how to show them. The chord list prints
// without masked strings and measures; the Voice Leader passes its masked strings and its grid.
struct ChordChartRequest {
    std::vector<Voicing> voicings;
    Copedent copedent;
    std::string format = "diagram"; // 'diagram' or 'tablature'
    std::string headerText;
    std::vector<int> maskedStrings;
    std::optional<std::vector<Measure>> measures;
    // Diagrams: 'none', 'intervals' or 'symbols'. Tablature: 'none', 'note', 'note-interval' or
    // 'note-symbol'.
    std::string noteDisplayMode = "none";
    bool useSymbols = false;
};

// A scale chart to print: the chosen scales in print order.
struct ScaleChartRequest {
    std::vector<ScaleExportItem> items;
    std::string displayMode = "none"; // 'none', 'intervals' or 'symbols'
};

// What prints and saves the charts. Each call builds the document, asks where to save it and
// writes it: true when a file was written, false when the user cancelled or the write failed.
// A document that cannot be built throws.
struct PdfGenerator {
    std::function<bool(const ChordChartRequest&)> generatePdfFromVoicings;
    std::function<bool(const ScaleChartRequest&)> generateScalesPdf;
};

// The save dialog's texts.
inline constexpr const char* PDF_SAVE_TITLE = "Save PDF As";
inline constexpr const char* PDF_CHORDS_FILE_NAME = "Pedal_Steel_Chords.pdf";
inline constexpr const char* PDF_SCALES_FILE_NAME = "Pedal_Steel_Scales.pdf";
inline constexpr const char* PDF_FILTER_NAME = "PDF Document";
inline constexpr const char* PDF_EXTENSION = "pdf";

} // namespace quendel
