#pragma once

#include "app/copedent/copedent_editor_widgets.h"

#include <vector>

class QRadioButton;
class QLineEdit;

namespace quendel::app {

// Page 2: every split the controls produce, with its resulting change and the decision to
// include or exclude it.
class CopedentSplitsPage : public EditorPage {
    Q_OBJECT
public:
    CopedentSplitsPage(CopedentEditor& editor, QWidget* parent);

    // The three choices of a split row: include, exclude, DEFINE.
    std::vector<QRadioButton*> choices(std::size_t splitIndex) const;
    QLineEdit* changeField(std::size_t splitIndex) const;

private:
    QWidget* table();

    std::vector<std::vector<QRadioButton*>> choices_;
    std::vector<QLineEdit*> changeFields_;
};

} // namespace quendel::app
