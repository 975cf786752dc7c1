/*
 * Shows the voicings chosen for PDF export as a table or as a preview of diagram or tablature
 * cards. Export, removal, reordering, clearing and closing go to the owner's callbacks. The list
 * is a copy held here and the modal never edits it. A removal or reorder only shows once the owner
 * passes a new list through setExportList, which rebuilds. Each pair of play buttons is recorded
 * with its item's key in parallel vectors. refreshPlayButtons walks these to disable the buttons
 * of the chord playing or, in the diagram preview, of every chord.
 */
#include "app/pdf/export_list_modal.h"

#include "app/fretboard/fretboard_visualizer.h"
#include "app/pdf/export_modal_widgets.h"
#include "app/pdf/export_playback.h"
#include "app/pdf/tab_preview.h"
#include "core/copedent/copedent_utils.h"
#include "core/pdf/chart_layout.h"
#include "core/pdf/export_options.h"
#include "core/pdf/tab_preview_model.h"
#include "core/theory/symbols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

const QColor EXPORT_BLUE(0x25, 0x63, 0xeb);

// The active format is drawn blue; the other is grey with a hover shade.
QString formatButtonStyle(bool active) {
    return active ? QStringLiteral("QPushButton { background: #2563eb; color: white; border: none;"
                                   " border-radius: 6px; padding: 5px 14px; font-weight: 600; }")
                  : QStringLiteral("QPushButton { background: #f3f4f6; color: #374151;"
                                   " border: 1px solid #d1d5db; border-radius: 6px;"
                                   " padding: 5px 14px; font-weight: 600; }"
                                   "QPushButton:hover { background: #e5e7eb; }");
}

} // namespace

ExportListModal::ExportListModal(std::vector<Voicing> exportList, Copedent selectedCopedent,
                                 Callbacks callbacks, QWidget* parent)
    : ExportListFrame("exportListModal", "Selected Results for PDF Export", "No results selected.",
                      parent),
      list_(std::move(exportList)),
      copedent_(std::make_shared<const Copedent>(std::move(selectedCopedent))),
      callbacks_(std::move(callbacks)) {
    auto* options = new QHBoxLayout;
    options->setSpacing(8);
    auto* formatLabel = new QLabel("Format:", this);
    formatLabel->setStyleSheet("font-weight: 600; color: #374151;");
    diagram_ = new QPushButton("Diagram", this);
    tablature_ = new QPushButton("Tablature", this);
    for (QPushButton* b : {diagram_, tablature_}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
    }
    options->addWidget(formatLabel);
    options->addWidget(diagram_);
    options->addWidget(tablature_);
    // Seven headings: four filled by fillRow, then reorder, play and remove.
    addOptionsAndBody(options, "font-weight: 600; color: #374151; margin-left: 12px;",
                      {"#", "CHORD", "FRET", "PEDALS/LEVERS", "REORDER", "PLAY", "ACTION"});
    // The footer carries the title field and Clear All, with Export in blue.
    addFooter({EXPORT_BLUE, true, true, callbacks_.onClose, callbacks_.onClearAll})->setSpacing(8);

    connect(diagram_, &QPushButton::clicked, this, [this] { setExportFormat("diagram"); });
    connect(tablature_, &QPushButton::clicked, this, [this] { setExportFormat("tablature"); });

    // refreshOptions comes before the first rebuild so the format and display buttons show their
    // state from the start.
    refreshOptions();
    rebuild();
}

ExportListModal::~ExportListModal() = default;

void ExportListModal::setExportList(std::vector<Voicing> exportList) {
    list_ = std::move(exportList);
    rebuild();
}

void ExportListModal::setSelectedCopedent(Copedent copedent) {
    copedent_ = std::make_shared<const Copedent>(std::move(copedent));
    rebuild();
}

void ExportListModal::setExportFormat(const std::string& format) {
    // Any format other than the two is ignored, and choosing the current one again does nothing.
    if (format != "diagram" && format != "tablature") return;
    if (format == format_) return;
    format_ = format;
    // The display mode is mapped to one that belongs to the new format.
    displayMode_ = displayModeForFormat(format_, displayMode_);
    refreshOptions();
    // The list page does not depend on the format, so only a shown preview is rebuilt.
    if (preview_) rebuild();
}

void ExportListModal::handOverExport() {
    // The title field exists because the footer was built with one.
    callbacks_.onExportPdf(format_, titleField()->text().toStdString(), displayMode_);
}

void ExportListModal::removeItem(std::size_t index) {
    // The owner receives the voicing itself, not its index; the list here changes only when the
    // owner sets a new one.
    if (callbacks_.onRemoveItem) callbacks_.onRemoveItem(list_[index]);
}

void ExportListModal::reorderItem(int index, int direction) {
    if (callbacks_.onReorderItem) callbacks_.onReorderItem(index, direction);
}

void ExportListModal::refreshOptions() {
    diagram_->setStyleSheet(formatButtonStyle(format_ == "diagram"));
    tablature_->setStyleSheet(formatButtonStyle(format_ == "tablature"));
    ExportListFrame::refreshOptions();
}

