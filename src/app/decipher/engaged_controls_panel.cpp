/*
 * Builds a row of control columns from a copedent and keeps each check box in step with the stored
 * engaged record rather than with the user's clicks. setCopedent tears down the previous row and
 * asks buildColumn for a pedal column, a lever column and, when the copedent has mechanisms, a
 * mechanism column. Each column fills one of the three box lists. setCopedent then reapplies the
 * stored record through setEngaged. A click only emits toggleRequested and the box is put back at
 * once, so it changes only through a later setEngaged call. checkBoxes and checkBox find boxes in
 * those lists by kind or by their "controlId" property.
 */
#include "app/decipher/engaged_controls_panel.h"

#include "app/widgets/view_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {

namespace {

// Picks the record's id list for the given kind. Mechanism, and any value the switch does not
// name, falls through to the final return and reads mechanisms.
const IdList& listOf(const EngagedControls& controls, ControlKind kind) {
    switch (kind) {
    case ControlKind::Pedal:
        return controls.pedals;
    case ControlKind::Lever:
        return controls.levers;
    case ControlKind::Mechanism:
        break;
    }
    return controls.mechanisms;
}

// A thin vertical rule placed between columns; the stylesheet colour tints the line that QFrame
// draws.
QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet("color: #d1d5db;");
    return line;
}

} // namespace

EngagedControlsPanel::EngagedControlsPanel(QWidget* parent)
    : EngagedControlsPanel(parent, Options{}) {}

EngagedControlsPanel::EngagedControlsPanel(QWidget* parent, Options options)
    : QFrame(parent), options_(options) {
    setObjectName("engagedControlsPanel");
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(18);
}

// Builds one column: a heading row with an optional info mark, then one check box per control that
// offeredControls returns for this kind. Each box is also appended to that kind's member list, so
// setEngaged and the lookups can reach it.
QWidget* EngagedControlsPanel::buildColumn(ControlKind kind, const QString& heading,
                                           const QString& info, const Copedent& copedent) {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(plainLabel(heading, column, "font-weight: 700; color: #374151;"));
    if (options_.withTooltips) {
        auto* mark = new QLabel(QStringLiteral("i"), column);
        mark->setObjectName("controlInfoMark");
        mark->setToolTip(info);
        mark->setAlignment(Qt::AlignCenter);
        mark->setFixedSize(15, 15);
        mark->setCursor(Qt::WhatsThisCursor);
        // Scoped to the mark, so that its tooltip keeps the tooltip look.
        mark->setStyleSheet("QLabel#controlInfoMark { color: #6b7280; border: 1px solid #9ca3af;"
                            " border-radius: 7px; font-size: 10px; font-weight: 700; background:"
                            " transparent; }");
        head->addWidget(mark);
    }
    head->addStretch(1);
    layout->addLayout(head);

    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(12);
    // Binds to the member list that tracks the new boxes. Any kind other than Pedal or Lever goes
    // to mechanisms_, which matches listOf and checkBoxes.
    QList<QCheckBox*>& list = kind == ControlKind::Pedal   ? pedals_
                              : kind == ControlKind::Lever ? levers_
                                                           : mechanisms_;
    for (const Control* control : offeredControls(copedent, kind)) {
        auto* box = new QCheckBox(QString::fromStdString(control->name), column);
        const QString id = QString::fromStdString(control->id);
        box->setProperty("controlId", id);
        box->setCursor(Qt::PointingHandCursor);
        if (options_.withTooltips)
            box->setToolTip(QString::fromStdString(controlTooltip(*control)));
        // The box shows the record, not the click: the owner answers with setEngaged.
        connect(box, &QCheckBox::clicked, this, [this, box, kind, id] {
            // Qt has already flipped the box by the time clicked fires, so flipping it back
            // restores the recorded state. The box becomes checked only if setEngaged is later
            // called with this id in the record.
            box->setChecked(!box->isChecked());
            Q_EMIT toggleRequested(kind, id);
        });
        boxes->addWidget(box);
        list.push_back(box);
    }
    boxes->addStretch(1);
    layout->addLayout(boxes);
    return column;
}

void EngagedControlsPanel::setCopedent(const Copedent& copedent) {
    // Empties the row one item at a time. Old columns are released with deleteLater, which defers
    // their deletion to the event loop, while the layout item wrappers are deleted at once.
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    pedals_.clear();
    levers_.clear();
    mechanisms_.clear();
    // Reset here so that mechanismColumn() reads null unless this copedent adds a mechanism column
    // below.
    mechanismColumn_ = nullptr;

    row_->addWidget(buildColumn(ControlKind::Pedal, QStringLiteral("Pedals:"),
                                QStringLiteral("You can select one pedal, or two adjacent pedals "
                                               "(e.g., P1+P2)."),
                                copedent));
    row_->addWidget(divider(this));
    // Stretch factor 1 lets the lever column take the row's spare width.
    row_->addWidget(buildColumn(ControlKind::Lever, QStringLiteral("Levers:"),
                                QStringLiteral("Select any physically possible combination."),
                                copedent),
                    1);
    if (!copedent.mechanisms.empty()) {
        row_->addWidget(divider(this));
        mechanismColumn_ = buildColumn(ControlKind::Mechanism, QStringLiteral("Mechanisms:"),
                                       QStringLiteral("Select any defined mechanisms."), copedent);
        row_->addWidget(mechanismColumn_);
    }
    // Reapplies the last record to the new boxes. Boxes whose id is not in the record stay
    // unchecked, and ids with no matching box are ignored.
    setEngaged(engaged_);
}

// Stores the record and checks each box whose controlId appears in its kind's id list, unchecking
// every other box. Each box does a linear search, so n boxes against m ids cost up to n·m string
// comparisons.
void EngagedControlsPanel::setEngaged(const EngagedControls& engaged) {
    engaged_ = engaged;
    for (ControlKind kind : {ControlKind::Pedal, ControlKind::Lever, ControlKind::Mechanism}) {
        const IdList& ids = listOf(engaged_, kind);
        for (QCheckBox* box : checkBoxes(kind)) {
            const std::string id = box->property("controlId").toString().toStdString();
            box->setChecked(std::find(ids.begin(), ids.end(), id) != ids.end());
        }
    }
}

QList<QCheckBox*> EngagedControlsPanel::checkBoxes(ControlKind kind) const {
    switch (kind) {
    case ControlKind::Pedal:
        return pedals_;
    case ControlKind::Lever:
        return levers_;
    case ControlKind::Mechanism:
        break;
    }
    return mechanisms_;
}

// Searches pedals, then levers, then mechanisms, and returns the first box with that id, so a
// pedal box wins if an id repeats across kinds. Returns null when nothing matches.
QCheckBox* EngagedControlsPanel::checkBox(const QString& controlId) const {
    for (const QList<QCheckBox*>& list : {pedals_, levers_, mechanisms_})
        for (QCheckBox* box : list)
            if (box->property("controlId").toString() == controlId) return box;
    return nullptr;
}

} // namespace quendel::app
