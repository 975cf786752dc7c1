/*
 * Keeps the undo history objects of one FrameModel as a child of that model, so there is one set
 * per model. The group and the Voice Leader stack live as long as the model does. Pages add their
 * own stacks to the group and make them active or inactive as they show and go.
 */
#include "app/undo/undo_stacks.h"

#include "app/frame/frame_model.h"

#include <QUndoGroup>
#include <QUndoStack>

namespace quendel::app {

UndoStacks::UndoStacks(FrameModel& model)
    : QObject(&model), model_(model), group_(new QUndoGroup(this)),
      voiceLeader_(new QUndoStack(this)) {
    setObjectName("undoStacks");
    voiceLeader_->setObjectName("voiceLeaderUndo");
    group_->addStack(voiceLeader_);
    // A restored backup replaces the work behind the history's back.
    connect(&model, &FrameModel::storeReloaded, voiceLeader_, &QUndoStack::clear);
}

// Only direct children are searched, and the empty name matches any object name, so the first call
// creates the object and every later call finds it.
UndoStacks& UndoStacks::of(FrameModel& model) {
    if (auto* stacks = model.findChild<UndoStacks*>(QString(), Qt::FindDirectChildrenOnly))
        return *stacks;
    // The model is the QObject parent and owns the new object.
    return *new UndoStacks(model);
}

void UndoStacks::activate(QUndoStack* stack) {
    // A stack not yet in the group joins it first, so a page can activate its stack without
    // registering it separately.
    if (!group_->stacks().contains(stack)) group_->addStack(stack);
    group_->setActiveStack(stack);
}

void UndoStacks::deactivate(QUndoStack* stack) {
    // The active stack is cleared only if it is the given one, so a page that goes away does not
    // deactivate a stack another page has made active since.
    if (group_->activeStack() == stack) group_->setActiveStack(nullptr);
}

} // namespace quendel::app