void ExportListModal::forgetPlayButtons() {
    arps_.clear();
    plucks_.clear();
}

void ExportListModal::addPlayButtons(QPushButton* arp, QPushButton* pluck, std::size_t index) {
    // The key goes into playKeys_ at the same position as the buttons in arps_ and plucks_, so
    // refreshPlayButtons can match them by index.
    const QString key = QString::fromStdString(pdfItemKey(list_[index]));
    arps_.push_back(arp);
    plucks_.push_back(pluck);
    playKeys_.push_back(key);
    // The index is checked against the list at click time, and the voicing is read then, not when
    // the button was made.
    connect(arp, &QPushButton::clicked, this, [this, index, key] {
        if (index < list_.size()) playback_->playArpeggio(key, list_[index]);
    });
    connect(pluck, &QPushButton::clicked, this, [this, index, key] {
        if (index < list_.size()) playback_->playBlockChord(key, list_[index]);
    });
}

int ExportListModal::fillRow(std::size_t index) {
    const Voicing& v = list_[index];
    const int row = static_cast<int>(index);
    // A voicing that carries its own copedent is shown with it; otherwise the modal's copedent
    // names the controls.
    const Copedent* copedent = v.selectedCopedent ? v.selectedCopedent.get() : copedent_.get();
    auto* name =
        cellLabel(QString::fromStdString(asciiToUnicode(v.chordName.value_or(""))), table_, true);
    name->setStyleSheet("font-weight: 600; color: #111827;");
    table_->setCellWidget(row, 0, cellLabel(QString::number(row + 1), table_));
    table_->setCellWidget(row, 1, name);
    table_->setCellWidget(row, 2, cellLabel(QString::number(v.fret), table_));
    table_->setCellWidget(row, 3,
                          cellLabel(QString::fromStdString(formatControlCombination(
                                        v.pedalCombo, v.leverCombo, v.mecCombo, copedent)),
                                    table_));
    return 4;
}

QWidget* ExportListModal::playCell(std::size_t index) {
    auto* arp = makeArpButton(table_);
    auto* pluck = makePluckButton(table_);
    addPlayButtons(arp, pluck, index);
    return buttonCell({arp, pluck}, table_);
}

void ExportListModal::rebuildPreview() {
    auto* content = new QWidget;
    content->setObjectName("exportPreview");
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(12);
    if (list_.empty()) grid->addWidget(emptyNotice(emptyText_, content), 0, 0);
    const bool tablature = format_ == "tablature";
    // Example: five diagram cards in two columns land at rows 0, 0, 1, 1, 2 and columns 0, 1, 0,
    // 1, 0.
    const int columns = tablature ? 3 : 2;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const Voicing& v = list_[i];
        const int row = static_cast<int>(i) / columns;
        const int column = static_cast<int>(i) % columns;
        if (tablature) {
            TabPreviewOptions options;
            options.noteDisplayMode = displayMode_;
            // Note symbols are drawn only in the "note-symbol" mode.
            options.useSymbols = displayMode_ == "note-symbol";
            options.playButtons = true;
            auto* card = new TabPreview(v, *copedent_, options, content);
            // The card's own play buttons are registered under this item's index.
            addPlayButtons(card->arpButton(), card->pluckButton(), i);
            grid->addWidget(card, row, column, Qt::AlignTop);
        } else {
            auto* holder = new QFrame(content);
            holder->setObjectName("diagramPreview");
            auto* holderLayout = new QVBoxLayout(holder);
            holderLayout->setContentsMargins(0, 0, 0, 0);
            holderLayout->setSpacing(2);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto* arp = makeArpButton(holder);
            auto* pluck = makePluckButton(holder);
            buttons->addWidget(arp);
            buttons->addWidget(pluck);
            holderLayout->addLayout(buttons);
            auto* card = new FretboardVisualizer(holder);
            card->setForm(CardForm::PdfPreview);
            card->setCurrentCopedent(v.selectedCopedent ? v.selectedCopedent : copedent_);
            card->setIntervalDisplayMode(diagramIntervalMode(displayMode_));
            card->setVoicing(v, v.chordName.value_or(""));
            holderLayout->addWidget(card);
            addPlayButtons(arp, pluck, i);
            grid->addWidget(holder, row, column, Qt::AlignTop);
        }
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    // The stretch goes on the row after the last card row, 5 / 2 + 1 = 3 in the example, so the
    // cards stay at the top. An empty list puts the stretch at row 1, under the notice.
    grid->setRowStretch(static_cast<int>(list_.size()) / columns + 1, 1);
    showPreview(content);
}

void ExportListModal::refreshPlayButtons() {
    const bool playing = playback_->isPlaying();
    // The diagram preview stops every button while a chord plays; elsewhere only the playing
    // chord's buttons.
    const bool all = preview_ && format_ == "diagram";
    for (int i = 0; i < arps_.size(); ++i) {
        // A button pair is disabled when something plays and either every pair stops or its key is
        // the one playing.
        const bool busy = playing && (all || playKeys_[i] == playback_->playingKey());
        arps_[i]->setEnabled(!busy);
        plucks_[i]->setEnabled(!busy);
    }
}

} // namespace quendel::app
