#include "app/pdf/scale_export_list_modal.h"

#include "app/fretboard/fretboard_diagram.h"
#include "app/pdf/export_modal_widgets.h"
#include "app/pdf/export_playback.h"
#include "app/pdf/scale_pdf_component.h"
#include "app/style/music_font.h"
#include "core/pdf/chart_layout.h"
#include "core/pdf/export_options.h"
#include "core/theory/symbols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

const QColor SCALE_PURPLE(0x93, 0x33, 0xea);

QLabel* cellLabel(const QString& text, QWidget* parent, bool music = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(6, 0, 6, 0);
    if (music) label->setFont(musicTextFont(label->font()));
    return label;
}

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

ScaleExportListModal::ScaleExportListModal(std::vector<ScaleExportItem> exportList,
                                           Callbacks callbacks, QWidget* parent)
    : QDialog(parent), list_(std::move(exportList)), callbacks_(std::move(callbacks)),
      playback_(new ExportPlayback(this)) {
    setObjectName("scaleExportListModal");
    setUpExportDialog(this, "Selected Scales for PDF Export");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(modalHeading("Selected Scales for PDF Export", this));

    auto* options = new QHBoxLayout;
    auto* displayLabel = new QLabel("Display:", this);
    displayLabel->setStyleSheet("font-weight: 600; color: #374151;");
    display_ = greyButton("None", this);
    display_->setObjectName("displayModeButton");
    display_->setToolTip(DISPLAY_TOOLTIP);
    previewToggle_ = greyButton("Show Preview", this);
    previewToggle_->setObjectName("previewToggle");
    options->addWidget(displayLabel);
    options->addWidget(display_);
    options->addStretch(1);
    options->addWidget(previewToggle_);
    layout->addLayout(options);

    body_ = new QStackedWidget(this);
    auto* listPage = new QWidget(body_);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    table_ = exportTable(
        {"#", "SCALE", "ROOT", "COPEDENT", "COMBINATION", "REORDER", "PLAY", "ACTION"}, listPage);
    empty_ = new QLabel("No scales selected.", listPage);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setStyleSheet("color: #6b7280; font-size: 15px; padding: 40px;");
    listLayout->addWidget(table_, 1);
    listLayout->addWidget(empty_, 1);
    body_->addWidget(listPage);
    previewScroll_ = previewScrollArea(body_);
    body_->addWidget(previewScroll_);
    layout->addWidget(body_, 1);

    auto* footer = new QHBoxLayout;
    goBack_ = greyButton("Go Back", this);
    clearAll_ = colourButton("Clear All", QColor(0xdc, 0x26, 0x26), this);
    export_ = colourButton(EXPORT_BUTTON_TEXT, SCALE_PURPLE, this);
    export_->setObjectName("exportPdfButton");
    footer->addWidget(goBack_);
    footer->addStretch(1);
    footer->addWidget(clearAll_);
    footer->addWidget(export_);
    layout->addLayout(footer);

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

ScaleExportListModal::~ScaleExportListModal() = default;

void ScaleExportListModal::setExportList(std::vector<ScaleExportItem> exportList) {
    list_ = std::move(exportList);
    rebuild();
}

void ScaleExportListModal::cycleDisplayMode() {
    displayMode_ = nextDisplayMode("diagram", displayMode_);
    refreshOptions();
    if (preview_) rebuild();
}

void ScaleExportListModal::togglePreview() {
    preview_ = !preview_;
    refreshOptions();
    rebuild();
}

void ScaleExportListModal::exportPdf() {
    if (exporting_ || list_.empty() || !callbacks_.onExportPdf) return;
    exporting_ = true;
    refreshFooter();
    export_->repaint();
    const QPointer<ScaleExportListModal> self(this);
    try {
        callbacks_.onExportPdf(displayMode_);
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

void ScaleExportListModal::refreshOptions() {
    display_->setText(QString::fromStdString(displayModeLabel(displayMode_)));
    previewToggle_->setText(preview_ ? "Show List" : "Show Preview");
}

void ScaleExportListModal::refreshFooter() {
    export_->setText(exporting_ ? GENERATING_TEXT : EXPORT_BUTTON_TEXT);
    export_->setEnabled(!exporting_ && !list_.empty());
    clearAll_->setEnabled(!list_.empty());
}

void ScaleExportListModal::rebuild() {
    plays_.clear();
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

QPushButton* ScaleExportListModal::playButton(std::size_t index, QWidget* parent) {
    auto* play = new QPushButton("Play", parent);
    play->setObjectName("scalePlayButton");
    play->setCursor(Qt::PointingHandCursor);
    play->setAutoDefault(false);
    play->setStyleSheet(
        "QPushButton { background: #9333ea; color: white; border: none; border-radius: 4px;"
        " padding: 3px 10px; font-weight: 600; }"
        "QPushButton:disabled { background: #d1d5db; color: #6b7280; }");
    const QString key = QString::fromStdString(list_[index].id);
    plays_.push_back(play);
    playKeys_.push_back(key);
    connect(play, &QPushButton::clicked, this, [this, index, key] {
        if (index < list_.size())
            playback_->playScale(key, list_[index].rootNote, list_[index].scaleName);
    });
    return play;
}

void ScaleExportListModal::rebuildList() {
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
        const ScaleExportItem& item = list_[i];
        const int row = static_cast<int>(i);
        const ScalePdfComponent card(item, "none");
        table_->setCellWidget(row, 0, cellLabel(QString::number(row + 1), table_));
        auto* scale = cellLabel(QString::fromStdString(item.scaleName), table_);
        scale->setStyleSheet("font-weight: 600; color: #111827;");
        table_->setCellWidget(row, 1, scale);
        table_->setCellWidget(
            row, 2, cellLabel(QString::fromStdString(asciiToUnicode(item.rootNote)), table_, true));
        table_->setCellWidget(
            row, 3,
            cellLabel(QString::fromStdString(item.copedent ? item.copedent->name : ""), table_));
        const QString caption = card.caption();
        table_->setCellWidget(row, 4, cellLabel(caption.isEmpty() ? "Open" : caption, table_));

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
        table_->setCellWidget(row, 5, buttonCell({up, down}, table_));
        table_->setCellWidget(row, 6, buttonCell({playButton(i, table_)}, table_));

        auto* remove = rowButton(QString::fromUtf8("×"), "Remove", table_);
        remove->setStyleSheet(remove->styleSheet() + "QPushButton { color: #dc2626; }");
        connect(remove, &QPushButton::clicked, this, [this, i] {
            if (i < list_.size() && callbacks_.onRemoveItem) callbacks_.onRemoveItem(list_[i]);
        });
        removes_.push_back(remove);
        table_->setCellWidget(row, 7, buttonCell({remove}, table_));
        table_->setRowHeight(row, 38);
    }
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void ScaleExportListModal::rebuildPreview() {
    auto* content = new QWidget;
    content->setObjectName("scaleExportPreview");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(14);
    if (list_.empty()) {
        auto* empty = new QLabel("No scales selected.", content);
        empty->setAlignment(Qt::AlignCenter);
        empty->setStyleSheet("color: #6b7280; font-size: 15px; padding: 40px;");
        column->addWidget(empty);
    }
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
    QWidget* old = previewScroll_->takeWidget();
    if (old) old->deleteLater();
    previewScroll_->setWidget(content);
    previewContent_ = content;
}

void ScaleExportListModal::refreshPlayButtons() {
    const bool playing = playback_->isPlaying();
    for (int i = 0; i < plays_.size(); ++i) {
        const bool current = playing && playKeys_[i] == playback_->playingKey();
        plays_[i]->setText(current ? "..." : "Play");
        plays_[i]->setEnabled(!playing);
    }
}

} // namespace quendel::app
