#pragma once

#include "core/frame/app_frame.h"
#include "core/pdf/chart_request.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quendel {

// The frame's PDF exports: they turn a collection into a chart through the generator and report
// the outcome as a toast.

inline constexpr const char* PDF_SAVED_MESSAGE = "PDF saved successfully!";
inline constexpr const char* SCALES_PDF_SAVED_MESSAGE = "Scales PDF saved successfully!";
inline constexpr const char* PDF_CANCELED_MESSAGE = "PDF saving was canceled.";
inline constexpr const char* PDF_FAILED_MESSAGE = "Could not create the PDF.";
inline constexpr const char* NO_CHORDS_TO_EXPORT_MESSAGE =
    "Please select results to export to PDF.";
inline constexpr const char* NO_SCALES_TO_EXPORT_MESSAGE = "Please select scales to export to PDF.";
inline constexpr const char* NO_PROGRESSION_MESSAGE = "No progression to export.";

enum class ExportOutcome {
    Refused,   // nothing to export
    Saved,     // a file was written; the dialog closes
    Cancelled, // no file: the user cancelled or the write failed; everything stays
    Failed,    // the document could not be built; everything stays
};

// Tablature chord names are printed in symbols when the chosen display mode is a symbol mode.
bool chartUsesSymbols(const std::string& displayMode);

// The chord list as a chart in the given format. Saved: the list is emptied.
ExportOutcome handleExportPdf(AppFrame& frame, const PdfGenerator& generator,
                              const std::string& format = "diagram",
                              const std::string& headerText = "",
                              const std::string& displayMode = "none");

// The scale list as a chart. Saved: the list is emptied.
ExportOutcome handleExportScalesPdf(AppFrame& frame, const PdfGenerator& generator,
                                    const std::string& displayMode = "none");

// A Voice Leader progression as tablature, with the Voice Leader's masked strings and measures.
ExportOutcome handleExportVLPdf(AppFrame& frame, const PdfGenerator& generator,
                                const std::vector<Voicing>& progression,
                                const std::string& headerText = "",
                                const std::string& noteDisplayMode = "none",
                                bool useSymbols = false);

// ---- The lists as the export dialogs change them ----

// Removes the entry with the same identity; false when there is none.
bool removePdfItem(AppFrame& frame, const Voicing& item);
bool removeScaleItem(AppFrame& frame, const ScaleExportItem& item);

// Moves the entry at `index` to `index + direction` (direction -1 or +1); nothing happens, and
// false is answered, when either place is outside the list.
bool reorderPdfItem(AppFrame& frame, std::size_t index, int direction);
bool reorderScaleItem(AppFrame& frame, std::size_t index, int direction);

void clearPdfList(AppFrame& frame);
void clearScaleList(AppFrame& frame);

} // namespace quendel
