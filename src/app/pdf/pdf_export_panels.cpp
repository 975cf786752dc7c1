/*
 * Shows the chord and scale collection panels over a host widget and opens the export dialogs from
 * them. The frame model's changed signal drives the panels. refresh sets the count labels, shows
 * each panel only while its list holds items, and shows the whole widget only on the main view.
 * place pins the widget to the host's bottom right and runs again on every host resize through the
 * event filter. Each dialog gets callbacks that edit the frame's lists, or export them through the
 * export operations and close the dialog when the export is saved. QPointer fields become null
 * once a dialog is deleted, so a list dialog is reopened only when none exists.
 */
#include "app/pdf/pdf_export_panels.h"

#include "app/frame/frame_model.h"
#include "app/pdf/export_list_modal.h"
#include "app/pdf/pdf_generator.h"
#include "app/pdf/scale_export_list_modal.h"
#include "app/pdf/vl_export_modal.h"
#include "app/widgets/toast.h"
#include "core/pdf/export_operations.h"
#include "core/util/text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

// Gap between the panels and the host's bottom edge.
constexpr int EDGE = 16;
constexpr int RIGHT_EDGE = 32; // clear of the main screen's scroll bar

// Writes the created count label and button through the reference parameters so the caller can
// keep them; the button text takes the panel's colour on a white background.
QWidget* collectionPanel(const QString& objectName, const QString& background,
                         const QString& buttonText, QLabel*& count, QPushButton*& button,
                         QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(objectName);
    panel->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names this panel's object name, so the background and rounding apply to the
    // panel and not to its child label and button.
    panel->setStyleSheet("#" + objectName + " { background: " + background +
                         "; border-radius: 8px; }");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(14, 8, 8, 8);
    row->setSpacing(12);
    count = new QLabel(panel);
    count->setTextFormat(Qt::PlainText);
    count->setStyleSheet("color: white; font-weight: 600;");
    button = new QPushButton(buttonText, panel);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet("QPushButton { background: white; color: " + background +
                          "; border: none; border-radius: 6px; padding: 5px 12px;"
                          " font-weight: 700; }"
                          "QPushButton:hover { background: #f3f4f6; }");
    row->addWidget(count);
    row->addWidget(button);
    return panel;
}

// The dialogs cover the window's toast: outcomes show on the dialog as well while it is open.
void showToastsOn(QDialog* dialog, FrameModel& model) {
    // The overlay is a child of the dialog and is deleted with it, and Qt drops the connection
    // when the overlay goes.
    auto* toast = new ToastOverlay(dialog);
    QObject::connect(&model, &FrameModel::toastRequested, toast, &ToastOverlay::showToast);
}

} // namespace

PdfExportPanels::PdfExportPanels(FrameModel& model, QWidget* host)
    : QWidget(host), model_(model), host_(host), generator_(pdfGenerator(host)) {
    setObjectName("pdfExportPanels");
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    chordPanel_ = collectionPanel("chordCollectionPanel", "#2563eb", "View Chord List", chordCount_,
                                  viewChords_, this);
    scalePanel_ = collectionPanel("scaleCollectionPanel", "#9333ea", "View Scale List", scaleCount_,
                                  viewScales_, this);
    stack->addWidget(chordPanel_);
    stack->addWidget(scalePanel_);

    connect(viewChords_, &QPushButton::clicked, this, [this] { openChordList(); });
    connect(viewScales_, &QPushButton::clicked, this, [this] { openScaleList(); });
    // List changes push the new list into whichever dialog is open, and a copedent change reaches
    // only the chord dialog. List or view changes recompute the panels. A null QPointer skips a
    // dialog that has closed.
    connect(&model_, &FrameModel::changed, this, [this](FrameChange change) {
        const AppFrame& frame = model_.frame();
        if (change == FrameChange::PdfExportList && chordDialog_)
            chordDialog_->setExportList(frame.pdfExportList);
        if (change == FrameChange::ScaleExportList && scaleDialog_)
            scaleDialog_->setExportList(frame.scaleExportList);
        if (change == FrameChange::SelectedCopedent && chordDialog_)
            chordDialog_->setSelectedCopedent(frame.selectedCopedent);
        if (change == FrameChange::PdfExportList || change == FrameChange::ScaleExportList ||
            change == FrameChange::View)
            refresh();
    });
    // Watching the host lets place run again each time the host is resized.
    host_->installEventFilter(this);
    // The first refresh makes the texts and visibility match the frame before any change arrives.
    refresh();
}

void PdfExportPanels::setGenerator(PdfGenerator generator) {
    generator_ = std::move(generator);
}

void PdfExportPanels::refresh() {
    const AppFrame& frame = model_.frame();
    const bool main = frame.currentAppView == "main";
    // Builds a label such as the chord count from counted with the singular and plural words,
    // followed by " chosen for PDF".
    const auto chosen = [](std::size_t count, const char* one, const char* many) {
        return QString::fromStdString(counted(static_cast<long long>(count), one, many) +
                                      " chosen for PDF");
    };
    chordCount_->setText(chosen(frame.pdfExportList.size(), "Chord", "Chords"));
    scaleCount_->setText(chosen(frame.scaleExportList.size(), "Scale", "Scales"));
    chordPanel_->setVisible(!frame.pdfExportList.empty());
    scalePanel_->setVisible(!frame.scaleExportList.empty());
    // The whole widget hides off the main view, or when both lists are empty, even though each
    // panel's own visibility is already set.
    setVisible(main && (!frame.pdfExportList.empty() || !frame.scaleExportList.empty()));
    place();
}

