/*
 * Applies a Voice Leader record or a progression to the live state and returns a VLUpdate carrying
 * toasts and flags. executeProgressiveVLLoad extracts the checked state, fills a copy of the
 * current state, clears chord caches and the copedent's pools, runs handleCalculate on the copy
 * and assigns it to `state` only if the build left an arrangement. loadProgressionIntoState starts
 * from resetTablatureOnly's update and then replaces the grid fields in place.
 */
#include "core/voiceleader/vl_file_loading.h"

#include "core/engine/chord_cache.h"
#include "core/util/clock.h"
#include "core/voiceleader/progression_builder.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/voice_leader_operations.h"

namespace quendel {

namespace {

// Chord count above which the success toast gains timing: 65 chords add a note such as "(65 chords
// in 120ms)".
constexpr int kChordsWorthATimingNote = 64;

} // namespace

// All work happens on `next`; `state` is touched only on success. stopPlayback is set even on the
// failure returns, and migration is stamped with the current time rather than `startedAtMillis`,
// which only feeds the timing note.
VLUpdate executeProgressiveVLLoad(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                  const Copedent& copedent, const Json& record,
                                  std::int64_t startedAtMillis) {
    VLUpdate update;
    // Playback stops before anything of the old work is replaced.
    update.stopPlayback = true;
    ExtractedVLState extracted = extractVLState(record, nowMillis());
    if (!extracted.state) {
        update.toast("Error loading VL file: " + extracted.error, "error");
        return update;
    }
    LoadedVLState& loaded = *extracted.state;

    // The grid and settings go in first: the build reads them.
    VoiceLeaderState next = state;
    next.measures = loaded.measures;
    next.tonalCenter = loaded.tonalCenter;
    next.timeSignature = loaded.timeSignature;
    next.tempo = loaded.tempo;
    next.displayMode = loaded.displayMode;
    next.useSymbols = loaded.useSymbols;
    next.useSharps = loaded.useSharps;
    next.resultsPerFret = loaded.resultsPerFret;
    next.chordIntervalFilters = loaded.chordIntervalFilters;
    next.clickVolume = loaded.clickVolume;
    next.voiceLeadingArrangement = loaded.voiceLeadingArrangement;
    next.maskedStrings = loaded.maskedStrings;
    next.lockedVoicings = loaded.lockedVoicings;
    next.playFromMeasure = loaded.playFromMeasure;
    // Play-from state, customizations, results, alternatives and the current copedent id are reset
    // so nothing of the old work survives.
    next.playFromChordInitiated = false;
    next.originalPlayFromMeasure.reset();
    next.loadedFileName = loaded.loadedFileName;
    next.selectedCustomizations.clear();
    next.results.reset();
    next.alternativesByStep.reset();
    next.currentCopedentId.reset();

    // Pools are made afresh, so the loaded filters take effect.
    clearEntireChordCache();
    voiceLeader.multiPoolManager.clearCache();
    voiceLeader.poolRegistryManager.clearPoolsForCopedent(copedent.id);

    if (!loaded.voiceLeadingArrangement.empty()) {
        // The stored entries are registered unchanged: never re-snapped.
        const VLUpdate build =
            handleCalculate(next, voiceLeader, copedent, loaded.voiceLeadingArrangement);
        // The build is taken as failed when it leaves the arrangement empty; the message of the
        // last error toast becomes the reason, else a generic one.
        if (next.voiceLeadingArrangement.empty()) {
            std::string reason = "the arrangement could not be built";
            for (const auto& t : build.toasts)
                if (t.type == "error") reason = t.message;
            update.toast("Error loading VL file: " + reason, "error");
            return update;
        }
        // The loaded arrangement, masks, locks and play-from measure are set again after the
        // build, so whatever handleCalculate wrote to them is replaced by the saved values; the
        // copedent id comes from the file or, failing that, the given copedent.
        next.voiceLeadingArrangement = loaded.voiceLeadingArrangement;
        next.currentCopedentId = loaded.copedentId.value_or(copedent.id);
        next.maskedStrings = loaded.maskedStrings;
        next.lockedVoicings = loaded.lockedVoicings;
        next.playFromMeasure = loaded.playFromMeasure;
    } else {
        // An empty arrangement clears this copedent's stored arrangement so no old tablature stays
        // registered.
        voiceLeader.voiceLeadingArrangementManager.clearArrangement(copedent.id);
    }

    state = std::move(next);
    update.changed = true;
    const int chords = getChordCount(state.measures);
    std::string note;
    // The max with 0 keeps a clock that stepped backwards from printing a negative duration.
    if (chords > kChordsWorthATimingNote)
        note = " (" + std::to_string(chords) + " chords in " +
               std::to_string(std::max<std::int64_t>(0, nowMillis() - startedAtMillis)) + "ms)";
    update.toast("Loaded VL arrangement: " + loaded.loadedFileName.value_or("") + note, "success");
    return update;
}

// The reset's update is the base, so its effects and the success toast leave together; empty
// progression measures become the default grid, optional fields change only when present, and the
// play-from measure is set to 1.
VLUpdate loadProgressionIntoState(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                  const ProgressionToLoad& progression,
                                  const std::string& successToast) {
    // The arrangement of the old grid goes in the same update as the grid itself.
    VLUpdate update = resetTablatureOnly(state, voiceLeader);
    state.measures = progression.measures.empty() ? defaultMeasures() : progression.measures;
    if (progression.timeSignature) state.timeSignature = *progression.timeSignature;
    if (progression.tonalCenter) state.tonalCenter = *progression.tonalCenter;
    if (progression.tempo) state.tempo = *progression.tempo;
    state.loadedFileName = progression.name;
    // Locks and customization choices belonged to the chords of the old grid.
    state.lockedVoicings.clear();
    state.selectedCustomizations.clear();
    state.playFromMeasure = 1;
    state.playFromChordInitiated = false;
    state.originalPlayFromMeasure.reset();
    update.toast(successToast, "success");
    return update;
}

} // namespace quendel
