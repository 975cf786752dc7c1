#include "app/pdf/vl_export_modal.h"

#include "app/pdf/export_modal_widgets.h"
#include "app/pdf/tab_preview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

constexpr int PREVIEW_COLUMNS = 3;
const QColor VOICE_LEADER_RED(0xdc, 0x26, 0x26);

} // namespace

VLExportModal::VLExportModal(std::vector<Voicing> progression, Copedent selectedCopedent,
                             std::vector<int> maskedStrings, std::string currentNoteDisplayMode,
                             bool useSymbols, Callbacks callbacks, QWidget* parent)
    : QDialog(parent), progression_(std::move(progression)), copedent_(std::move(selectedCopedent)),
      maskedStrings_(std::move(maskedStrings)), noteDisplayMode_(std::move(currentNoteDisplayMode)),
      useSymbols_(useSymbols), callbacks_(std::move(callbacks)) {
    setObjectName("vlExportModal");
    setUpExportDialog(this, "Exporting Arrangement to PDF");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(modalHeading("Exporting Arrangement to PDF", this));

    auto* scroll = previewScrollArea(this);
    auto* content = new QWidget(scroll);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(12);
    if (progression_.empty()) {
        empty_ = new QLabel("No progression to export.", content);
        empty_->setAlignment(Qt::AlignCenter);
        empty_->setStyleSheet("color: #6b7280; font-size: 15px; padding: 40px;");
        grid->addWidget(empty_, 0, 0);
    }
    TabPreviewOptions options;
    options.maskedStrings = maskedStrings_;
    options.noteDisplayMode = noteDisplayMode_;
    options.useSymbols = useSymbols_;
    for (std::size_t i = 0; i < progression_.size(); ++i) {
        auto* card = new TabPreview(progression_[i], copedent_, options, content);
        cards_.push_back(card);
        grid->addWidget(card, static_cast<int>(i) / PREVIEW_COLUMNS,
                        static_cast<int>(i) % PREVIEW_COLUMNS, Qt::AlignTop);
    }
    for (int c = 0; c < PREVIEW_COLUMNS; ++c)
        grid->setColumnStretch(c, 1);
    grid->setRowStretch(static_cast<int>(progression_.size()) / PREVIEW_COLUMNS + 1, 1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    auto* footer = new QHBoxLayout;
    goBack_ = greyButton("Go Back", this);
    title_ = pdfTitleField(this);
    export_ = colourButton(EXPORT_BUTTON_TEXT, VOICE_LEADER_RED, this);
    export_->setObjectName("exportPdfButton");
    footer->addWidget(goBack_);
    footer->addWidget(title_, 1);
    footer->addWidget(export_);
    layout->addLayout(footer);

    connect(goBack_, &QPushButton::clicked, this, [this] {
        if (callbacks_.onClose) callbacks_.onClose();
    });
    connect(export_, &QPushButton::clicked, this, [this] { exportPdf(); });
    refreshFooter();
}

void VLExportModal::exportPdf() {
    if (exporting_ || progression_.empty() || !callbacks_.onExportPdf) return;
    exporting_ = true;
    refreshFooter();
    export_->repaint();
    const QPointer<VLExportModal> self(this);
    try {
        callbacks_.onExportPdf(progression_, title_->text().toStdString(), noteDisplayMode_,
                               useSymbols_);
    } catch (...) {
        if (self) {
            exporting_ = false;
            refreshFooter();
        }
        throw;
    }
    if (!self) return;
    exporting_ = false;
    refreshFooter();
}

void VLExportModal::refreshFooter() {
    export_->setText(exporting_ ? GENERATING_TEXT : EXPORT_BUTTON_TEXT);
    export_->setEnabled(!exporting_ && !progression_.empty());
}

} // namespace quendel::app
