/*
 * Shows a modal dialog listing the alternative voicings of one chord. Rows come from the rows_
 * callback, which is given the chord position and the sort key chosen in the combo box. rebuild
 * empties the list and creates one line per row with a choose button and a play button. It runs on
 * construction and on every sort change. Choosing a row emits rowChosen and closes the dialog.
 * Playing calls the play_ callback and locks every play button for 1.5 seconds.
 */
#include "app/voiceleader/chord_pool_dialog.h"

#include "app/style/music_font.h"
#include "app/style/voice_leader_theme.h"
#include "app/widgets/view_parts.h"

#include "core/copedent/copedent_utils.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace quendel::app {

// The copedent is kept as a const reference, so the one passed in must outlive the dialog.
ChordPoolDialog::ChordPoolDialog(QWidget* parent, int progressionIndex, Position chord,
                                 const std::string& chordTitle, const Copedent& copedent,
                                 RowsFn rows, PlayFn play)
    : QDialog(parent), chord_(chord), copedent_(copedent), rows_(std::move(rows)),
      play_(std::move(play)) {
    setObjectName("chordPoolDialog");
    setWindowTitle(QStringLiteral("Choose from Chord Pool"));
    setModal(true);
    resize(560, 520);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        plainLabel(QStringLiteral("Choose from Chord Pool"), this, sectionHeadingStyle()));
    QLabel* title = plainLabel(
        QStringLiteral("Chord %1: %2").arg(progressionIndex + 1).arg(fromStd(chordTitle)), this,
        fieldLabelStyle());
    title->setFont(musicTextFont(title->font()));
    layout->addWidget(title);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(plainLabel(QStringLiteral("Sort by:"), this, fieldLabelStyle()));
    sort_ = new QComboBox(this);
    // The item data "fret" or "pedals" is the sort key passed to rows_; the visible label is
    // separate from it.
    sort_->addItem(QStringLiteral("Fret Position"), QStringLiteral("fret"));
    sort_->addItem(QStringLiteral("Pedal Complexity"), QStringLiteral("pedals"));
    sortRow->addWidget(sort_);
    sortRow->addStretch(1);
    layout->addLayout(sortRow);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    list_ = new QWidget(scroll);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setSpacing(4);
    scroll->setWidget(list_);
    // A stretch factor of 1 lets the scroll area take all the spare height.
    layout->addWidget(scroll, 1);
    auto* footerRow = new QHBoxLayout;
    footer_ = plainLabel(QString(), this, "color: #6b7280;");
    footerRow->addWidget(footer_);
    footerRow->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("chordPoolCancel");
    footerRow->addWidget(cancel);
    layout->addLayout(footerRow);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(sort_, &QComboBox::currentIndexChanged, this, &ChordPoolDialog::rebuild);
    // The first fill is done here, because the connection fires only when the index changes later.
    rebuild();
}

void ChordPoolDialog::rebuild() {
    // Taking index 0 until it returns null removes every item, including the last stretch and any
    // empty-list label. The widget pointer is null for a stretch, and deleting null does nothing.
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These lists are cleared because the buttons they pointed to were just deleted.
    rowButtons_.clear();
    playButtons_.clear();
    const auto rows = rows_(chord_, sort_->currentData().toString().toStdString());
    // With no rows, this label appears and the footer reads "0 alternatives found".
    if (rows.empty())
        listLayout_->addWidget(
            plainLabel(QStringLiteral("No alternative voicings found for this chord."), list_,
                       "color: #6b7280;"));
    for (const auto& row : rows) {
        auto* line = new QWidget(list_);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        // Pool "B", fret 5, current, with 2 controls, reads "F5  Alt 1  Current   <controls> (2
        // controls)". Any pool other than B or C adds no tag.
        QString text = QStringLiteral("F%1").arg(row.fret);
        if (row.pool == "B") text += QStringLiteral("  Alt 1");
        if (row.pool == "C") text += QStringLiteral("  Alt 2");
        if (row.isCurrent) text += QStringLiteral("  Current");
        if (row.isFavorite) text += QStringLiteral("  \u2B50");
        const std::string controls = formatControlCombination(
            row.voicing.pedalCombo, row.voicing.leverCombo, row.voicing.mecCombo, &copedent_);
        text += QStringLiteral("   ") + fromStd(controls) +
                QStringLiteral(" (%1 %2)")
                    .arg(row.controlCount)
                    .arg(row.controlCount == 1 ? QStringLiteral("control")
                                               : QStringLiteral("controls"));
        auto* choose = new QPushButton(text, line);
        // The thicker purple border comes after the outlined style, so for the current row it
        // overrides that style's 1px border.
        choose->setStyleSheet(outlinedButtonStyle() +
                              (row.isCurrent ? QStringLiteral("QPushButton { border: 2px solid "
                                                              "#7c3aed; }")
                                             : QString()));
        choose->setCursor(Qt::PointingHandCursor);
        h->addWidget(choose, 1);
        // Pool and fret are copied into the slot because rows is local to rebuild and is gone by
        // the time the button is clicked.
        const QString pool = fromStd(row.pool);
        const int fret = row.fret;
        connect(choose, &QPushButton::clicked, this, [this, pool, fret] {
            Q_EMIT rowChosen(pool, fret);
            // The signal is emitted before accept, so directly connected receivers act while the
            // dialog is still open.
            accept();
        });
        auto* playButton = new QPushButton(QStringLiteral("\u25B6\uFE0F Play"), line);
        h->addWidget(playButton);
        // The voicing is copied into the slot for the same reason as pool and fret: the row vector
        // does not outlive rebuild.
        const Voicing voicing = row.voicing;
        connect(playButton, &QPushButton::clicked, this, [this, playButton, voicing] {
            play_(voicing);
            playButton->setText(QStringLiteral("\U0001F50A Playing"));
            // Every play button is disabled, so only one preview can be started at a time.
            for (QPushButton* b : playButtons_)
                b->setEnabled(false);
            // After 1500 ms, the clicked button's label is restored and every button in
            // playButtons_ at that moment is enabled again. The timer is tied to the dialog, so it
            // does not fire after the dialog is destroyed.
            QTimer::singleShot(1500, this, [this, playButton] {
                playButton->setText(QStringLiteral("\u25B6\uFE0F Play"));
                for (QPushButton* b : playButtons_)
                    b->setEnabled(true);
            });
        });
        listLayout_->addWidget(line);
        rowButtons_.push_back(choose);
        playButtons_.push_back(playButton);
    }
    // The trailing stretch keeps the lines packed at the top of the scroll area.
    listLayout_->addStretch(1);
    // The count is the number of rows returned, including the current one when it is among them.
    footer_->setText(QStringLiteral("%1 alternatives found").arg(rows.size()));
}

} // namespace quendel::app
