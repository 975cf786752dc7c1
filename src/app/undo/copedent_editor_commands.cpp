#include "app/undo/copedent_editor_commands.h"

#include "app/copedent/copedent_editor_view.h"

#include <utility>

namespace quendel::app {

namespace {
constexpr int kTypingId = 0x434f50; // steps of typing merge with each other only
}

EditCopedentCommand::EditCopedentCommand(CopedentEditorView& view, CopedentEditor before,
                                         CopedentEditor after, const EditorChange& change)
    : QUndoCommand(QString::fromStdString(change.name)), view_(view), before_(std::move(before)),
      after_(std::move(after)), typing_(change.typing) {}

void EditCopedentCommand::undo() {
    view_.restoreEditor(before_);
}

void EditCopedentCommand::redo() {
    if (std::exchange(done_, false)) return;
    view_.restoreEditor(after_);
}

int EditCopedentCommand::id() const {
    return typing_ ? kTypingId : -1;
}

bool EditCopedentCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const EditCopedentCommand*>(other);
    // Typing on in the same field; a step in another field stands on its own.
    if (next->text() != text()) return false;
    after_ = next->after_;
    return true;
}

} // namespace quendel::app
