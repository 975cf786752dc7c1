/*
 * Builds the window's content as a stack of pages. The main page holds the mode tabs with Reset,
 * the backup button and a scroll area with the current mode's view; beside it sits at most one
 * full-window page, such as the copedent editor. The model's changed signal drives it: a Mode
 * change replaces the mode view, and a View change swaps the full-window page. Tab choices and
 * Reset go to the frame's operations, and toast requests go to an overlay. The overlay is raised
 * after every swap so it stays on top.
 */
#include "app/frame/frame_view.h"

#include "app/backup/app_migration_modal.h"
#include "app/copedent/copedent_editor_view.h"
#include "app/frame/frame_model.h"
#include "app/pdf/pdf_export_panels.h"
#include "app/views/mode_view.h"
#include "app/widgets/mode_tab_bar.h"
#include "app/widgets/toast.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quendel::app {

FrameView::FrameView(FrameModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName("framePage");
    // Lets the "framePage" style sheet paint the background of this plain QWidget.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    outer->addWidget(pages_);

    mainPage_ = new QWidget(pages_);
    auto* main = new QVBoxLayout(mainPage_);
    main->setContentsMargins(16, 12, 16, 0);
    main->setSpacing(8);

    auto* top = new QHBoxLayout;
    tabs_ = new ModeTabBar(mainPage_);
    reset_ = new QPushButton(QString::fromUtf8("Reset ⟲"), mainPage_);
    reset_->setObjectName("resetButton");
    reset_->setToolTip("Reset current mode");
    reset_->setCursor(Qt::PointingHandCursor);
    top->addStretch(1);
    top->addWidget(tabs_);
    top->addStretch(1);
    top->addWidget(reset_);
    main->addLayout(top);

    // The row under the tabs holds the backup button.
    auto* backupRow = new QHBoxLayout;
    backupRow->setObjectName("backupRow");
    backup_ = new QPushButton(QString::fromUtf8("💾 Export/Import"), mainPage_);
    backup_->setObjectName("backupButton");
    backup_->setToolTip("Back up or restore all your app data");
    backup_->setCursor(Qt::PointingHandCursor);
    backup_->setStyleSheet("QPushButton { background: #ffffff; border: 1px solid #d1d5db;"
                           " border-radius: 6px; padding: 6px 14px; color: #374151;"
                           " font-weight: 600; }"
                           "QPushButton:hover { background: #f9fafb; border-color: #9ca3af; }");
    backupRow->addStretch(1);
    backupRow->addWidget(backup_);
    backupRow->addStretch(1);
    main->addLayout(backupRow);

    auto* scroll = new QScrollArea(mainPage_);
    // The mode host is resized to the scroll area's viewport, so mode views stretch to the width
    // shown.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* modeHost = new QWidget(scroll);
    modeHost->setObjectName("modeHost");
    modeArea_ = new QVBoxLayout(modeHost);
    modeArea_->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(modeHost);
    // Stretch 1 gives the scroll area all the height left under the two button rows.
    main->addWidget(scroll, 1);
    pages_->addWidget(mainPage_);

    // The PDF panels are children of this view and not of a page, so page and mode swaps do not
    // delete them.
    pdfPanels_ = new PdfExportPanels(model_, this);
    connect(&model_, &FrameModel::voiceLeaderExportRequested, pdfPanels_,
            [this](const std::vector<Voicing>& progression) {
                pdfPanels_->onOpenVLExport(progression);
            });
    toast_ = new ToastOverlay(this);

    connect(tabs_, &ModeTabBar::modeChosen, this,
            [this](const QString& mode) { model_.frame().switchMode(mode.toStdString()); });
    connect(reset_, &QPushButton::clicked, this, [this] { model_.frame().resetCurrentMode(); });
    connect(backup_, &QPushButton::clicked, this, [this] {
        // exec runs the dialog's own event loop. The dialog is destroyed when the lambda returns.
        AppMigrationModal modal(model_, this);
        modal.exec();
    });
    connect(&model_, &FrameModel::changed, this, [this](FrameChange change) {
        if (change == FrameChange::Mode) showMode();
        if (change == FrameChange::View) showAppView();
    });
    connect(&model_, &FrameModel::toastRequested, toast_, &ToastOverlay::showToast);
    // Draws the mode the frame starts in; later modes arrive as Mode changes.
    showMode();
}

void FrameView::showMode() {
    const QString mode = QString::fromStdString(model_.frame().appMode);
    tabs_->setCurrentMode(mode);
    // Has no old view on the first call, from the constructor.
    if (modeView_) {
        // The old view's operations go with it.
        model_.frame().setModeOperations({}, {});
        modeArea_->removeWidget(modeView_);
        // deleteLater waits for the event loop, so the old view is not destroyed while a call is
        // still running inside it.
        modeView_->deleteLater();
    }
    // The new view is parented to the mode host that the scroll area shows.
    modeView_ = createModeView(mode, model_, modeArea_->parentWidget());
    modeArea_->addWidget(modeView_);
    // Raised again because the new mode view was added after the overlay.
    toast_->raise();
}

void FrameView::showAppView() {
    const AppFrame& frame = model_.frame();
    // Any other view value returns to the main page, which removes and deletes an open editor.
    if (frame.currentAppView == "copedentEditor")
        showFullWindowPage(new CopedentEditorView(model_, frame.copedentBeingEdited, pages_));
    else
        showFullWindowPage(nullptr);
}

void FrameView::showFullWindowPage(QWidget* page) {
    // Only one full-window page exists at a time: the old one leaves the stack and is deleted
    // before the new one is added.
    if (fullWindowPage_) {
        pages_->removeWidget(fullWindowPage_);
        fullWindowPage_->deleteLater();
        fullWindowPage_ = nullptr;
    }
    if (page) {
        fullWindowPage_ = page;
        pages_->addWidget(page);
        pages_->setCurrentWidget(page);
    } else {
        pages_->setCurrentWidget(mainPage_);
    }
    toast_->raise();
}

} // namespace quendel::app
