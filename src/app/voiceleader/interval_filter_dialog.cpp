/*
 * Modal dialog that chooses which intervals of the current chord take part in its search. When the
 * model is not filterable, it shows only an explanation with the chord type and interval count,
 * plus a Close button. Otherwise it shows a checkbox group whose toggles are forwarded at once as
 * intervalToggled, while Refresh accepts and Cancel or × reject. setActive fills the checkboxes
 * from the model's intervals and the given active list.
 */
#include "app/voiceleader/interval_filter_dialog.h"

#include "app/finder/interval_filter_checkboxes.h"
#include "app/style/voice_leader_theme.h"
#include "app/widgets/view_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendel::app {

IntervalFilterDialog::IntervalFilterDialog(QWidget* parent, const FilterDialogModel& model,
                                           bool symbols)
    : QDialog(parent), model_(model), symbols_(symbols) {
    setObjectName("intervalFilterDialog");
    setWindowTitle(QStringLiteral("Filter Chord Intervals"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    heading->addWidget(
        plainLabel(QStringLiteral("Filter Chord Intervals"), this, sectionHeadingStyle()));
    heading->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("\u00D7"), this);
    close->setFlat(true);
    heading->addWidget(close);
    layout->addLayout(heading);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The early return leaves boxes_ and refresh_ null, which setActive and both getters then
    // reflect.
    if (!model.filterable) {
        layout->addWidget(plainLabel(QStringLiteral("Interval filtering is only available for "
                                                    "chords with 4 or more intervals."),
                                     this));
        // The count shown is the size of model.intervals, the same list setActive would use.
        layout->addWidget(plainLabel(QStringLiteral("Current chord (%1) has %2 intervals.")
                                         .arg(fromStd(model.chordType))
                                         .arg(model.intervals.size()),
                                     this));
        auto* ok = new QPushButton(QStringLiteral("Close"), this);
        layout->addWidget(ok, 0, Qt::AlignRight);
        connect(ok, &QPushButton::clicked, this, &QDialog::reject);
        return;
    }
    layout->addWidget(plainLabel(fromStd(model.chordType), this, fieldLabelStyle()));
    layout->addWidget(
        plainLabel(QStringLiteral("Uncheck intervals you wish to omit from the search."), this));
    boxes_ = new IntervalFilterCheckboxes(this);
    layout->addWidget(boxes_);
    // Toggles are forwarded as they happen, before the dialog closes, so the caller sees each
    // change even if the dialog is then cancelled.
    connect(boxes_, &IntervalFilterCheckboxes::intervalToggled, this,
            &IntervalFilterDialog::intervalToggled);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(cancel);
    refresh_ = new QPushButton(QStringLiteral("Refresh Results"), this);
    refresh_->setObjectName("refreshFilterResults");
    buttons->addWidget(refresh_);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Refresh only accepts; the interval changes have already been sent through intervalToggled.
    connect(refresh_, &QPushButton::clicked, this, &QDialog::accept);
}

void IntervalFilterDialog::setActive(const std::vector<int>& active) {
    // Does nothing in the unfilterable form, where no checkboxes exist.
    if (!boxes_) return;
    // symbols_ picks the label mode handed to the checkboxes: "symbols" or "intervals".
    boxes_->setIntervals(model_.intervals, active, model_.chordType,
                         symbols_ ? "symbols" : "intervals");
}

} // namespace quendel::app
