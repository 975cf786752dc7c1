#include "app/pdf/export_list_modal.h"

#include "app/fretboard/fretboard_visualizer.h"
#include "app/pdf/export_modal_widgets.h"
#include "app/pdf/export_playback.h"
#include "app/pdf/tab_preview.h"
#include "app/style/music_font.h"
#include "core/copedent/copedent_utils.h"
#include "core/pdf/chart_layout.h"
#include "core/pdf/export_options.h"
#include "core/pdf/tab_preview_model.h"
#include "core/theory/symbols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

const QColor EXPORT_BLUE(0x25, 0x63, 0xeb);

QString formatButtonStyle(bool active) {
    return active ? QStringLiteral("QPushButton { background: #2563eb; color: white; border: none;"
                                   " border-radius: 6px; padding: 5px 14px; font-weight: 600; }")
                  : QStringLiteral("QPushButton { background: #f3f4f6; color: #374151;"
                                   " border: 1px solid #d1d5db; border-radius: 6px;"
                                   " padding: 5px 14px; font-weight: 600; }"
                                   "QPushButton:hover { background: #e5e7eb; }");
}

QLabel* cellLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(6, 0, 6, 0);
    return label;
}

// A table cell holding a few buttons side by side.
QWidget* buttonCell(std::initializer_list<QPushButton*> buttons, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    for (QPushButton* b : buttons) {
        b->setParent(cell);
        row->addWidget(b);
    }
    row->addStretch(1);
    return cell;
}

} // namespace

