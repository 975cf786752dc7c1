/*
 * Keeps one list of arrangement entries per copedent id, each entry tying a grid position to a
 * chord, a pool identifier and a fret, and turns those entries into voicings through the pool
 * managers. buildArrangementFromMeasures drives the list from the grid: it adds or takes over an
 * entry for each chord position and then drops entries whose slot is empty.
 * cleanupReplacedChordPools compares entries with the grid, so it must run while entries still
 * carry their old chords. syncFretValues and getVoicingFromPool read pools by entry, and
 * VLCyclingManager steps an entry through the ranked pools' cycling map and hands back a changed
 * copy without storing it.
 */
#include "core/voiceleader/arrangement_manager.h"

#include "core/finder/interval_filters.h"
#include "core/util/clock.h"
#include "core/util/log.h"

#include <algorithm>

namespace quendel {

namespace {

// A function-local static gives lookups that miss a valid reference to return without inserting a
// key into the map.
const Arrangement& emptyArrangement() {
    static const Arrangement none;
    return none;
}

// Answers only the first entry at the position; the pointer aims into the list and is only good
// until the list is next changed.
ArrangementEntry* findEntry(Arrangement& list, Position position) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const ArrangementEntry& e) {
        return e.position() == position;
    });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

// A filter stored for the position wins even when its list is empty; the chord type's intervals
// are used only when the position has no filter.
std::vector<int> entryIntervals(const ArrangementEntry& entry, const ChordFilters& filters) {
    if (const auto it = filters.find(entry.position()); it != filters.end()) return it->second;
    return chordTypeIntervals(entry.chord.type);
}

const Arrangement&
VoiceLeadingArrangementManager::getArrangement(const std::string& copedentId) const {
    // An empty id is rejected before any lookup, so no entry keyed by the empty string is ever
    // read here.
    if (copedentId.empty()) {
        logMessage("VoiceLeadingArrangementManager: No copedent ID provided");
        return emptyArrangement();
    }
    const auto it = arrangements_.find(copedentId);
    return it == arrangements_.end() ? emptyArrangement() : it->second;
}

void VoiceLeadingArrangementManager::setArrangement(const std::string& copedentId,
                                                    Arrangement entries) {
    // Move-assigns into the existing map node, so a reference earlier taken from getArrangement
    // stays valid but now shows the new entries.
    arrangements_[copedentId] = std::move(entries);
}

std::optional<ArrangementEntry>
VoiceLeadingArrangementManager::addArrangementEntry(const std::string& copedentId,
                                                    Position position, const ChordInSlot& chord,
                                                    const AddOptions& options) {
    // Nothing is created or changed when any required field is empty; the caller gets nullopt.
    if (copedentId.empty() || chord.root.empty() || chord.type.empty()) {
        logMessage(
            "VoiceLeadingArrangementManager: Missing required parameters for addArrangementEntry");
        return std::nullopt;
    }
    // operator[] creates an empty list for a copedent id not seen before.
    Arrangement& list = arrangements_[copedentId];
    if (options.preserveExisting) {
        if (ArrangementEntry* existing = findEntry(list, position)) {
            // The same chord leaves the entry untouched, including updatedAt, and a copy of it is
            // answered.
            if (existing->chord == chord) return *existing;
            // Another chord in the same slot takes over the slot's choice and string states.
            existing->chord = chord;
            existing->poolReference = chord.type;
            existing->poolIdentifier = existing->pool();
            existing->updatedAt = nowMillis();
            return *existing;
        }
    } else {
        // Without preserveExisting every entry at the position is removed, duplicates included, so
        // the appended entry is the only one there.
        std::erase_if(list, [&](const ArrangementEntry& e) { return e.position() == position; });
    }
    ArrangementEntry entry;
    entry.measureIndex = position.measureIndex;
    entry.slotIndex = position.slotIndex;
    entry.chord = chord;
    entry.poolReference = chord.type;
    entry.poolIdentifier = options.poolIdentifier;
    // With no fret given the new entry starts at fret 0.
    entry.fret = options.fret.value_or(0);
    entry.customizations = options.customizations;
    entry.createdAt = nowMillis();
    // Appending keeps insertion order; sorting is left to inArrangementOrder.
    list.push_back(entry);
    return entry;
}

bool VoiceLeadingArrangementManager::removeArrangementEntry(const std::string& copedentId,
                                                            Position position) {
    const auto it = arrangements_.find(copedentId);
    if (it == arrangements_.end()) return false;
    // erase_if answers the number removed, so true means at least one entry sat at the position.
    return std::erase_if(it->second,
                         [&](const ArrangementEntry& e) { return e.position() == position; }) > 0;
}

const ArrangementEntry*
VoiceLeadingArrangementManager::getArrangementEntryForSlot(const std::string& copedentId,
                                                           Position position) const {
    const auto it = arrangements_.find(copedentId);
    if (it == arrangements_.end()) return nullptr;
    for (const auto& entry : it->second)
        if (entry.position() == position) return &entry;
    return nullptr;
}

