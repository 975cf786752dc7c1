/*
 * Builds the export dialog for a Voice Leader progression: one TabPreview card per voicing, laid
 * out in a three-column grid inside a scroll area, or an empty notice when there are no voicings.
 * Every card gets the same options, built from the masked strings, note display mode and symbol
 * setting. The footer comes from ExportDialogFrame. When an export is handed over, the progression
 * stored at construction, the current title text and the display settings go to the export
 * callback.
 */
#include "app/pdf/vl_export_modal.h"

#include "app/pdf/export_modal_widgets.h"
#include "app/pdf/tab_preview.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

// Number of cards per grid row. Card i goes to row i / 3 and column i % 3.
constexpr int PREVIEW_COLUMNS = 3;
const QColor VOICE_LEADER_RED(0xdc, 0x26, 0x26);

} // namespace

VLExportModal::VLExportModal(std::vector<Voicing> progression, Copedent selectedCopedent,
                             std::vector<int> maskedStrings, std::string currentNoteDisplayMode,
                             bool useSymbols, Callbacks callbacks, QWidget* parent)
    : ExportDialogFrame("vlExportModal", "Exporting Arrangement to PDF", parent),
      progression_(std::move(progression)), copedent_(std::move(selectedCopedent)),
      maskedStrings_(std::move(maskedStrings)), noteDisplayMode_(std::move(currentNoteDisplayMode)),
      useSymbols_(useSymbols), callbacks_(std::move(callbacks)) {
    auto* scroll = previewScrollArea(this);
    auto* content = new QWidget(scroll);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(12);
    if (progression_.empty()) {
        // empty_ is only created here, so emptyLabel() stays null whenever the progression has
        // voicings.
        empty_ = emptyNotice("No progression to export.", content);
        grid->addWidget(empty_, 0, 0);
    }
    TabPreviewOptions options;
    options.maskedStrings = maskedStrings_;
    options.noteDisplayMode = noteDisplayMode_;
    options.useSymbols = useSymbols_;
    for (std::size_t i = 0; i < progression_.size(); ++i) {
        auto* card = new TabPreview(progression_[i], copedent_, options, content);
        cards_.push_back(card);
        // For example, the fifth voicing (i = 4) lands at row 1, column 1.
        grid->addWidget(card, static_cast<int>(i) / PREVIEW_COLUMNS,
                        static_cast<int>(i) % PREVIEW_COLUMNS, Qt::AlignTop);
    }
    // Equal stretch on all three columns keeps cards the same width even when the last row is
    // short.
    for (int c = 0; c < PREVIEW_COLUMNS; ++c)
        grid->setColumnStretch(c, 1);
    // The stretch row lies below every used row, so the cards stay packed at the top. With 4
    // cards, rows 0 and 1 hold cards and row 2 (4 / 3 + 1) stretches. With no cards, row 0 holds
    // the notice and row 1 stretches.
    grid->setRowStretch(static_cast<int>(progression_.size()) / PREVIEW_COLUMNS + 1, 1);
    scroll->setWidget(content);
    frameLayout()->addWidget(scroll, 1);

    // The close action of the footer is callbacks_.onClose, and its colour is the Voice Leader
    // red.
    addFooter({VOICE_LEADER_RED, true, false, callbacks_.onClose, {}});
    refreshFooter();
}

// The title is read from the field at export time. The progression and settings are the copies
// taken in the constructor, so later edits elsewhere do not reach this export.
void VLExportModal::handOverExport() {
    callbacks_.onExportPdf(progression_, titleField()->text().toStdString(), noteDisplayMode_,
                           useSymbols_);
}

} // namespace quendel::app
