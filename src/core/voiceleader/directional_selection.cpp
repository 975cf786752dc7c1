/*
 * Moves every unlocked chord of a voice-leading arrangement to a new voicing by stepping a target
 * fret from chord to chord and taking the candidate voicing nearest that target. The step
 * functions compute targets inside an inclusive fret window: up and down wrap around it like a
 * ring, while zigzag bounces off its edges and reports the new heading.
 * applyDirectionToArrangement walks the arrangement in order with a running fret that each chosen
 * or locked chord updates. handleDirectionalSelection builds the run from the state, stores the
 * result through the arrangement manager and then publishes the derived lists.
 */
#include "core/voiceleader/directional_selection.h"

#include "core/util/clock.h"
#include "core/util/log.h"
#include "core/voiceleader/progression_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

namespace quendel {

namespace {

// The remainder taken towards the lower value, as the window arithmetic needs.
int floorMod(int value, int size) {
    const int r = value % size;
    return r < 0 ? r + size : r;
}

// A voicing matches a favourite only when its pedal, lever and mec combinations are all equal to
// the favourite's.
bool sameControls(const Voicing& voicing, const FavoriteChord& favorite) {
    return voicing.pedalCombo == favorite.pedalCombo && voicing.leverCombo == favorite.leverCombo &&
           voicing.mecCombo == favorite.mecCombo;
}

// Linear scan: the strict < keeps the earlier voicing on equal distance, and null comes back when
// no accepted voicing lies within maxDistance.
const Voicing* nearest(const std::vector<Voicing>& pool, int targetFret,
                       const std::function<bool(const Voicing&)>& accept, int maxDistance) {
    const Voicing* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (const auto& voicing : pool) {
        const int distance = std::abs(voicing.fret - targetFret);
        if (distance > maxDistance || !accept(voicing)) continue;
        if (distance < bestDistance) {
            best = &voicing;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

// Wraps as on a ring of the window's frets. For range (0, 11), fret 10 and jump 3, t is 13, giving
// 0 + floorMod(1, 12) = 1, i.e. 10 → 11 → 0 → 1.
int calculateUpTarget(int currentFret, int jump, std::pair<int, int> range) {
    if (jump == 0) return currentFret;
    const auto [min, max] = range;
    const int size = max - min + 1;
    const int t = currentFret + jump;
    return t <= max ? t : min + floorMod(t - max - 1, size);
}

// Mirror of the up case. For range (0, 11), fret 1 and jump 3, t is -2, giving 11 - floorMod(1,
// 12) = 10, i.e. 1 → 0 → 11 → 10.
int calculateDownTarget(int currentFret, int jump, std::pair<int, int> range) {
    if (jump == 0) return currentFret;
    const auto [min, max] = range;
    const int size = max - min + 1;
    const int t = currentFret - jump;
    return t >= min ? t : max - floorMod(min - t - 1, size);
}

ZigZagTarget calculateZigZagTarget(int currentFret, int jump, std::pair<int, int> range,
                                   bool goingUp) {
    if (jump == 0) return {currentFret, goingUp};
    const auto [min, max] = range;
    if (goingUp) {
        int t = currentFret + jump;
        // One bounce only, clamped at the far edge: range (0, 11), fret 10, jump 3 gives 11 - 2 =
        // 9 heading down. A jump wider than the window stops at min.
        if (t > max) {
            t = std::max(max - (t - max), min);
            return {t, false};
        }
        return {t, true};
    }
    int t = currentFret - jump;
    // Going down from fret 1 with jump 3 and min 0 gives 0 + 2 = 2, now heading up; an overshoot
    // is clamped to max.
    if (t < min) {
        t = std::min(min + (min - t), max);
        return {t, true};
    }
    return {t, false};
}

const Voicing* findNearestVoicingWithFavorites(const std::vector<Voicing>& pool, int targetFret,
                                               const std::vector<FavoriteChord>& favorites,
                                               std::string_view chordType, bool useFavorites,
                                               int threshold) {
    // With this guard, the unlimited search at the end always finds a voicing, so null comes back
    // only for an empty pool.
    if (pool.empty()) return nullptr;
    if (useFavorites) {
        std::vector<const FavoriteChord*> ofType;
        for (const auto& favorite : favorites)
            if (favorite.chordType == chordType || favorite.filteredChordName == chordType)
                ofType.push_back(&favorite);
        if (!ofType.empty()) {
            const auto isFavorite = [&](const Voicing& v) {
                return std::any_of(ofType.begin(), ofType.end(),
                                   [&](const FavoriteChord* f) { return sameControls(v, *f); });
            };
            // The favourite search is capped at threshold frets; beyond that the plain nearest
            // voicing wins even when a favourite exists farther away.
            if (const Voicing* favorite = nearest(pool, targetFret, isFavorite, threshold))
                return favorite;
        }
    }
    return nearest(
        pool, targetFret, [](const Voicing&) { return true; }, std::numeric_limits<int>::max());
}

Arrangement applyDirectionToArrangement(const Arrangement& arrangement, const ChordFilters& filters,
                                        const Copedent& copedent, const DirectionRun& run,
                                        VoiceLeader& voiceLeader) {
    // Works on an ordered copy, leaving the caller's arrangement untouched.
    Arrangement ordered = inArrangementOrder(arrangement);
    const DirectionSettings& settings = run.settings;
    int runningFret = settings.fretStart;
    // Only 'zigzag-up' starts heading up; 'zigzag-down' starts going down, and other directions
    // never read the flag.
    bool goingUp = run.direction == "zigzag-up";
    // Read once, so every entry changed in this run carries the same updatedAt.
    const std::int64_t now = nowMillis();
    std::mt19937 fallbackRandom(std::random_device{}());
    // An injected source wins; without one, a Mersenne Twister seeded from random_device supplies
    // values in [0, 1).
    const auto random = [&]() {
        return run.random ? run.random()
                          : std::uniform_real_distribution<double>(0.0, 1.0)(fallbackRandom);
    };

    for (std::size_t i = 0; i < ordered.size(); ++i) {
        ArrangementEntry& entry = ordered[i];
        // A locked entry keeps its voicing but passes its fret to the running fret, so the next
        // chord steps from the locked one.
        if (std::find(run.locked.begin(), run.locked.end(), entry.position()) != run.locked.end()) {
            runningFret = entry.fret;
            continue;
        }
        const std::vector<int> intervals = entryIntervals(entry, filters);
        // A skipped entry leaves the running fret as it was, so the next chord steps from the last
        // chosen or locked fret.
        if (intervals.empty()) {
            logMessage("DirectionalArrangementUpdater: Invalid intervals for chord");
            continue;
        }
        // With favourites the search's own answers (frets 0 to 11, one per fret) are the
        // candidates; otherwise pool A over the whole neck.
        SharedVoicings candidates =
            run.useFavorites
                ? voiceLeader.chordPoolManager.getBasePool(copedent, entry.chord, intervals, 1)
                : voiceLeader.poolRegistryManager
                      .getMultiPoolsByChordType(copedent, entry.chord, intervals,
                                                settings.resultsPerFret)
                      .A;
        // A null or empty pool also skips the entry. This keeps chosen non-null below, since a
        // non-empty pool always yields a voicing.
        if (!candidates || candidates->empty()) {
            logMessage("DirectionalArrangementUpdater: No Pool A for " + entry.chord.root + " " +
                       entry.chord.type);
            continue;
        }
        const std::vector<Voicing>& pool = *candidates;
        const Voicing* chosen = nullptr;
        // Index 0 is placed nearest fretStart without a step, so the run begins at the start fret.
        // If index 0 was locked or skipped, index 1 steps from the running fret instead.
        if (i == 0) {
            chosen = findNearestVoicingWithFavorites(pool, settings.fretStart, run.favorites,
                                                     entry.chord.type, run.useFavorites);
        } else if (run.direction == "random") {
            // Takes the floor of r × size, and the min clamp covers a source returning 1.0: size 5
            // and r = 1.0 give 5, clamped to 4.
            const auto pick = static_cast<std::size_t>(random() * static_cast<double>(pool.size()));
            chosen = &pool[std::min(pick, pool.size() - 1)];
        } else {
            // Unrecognised directions keep this target, so they pick the voicing nearest the
            // running fret.
            int target = runningFret;
            if (run.direction == "up") {
                target = calculateUpTarget(runningFret, settings.jumpSize, settings.fretRange);
            } else if (run.direction == "down") {
                target = calculateDownTarget(runningFret, settings.jumpSize, settings.fretRange);
            } else if (run.direction == "zigzag-up" || run.direction == "zigzag-down") {
                const ZigZagTarget zig = calculateZigZagTarget(runningFret, settings.jumpSize,
                                                               settings.fretRange, goingUp);
                target = zig.targetFret;
                goingUp = zig.goingUp;
            }
            chosen = findNearestVoicingWithFavorites(pool, target, run.favorites, entry.chord.type,
                                                     run.useFavorites);
        }
        entry.usePoolA();
        entry.fret = chosen->fret;
        entry.updatedAt = now;
        entry.lastDirection = run.direction;
        // The running fret follows the chosen voicing's actual fret, not the target, so each step
        // starts from what was picked.
        runningFret = chosen->fret;
    }
    return ordered;
}

VLUpdate handleDirectionalSelection(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                    const Copedent& copedent, const std::string& direction,
                                    const std::vector<FavoriteChord>& favorites,
                                    std::function<double()> random) {
    VLUpdate update;
    // An empty progression returns the default update without touching the state.
    if (getChordCount(state.measures) == 0) return update;
    // With no arrangement yet, the incremental calculation builds one first; if it is still empty
    // afterwards, there is nothing to move.
    if (direction == "generate-tab" || state.voiceLeadingArrangement.empty()) {
        update = smartRecalculateProgression(state, voiceLeader, copedent);
        if (direction == "generate-tab" || state.voiceLeadingArrangement.empty()) return update;
    }
    // The update from the recalculation, if any, is kept, so its contents are returned together
    // with changed below.
    DirectionRun run;
    run.direction = direction;
    // Aggregate order follows DirectionSettings: fretStart, fretRange, jumpSize, resultsPerFret.
    run.settings = {state.fretStart, state.fretRange, state.jumpSize, state.resultsPerFret};
    run.locked = state.lockedVoicings;
    run.useFavorites = state.useFavorites;
    run.favorites = favorites;
    run.random = std::move(random);
    state.voiceLeadingArrangement = applyDirectionToArrangement(
        state.voiceLeadingArrangement, state.chordIntervalFilters, copedent, run, voiceLeader);
    // Falls back to the given copedent's id when the state has none, and writes that id back so
    // later calls store under the same key.
    const std::string id = state.currentCopedentId.value_or(copedent.id);
    voiceLeader.voiceLeadingArrangementManager.setArrangement(id, state.voiceLeadingArrangement);
    state.currentCopedentId = id;
    // Called after state.voiceLeadingArrangement has been replaced, so it receives the updated
    // state.
    publishDerivedLists(state, voiceLeader, copedent, state.useFavorites);
    update.changed = true;
    return update;
}

VLUpdate toggleUseFavorites(VoiceLeaderState& state) {
    VLUpdate update;
    update.changed = true;
    // Only flips the flag; handleDirectionalSelection reads it on the next direction press.
    state.useFavorites = !state.useFavorites;
    update.toast(state.useFavorites ? "Favorite chord priority enabled"
                                    : "Favorite chord priority disabled",
                 "info");
    return update;
}

} // namespace quendel