bool VoiceLeadingArrangementManager::replaceArrangementEntry(const std::string& copedentId,
                                                             const ArrangementEntry& entry) {
    const auto it = arrangements_.find(copedentId);
    if (it == arrangements_.end()) return false;
    // Only the first entry at the position is replaced; the whole entry is copied, and its
    // position equals the one searched for.
    ArrangementEntry* existing = findEntry(it->second, entry.position());
    if (!existing) {
        logMessage("VoiceLeadingArrangementManager: No entry found for " +
                   positionKey(entry.position()));
        return false;
    }
    *existing = entry;
    return true;
}

bool VoiceLeadingArrangementManager::clearArrangement(const std::string& copedentId) {
    // Erasing the key also ends the life of any reference getArrangement gave out for this id.
    return arrangements_.erase(copedentId) > 0;
}

std::size_t VoiceLeadingArrangementManager::removeOrphans(const std::string& copedentId,
                                                          const std::vector<Measure>& measures) {
    const auto it = arrangements_.find(copedentId);
    if (it == arrangements_.end()) return 0;
    // An entry counts as an orphan when chordAt finds no chord at its position in the given
    // measures.
    return std::erase_if(it->second, [&](const ArrangementEntry& e) {
        return chordAt(measures, e.position()) == nullptr;
    });
}

const Arrangement&
VoiceLeadingArrangementManager::buildArrangementFromMeasures(const std::vector<Measure>& measures,
                                                             const std::string& copedentId,
                                                             const BuildOptions& options) {
    // Clearing first means the lookup below never finds an old entry, so earlier frets are not
    // carried over.
    if (options.clearExisting) arrangements_[copedentId].clear();
    for (const auto& [position, chord] : getChordPositions(measures)) {
        AddOptions add;
        // The fret is copied out before addArrangementEntry changes the list, so no pointer into
        // the list is held across that change.
        if (const ArrangementEntry* existing = getArrangementEntryForSlot(copedentId, position))
            add.fret = existing->fret;
        add.preserveExisting = options.preserveExisting;
        addArrangementEntry(copedentId, position, chord, add);
    }
    // Entries from earlier builds whose slots are now empty are dropped here, after all adds.
    removeOrphans(copedentId, measures);
    // operator[] creates an empty list when the id had none, for example when every add was
    // rejected.
    return arrangements_[copedentId];
}

bool VoiceLeadingArrangementManager::syncFretValues(const std::string& copedentId,
                                                    const ChordFilters& filters, int resultsPerFret,
                                                    const Copedent& copedent,
                                                    PoolRegistryManager& pools) {
    const auto it = arrangements_.find(copedentId);
    if (it == arrangements_.end()) return false;
    bool changed = false;
    // One timestamp is taken, so every entry changed in this pass carries the same syncedAt.
    const std::int64_t now = nowMillis();
    for (auto& entry : it->second) {
        const auto& pool = pools.getPoolByIdentifier(
            copedent, entry.chord, entryIntervals(entry, filters), resultsPerFret, entry.pool());
        // An empty pool leaves the entry as it is.
        if (pool.empty()) continue;
        const bool present = std::any_of(pool.begin(), pool.end(),
                                         [&](const Voicing& v) { return v.fret == entry.fret; });
        // Example: entry at fret 5, pool voicings at frets 3 and 7: 5 is absent, so the entry
        // moves to 3, the pool's first; syncedAt is set only when the fret really changes.
        const int fret = present ? entry.fret : pool.front().fret;
        if (fret != entry.fret) {
            entry.fret = fret;
            entry.syncedAt = now;
            changed = true;
        }
    }
    return changed;
}

std::size_t VoiceLeadingArrangementManager::cleanupReplacedChordPools(
    const std::string& copedentId, const std::vector<Measure>& measures, int resultsPerFret,
    ChordPoolManager& chordPools, MultiPoolManager& multiPools) {
    const auto it = arrangements_.find(copedentId);
    if (it == arrangements_.end()) return 0;
    std::size_t deleted = 0;
    for (const auto& entry : it->second) {
        const ChordInSlot* now = chordAt(measures, entry.position());
        // Empty slots are skipped (they are orphans for removeOrphans), as are unchanged chords.
        // Because addArrangementEntry overwrites the chord in place, a replaced chord is seen only
        // if this runs before buildArrangementFromMeasures.
        if (!now || *now == entry.chord) continue;
        // A filtered chord's pool was searched with its filter, not its type's intervals.
        deleted += chordPools.deletePoolsForChord(copedentId, entry.chord, resultsPerFret);
        // Only the base pools removed by deletePoolsForChord are counted; what forgetChord drops
        // adds nothing to the total.
        multiPools.forgetChord(copedentId, entry.chord, resultsPerFret);
    }
    if (deleted > 0)
        logMessage("🧹 POOL CLEANUP: Deleted " + std::to_string(deleted) +
                   " unused pools for copedent " + copedentId);
    return deleted;
}

