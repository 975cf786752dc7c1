/*
 * Exports the frame's chord list, its scale list or a Voice Leader progression as a PDF through
 * the generator's callbacks, and edits the two lists for the export dialogs. Each export refuses
 * an empty collection with an error toast, copies the collection and its display options into a
 * request and hands it to run. run maps a thrown error to Failed and a false answer to Cancelled,
 * each with its own toast. Only Saved adds the success toast; the list exports then empty their
 * list, while the progression export changes nothing. The list edits work on a copy and pass the
 * whole new list to the frame's setter.
 */
#include "core/pdf/export_operations.h"

#include "core/util/log.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace quendel {
namespace {

// Runs the generator; a document that cannot be built ends the export as a failure.
template <class Request>
ExportOutcome run(const AppFrame& frame, const std::function<bool(const Request&)>& generate,
                  const Request& request) {
    bool saved = false;
    try {
        // A missing callback is turned into an error so it ends on the same Failed path, with the
        // same log line and toast, as a generator that throws.
        if (!generate) throw std::runtime_error("no PDF generator");
        saved = generate(request);
    } catch (const std::exception& e) {
        logMessage(std::string("PDFGenerator: could not create the PDF: ") + e.what());
        frame.toast(PDF_FAILED_MESSAGE, "error");
        return ExportOutcome::Failed;
    } catch (...) {
        logMessage("PDFGenerator: could not create the PDF");
        frame.toast(PDF_FAILED_MESSAGE, "error");
        return ExportOutcome::Failed;
    }
    // The generator answers false both when the save dialog was dismissed and when the write
    // failed, so both are reported as a cancel with an info toast, not as an error.
    if (!saved) {
        frame.toast(PDF_CANCELED_MESSAGE, "info");
        return ExportOutcome::Cancelled;
    }
    return ExportOutcome::Saved;
}

// Swaps the entry with its neighbour. Example: in a list of 3, index 1 with +1 swaps entries 1 and
// 2; index 2 with +1 gives target 3 and is rejected with the list untouched.
template <class T> bool moveEntry(std::vector<T>& list, std::size_t index, int direction) {
    if (direction != -1 && direction != 1) return false;
    if (index >= list.size()) return false;
    // Checked before the subtraction so index - 1 never wraps around on the unsigned index.
    if (direction < 0 && index == 0) return false;
    const std::size_t target = direction < 0 ? index - 1 : index + 1;
    if (target >= list.size()) return false;
    std::swap(list[index], list[target]);
    return true;
}

} // namespace

bool chartUsesSymbols(const std::string& displayMode) {
    return displayMode == "symbols" || displayMode == "note-symbol";
}

ExportOutcome handleExportPdf(AppFrame& frame, const PdfGenerator& generator,
                              const std::string& format, const std::string& headerText,
                              const std::string& displayMode) {
    if (frame.pdfExportList.empty()) {
        frame.toast(NO_CHORDS_TO_EXPORT_MESSAGE, "error");
        return ExportOutcome::Refused;
    }
    ChordChartRequest request;
    request.voicings = frame.pdfExportList;
    request.copedent = frame.selectedCopedent;
    request.format = format;
    request.headerText = headerText;
    request.noteDisplayMode = displayMode;
    // The symbol flag is derived from the mode here ('symbols' or 'note-symbol' give true); the
    // Voice Leader export takes it from its caller instead.
    request.useSymbols = chartUsesSymbols(displayMode);
    const ExportOutcome outcome = run(frame, generator.generatePdfFromVoicings, request);
    if (outcome == ExportOutcome::Saved) {
        frame.toast(PDF_SAVED_MESSAGE, "success");
        // Emptying only on Saved keeps the selection after a cancel or a failure, so the export
        // can be retried.
        frame.setPdfExportList({});
    }
    return outcome;
}

ExportOutcome handleExportScalesPdf(AppFrame& frame, const PdfGenerator& generator,
                                    const std::string& displayMode) {
    if (frame.scaleExportList.empty()) {
        frame.toast(NO_SCALES_TO_EXPORT_MESSAGE, "error");
        return ExportOutcome::Refused;
    }
    ScaleChartRequest request;
    request.items = frame.scaleExportList;
    request.displayMode = displayMode;
    const ExportOutcome outcome = run(frame, generator.generateScalesPdf, request);
    if (outcome == ExportOutcome::Saved) {
        frame.toast(SCALES_PDF_SAVED_MESSAGE, "success");
        frame.setScaleExportList({});
    }
    return outcome;
}

ExportOutcome handleExportVLPdf(AppFrame& frame, const PdfGenerator& generator,
                                const std::vector<Voicing>& progression,
                                const std::string& headerText, const std::string& noteDisplayMode,
                                bool useSymbols) {
    if (progression.empty()) {
        frame.toast(NO_PROGRESSION_MESSAGE, "error");
        return ExportOutcome::Refused;
    }
    ChordChartRequest request;
    request.voicings = progression;
    request.copedent = frame.selectedCopedent;
    // Always tablature; the masks and measures are read from the Voice Leader state at the moment
    // of the call.
    request.format = "tablature";
    request.headerText = headerText;
    request.maskedStrings = frame.voiceLeaderState.maskedStrings;
    request.measures = frame.voiceLeaderState.measures;
    request.noteDisplayMode = noteDisplayMode;
    request.useSymbols = useSymbols;
    const ExportOutcome outcome = run(frame, generator.generatePdfFromVoicings, request);
    if (outcome == ExportOutcome::Saved) frame.toast(PDF_SAVED_MESSAGE, "success");
    return outcome;
}

bool removePdfItem(AppFrame& frame, const Voicing& item) {
    std::vector<Voicing> list = frame.pdfExportList;
    // Identity is whatever samePdfEntry compares; only the first match is erased, so a duplicate
    // stays.
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const Voicing& v) { return samePdfEntry(v, item); });
    if (it == list.end()) return false;
    list.erase(it);
    frame.setPdfExportList(std::move(list));
    return true;
}

bool removeScaleItem(AppFrame& frame, const ScaleExportItem& item) {
    std::vector<ScaleExportItem> list = frame.scaleExportList;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const ScaleExportItem& s) { return s.id == item.id; });
    if (it == list.end()) return false;
    list.erase(it);
    frame.setScaleExportList(std::move(list));
    return true;
}

bool reorderPdfItem(AppFrame& frame, std::size_t index, int direction) {
    std::vector<Voicing> list = frame.pdfExportList;
    // A rejected move returns before the setter, so the frame's list is not replaced.
    if (!moveEntry(list, index, direction)) return false;
    frame.setPdfExportList(std::move(list));
    return true;
}

bool reorderScaleItem(AppFrame& frame, std::size_t index, int direction) {
    std::vector<ScaleExportItem> list = frame.scaleExportList;
    if (!moveEntry(list, index, direction)) return false;
    frame.setScaleExportList(std::move(list));
    return true;
}

void clearPdfList(AppFrame& frame) {
    frame.setPdfExportList({});
}

void clearScaleList(AppFrame& frame) {
    frame.setScaleExportList({});
}

} // namespace quendel
