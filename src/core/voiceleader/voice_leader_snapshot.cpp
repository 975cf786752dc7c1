/*
 * Compares and restores the Voice Leader's undo and redo records. The comparison looks only at the
 * fields that make up the player's work; view, playback and derived fields play no part. A restore
 * builds the next record as a copy of the snapshot and carries the live record's view and playback
 * fields into it. It then brings the arrangement service in line for the given copedent and
 * republishes the derived lists when there is an arrangement, before swapping the record in.
 */
#include "core/voiceleader/voice_leader_snapshot.h"

#include "core/voiceleader/progression_builder.h"

namespace quendel {

// The tempo, display modes, fret window, playback start and the derived `results` and
// `alternativesByStep` are not compared, so records differing only in these count as the same.
bool sameVoiceLeaderSnapshot(const VoiceLeaderState& a, const VoiceLeaderState& b) {
    return a.measures == b.measures && a.tonalCenter == b.tonalCenter &&
           a.timeSignature == b.timeSignature && a.useSharps == b.useSharps &&
           a.voiceLeadingArrangement == b.voiceLeadingArrangement &&
           a.currentCopedentId == b.currentCopedentId && a.maskedStrings == b.maskedStrings &&
           a.lockedVoicings == b.lockedVoicings &&
           a.activeIntervalFilters == b.activeIntervalFilters &&
           a.chordIntervalFilters == b.chordIntervalFilters &&
           a.selectedCustomizations == b.selectedCustomizations &&
           a.resultsPerFret == b.resultsPerFret && a.useFavorites == b.useFavorites;
}

void restoreVoiceLeaderSnapshot(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                const Copedent& copedent, const VoiceLeaderState& snapshot) {
    // Working on a copy leaves `state` untouched until the single move at the end.
    VoiceLeaderState next = snapshot;
    // What belongs to looking and listening stays as the player has it now.
    next.stringOrderReversed = state.stringOrderReversed;
    next.displayMode = state.displayMode;
    next.useSymbols = state.useSymbols;
    next.tempo = state.tempo;
    next.clickVolume = state.clickVolume;
    next.metronomeEnabled = state.metronomeEnabled;
    next.playFromMeasure = state.playFromMeasure;
    next.playFromChordInitiated = state.playFromChordInitiated;
    next.originalPlayFromMeasure = state.originalPlayFromMeasure;
    // Forced to false, so restoring a snapshot never starts playback, whatever either record held.
    next.shouldStartPlayback = false;
    next.noteDisplayMode = state.noteDisplayMode;
    next.fretStart = state.fretStart;
    next.fretRange = state.fretRange;
    next.jumpSize = state.jumpSize;
    next.useSharpsOverride = state.useSharpsOverride;
    next.loadedFileName = state.loadedFileName;
    // Clamped again because the measures now come from the snapshot while the start measure comes
    // from the live record: a start of 8 against a restored grid of 4 measures becomes 4.
    next.playFromMeasure = clampedPlayFromMeasure(next);

    auto& manager = voiceLeader.voiceLeadingArrangementManager;
    // With no arrangement, the service is cleared for this copedent, no lists are republished and
    // `currentCopedentId` keeps the snapshot's value.
    if (next.voiceLeadingArrangement.empty()) {
        manager.clearArrangement(copedent.id);
    } else {
        manager.setArrangement(copedent.id, next.voiceLeadingArrangement);
        // The restored arrangement is tied to the copedent passed in, whichever copedent the
        // snapshot recorded.
        next.currentCopedentId = copedent.id;
        publishDerivedLists(next, voiceLeader, copedent, next.useFavorites);
    }
    state = std::move(next);
}

} // namespace quendel
