/*
 * Builds the arrangement through voiceLeader's arrangement manager under the copedent's id, copies
 * it into the state, then has publishDerivedLists fill the results and one pool of alternatives
 * per grid chord. smartRecalculateProgression updates the manager's existing arrangement step by
 * step, while handleCalculate either registers a given arrangement or rebuilds from a cleared one.
 * If any step throws, the error is logged, a toast is set and clearPublished empties everything
 * published. A chord with an empty pool is reported through the kImpossibleChords toast.
 */
#include "core/voiceleader/progression_builder.h"

#include "core/util/log.h"

#include <exception>

namespace quendel {

namespace {

constexpr const char* kImpossibleChords =
    "Some chords are impossible in this copedent. Find it in Tablature to see Options";

// Arrangement, copedent id, results and alternatives are reset together, so no derived list
// outlives the arrangement it came from.
void clearPublished(VoiceLeaderState& state) {
    state.voiceLeadingArrangement.clear();
    state.currentCopedentId.reset();
    state.results = std::vector<Voicing>{};
    state.alternativesByStep = std::vector<SharedVoicings>{};
}

} // namespace

std::vector<int> convertToStringIds(const Copedent& copedent) {
    std::vector<int> ids;
    for (const auto& string : copedent.strings)
        ids.push_back(string.id);
    return ids;
}

// Results come from the arrangement. Alternatives follow the grid's chord order from
// getChordPositions, one pool per chord, each drawn with that slot's intervals. The return is true
// as soon as any pool is empty, but every pool is still collected.
bool publishDerivedLists(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                         const Copedent& copedent, bool useFavorites) {
    state.results = toResultsArray(state.voiceLeadingArrangement, state.chordIntervalFilters,
                                   state.resultsPerFret, copedent, useFavorites,
                                   voiceLeader.poolRegistryManager);
    std::vector<SharedVoicings> alternatives;
    bool anyEmpty = false;
    for (const auto& [position, chord] : getChordPositions(state.measures)) {
        const auto pool = voiceLeader.chordPoolManager.getBasePool(
            copedent, chord, chordIntervalsAt(state, position, chord.type), state.resultsPerFret);
        anyEmpty = anyEmpty || pool->empty();
        alternatives.push_back(pool);
    }
    state.alternativesByStep = std::move(alternatives);
    return anyEmpty;
}

VLUpdate smartRecalculateProgression(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                     const Copedent& copedent,
                                     const std::vector<Measure>* measures) {
    VLUpdate update;
    update.changed = true;
    // The given grid replaces the state's before anything else reads it.
    if (measures) state.measures = *measures;
    auto& manager = voiceLeader.voiceLeadingArrangementManager;
    const std::string& id = copedent.id;
    // An empty grid skips the manager pipeline and clears both the service and the published
    // lists.
    if (getChordCount(state.measures) == 0) {
        // Nothing stays behind in the service for a chord placed later in an emptied slot.
        manager.clearArrangement(id);
        clearPublished(state);
        return update;
    }
    try {
        // The steps run in this order: drop the pools of replaced chords, remove entries whose
        // slots no longer match, build entries for the grid with options {false, true} (where
        // handleCalculate passes {true, true}), align fret values with the filters, and only then
        // copy the result into the state.
        manager.cleanupReplacedChordPools(id, state.measures, state.resultsPerFret,
                                          voiceLeader.chordPoolManager,
                                          voiceLeader.multiPoolManager);
        manager.removeOrphans(id, state.measures);
        manager.buildArrangementFromMeasures(state.measures, id, {false, true});
        manager.syncFretValues(id, state.chordIntervalFilters, state.resultsPerFret, copedent,
                               voiceLeader.poolRegistryManager);
        state.voiceLeadingArrangement = manager.getArrangement(id);
        state.currentCopedentId = id;
        // The incremental path honours state.useFavorites, whereas handleCalculate always passes
        // false.
        if (publishDerivedLists(state, voiceLeader, copedent, state.useFavorites))
            update.toast(kImpossibleChords, "error");
    } catch (const std::exception& e) {
        logMessage(std::string("ProgressionBuilder: Error refreshing progression: ") + e.what());
        update.toast("Error refreshing progression", "error");
        clearPublished(state);
    }
    return update;
}

VLUpdate handleCalculate(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                         const Copedent& copedent,
                         const std::optional<Arrangement>& preserveArrangement) {
    VLUpdate update;
    update.stopPlayback = true;
    // A loaded arrangement is kept whatever its size; a fresh build needs two chords.
    if (!preserveArrangement && getChordCount(state.measures) < 2) {
        update.toast("Please add at least two chords to your progression.", "error");
        return update;
    }
    update.changed = true;
    auto& manager = voiceLeader.voiceLeadingArrangementManager;
    const std::string& id = copedent.id;
    try {
        if (preserveArrangement) {
            // A preserved arrangement is stored as given, with no rebuild and no fret sync.
            manager.setArrangement(id, *preserveArrangement);
        } else {
            manager.clearArrangement(id);
            manager.buildArrangementFromMeasures(state.measures, id, {true, true});
            manager.syncFretValues(id, state.chordIntervalFilters, state.resultsPerFret, copedent,
                                   voiceLeader.poolRegistryManager);
        }
        const Arrangement& arrangement = manager.getArrangement(id);
        // On this path only the arrangement and the copedent id are reset in the state; results
        // and alternatives are not touched here.
        if (arrangement.empty()) {
            update.toast("Could not generate arrangement from progression", "error");
            state.voiceLeadingArrangement.clear();
            state.currentCopedentId.reset();
            return update;
        }
        state.voiceLeadingArrangement = arrangement;
        state.currentCopedentId = id;
        if (publishDerivedLists(state, voiceLeader, copedent, false))
            update.toast(kImpossibleChords, "error");
    } catch (const std::exception& e) {
        logMessage(std::string("ProgressionBuilder V2: Arrangement generation failed: ") +
                   e.what());
        update.toast("Could not calculate chord progression", "error");
        clearPublished(state);
    }
    return update;
}

} // namespace quendel