std::optional<Voicing> getVoicingFromPool(const ArrangementEntry& entry,
                                          const std::vector<int>& intervals, int resultsPerFret,
                                          const Copedent& copedent, bool useFavorites,
                                          PoolRegistryManager& pools) {
    std::optional<Voicing> voicing;
    if (useFavorites) {
        // The search's own answers: frets 0 to 11 only.
        const SharedVoicings extended =
            pools.getPoolByChordType(copedent, entry.chord, intervals, resultsPerFret);
        const Voicing* chosen = nullptr;
        if (extended)
            for (const auto& v : *extended) {
                // Scanning stops at the first voicing above fret 11, so later ones are never
                // looked at.
                if (v.fret > 11) break;
                // Example: entry at fret 5 and voicings at frets 2, 5, 9 picks the 5; entry at
                // fret 8 keeps the 2, the first one seen.
                if (!chosen) chosen = &v;
                if (v.fret == entry.fret) {
                    chosen = &v;
                    break;
                }
            }
        if (chosen) {
            voicing = *chosen;
            // Color button states are applied only to the copied voicing, never to the shared
            // pool.
            if (const auto* states = entry.colorStates()) applyColorButtonStates(*voicing, *states);
        }
    } else {
        voicing = pools.getVoicingByPoolAndFret(copedent, entry.chord, intervals, resultsPerFret,
                                                entry.pool(), entry.fret, entry.colorStates());
    }
    if (!voicing)
        logMessage("VoiceLeadingArrangementManager: No voicing for " + entry.chord.root + " " +
                   entry.chord.type + " (placeholder will be shown)");
    return voicing;
}

std::vector<Voicing> toResultsArray(const Arrangement& arrangement, const ChordFilters& filters,
                                    int resultsPerFret, const Copedent& copedent, bool useFavorites,
                                    PoolRegistryManager& pools) {
    std::vector<Voicing> results;
    // Results are in sorted order with missing voicings dropped, so an index into the results can
    // point at a different entry than the same index in the sorted arrangement.
    for (const auto& entry : inArrangementOrder(arrangement))
        if (auto voicing = getVoicingFromPool(entry, entryIntervals(entry, filters), resultsPerFret,
                                              copedent, useFavorites, pools))
            results.push_back(std::move(*voicing));
    return results;
}

// --- cycling ---

ArrangementEntry VLCyclingManager::cycleEntryVoicing(const ArrangementEntry& entry,
                                                     const std::vector<int>& intervals,
                                                     int resultsPerFret, const Copedent& copedent,
                                                     int direction) {
    const RankedPools pools =
        pools_.getMultiPoolsByChordType(copedent, entry.chord, intervals, resultsPerFret);
    const auto map = MultiPoolManager::createCyclingMap(pools);
    // With one choice or none there is nothing to cycle, and the entry comes back unchanged,
    // updatedAt included.
    if (map.size() <= 1) return entry;
    const auto found = std::find_if(map.begin(), map.end(), [&](const CyclingItem& item) {
        return item.pool == entry.pool() && item.fret == entry.fret;
    });
    ArrangementEntry moved = entry;
    moved.updatedAt = nowMillis();
    // An entry whose pool and fret pair is not in the map is reset to the map's first item.
    if (found == map.end()) {
        moved.poolIdentifier = map.front().pool;
        moved.fret = map.front().fret;
        moved.lastOperation = "cycle-reset";
        return moved;
    }
    const auto current = static_cast<int>(found - map.begin());
    // Any direction not below zero steps forward. Example: three items, current 2, direction +1:
    // clamp(3, 0, 2) stays at 2 but still counts as a cycle and updates updatedAt.
    const int next =
        std::clamp(current + (direction < 0 ? -1 : 1), 0, static_cast<int>(map.size()) - 1);
    moved.poolIdentifier = map[static_cast<std::size_t>(next)].pool;
    moved.fret = map[static_cast<std::size_t>(next)].fret;
    moved.lastOperation = "cycle";
    return moved;
}

CyclingInfo VLCyclingManager::getCyclingInfo(const ArrangementEntry& entry,
                                             const std::vector<int>& intervals, int resultsPerFret,
                                             const Copedent& copedent) {
    const RankedPools pools =
        pools_.getMultiPoolsByChordType(copedent, entry.chord, intervals, resultsPerFret);
    const auto map = MultiPoolManager::createCyclingMap(pools);
    CyclingInfo info;
    info.totalCount = static_cast<int>(map.size());
    const auto found = std::find_if(map.begin(), map.end(), [&](const CyclingItem& item) {
        return item.pool == entry.pool() && item.fret == entry.fret;
    });
    const bool isFound = found != map.end();
    // An entry missing from the map reports index 0 with both step flags false; an empty map gives
    // totalCount 0 and canGoNext false.
    info.currentIndex = isFound ? static_cast<int>(found - map.begin()) : 0;
    info.canGoPrevious = info.currentIndex > 0;
    info.canGoNext = isFound && info.currentIndex < info.totalCount - 1;
    info.poolInfo = entry.pool();
    // Any pool but "A" counts as an alternative.
    info.isAlternative = info.poolInfo != "A";
    return info;
}

} // namespace quendel
