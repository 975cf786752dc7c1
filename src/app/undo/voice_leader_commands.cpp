/*
 * Undoes and redoes Voice Leader steps by putting whole VoiceLeaderState records back into the
 * frame. Before either one restores a record, it signals the view to settle first. The record to
 * redo is captured on the first undo, not at construction.
 */
#include "app/undo/voice_leader_commands.h"

#include "app/frame/frame_model.h"
#include "app/undo/undo_stacks.h"
#include "core/voiceleader/voice_leader_snapshot.h"

#include <utility>

namespace quendel::app {

VoiceLeaderCommand::VoiceLeaderCommand(UndoStacks& stacks, VoiceLeaderState before,
                                       const QString& text)
    : QUndoCommand(text), stacks_(stacks), before_(std::move(before)) {}

void VoiceLeaderCommand::undo() {
    Q_EMIT stacks_.voiceLeaderSettleRequested();
    // The after-record is captured on the first undo only, after the settle signal, so it holds
    // the state with any pending calculation already run.
    if (!after_) after_ = stacks_.model().frame().voiceLeaderState;
    restore(before_);
    // The restored record was still waiting for a calculation, so the view is asked to start it
    // again.
    if (pendingBefore_) Q_EMIT stacks_.voiceLeaderCalculationRequested();
}

void VoiceLeaderCommand::redo() {
    // Pushed after the view did the action: there is nothing to do yet.
    if (std::exchange(done_, false)) return;
    Q_EMIT stacks_.voiceLeaderSettleRequested();
    // after_ is empty until an undo has stored it; only then does redo have a record to restore.
    if (after_) restore(*after_);
}

void VoiceLeaderCommand::restore(const VoiceLeaderState& record) {
    AppFrame& frame = stacks_.model().frame();
    // Restoring goes through the frame's update function, and the snapshot restore also receives
    // the frame's Voice Leader data and selected copedent.
    frame.updateVoiceLeader([&](VoiceLeaderState& state) {
        restoreVoiceLeaderSnapshot(state, frame.voiceLeader, frame.selectedCopedent, record);
    });
}

} // namespace quendel::app
