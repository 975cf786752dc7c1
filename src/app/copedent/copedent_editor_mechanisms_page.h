#pragma once

#include "app/copedent/copedent_editor_widgets.h"

namespace quendel::app {

// Page 3: the mechanisms (such as half stops) and their changes on every string.
class CopedentMechanismsPage : public EditorPage {
    Q_OBJECT
public:
    CopedentMechanismsPage(CopedentEditor& editor, QWidget* parent);
};

// Page 4: which pedals, active levers and other mechanisms each mechanism may be engaged with.
class CopedentCombinationsPage : public EditorPage {
    Q_OBJECT
public:
    CopedentCombinationsPage(CopedentEditor& editor, QWidget* parent);
};

} // namespace quendel::app
