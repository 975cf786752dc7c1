#pragma once

#include "core/copedent/copedent.h"
#include "core/decipher/engaged_controls.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <string>

class QCheckBox;
class QHBoxLayout;

namespace quendel::app {

// The pedals, knee levers and mechanisms a player engages by hand, side by side and divided:
// "Pedals:", "Levers:" (active levers only) and, when the copedent has any, "Mechanisms:", one
// check box per control. A click asks to switch the control; the owner checks the combination
// and shows the outcome with setEngaged, so a refused click leaves the box as it was.
class EngagedControlsPanel : public QFrame {
    Q_OBJECT
public:
    struct Options {
        // Each box carries what its control does ("S5: +2st, S10: +2st") as its tooltip, and
        // each heading an info mark explaining what may be combined.
        bool withTooltips = false;
    };

    explicit EngagedControlsPanel(QWidget* parent = nullptr);
    EngagedControlsPanel(QWidget* parent, Options options);

    // Rebuilds the boxes for the copedent.
    void setCopedent(const Copedent& copedent);
    void setEngaged(const EngagedControls& engaged);

    // The boxes of one kind, in copedent order; each carries its control id in "controlId".
    QList<QCheckBox*> checkBoxes(ControlKind kind) const;
    QCheckBox* checkBox(const QString& controlId) const;
    // Null while the copedent has no mechanisms.
    QWidget* mechanismColumn() const { return mechanismColumn_; }

Q_SIGNALS:
    void toggleRequested(quendel::ControlKind kind, const QString& controlId);

private:
    QWidget* buildColumn(ControlKind kind, const QString& heading, const QString& info,
                         const Copedent& copedent);

    Options options_;
    QHBoxLayout* row_ = nullptr;
    QList<QCheckBox*> pedals_;
    QList<QCheckBox*> levers_;
    QList<QCheckBox*> mechanisms_;
    QWidget* mechanismColumn_ = nullptr;
    EngagedControls engaged_;
};

} // namespace quendel::app
