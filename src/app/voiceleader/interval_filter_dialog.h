#pragma once

#include "core/voiceleader/voice_leader_operations.h"

#include <QDialog>

#include <vector>

class QPushButton;

namespace quendel::app {

class IntervalFilterCheckboxes;

// "Filter Chord Intervals": unchecking an interval leaves it out of the chord's search; "Refresh
// Results" searches again. A chord of fewer than four tones has nothing to filter.
class IntervalFilterDialog : public QDialog {
    Q_OBJECT
public:
    IntervalFilterDialog(QWidget* parent, const FilterDialogModel& model, bool symbols);

    void setActive(const std::vector<int>& active);
    IntervalFilterCheckboxes* checkBoxes() const { return boxes_; }
    QPushButton* refreshButton() const { return refresh_; }

Q_SIGNALS:
    void intervalToggled(int pitchClass);

private:
    FilterDialogModel model_;
    bool symbols_;
    IntervalFilterCheckboxes* boxes_ = nullptr;
    QPushButton* refresh_ = nullptr;
};

} // namespace quendel::app