ExportListModal::ExportListModal(std::vector<Voicing> exportList, Copedent selectedCopedent,
                                 Callbacks callbacks, QWidget* parent)
    : QDialog(parent), list_(std::move(exportList)),
      copedent_(std::make_shared<const Copedent>(std::move(selectedCopedent))),
      callbacks_(std::move(callbacks)), playback_(new ExportPlayback(this)) {
    setObjectName("exportListModal");
    setUpExportDialog(this, "Selected Results for PDF Export");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(modalHeading("Selected Results for PDF Export", this));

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
    auto* displayLabel = new QLabel("Display:", this);
    displayLabel->setStyleSheet("font-weight: 600; color: #374151; margin-left: 12px;");
    display_ = greyButton("None", this);
    display_->setObjectName("displayModeButton");
    display_->setToolTip(DISPLAY_TOOLTIP);
    previewToggle_ = greyButton("Show Preview", this);
    previewToggle_->setObjectName("previewToggle");
    options->addWidget(formatLabel);
    options->addWidget(diagram_);
    options->addWidget(tablature_);
    options->addWidget(displayLabel);
    options->addWidget(display_);
    options->addStretch(1);
    options->addWidget(previewToggle_);
    layout->addLayout(options);

    body_ = new QStackedWidget(this);
    auto* listPage = new QWidget(body_);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    table_ =
        exportTable({"#", "CHORD", "FRET", "PEDALS/LEVERS", "REORDER", "PLAY", "ACTION"}, listPage);
    empty_ = new QLabel("No results selected.", listPage);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setStyleSheet("color: #6b7280; font-size: 15px; padding: 40px;");
    listLayout->addWidget(table_, 1);
    listLayout->addWidget(empty_, 1);
    body_->addWidget(listPage);
    previewScroll_ = previewScrollArea(body_);
    body_->addWidget(previewScroll_);
    layout->addWidget(body_, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    goBack_ = greyButton("Go Back", this);
    title_ = pdfTitleField(this);
    clearAll_ = colourButton("Clear All", QColor(0xdc, 0x26, 0x26), this);
    export_ = colourButton(EXPORT_BUTTON_TEXT, EXPORT_BLUE, this);
    export_->setObjectName("exportPdfButton");
    footer->addWidget(goBack_);
    footer->addWidget(title_, 1);
    footer->addWidget(clearAll_);
    footer->addWidget(export_);
    layout->addLayout(footer);

    connect(diagram_, &QPushButton::clicked, this, [this] { setExportFormat("diagram"); });
    connect(tablature_, &QPushButton::clicked, this, [this] { setExportFormat("tablature"); });
    connect(display_, &QPushButton::clicked, this, [this] { cycleDisplayMode(); });
    connect(previewToggle_, &QPushButton::clicked, this, [this] { togglePreview(); });
    connect(goBack_, &QPushButton::clicked, this, [this] {
        if (callbacks_.onClose) callbacks_.onClose();
    });
    connect(clearAll_, &QPushButton::clicked, this, [this] {
        if (callbacks_.onClearAll) callbacks_.onClearAll();
    });
    connect(export_, &QPushButton::clicked, this, [this] { exportPdf(); });
    connect(playback_, &ExportPlayback::playingChanged, this, [this] { refreshPlayButtons(); });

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
    if (format != "diagram" && format != "tablature") return;
    if (format == format_) return;
    format_ = format;
    displayMode_ = displayModeForFormat(format_, displayMode_);
    refreshOptions();
    if (preview_) rebuild();
}

void ExportListModal::cycleDisplayMode() {
    displayMode_ = nextDisplayMode(format_, displayMode_);
    refreshOptions();
    if (preview_) rebuild();
}

void ExportListModal::togglePreview() {
    preview_ = !preview_;
    refreshOptions();
    rebuild();
}

void ExportListModal::exportPdf() {
    if (exporting_ || list_.empty() || !callbacks_.onExportPdf) return;
    exporting_ = true;
    refreshFooter();
    export_->repaint();
    // The owner may close and delete the dialog when the export succeeds.
    const QPointer<ExportListModal> self(this);
    try {
        callbacks_.onExportPdf(format_, title_->text().toStdString(), displayMode_);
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

void ExportListModal::refreshOptions() {
    diagram_->setStyleSheet(formatButtonStyle(format_ == "diagram"));
    tablature_->setStyleSheet(formatButtonStyle(format_ == "tablature"));
    display_->setText(QString::fromStdString(displayModeLabel(displayMode_)));
    previewToggle_->setText(preview_ ? "Show List" : "Show Preview");
}

void ExportListModal::refreshFooter() {
    export_->setText(exporting_ ? GENERATING_TEXT : EXPORT_BUTTON_TEXT);
    export_->setEnabled(!exporting_ && !list_.empty());
    clearAll_->setEnabled(!list_.empty());
}

void ExportListModal::rebuild() {
    arps_.clear();
    plucks_.clear();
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

void ExportListModal::addPlayButtons(QPushButton* arp, QPushButton* pluck, std::size_t index) {
    const QString key = QString::fromStdString(pdfItemKey(list_[index]));
    arps_.push_back(arp);
    plucks_.push_back(pluck);
    playKeys_.push_back(key);
    connect(arp, &QPushButton::clicked, this, [this, index, key] {
        if (index < list_.size()) playback_->playArpeggio(key, list_[index]);
    });
    connect(pluck, &QPushButton::clicked, this, [this, index, key] {
        if (index < list_.size()) playback_->playBlockChord(key, list_[index]);
    });
}

void ExportListModal::rebuildList() {
    if (previewContent_) {
        previewScroll_->takeWidget();
        previewContent_->deleteLater();
        previewContent_ = nullptr;
    }
    table_->clearContents();
    table_->setRowCount(0);
    table_->setVisible(!list_.empty());
    empty_->setVisible(list_.empty());
    table_->setRowCount(static_cast<int>(list_.size()));
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const Voicing& v = list_[i];
        const int row = static_cast<int>(i);
        const Copedent* copedent = v.selectedCopedent ? v.selectedCopedent.get() : copedent_.get();
        auto* name =
            cellLabel(QString::fromStdString(asciiToUnicode(v.chordName.value_or(""))), table_);
        name->setFont(musicTextFont(name->font()));
        name->setStyleSheet("font-weight: 600; color: #111827;");
        table_->setCellWidget(row, 0, cellLabel(QString::number(row + 1), table_));
        table_->setCellWidget(row, 1, name);
        table_->setCellWidget(row, 2, cellLabel(QString::number(v.fret), table_));
        table_->setCellWidget(row, 3,
                              cellLabel(QString::fromStdString(formatControlCombination(
                                            v.pedalCombo, v.leverCombo, v.mecCombo, copedent)),
                                        table_));

        auto* up = rowButton(QString::fromUtf8("↑"), "Move up", table_);
        auto* down = rowButton(QString::fromUtf8("↓"), "Move down", table_);
        up->setEnabled(i > 0);
        down->setEnabled(i + 1 < list_.size());
        connect(up, &QPushButton::clicked, this, [this, row] {
            if (callbacks_.onReorderItem) callbacks_.onReorderItem(row, -1);
        });
        connect(down, &QPushButton::clicked, this, [this, row] {
            if (callbacks_.onReorderItem) callbacks_.onReorderItem(row, +1);
        });
        ups_.push_back(up);
        downs_.push_back(down);
        table_->setCellWidget(row, 4, buttonCell({up, down}, table_));

        auto* arp = makeArpButton(table_);
        auto* pluck = makePluckButton(table_);
        addPlayButtons(arp, pluck, i);
        table_->setCellWidget(row, 5, buttonCell({arp, pluck}, table_));

        auto* remove = rowButton(QString::fromUtf8("×"), "Remove", table_);
        remove->setStyleSheet(remove->styleSheet() + "QPushButton { color: #dc2626; }");
        connect(remove, &QPushButton::clicked, this, [this, i] {
            if (i < list_.size() && callbacks_.onRemoveItem) callbacks_.onRemoveItem(list_[i]);
        });
        removes_.push_back(remove);
        table_->setCellWidget(row, 6, buttonCell({remove}, table_));
        table_->setRowHeight(row, 38);
    }
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void ExportListModal::rebuildPreview() {
    auto* content = new QWidget;
    content->setObjectName("exportPreview");
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(12);
    if (list_.empty()) {
        auto* empty = new QLabel("No results selected.", content);
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet("color: #6b7280; font-size: 15px; padding: 40px;");
        grid->addWidget(empty, 0, 0);
    }
    const bool tablature = format_ == "tablature";
    const int columns = tablature ? 3 : 2;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const Voicing& v = list_[i];
        const int row = static_cast<int>(i) / columns;
        const int column = static_cast<int>(i) % columns;
        if (tablature) {
            TabPreviewOptions options;
            options.noteDisplayMode = displayMode_;
            options.useSymbols = displayMode_ == "note-symbol";
            options.playButtons = true;
            auto* card = new TabPreview(v, *copedent_, options, content);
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
    grid->setRowStretch(static_cast<int>(list_.size()) / columns + 1, 1);
    QWidget* old = previewScroll_->takeWidget();
    if (old) old->deleteLater();
    previewScroll_->setWidget(content);
    previewContent_ = content;
}

void ExportListModal::refreshPlayButtons() {
    const bool playing = playback_->isPlaying();
    // The diagram preview stops every button while a chord plays; elsewhere only the playing
    // chord's buttons.
    const bool all = preview_ && format_ == "diagram";
    for (int i = 0; i < arps_.size(); ++i) {
        const bool busy = playing && (all || playKeys_[i] == playback_->playingKey());
        arps_[i]->setEnabled(!busy);
        plucks_[i]->setEnabled(!busy);
    }
}

} // namespace quendel::app
