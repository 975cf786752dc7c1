/*
 * Adds a list page and a preview page to the export dialog, swapped in a stacked widget and driven
 * by a display mode and a preview flag. Subclasses supply the items and the row and preview
 * content through the virtual hooks. rebuild clears the per-row buttons and play keys, shows the
 * page the flag selects and asks the subclass to fill it. It then refreshes the play buttons and
 * the footer. addOptionsAndBody must run before rebuild or refreshOptions, since both use the
 * widgets it creates.
 */
#include "app/pdf/export_list_frame.h"

#include "app/pdf/export_modal_widgets.h"
#include "app/pdf/export_playback.h"
#include "app/style/music_font.h"
#include "core/pdf/export_options.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quendel::app {

ExportListFrame::ExportListFrame(const QString& objectName, const QString& title,
                                 const QString& emptyText, QWidget* parent)
    : ExportDialogFrame(objectName, title, parent), emptyText_(emptyText),
      playback_(new ExportPlayback(this)) {
    // Every change in playback re-runs refreshPlayButtons, so the buttons follow what is playing.
    connect(playback_, &ExportPlayback::playingChanged, this, [this] { refreshPlayButtons(); });
}

ExportListFrame::~ExportListFrame() = default;

void ExportListFrame::addOptionsAndBody(QHBoxLayout* options, const QString& displayLabelStyle,
                                        const QStringList& heads) {
    auto* displayLabel = new QLabel("Display:", this);
    displayLabel->setStyleSheet(displayLabelStyle);
    display_ = greyButton("None", this);
    display_->setObjectName("displayModeButton");
    display_->setToolTip(DISPLAY_TOOLTIP);
    previewToggle_ = greyButton("Show Preview", this);
    previewToggle_->setObjectName("previewToggle");
    options->addWidget(displayLabel);
    options->addWidget(display_);
    options->addStretch(1);
    options->addWidget(previewToggle_);
    frameLayout()->addLayout(options);

    // Page 0 holds the table and its empty notice, and page 1 the preview scroll area; rebuild
    // picks between them by the preview flag.
    body_ = new QStackedWidget(this);
    auto* listPage = new QWidget(body_);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    table_ = exportTable(heads, listPage);
    empty_ = emptyNotice(emptyText_, listPage);
    listLayout->addWidget(table_, 1);
    // Both share the page, and rebuildList shows only one of them at a time.
    listLayout->addWidget(empty_, 1);
    body_->addWidget(listPage);
    previewScroll_ = previewScrollArea(body_);
    body_->addWidget(previewScroll_);
    frameLayout()->addWidget(body_, 1);

    connect(display_, &QPushButton::clicked, this, [this] { cycleDisplayMode(); });
    connect(previewToggle_, &QPushButton::clicked, this, [this] { togglePreview(); });
}

void ExportListFrame::cycleDisplayMode() {
    // The list page is left as it is; only a shown preview is rebuilt for the new mode.
    displayMode_ = nextDisplayMode(chartFormat(), displayMode_);
    refreshOptions();
    if (preview_) rebuild();
}

void ExportListFrame::togglePreview() {
    preview_ = !preview_;
    refreshOptions();
    rebuild();
}

void ExportListFrame::refreshOptions() {
    display_->setText(QString::fromStdString(displayModeLabel(displayMode_)));
    previewToggle_->setText(preview_ ? "Show List" : "Show Preview");
}

void ExportListFrame::rebuild() {
    // The subclass's play buttons and the row buttons are forgotten before anything is rebuilt, so
    // no vector keeps pointers to widgets about to be dropped.
    forgetPlayButtons();
    ups_.clear();
    downs_.clear();
    removes_.clear();
    playKeys_.clear();
    body_->setCurrentIndex(preview_ ? 1 : 0);
    if (preview_)
        rebuildPreview();
    else
        rebuildList();
    refreshPlayButtons();
    refreshFooter();
}

void ExportListFrame::rebuildList() {
    // Leaving the preview takes its content out of the scroll area and deletes it later.
    if (previewContent_) {
        previewScroll_->takeWidget();
        previewContent_->deleteLater();
        previewContent_ = nullptr;
    }
    const std::size_t count = itemCount();
    table_->clearContents();
    // Dropping to zero rows clears the old cell widgets before the new row count is set.
    table_->setRowCount(0);
    table_->setVisible(count > 0);
    empty_->setVisible(count == 0);
    table_->setRowCount(static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const int row = static_cast<int>(i);
        // fillRow returns the first column after its own cells. The reorder buttons go there, play
        // in the next column and remove in the one after. With four filled columns, that is
        // columns 4, 5 and 6.
        const int column = fillRow(i);

        auto* up = rowButton(QString::fromUtf8("↑"), "Move up", table_);
        auto* down = rowButton(QString::fromUtf8("↓"), "Move down", table_);
        // The first row cannot move up and the last cannot move down; with three rows, row 0 has
        // only down and row 2 only up.
        up->setEnabled(i > 0);
        down->setEnabled(i + 1 < count);
        connect(up, &QPushButton::clicked, this, [this, row] { reorderItem(row, -1); });
        connect(down, &QPushButton::clicked, this, [this, row] { reorderItem(row, +1); });
        ups_.push_back(up);
        downs_.push_back(down);
        table_->setCellWidget(row, column, buttonCell({up, down}, table_));
        table_->setCellWidget(row, column + 1, playCell(i));

        auto* remove = rowButton(QString::fromUtf8("×"), "Remove", table_);
        remove->setStyleSheet(remove->styleSheet() + "QPushButton { color: #dc2626; }");
        connect(remove, &QPushButton::clicked, this, [this, i] {
            // The index is checked against the current count because the list may have shrunk
            // since this row was built.
            if (i < itemCount()) removeItem(i);
        });
        removes_.push_back(remove);
        table_->setCellWidget(row, column + 2, buttonCell({remove}, table_));
        table_->setRowHeight(row, 38);
    }
    // Column 1 takes the spare width.
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void ExportListFrame::showPreview(QWidget* content) {
    // The old content is taken out before the new one is set, and it is deleted later instead of
    // at once.
    QWidget* old = previewScroll_->takeWidget();
    if (old) old->deleteLater();
    previewScroll_->setWidget(content);
    previewContent_ = content;
}

QLabel* ExportListFrame::cellLabel(const QString& text, QWidget* parent, bool music) {
    auto* label = new QLabel(text, parent);
    // Plain text keeps chord names and other labels from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(6, 0, 6, 0);
    if (music) label->setFont(musicTextFont(label->font()));
    return label;
}

QWidget* ExportListFrame::buttonCell(std::initializer_list<QPushButton*> buttons, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    for (QPushButton* b : buttons) {
        // Reparenting moves each button into the cell, whose layout places them left to right with
        // a stretch after them.
        b->setParent(cell);
        row->addWidget(b);
    }
    row->addStretch(1);
    return cell;
}

} // namespace quendel::app
