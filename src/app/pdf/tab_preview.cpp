/*
 * Builds the tablature preview card of one voicing: the chord name, an elided caption, Arp and
 * Pluck buttons when asked for, and a grid with one row per string taken from tabPreviewModel.
 * Each row's entry is rich text with the fret in bold, the controls in italics, the note in blue
 * and the interval in purple; the controls are cut short so the row fits ENTRY_MAX_WIDTH, and then
 * the full text is given as a tooltip. Entry labels are kept by string id for entryLabel. The file
 * also supplies musicHtml and the Arp and Pluck button factories used elsewhere.
 */
#include "app/pdf/tab_preview.h"

#include "app/style/music_font.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/view_parts.h"
#include "core/theory/symbols.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

// Widths of the entry column in pixels; ENTRY_PIXELS is the font size used to measure entries and
// matches the 11px in their style sheet.
constexpr int ENTRY_MIN_WIDTH = 160;
constexpr int ENTRY_MAX_WIDTH = 340;
constexpr int ENTRY_PIXELS = 11;
// The caption never makes the card wider than its rows can be.
constexpr int CAPTION_MAX_WIDTH = ENTRY_MAX_WIDTH + 60;

QLabel* musicPlainLabel(const QString& text, QWidget* parent, const QString& style) {
    // Plain-text format keeps characters such as '<' in names from being read as markup.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(musicTextFont(label->font()));
    label->setStyleSheet(style);
    return label;
}

// A row's controls, cut short with "…" so that the whole row fits the entry column: the fret
// and the note names always show, names the player gave the controls may be long.
QString rowControls(const TabPreviewRow& row, const QFont& entryFont) {
    const QString controls = QString::fromStdString(row.controls);
    QFont bold = entryFont;
    bold.setBold(true);
    QFont italic = entryFont;
    italic.setItalic(true);
    // The space used is the bold fret and a space, plus " - note-interval" in the regular font
    // when the row has a note. If used is 60, room is 340 − 60 − 8 = 272; if used is 300, the
    // result 32 is raised to the floor of 40.
    int used = QFontMetrics(bold).horizontalAdvance(QString::number(row.fret) + ' ');
    if (!row.noteText.empty())
        used += QFontMetrics(entryFont).horizontalAdvance(
            " - " + QString::fromStdString(asciiToUnicode(row.noteText)) + "-" +
            QString::fromStdString(asciiToUnicode(row.intervalText)));
    const int room = std::max(ENTRY_MAX_WIDTH - used - 8, 40);
    return QFontMetrics(italic).elidedText(controls, Qt::ElideRight, room);
}

QString entryHtml(const TabPreviewRow& row, const QString& controls) {
    // A row that is not shown gets an empty entry, although its string labels still appear in the
    // grid.
    if (!row.shown) return {};
    QString html = "<b>" + QString::number(row.fret) + "</b>";
    // Controls are HTML-escaped here; the note and interval are escaped by musicHtml.
    if (!controls.isEmpty()) html += " <i>" + controls.toHtmlEscaped() + "</i>";
    if (!row.noteText.empty()) {
        html += " - <span style=\"color:#2563eb\">" + musicHtml(row.noteText) + "</span>";
        if (!row.intervalText.empty())
            html += "-<span style=\"color:#9333ea\">" + musicHtml(row.intervalText) + "</span>";
    }
    return html;
}

QPushButton* smallButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        "QPushButton { background: #10b981; color: white; border: none; border-radius: 4px;"
        " padding: 2px 8px; font-size: 11px; font-weight: 600; }"
        "QPushButton:hover { background: #059669; }"
        "QPushButton:disabled { background: #d1d5db; color: #6b7280; }");
    return button;
}

} // namespace

// Converts ASCII accidentals to Unicode before escaping, so the result can be put straight into
// rich text.
QString musicHtml(const std::string& asciiText) {
    return QString::fromStdString(asciiToUnicode(asciiText)).toHtmlEscaped();
}