void PdfExportPanels::place() {
    // adjustSize comes first so the position uses the size of the panels now shown. With a 1200 by
    // 800 host and a 260 by 100 widget, the widget goes to (908, 684).
    adjustSize();
    move(host_->width() - width() - RIGHT_EDGE, host_->height() - height() - EDGE);
    // Keeps the panels above the host's other children.
    raise();
}

bool PdfExportPanels::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize) place();
    // Passing the event on to the base class lets the host still receive its resize.
    return QWidget::eventFilter(watched, event);
}

void PdfExportPanels::closeDialog(QDialog* dialog) {
    // A QPointer whose dialog is already gone arrives as null and is ignored.
    if (!dialog) return;
    dialog->close();
    // Deleting later rather than at once lets this run from inside the dialog's own callbacks
    // without destroying the dialog mid-call.
    dialog->deleteLater();
}

void PdfExportPanels::openChordList() {
    // An open chord dialog is brought to the front instead of opening a second one.
    if (chordDialog_) {
        chordDialog_->raise();
        return;
    }
    ExportListModal::Callbacks callbacks;
    callbacks.onClose = [this] { closeDialog(chordDialog_); };
    // The removal edits the frame; the shortened list comes back to the dialog through the changed
    // handler above.
    callbacks.onRemoveItem = [this](const Voicing& item) { removePdfItem(model_.frame(), item); };
    callbacks.onClearAll = [this] {
        clearPdfList(model_.frame());
        closeDialog(chordDialog_);
    };
    callbacks.onReorderItem = [this](int index, int direction) {
        // Negative indices are dropped before the conversion, because a negative int would wrap to
        // a huge size_t.
        if (index >= 0) reorderPdfItem(model_.frame(), static_cast<std::size_t>(index), direction);
    };
    callbacks.onExportPdf = [this](const std::string& format, const std::string& title,
                                   const std::string& displayMode) {
        // The dialog closes only when the PDF was saved; on any other outcome it stays open so the
        // user can try again.
        if (handleExportPdf(model_.frame(), generator_, format, title, displayMode) ==
            ExportOutcome::Saved)
            closeDialog(chordDialog_);
    };
    // The dialog starts from the frame's current list and copedent; later changes reach it through
    // the changed handler.
    chordDialog_ =
        new ExportListModal(model_.frame().pdfExportList, model_.frame().selectedCopedent,
                            std::move(callbacks), host_->window());
    chordDialog_->setAttribute(Qt::WA_DeleteOnClose);
    showToastsOn(chordDialog_, model_);
    // open shows the dialog window-modal and returns at once; the callbacks do the rest.
    chordDialog_->open();
}

void PdfExportPanels::openScaleList() {
    if (scaleDialog_) {
        scaleDialog_->raise();
        return;
    }
    ScaleExportListModal::Callbacks callbacks;
    callbacks.onClose = [this] { closeDialog(scaleDialog_); };
    callbacks.onRemoveItem = [this](const ScaleExportItem& item) {
        removeScaleItem(model_.frame(), item);
    };
    callbacks.onClearAll = [this] {
        clearScaleList(model_.frame());
        closeDialog(scaleDialog_);
    };
    callbacks.onReorderItem = [this](int index, int direction) {
        if (index >= 0)
            reorderScaleItem(model_.frame(), static_cast<std::size_t>(index), direction);
    };
    // The scale export takes only a display mode; the items come from the frame inside the export
    // operation.
    callbacks.onExportPdf = [this](const std::string& displayMode) {
        if (handleExportScalesPdf(model_.frame(), generator_, displayMode) == ExportOutcome::Saved)
            closeDialog(scaleDialog_);
    };
    scaleDialog_ = new ScaleExportListModal(model_.frame().scaleExportList, std::move(callbacks),
                                            host_->window());
    scaleDialog_->setAttribute(Qt::WA_DeleteOnClose);
    showToastsOn(scaleDialog_, model_);
    scaleDialog_->open();
}

void PdfExportPanels::onOpenVLExport(const std::vector<Voicing>& progression) {
    // Unlike the list dialogs, a new request replaces any open dialog, so it always shows the
    // progression just handed over.
    closeDialog(vlDialog_);
    const AppFrame& frame = model_.frame();
    VLExportModal::Callbacks callbacks;
    callbacks.onClose = [this] { closeDialog(vlDialog_); };
    callbacks.onExportPdf = [this](const std::vector<Voicing>& chords, const std::string& title,
                                   const std::string& noteDisplayMode, bool useSymbols) {
        if (handleExportVLPdf(model_.frame(), generator_, chords, title, noteDisplayMode,
                              useSymbols) == ExportOutcome::Saved)
            closeDialog(vlDialog_);
    };
    // The masked strings, display mode and symbol setting are read once here; the changed handler
    // does not update this dialog.
    vlDialog_ =
        new VLExportModal(progression, frame.selectedCopedent, frame.voiceLeaderState.maskedStrings,
                          frame.voiceLeaderState.noteDisplayMode, frame.voiceLeaderState.useSymbols,
                          std::move(callbacks), host_->window());
    vlDialog_->setAttribute(Qt::WA_DeleteOnClose);
    showToastsOn(vlDialog_, model_);
    vlDialog_->open();
}

} // namespace quendel::app
