#pragma once

#include "app/copedent/copedent_editor_widgets.h"

#include <map>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace quendel::app {

// Page 1: the active knee levers, then one row per string with its open tuning and the change
// of every pedal and active lever on it.
class CopedentDefinitionPage : public EditorPage {
    Q_OBJECT
public:
    CopedentDefinitionPage(CopedentEditor& editor, QWidget* parent);

    QLineEdit* openNoteField(int stringId) const;
    QCheckBox* leverBox(const std::string& leverId) const;
    ChangeCell* changeCell(const std::string& controlId, int stringId) const;

private:
    QWidget* leverPanel();
    QWidget* table();
    QWidget* openTuningCell(int stringId, QWidget* parent);
    // After the open note of a string changed: its field, its mark and its resulting notes.
    void refreshString(int stringId);

    std::map<int, QLineEdit*> noteFields_;
    std::map<int, NoteButton*> stringLabels_;
    std::map<std::string, QCheckBox*> leverBoxes_;
    std::map<int, std::vector<std::pair<std::string, ChangeCell*>>> cells_;
};

} // namespace quendel::app