QPushButton* makeArpButton(QWidget* parent) {
    auto* button = smallButton("Arp", "Play as Arpeggio", parent);
    button->setObjectName("arpButton");
    return button;
}

QPushButton* makePluckButton(QWidget* parent) {
    auto* button = smallButton("Pluck", "Play as Pluck (Block Chord)", parent);
    button->setObjectName("pluckButton");
    return button;
}

TabPreview::TabPreview(const Voicing& voicing, const Copedent& copedent,
                       const TabPreviewOptions& options, QWidget* parent)
    : QFrame(parent), model_(tabPreviewModel(voicing, copedent, options.maskedStrings,
                                             options.noteDisplayMode, options.useSymbols)) {
    setObjectName("tabPreview");
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet("#tabPreview { background: white; border: 1px solid #d1d5db;"
                  " border-radius: 8px; }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(4);

    auto* head = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    name_ = musicPlainLabel(QString::fromStdString(model_.chordName), this,
                            "font-size: 15px; font-weight: 700; color: #111827;");
    name_->setObjectName("tabChordName");
    // The caption is elided at CAPTION_MAX_WIDTH so a long caption cannot widen the card beyond
    // the entry column.
    caption_ = new ElidedLabel(QString::fromStdString(model_.caption), CAPTION_MAX_WIDTH, this);
    caption_->setFont(musicTextFont(caption_->font()));
    caption_->setStyleSheet("font-size: 12px; font-weight: 600; color: #2563eb;");
    caption_->setObjectName("tabCaption");
    titles->addWidget(name_);
    titles->addWidget(caption_);
    head->addLayout(titles, 1);
    // Without play buttons, arp_ and pluck_ are not created here.
    if (options.playButtons) {
        arp_ = makeArpButton(this);
        pluck_ = makePluckButton(this);
        head->addWidget(arp_, 0, Qt::AlignTop);
        head->addWidget(pluck_, 0, Qt::AlignTop);
    }
    layout->addLayout(head);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    int r = 0;
    for (const TabPreviewRow& row : model_.rows) {
        const QString id = QString::number(row.stringId);
        auto* label =
            musicPlainLabel(id + " " + QString::fromStdString(asciiToUnicode(row.openNote)), this,
                            "font-size: 11px; color: #6b7280;");
        // The measuring font is rebuilt for each row from the widget's font at 11 pixels, so
        // rowControls measures in the size the entry is drawn in.
        QFont entryFont = musicTextFont(font());
        entryFont.setPixelSize(ENTRY_PIXELS);
        const QString controls = rowControls(row, entryFont);
        auto* entry = new QLabel(entryHtml(row, controls), this);
        entry->setTextFormat(Qt::RichText);
        entry->setFont(musicTextFont(entry->font()));
        // The tooltip is added only when a shown row's controls were actually cut.
        if (row.shown && controls != QString::fromStdString(row.controls))
            entry->setToolTip(plainToolTip(QString::fromStdString(row.controls)));
        entry->setStyleSheet("font-size: 11px; color: #111827; border-bottom: 1px solid #e5e7eb;");
        entry->setMinimumWidth(ENTRY_MIN_WIDTH);
        entry->setMaximumWidth(ENTRY_MAX_WIDTH);
        auto* right = musicPlainLabel(id, this, "font-size: 11px; color: #6b7280;");
        grid->addWidget(label, r, 0);
        grid->addWidget(entry, r, 1);
        grid->addWidget(right, r, 2);
        // Keyed by string id; a later row with the same id would replace the earlier label in the
        // map.
        entries_[row.stringId] = entry;
        ++r;
    }
    // Only the entry column stretches, up to the entry's maximum width, so the string labels on
    // either side keep their natural width.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
}

QLabel* TabPreview::entryLabel(int stringId) const {
    // Answers nullptr for a string id that has no row.
    const auto it = entries_.find(stringId);
    return it == entries_.end() ? nullptr : it->second;
}

} // namespace quendel::app
