/*
 * Declares the base class of the Voice Leader's undo steps and one subclass for each action. The
 * base class holds the record from before the step and, after the first undo, the record from
 * after it. The base class also does all the restoring through UndoStacks and the frame. Each
 * subclass only builds the step's display text from its arguments and passes the before-record
 * through unchanged. The record is moved at each level, so no copy is made on the way to the base
 * class.
 */
#pragma once

#include "core/voiceleader/voice_leader_state.h"

#include <QString>
#include <QUndoCommand>

#include <optional>
#include <utility>

namespace quendel::app {

class UndoStacks;

// One step of the Voice Leader's history. The view does the action itself and then pushes the
// step with the record as it was before, so the first redo does nothing. Undoing keeps the
// record as it is then (settled: a pending calculation has run) for redoing, and puts the
// earlier one back; both go through the one restoring operation of the core, which recalculates
// the tablature's lists as after any grid change.
class VoiceLeaderCommand : public QUndoCommand {
public:
    // The before-record is taken by value and moved into the member. The text is the step's name
    // on the undo stack.
    VoiceLeaderCommand(UndoStacks& stacks, VoiceLeaderState before, const QString& text);

    void undo() override;
    void redo() override;

    // Gives read access to the record captured when the step was made.
    const VoiceLeaderState& before() const { return before_; }
    // The record before the step still waited for its calculation.
    void setCalculationPendingBefore(bool pending) { pendingBefore_ = pending; }

private:
    void restore(const VoiceLeaderState& record);

