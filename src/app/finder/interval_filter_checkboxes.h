#pragma once

#include <QList>
#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;

namespace quendel::app {

// One check box per pitch class of a chord, ticked while the search looks for that tone,
// labelled with the tone's interval name (or its ordinal label in "symbols" mode).
class IntervalFilterCheckboxes : public QWidget {
    Q_OBJECT
public:
    explicit IntervalFilterCheckboxes(QWidget* parent = nullptr);

    // `pitchClasses` in the order to show; `active` the ticked ones.
    void setIntervals(const std::vector<int>& pitchClasses, const std::vector<int>& active,
                      const std::string& chordType, const std::string& displayMode);

    const QList<QCheckBox*>& checkBoxes() const { return boxes_; }
    QCheckBox* checkBox(int pitchClass) const;

Q_SIGNALS:
    void intervalToggled(int pitchClass);

private:
    QList<QCheckBox*> boxes_;
    std::vector<int> pitchClasses_;
};

} // namespace quendel::app
