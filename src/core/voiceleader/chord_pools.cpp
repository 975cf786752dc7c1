/*
 * Builds and memoises every voicing of a chord on a copedent, and serves them through one
 * registry. ChordPoolManager runs the voicing search once per copedent, chord, sorted interval
 * list and resultsPerFret, and keeps the result as a shared, immutable base pool. MultiPoolManager
 * extends that pool an octave up, splits it by rank into pools A, B and C, and memoises the
 * result. PoolRegistryManager reads both layers and hands out references into the shared vectors,
 * or copies when a caller will change a voicing. Pools are shared pointers to const vectors, so
 * copying a RankedPools copies only the pointers.
 */
#include "core/voiceleader/chord_pools.h"

#include "core/engine/chord_cache.h"
#include "core/engine/octave_shift.h"
#include "core/util/log.h"
#include "core/util/text.h"

#include <algorithm>
#include <exception>

namespace quendel {

namespace {

// Returned by reference when a pool is missing or empty, so callers always get a reference that
// stays valid.
const std::vector<Voicing>& emptyVoicings() {
    static const std::vector<Voicing> none;
    return none;
}

SharedVoicings shared(std::vector<Voicing> voicings) {
    return std::make_shared<const std::vector<Voicing>>(std::move(voicings));
}

// Base-pool keys use the sorted intervals, so {4, 0, 7} and {0, 4, 7} share one search.
std::vector<int> sortedCopy(std::vector<int> intervals) {
    std::sort(intervals.begin(), intervals.end());
    return intervals;
}

void nameVoicing(Voicing& voicing, const ChordInSlot& chord, std::size_t index) {
    voicing.chordName = chord.root + " " + chord.type;
    voicing.id = poolVoicingId(voicing, index);
}

} // namespace

// The trailing index tells apart voicings that have the same fret and the same pedal, lever and
// mechanism combos.
std::string poolVoicingId(const Voicing& voicing, std::size_t index) {
    return std::to_string(voicing.fret) + "-" + concatenated(voicing.pedalCombo) + "-" +
           concatenated(voicing.leverCombo) + "-" + concatenated(voicing.mecCombo) + "-" +
           std::to_string(index);
}

void applyColorButtonStates(Voicing& voicing, const ColorButtonStates& states) {
    for (auto& note : voicing.notes)
        if (const auto stored = states.get(ColorButtonStates::keyFor(note.stringId)))
            note.isPlayedInVoicing = *stored;
}

// --- base pools ---

ChordPoolManager::Key ChordPoolManager::keyFor(const std::string& copedentId,
                                               const ChordInSlot& chord,
                                               const std::vector<int>& intervals,
                                               int resultsPerFret) {
    return {copedentId, chord.root, chord.type, sortedCopy(intervals), resultsPerFret};
}

SharedVoicings ChordPoolManager::getBasePool(const Copedent& copedent, const ChordInSlot& chord,
                                             const std::vector<int>& intervals,
                                             int resultsPerFret) {
    // An empty interval list gives an empty pool without searching and without caching it.
    if (intervals.empty()) return shared({});
    const Key key = keyFor(copedent.id, chord, intervals, resultsPerFret);
    // A cache hit returns the same shared vector, so every caller sees one copy.
    if (auto it = basePools_.find(key); it != basePools_.end()) return it->second;
    // The root is always searched in octave 4.
    std::vector<Voicing> voicings;
    try {
        voicings =
            findChordVoicingsWithCache(copedent, chord.root + "4", intervals, resultsPerFret);
    } catch (const std::exception& e) {
        // A root that is no note (from a file) has no voicings.
        logMessage(std::string("ChordPoolManager: Error getting pool for chord type: ") + e.what());
        // A failed search is not cached, so the next call searches again.
        return shared({});
    }
    for (std::size_t i = 0; i < voicings.size(); ++i)
        nameVoicing(voicings[i], chord, i);
    SharedVoicings pool = shared(std::move(voicings));
    basePools_.emplace(key, pool);
    return pool;
}

Voicing ChordPoolManager::createVirtualVoicing(const Voicing& voicing, int targetFret) {
    Voicing copy = voicing;
    copy.fret = targetFret;
    // The octave count comes from the target fret itself, not from the distance moved. A fret-3
    // voicing moved to fret 15 is raised 15 / 12 = 1 octave, and an open voicing moved to fret 24
    // is raised 2. Notes without a final note are left as they are.
    const int octaves = targetFret / 12;
    for (auto& note : copy.notes) {
        if (!note.finalNote) continue;
        for (int i = 0; i < octaves; ++i)
            note.finalNote = shiftNoteUpOctave(*note.finalNote);
    }
    return copy;
}

std::vector<Voicing> ChordPoolManager::createExtendedVoicingPool(const std::vector<Voicing>& base,
                                                                 const ChordInSlot& chord,
                                                                 bool withNames) {
    std::vector<Voicing> pool;
    if (base.empty()) return pool;
    pool.reserve(base.size() * 2 + 1);
    // The pool is ordered as the base voicings, then each of them 12 frets up, then the first open
    // voicing at fret 24. That gives at most 2n + 1 voicings, the size reserved above.
    pool.insert(pool.end(), base.begin(), base.end());
    for (const auto& voicing : base)
        pool.push_back(createVirtualVoicing(voicing, voicing.fret + 12));
    const auto open =
        std::find_if(base.begin(), base.end(), [](const Voicing& v) { return v.fret == 0; });
    if (open != base.end()) pool.push_back(createVirtualVoicing(*open, 24));
    // Names and ids are reassigned by position in the extended pool. For example, a base of 5 with
    // one open shape gives ids ending 0 to 10, replacing the base ids in these copies.
    if (withNames)
        for (std::size_t i = 0; i < pool.size(); ++i)
            nameVoicing(pool[i], chord, i);
    return pool;
}

bool ChordPoolManager::deletePoolForChord(const std::string& copedentId, const ChordInSlot& chord,
                                          const std::vector<int>& intervals, int resultsPerFret) {
    return basePools_.erase(keyFor(copedentId, chord, intervals, resultsPerFret)) > 0;
}

// Unlike deletePoolForChord, this ignores the interval list and removes every base pool of the
// chord at this resultsPerFret.
std::size_t ChordPoolManager::deletePoolsForChord(const std::string& copedentId,
                                                  const ChordInSlot& chord, int resultsPerFret) {
    return std::erase_if(basePools_, [&](const auto& item) {
        const auto& [id, root, type, intervals, perFret] = item.first;
        return id == copedentId && root == chord.root && type == chord.type &&
               perFret == resultsPerFret;
    });
}

std::size_t ChordPoolManager::clearPoolsForCopedent(const std::string& copedentId) {
    return std::erase_if(basePools_,
                         [&](const auto& item) { return std::get<0>(item.first) == copedentId; });
}

std::size_t ChordPoolManager::clearAllPools() {
    const std::size_t count = basePools_.size();
    basePools_.clear();
    return count;
}

// --- ranked pools ---

const std::vector<Voicing>& RankedPools::pool(std::string_view name) const {
    const SharedVoicings* chosen = name == "A" ? &A : name == "B" ? &B : name == "C" ? &C : nullptr;
    // An unknown name, or a pool that was never set, gives the shared empty list.
    return chosen && *chosen ? **chosen : emptyVoicings();
}

RankedPools MultiPoolManager::splitPoolsByRanking(std::vector<Voicing> extended,
                                                  int resultsPerFret) {
    RankedPools pools;
    // With one result per fret there is nothing to rank, so A is the extended pool itself (the
    // same pointer) and B and C are empty.
    if (resultsPerFret <= 1) {
        pools.extended = shared(std::move(extended));
        pools.A = pools.extended;
        pools.B = shared({});
        pools.C = shared({});
        return pools;
    }
    // Frets in order of first appearance; within a fret the voicings keep their pool order.
    std::vector<int> frets;
    std::map<int, std::vector<const Voicing*>> byFret;
    // The pointers point into `extended`, which is not touched until it is moved at the end, after
    // a, b and c hold their copies.
    for (const auto& voicing : extended) {
        auto& group = byFret[voicing.fret];
        if (group.empty()) frets.push_back(voicing.fret);
        group.push_back(&voicing);
    }
    std::vector<Voicing> a, b, c;
    // Example with resultsPerFret 2 and frets [3, 3, 5, 3]: A gets the first fret-3 and the fret-5
    // voicing, and B gets the second fret-3 one. The third fret-3 voicing stays only in the
    // extended pool.
    for (int fret : frets) {
        const auto& group = byFret[fret];
        a.push_back(*group[0]);
        if (group.size() > 1) b.push_back(*group[1]);
        if (group.size() > 2 && resultsPerFret >= 3) c.push_back(*group[2]);
    }
    pools.A = shared(std::move(a));
    pools.B = shared(std::move(b));
    pools.C = shared(std::move(c));
    pools.extended = shared(std::move(extended));
    return pools;
}

std::vector<CyclingItem> MultiPoolManager::createCyclingMap(const RankedPools& pools) {
    std::map<int, std::vector<CyclingItem>> byFret;
    // Looping over the pool names outside means each fret lists A before B before C; the map puts
    // the frets in ascending order.
    for (const char* name : {"A", "B", "C"})
        for (const auto& voicing : pools.pool(name))
            byFret[voicing.fret].push_back({name, voicing.fret, &voicing});
    std::vector<CyclingItem> items;
    for (auto& [fret, group] : byFret)
        items.insert(items.end(), group.begin(), group.end());
    return items;
}

const Voicing* MultiPoolManager::getVoicingByPoolAndFret(const RankedPools& pools,
                                                         std::string_view poolName, int fret) {
    for (const auto& voicing : pools.pool(poolName))
        if (voicing.fret == fret) return &voicing;
    return nullptr;
}

RankedPools MultiPoolManager::createMultiPools(const Copedent& copedent, const ChordInSlot& chord,
                                               const std::vector<int>& intervals,
                                               int resultsPerFret) {
    // A resultsPerFret of 0 or below is treated as 1, both for the cache key and for the base
    // search.
    const int perFret = std::max(1, resultsPerFret);
    // This key keeps the intervals as given, so two orders of one chord become two cache entries
    // over the same shared base pool.
    Key key{copedent.id, chord.root, chord.type, intervals, perFret};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    RankedPools pools;
    if (intervals.empty()) {
        logMessage("MultiPoolManager: intervals parameter must be a non-empty array");
        // Empty intervals give empty ranked pools, and these are cached.
        pools = splitPoolsByRanking({}, perFret);
    } else {
        try {
            const SharedVoicings base =
                chordPools_.getBasePool(copedent, chord, intervals, perFret);
            pools = splitPoolsByRanking(ChordPoolManager::createExtendedVoicingPool(*base, chord),
                                        perFret);
        } catch (const std::exception& e) {
            logMessage(std::string("MultiPoolManager: Error getting pool for chord type: ") +
                       e.what());
            // Failures are returned without caching, so a later call tries again.
            return splitPoolsByRanking({}, perFret);
        }
    }
    cache_.emplace(std::move(key), pools);
    return pools;
}

void MultiPoolManager::forgetChord(const std::string& copedentId, const ChordInSlot& chord,
                                   int resultsPerFret) {
    std::erase_if(cache_, [&](const auto& item) {
        const auto& [id, root, type, intervals, perFret] = item.first;
        // Any interval list matches, and the clamp mirrors the key built in createMultiPools.
        return id == copedentId && root == chord.root && type == chord.type &&
               perFret == std::max(1, resultsPerFret);
    });
}

// --- the registry ---

RankedPools PoolRegistryManager::getMultiPoolsByChordType(const Copedent& copedent,
                                                          const ChordInSlot& chord,
                                                          const std::vector<int>& intervals,
                                                          int resultsPerFret) {
    return multiPools_.createMultiPools(copedent, chord, intervals, resultsPerFret);
}

const std::vector<Voicing>&
PoolRegistryManager::getPoolByIdentifier(const Copedent& copedent, const ChordInSlot& chord,
                                         const std::vector<int>& intervals, int resultsPerFret,
                                         std::string_view poolName) {
    // The ranked pools stay in the store, so the reference outlives this call.
    const RankedPools pools =
        multiPools_.createMultiPools(copedent, chord, intervals, resultsPerFret);
    const auto& list = pools.pool(poolName);
    return list.empty() ? emptyVoicings() : list;
}

std::optional<Voicing>
PoolRegistryManager::getVoicingByPoolAndFret(const Copedent& copedent, const ChordInSlot& chord,
                                             const std::vector<int>& intervals, int resultsPerFret,
                                             std::string_view poolName, int fret,
                                             const ColorButtonStates* colorButtonStates) {
    const RankedPools pools =
        multiPools_.createMultiPools(copedent, chord, intervals, resultsPerFret);
    const Voicing* voicing = MultiPoolManager::getVoicingByPoolAndFret(pools, poolName, fret);
    // Only a pool other than A falls back to A at the same fret; for A that lookup has already
    // been done.
    if (!voicing && poolName != "A") {
        logMessage("PoolRegistryManager: No voicing found in pool " + std::string(poolName) +
                   " at fret " + std::to_string(fret) + " for " + chord.root + " " + chord.type);
        voicing = MultiPoolManager::getVoicingByPoolAndFret(pools, "A", fret);
    }
    if (!voicing) {
        const auto& a = pools.pool("A");
        if (a.empty()) return std::nullopt;
        // The first voicing of A belongs to the first fret in pool order, which is the base pool's
        // first voicing.
        voicing = &a.front();
        logMessage("PoolRegistryManager: Emergency fallback: Using Pool A first voicing at fret " +
                   std::to_string(voicing->fret));
    }
    // The states are applied to a copy, so the shared pool is never changed.
    Voicing copy = *voicing;
    if (colorButtonStates) applyColorButtonStates(copy, *colorButtonStates);
    return copy;
}

SharedVoicings PoolRegistryManager::getPoolByChordType(const Copedent& copedent,
                                                       const ChordInSlot& chord,
                                                       const std::vector<int>& intervals,
                                                       int resultsPerFret) {
    return multiPools_.createMultiPools(copedent, chord, intervals, resultsPerFret).extended;
}

std::size_t PoolRegistryManager::clearPoolsForCopedent(const std::string& copedentId) {
    // An empty copedent id is refused rather than matching nothing.
    if (copedentId.empty()) {
        logMessage("PoolRegistryManager: No copedent ID provided for clearPoolsForCopedent");
        return 0;
    }
    // Only the base pools are cleared; the ranked pools memoised by MultiPoolManager stay.
    return chordPools_.clearPoolsForCopedent(copedentId);
}

} // namespace quendel