    // This is held as a reference, so the UndoStacks object must outlive the command.
    UndoStacks& stacks_;
    VoiceLeaderState before_;
    // This stays empty until the first undo stores the settled record.
    std::optional<VoiceLeaderState> after_;
    bool pendingBefore_ = false;
    // This starts true so that the redo at push time is skipped; that redo also sets it to false.
    bool done_ = true;
};

// --- the measure grid ---

class PlaceChordCommand : public VoiceLeaderCommand {
public:
    // A chord name "G7" gives the text "Place G7".
    PlaceChordCommand(UndoStacks& stacks, VoiceLeaderState before, const QString& chordName)
        : VoiceLeaderCommand(stacks, std::move(before), QStringLiteral("Place %1").arg(chordName)) {
    }
};

// A chord name "C" gives the text "Erase C".
class EraseChordCommand : public VoiceLeaderCommand {
public:
    EraseChordCommand(UndoStacks& stacks, VoiceLeaderState before, const QString& chordName)
        : VoiceLeaderCommand(stacks, std::move(before), QStringLiteral("Erase %1").arg(chordName)) {
    }
};

class PasteMeasuresCommand : public VoiceLeaderCommand {
public:
    // A count of 1 gives "Paste Measure", 3 gives "Paste 3 Measures", and 0 gives "Paste 0
    // Measures".
    PasteMeasuresCommand(UndoStacks& stacks, VoiceLeaderState before, int count)
        : VoiceLeaderCommand(stacks, std::move(before),
                             count == 1 ? QStringLiteral("Paste Measure")
                                        : QStringLiteral("Paste %1 Measures").arg(count)) {}
};

class AddMeasureCommand : public VoiceLeaderCommand {
public:
    AddMeasureCommand(UndoStacks& stacks, VoiceLeaderState before)
        : VoiceLeaderCommand(stacks, std::move(before), QStringLiteral("Add Measure")) {}
};

class RemoveMeasureCommand : public VoiceLeaderCommand {
public:
    RemoveMeasureCommand(UndoStacks& stacks, VoiceLeaderState before)
        : VoiceLeaderCommand(stacks, std::move(before), QStringLiteral("Remove Measure")) {}
};

class ClearMeasureCommand : public VoiceLeaderCommand {
public:
    // The measure number is shown just as it is passed in; for example, 2 gives "Clear Measure 2".
    ClearMeasureCommand(UndoStacks& stacks, VoiceLeaderState before, int measureNumber)
        : VoiceLeaderCommand(stacks, std::move(before),
                             QStringLiteral("Clear Measure %1").arg(measureNumber)) {}
};

// --- key and time signature ---

class ChangeKeyCommand : public VoiceLeaderCommand {
public:
    // The key text is used as given; for example, "D" gives "Change Key to D".
    ChangeKeyCommand(UndoStacks& stacks, VoiceLeaderState before, const QString& key)
        : VoiceLeaderCommand(stacks, std::move(before),
                             QStringLiteral("Change Key to %1").arg(key)) {}
};

class ChangeTimeSignatureCommand : public VoiceLeaderCommand {
public:
    // A time signature of "3/4" gives "Change Time Signature to 3/4".
    ChangeTimeSignatureCommand(UndoStacks& stacks, VoiceLeaderState before,
                               const QString& timeSignature)
        : VoiceLeaderCommand(stacks, std::move(before),
                             QStringLiteral("Change Time Signature to %1").arg(timeSignature)) {}
};

// --- the tablature ---

class CycleVoicingCommand : public VoiceLeaderCommand {
public:
    // A chord name "Am" gives "Cycle Am".
    CycleVoicingCommand(UndoStacks& stacks, VoiceLeaderState before, const QString& chordName)
        : VoiceLeaderCommand(stacks, std::move(before), QStringLiteral("Cycle %1").arg(chordName)) {
    }
};

class ChooseVoicingCommand : public VoiceLeaderCommand {
public:
    // A chord name "F" gives "Choose Voicing of F".
    ChooseVoicingCommand(UndoStacks& stacks, VoiceLeaderState before, const QString& chordName)
        : VoiceLeaderCommand(stacks, std::move(before),
                             QStringLiteral("Choose Voicing of %1").arg(chordName)) {}
};

class LockVoicingCommand : public VoiceLeaderCommand {
public:
    // With locking true and chord "C", the text is "Lock C"; with locking false, it is "Unlock C".
    LockVoicingCommand(UndoStacks& stacks, VoiceLeaderState before, const QString& chordName,
                       bool locking)
        : VoiceLeaderCommand(
              stacks, std::move(before),
              (locking ? QStringLiteral("Lock %1") : QStringLiteral("Unlock %1")).arg(chordName)) {}
};

class ToggleStringCommand : public VoiceLeaderCommand {
public:
    // The string number fills %1 before the chord name fills %2, so string 3 of "D" gives "Toggle
    // String 3 of D".
    ToggleStringCommand(UndoStacks& stacks, VoiceLeaderState before, const QString& chordName,
                        int stringId)
        : VoiceLeaderCommand(
              stacks, std::move(before),
              QStringLiteral("Toggle String %1 of %2").arg(stringId).arg(chordName)) {}
};

class ToggleStringOnAllChordsCommand : public VoiceLeaderCommand {
public:
    // String 5 gives "Toggle String 5 on All Chords".
    ToggleStringOnAllChordsCommand(UndoStacks& stacks, VoiceLeaderState before, int stringId)
        : VoiceLeaderCommand(stacks, std::move(before),
                             QStringLiteral("Toggle String %1 on All Chords").arg(stringId)) {}
};

class MaskStringCommand : public VoiceLeaderCommand {
public:
    // String 4 gives "Mask String 4" when masking is true and "Unmask String 4" when it is false.
    MaskStringCommand(UndoStacks& stacks, VoiceLeaderState before, int stringId, bool masking)
        : VoiceLeaderCommand(
              stacks, std::move(before),
              (masking ? QStringLiteral("Mask String %1") : QStringLiteral("Unmask String %1"))
                  .arg(stringId)) {}
};

class ApplyCustomizationCommand : public VoiceLeaderCommand {
public:
    // The customization name is shown just as it is passed in.
    ApplyCustomizationCommand(UndoStacks& stacks, VoiceLeaderState before,
                              const QString& customizationName)
        : VoiceLeaderCommand(stacks, std::move(before),
                             QStringLiteral("Apply Customization %1").arg(customizationName)) {}
};

class ChangeIntervalFilterCommand : public VoiceLeaderCommand {
public:
    // A chord name "E7" gives "Change Filter of E7".
    ChangeIntervalFilterCommand(UndoStacks& stacks, VoiceLeaderState before,
                                const QString& chordName)
        : VoiceLeaderCommand(stacks, std::move(before),
                             QStringLiteral("Change Filter of %1").arg(chordName)) {}
};

class RunDirectionCommand : public VoiceLeaderCommand {
public:
    // The direction text follows "Run"; for example, "Up" gives "Run Up".
    RunDirectionCommand(UndoStacks& stacks, VoiceLeaderState before, const QString& direction)
        : VoiceLeaderCommand(stacks, std::move(before), QStringLiteral("Run %1").arg(direction)) {}
};

class ChangeResultsPerFretCommand : public VoiceLeaderCommand {
public:
    // A value of 2 gives "Change Results per Fret to 2".
    ChangeResultsPerFretCommand(UndoStacks& stacks, VoiceLeaderState before, int value)
        : VoiceLeaderCommand(stacks, std::move(before),
                             QStringLiteral("Change Results per Fret to %1").arg(value)) {}
};

class UseFavoritesCommand : public VoiceLeaderCommand {
public:
    // When on is true, the text is "Prioritize Favorites"; when it is false, the text is "Stop
    // Prioritizing Favorites".
    UseFavoritesCommand(UndoStacks& stacks, VoiceLeaderState before, bool on)
        : VoiceLeaderCommand(stacks, std::move(before),
                             on ? QStringLiteral("Prioritize Favorites")
                                : QStringLiteral("Stop Prioritizing Favorites")) {}
};

} // namespace quendel::app
