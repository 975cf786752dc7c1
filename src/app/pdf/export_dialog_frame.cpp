/*
 * Builds the common shell of the PDF export dialogs: a padded vertical layout topped by a heading,
 * to which subclasses add their content and then the footer row. exportPdf ignores repeated clicks
 * and switches the export button to its busy text. It then calls the subclass's handOverExport and
 * restores the footer afterwards, unless the dialog was deleted during the call. refreshFooter
 * reads export_, so addFooter has to run before refreshFooter is first called.
 */
#include "app/pdf/export_dialog_frame.h"

#include "app/pdf/export_modal_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendel::app {

ExportDialogFrame::ExportDialogFrame(const QString& objectName, const QString& title,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setUpExportDialog(this, title);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(20, 16, 20, 16);
    layout_->setSpacing(10);
    layout_->addWidget(modalHeading(title, this));
}

// The row reads Go Back, then either the title field taking the spare width or a stretch in its
// place, then Clear All when asked for, then Export.
QHBoxLayout* ExportDialogFrame::addFooter(Footer footer) {
    auto* row = new QHBoxLayout;
    goBack_ = greyButton("Go Back", this);
    if (footer.titleField) title_ = pdfTitleField(this);
    if (footer.clearAll) clearAll_ = colourButton("Clear All", QColor(0xdc, 0x26, 0x26), this);
    export_ = colourButton(EXPORT_BUTTON_TEXT, footer.exportColour, this);
    export_->setObjectName("exportPdfButton");
    row->addWidget(goBack_);
    if (title_)
        row->addWidget(title_, 1);
    else
        row->addStretch(1);
    if (clearAll_) row->addWidget(clearAll_);
    row->addWidget(export_);
    layout_->addLayout(row);

    // The callbacks are moved into the lambdas, and an empty one makes its button do nothing.
    connect(goBack_, &QPushButton::clicked, this, [onClose = std::move(footer.onClose)] {
        if (onClose) onClose();
    });
    if (clearAll_) {
        connect(clearAll_, &QPushButton::clicked, this,
                [onClearAll = std::move(footer.onClearAll)] {
                    if (onClearAll) onClearAll();
                });
    }
    connect(export_, &QPushButton::clicked, this, [this] { exportPdf(); });
    return row;
}

void ExportDialogFrame::exportPdf() {
    if (exporting_ || !hasItems() || !hasExportHandler()) return;
    exporting_ = true;
    refreshFooter();
    // Repainting now shows the busy text before the export runs inside this call and holds up the
    // event loop.
    export_->repaint();
    // The owner may close and delete the dialog when the export succeeds.
    const QPointer<ExportDialogFrame> self(this);
    // On an exception the footer is set back if the dialog still exists, and the exception passes
    // on to the caller.
    try {
        handOverExport();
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

void ExportDialogFrame::refreshFooter() {
    export_->setText(exporting_ ? GENERATING_TEXT : EXPORT_BUTTON_TEXT);
    // Export stays disabled while an export runs or when there is nothing to export; Clear All
    // follows only the item count.
    export_->setEnabled(!exporting_ && hasItems());
    if (clearAll_) clearAll_->setEnabled(hasItems());
}

QLabel* ExportDialogFrame::emptyNotice(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("color: #6b7280; font-size: 15px; padding: 40px;");
    return label;
}

} // namespace quendel::app
