/*
 * Shows the scales chosen for a chart as a table with one row per scale, or as a preview of their
 * cards, on top of ExportListFrame, which calls the overrides here for row cells, play cells, the
 * preview and the export handover. The modal keeps its own copy of the list: removing and
 * reordering only call the owner's callbacks, and the owner hands back the changed list through
 * setExportList, which rebuilds the view. Every Play button, in the table or in the preview, is
 * recorded in plays_ together with its item's id in playKeys_, so refreshPlayButtons can mark the
 * one that is playing and disable all of them during playback.
 */
#include "app/pdf/scale_export_list_modal.h"

#include "app/fretboard/fretboard_diagram.h"
#include "app/pdf/export_playback.h"
#include "app/pdf/scale_pdf_component.h"
#include "core/pdf/chart_layout.h"
#include "core/pdf/export_options.h"
#include "core/theory/symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

const QColor SCALE_PURPLE(0x93, 0x33, 0xea);

} // namespace

// The body must be laid out before rebuild runs, because rebuild fills the table it creates; the
// header names eight columns, of which fillRow fills the first five.
ScaleExportListModal::ScaleExportListModal(std::vector<ScaleExportItem> exportList,
                                           Callbacks callbacks, QWidget* parent)
    : ExportListFrame("scaleExportListModal", "Selected Scales for PDF Export",
                      "No scales selected.", parent),
      list_(std::move(exportList)), callbacks_(std::move(callbacks)) {
    addOptionsAndBody(
        new QHBoxLayout, "font-weight: 600; color: #374151;",
        {"#", "SCALE", "ROOT", "COPEDENT", "COMBINATION", "REORDER", "PLAY", "ACTION"});
    addFooter({SCALE_PURPLE, false, true, callbacks_.onClose, callbacks_.onClearAll});
    refreshOptions();
    rebuild();
}

ScaleExportListModal::~ScaleExportListModal() = default;

void ScaleExportListModal::setExportList(std::vector<ScaleExportItem> exportList) {
    list_ = std::move(exportList);
    rebuild();
}

void ScaleExportListModal::removeItem(std::size_t index) {
    // Hands the owner the item itself rather than its index, and leaves list_ unchanged; index
    // must be below list_.size().
    if (callbacks_.onRemoveItem) callbacks_.onRemoveItem(list_[index]);
}

void ScaleExportListModal::reorderItem(int index, int direction) {
    if (callbacks_.onReorderItem) callbacks_.onReorderItem(index, direction);
}

QPushButton* ScaleExportListModal::playButton(std::size_t index, QWidget* parent) {
    // Auto-default is off, so pressing Enter in the dialog does not press a focused Play button.
    auto* play = new QPushButton("Play", parent);
    play->setObjectName("scalePlayButton");
    play->setCursor(Qt::PointingHandCursor);
    play->setAutoDefault(false);
    play->setStyleSheet(
        "QPushButton { background: #9333ea; color: white; border: none; border-radius: 4px;"
        " padding: 3px 10px; font-weight: 600; }"
        "QPushButton:disabled { background: #d1d5db; color: #6b7280; }");
    // The key is captured when the button is made, but the note and scale are read from the list
    // when the button is clicked.
    const QString key = QString::fromStdString(list_[index].id);
    plays_.push_back(play);
    playKeys_.push_back(key);
    connect(play, &QPushButton::clicked, this, [this, index, key] {
        // Guards against a list that has shrunk since the button was created.
        if (index < list_.size())
            playback_->playScale(key, list_[index].rootNote, list_[index].scaleName);
    });
    return play;
}

// The row number equals the list index, shown counted from 1. The card is built with display mode
// "none" only to reuse its caption, and an empty caption is shown as "Open". The return value 5 is
// the first column this method leaves unfilled.
int ScaleExportListModal::fillRow(std::size_t index) {
    const ScaleExportItem& item = list_[index];
    const int row = static_cast<int>(index);
    const ScalePdfComponent card(item, "none");
    table_->setCellWidget(row, 0, cellLabel(QString::number(row + 1), table_));
    auto* scale = cellLabel(QString::fromStdString(item.scaleName), table_);
    scale->setStyleSheet("font-weight: 600; color: #111827;");
    table_->setCellWidget(row, 1, scale);
    table_->setCellWidget(
        row, 2, cellLabel(QString::fromStdString(asciiToUnicode(item.rootNote)), table_, true));
    // An item without a copedent shows an empty name.
    table_->setCellWidget(
        row, 3,
        cellLabel(QString::fromStdString(item.copedent ? item.copedent->name : ""), table_));
    const QString caption = card.caption();
    table_->setCellWidget(row, 4, cellLabel(caption.isEmpty() ? "Open" : caption, table_));
    return 5;
}

QWidget* ScaleExportListModal::playCell(std::size_t index) {
    return buttonCell({playButton(index, table_)}, table_);
}

// Builds a new content widget on each call and hands it to showPreview. An empty list shows only
// the notice. Each card stacks the title, the caption when there is one, the copedent name in
// parentheses, a Play button at its top right, and a fretboard diagram in the current display
// mode. The preview's buttons come from playButton, so they are recorded in plays_ like the
// table's.
void ScaleExportListModal::rebuildPreview() {
    auto* content = new QWidget;
    content->setObjectName("scaleExportPreview");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(14);
    if (list_.empty()) column->addWidget(emptyNotice(emptyText_, content));
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const ScaleExportItem& item = list_[i];
        const ScalePdfComponent texts(item, displayMode_);
        auto* card = new QFrame(content);
        card->setObjectName("scalePreviewCard");
        card->setAttribute(Qt::WA_StyledBackground, true);
        card->setStyleSheet("#scalePreviewCard { background: white; border: 1px solid #e5e7eb;"
                            " border-radius: 8px; }");
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(12, 10, 12, 10);
        auto* head = new QHBoxLayout;
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        auto* heading = cellLabel(texts.title(), card, true);
        heading->setStyleSheet("font-size: 17px; font-weight: 700; color: #111827;");
        titles->addWidget(heading);
        if (!texts.caption().isEmpty()) {
            auto* caption = cellLabel(texts.caption(), card);
            caption->setStyleSheet("font-weight: 600; color: #2563eb;");
            titles->addWidget(caption);
        }
        auto* copedent = cellLabel(
            "(" + QString::fromStdString(item.copedent ? item.copedent->name : "") + ")", card);
        copedent->setStyleSheet("color: #6b7280;");
        titles->addWidget(copedent);
        head->addLayout(titles, 1);
        head->addWidget(playButton(i, card), 0, Qt::AlignTop);
        cardLayout->addLayout(head);
        auto* diagram = new FretboardDiagram(card);
        diagram->setCopedent(item.copedent);
        diagram->setContext("scale", item.scaleName);
        diagram->setIntervalDisplayMode(diagramIntervalMode(displayMode_));
        diagram->setNotes(item.notesOnFretboard);
        cardLayout->addWidget(diagram);
        column->addWidget(card);
    }
    column->addStretch(1);
    showPreview(content);
}

// With three buttons while the second item plays, the labels read Play, "...", Play and all three
// are disabled, the playing one included; when nothing plays, all read Play and are enabled.
void ScaleExportListModal::refreshPlayButtons() {
    const bool playing = playback_->isPlaying();
    for (int i = 0; i < plays_.size(); ++i) {
        const bool current = playing && playKeys_[i] == playback_->playingKey();
        plays_[i]->setText(current ? "..." : "Play");
        plays_[i]->setEnabled(!playing);
    }
}

} // namespace quendel::app
