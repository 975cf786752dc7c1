#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/progression/measure.h"
#include "core/voiceleader/arrangement_entry.h"
#include "core/voiceleader/voice_leader_state.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace quendel {

// A chord's pool is every playable voicing of it on the copedent from fret 0 to fret 24: the
// voicing search's answers for frets 0 to 11, the same shapes an octave up at frets 12 to 23,
// and the open shape again at fret 24. Pools are built once and shared; a caller that may change
// a voicing gets a copy.

// The search's answers for one chord: frets 0 to 11, at most resultsPerFret per fret.
class ChordPoolManager {
public:
    SharedVoicings getBasePool(const Copedent& copedent, const ChordInSlot& chord,
                               const std::vector<int>& intervals, int resultsPerFret);
    // The extended pool of a base pool, each voicing named '<root> <type>' and given its id
    // (when `withNames`).
    static std::vector<Voicing> createExtendedVoicingPool(const std::vector<Voicing>& base,
                                                          const ChordInSlot& chord,
                                                          bool withNames = true);
    // A copy of a voicing at another fret, its notes raised by whole octaves (fret / 12).
    static Voicing createVirtualVoicing(const Voicing& voicing, int targetFret);

    bool deletePoolForChord(const std::string& copedentId, const ChordInSlot& chord,
                            const std::vector<int>& intervals, int resultsPerFret);
    // Every base pool of the chord, whatever interval list it was searched with.
    std::size_t deletePoolsForChord(const std::string& copedentId, const ChordInSlot& chord,
                                    int resultsPerFret);
    std::size_t clearPoolsForCopedent(const std::string& copedentId);
    std::size_t clearAllPools();
    std::size_t size() const { return basePools_.size(); }

private:
    using Key = std::tuple<std::string, std::string, std::string, std::vector<int>, int>;
    static Key keyFor(const std::string& copedentId, const ChordInSlot& chord,
                      const std::vector<int>& intervals, int resultsPerFret);
    std::map<Key, SharedVoicings> basePools_;
};

// The extended pool split by rank: A holds the best voicing of every fret, B the second, C the
// third (as far as resultsPerFret keeps them).
struct RankedPools {
    SharedVoicings A;
    SharedVoicings B;
    SharedVoicings C;
    SharedVoicings extended; // the whole pool, in pool order

    // The named pool; an empty list for any other name.
    const std::vector<Voicing>& pool(std::string_view name) const;
};

// One step of a chord's alternatives: a pool's voicing at a fret.
struct CyclingItem {
    std::string pool;
    int fret = 0;
    const Voicing* voicing = nullptr; // points into the ranked pools it was made from
};

// Ranked pools and the cycling order, memoised by chord, interval list and resultsPerFret.
class MultiPoolManager {
public:
    explicit MultiPoolManager(ChordPoolManager& chordPools) : chordPools_(chordPools) {}

    RankedPools createMultiPools(const Copedent& copedent, const ChordInSlot& chord,
                                 const std::vector<int>& intervals, int resultsPerFret);
    static RankedPools splitPoolsByRanking(std::vector<Voicing> extended, int resultsPerFret);
    // Frets ascending; at each fret A, then B, then C where the pool has one.
    static std::vector<CyclingItem> createCyclingMap(const RankedPools& pools);
    static const Voicing* getVoicingByPoolAndFret(const RankedPools& pools,
                                                  std::string_view poolName, int fret);
    // Forgets the ranked pools of one chord (every interval order), or all of them.
    void forgetChord(const std::string& copedentId, const ChordInSlot& chord, int resultsPerFret);
    void clearCache() { cache_.clear(); }
    std::size_t size() const { return cache_.size(); }

private:
    using Key = std::tuple<std::string, std::string, std::string, std::vector<int>, int>;
    ChordPoolManager& chordPools_;
    std::map<Key, RankedPools> cache_;
};

// The one entry point through which the Voice Leader reads pools.
class PoolRegistryManager {
public:
    PoolRegistryManager(ChordPoolManager& chordPools, MultiPoolManager& multiPools)
        : chordPools_(chordPools), multiPools_(multiPools) {}

    RankedPools getMultiPoolsByChordType(const Copedent& copedent, const ChordInSlot& chord,
                                         const std::vector<int>& intervals, int resultsPerFret);
    const std::vector<Voicing>& getPoolByIdentifier(const Copedent& copedent,
                                                    const ChordInSlot& chord,
                                                    const std::vector<int>& intervals,
                                                    int resultsPerFret,
                                                    std::string_view poolName = "A");
    // A copy of the pool's voicing at the fret, else pool A's at that fret, else pool A's first;
    // with the entry's string states applied. Nothing when pool A is empty.
    std::optional<Voicing> getVoicingByPoolAndFret(const Copedent& copedent,
                                                   const ChordInSlot& chord,
                                                   const std::vector<int>& intervals,
                                                   int resultsPerFret, std::string_view poolName,
                                                   int fret,
                                                   const ColorButtonStates* colorButtonStates);
    // The extended pool.
    SharedVoicings getPoolByChordType(const Copedent& copedent, const ChordInSlot& chord,
                                      const std::vector<int>& intervals, int resultsPerFret);
    std::size_t clearPoolsForCopedent(const std::string& copedentId);

private:
    ChordPoolManager& chordPools_;
    MultiPoolManager& multiPools_;
};

// Lays the stored string states over the voicing's notes: a stored false mutes the string, a
// stored true plays it; strings without a stored state keep theirs.
void applyColorButtonStates(Voicing& voicing, const ColorButtonStates& states);

// '<root> <type>' and the pool id '{fret}-{pedals}-{levers}-{mechanisms}-{index}'.
std::string poolVoicingId(const Voicing& voicing, std::size_t index);

} // namespace quendel
