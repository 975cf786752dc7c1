#pragma once

#include "core/copedent/copedent_editor.h"
#include "core/copedent/copedent_editor_change.h"

#include <QUndoCommand>

namespace quendel::app {

class CopedentEditorView;

// One edit in the copedent editor, named after it ("Add String", "Change P1 on String 3"). The
// editor has already made the change when the step is pushed; undo and redo put the editor
// record back as it was before or after, with the page it was made on. Keystrokes typed into
// one field one after the other make a single step.
class EditCopedentCommand : public QUndoCommand {
public:
    EditCopedentCommand(CopedentEditorView& view, CopedentEditor before, CopedentEditor after,
                        const EditorChange& change);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    CopedentEditorView& view_;
    CopedentEditor before_;
    CopedentEditor after_;
    bool typing_;
    bool done_ = true;
};

} // namespace quendel::app
