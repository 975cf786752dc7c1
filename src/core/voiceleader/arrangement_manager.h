#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/progression/measure.h"
#include "core/voiceleader/arrangement_entry.h"
#include "core/voiceleader/chord_pools.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quendel {

// The interval lists of the chords, by position (a chord without its own list uses its type's).
using ChordFilters = std::map<Position, std::vector<int>>;

// The interval list of an entry: its chord's filter, else its type's intervals, else none.
std::vector<int> entryIntervals(const ArrangementEntry& entry, const ChordFilters& filters);

// Holds one arrangement per copedent id for the life of the program. The list keeps the order in
// which entries were added; consumers that need progression order sort it.
class VoiceLeadingArrangementManager {
public:
    struct AddOptions {
        std::string poolIdentifier = "A";
        std::optional<int> fret;
        EntryCustomizations customizations;
        bool preserveExisting = true;
    };
    struct BuildOptions {
        bool clearExisting = true;
        bool preserveExisting = true;
    };

    const Arrangement& getArrangement(const std::string& copedentId) const;
    void setArrangement(const std::string& copedentId, Arrangement entries);
    // Keeps an entry with the same chord, takes over one with another chord (its pool, fret and
    // string states stay) or appends a new one; answers the entry as it now stands.
    std::optional<ArrangementEntry> addArrangementEntry(const std::string& copedentId,
                                                        Position position, const ChordInSlot& chord,
                                                        const AddOptions& options);
    bool removeArrangementEntry(const std::string& copedentId, Position position);
    const ArrangementEntry* getArrangementEntryForSlot(const std::string& copedentId,
                                                       Position position) const;
    // Replaces the entry at its position; false when there is none.
    bool replaceArrangementEntry(const std::string& copedentId, const ArrangementEntry& entry);
    bool clearArrangement(const std::string& copedentId);
    // Brings the list into step with the grid and answers it.
    const Arrangement& buildArrangementFromMeasures(const std::vector<Measure>& measures,
                                                    const std::string& copedentId,
                                                    const BuildOptions& options);
    // Entries whose position no longer holds a chord are dropped; answers how many.
    std::size_t removeOrphans(const std::string& copedentId, const std::vector<Measure>& measures);
    // Moves every entry onto a voicing its pool has: the voicing at its fret, else the pool's
    // first. Answers whether any fret changed.
    bool syncFretValues(const std::string& copedentId, const ChordFilters& filters,
                        int resultsPerFret, const Copedent& copedent, PoolRegistryManager& pools);
    // Frees the pools of chords replaced in their slots, whatever interval list they were built
    // with; answers how many base pools were removed.
    std::size_t cleanupReplacedChordPools(const std::string& copedentId,
                                          const std::vector<Measure>& measures, int resultsPerFret,
                                          ChordPoolManager& chordPools,
                                          MultiPoolManager& multiPools);

private:
    std::map<std::string, Arrangement> arrangements_;
};

// The voicing an entry plays. With `useFavorites` the search's own answers (frets 0 to 11) are
// used: the voicing at the entry's fret, else the first. Nothing when the chord cannot be played.
std::optional<Voicing> getVoicingFromPool(const ArrangementEntry& entry,
                                          const std::vector<int>& intervals, int resultsPerFret,
                                          const Copedent& copedent, bool useFavorites,
                                          PoolRegistryManager& pools);

// The voicings of the entries in arrangement order, entries without a voicing left out.
std::vector<Voicing> toResultsArray(const Arrangement& arrangement, const ChordFilters& filters,
                                    int resultsPerFret, const Copedent& copedent, bool useFavorites,
                                    PoolRegistryManager& pools);

// Stepping a chord through its alternatives (the ◀ ▶ buttons).
struct CyclingInfo {
    int currentIndex = 0;
    int totalCount = 0;
    bool canGoPrevious = false;
    bool canGoNext = false;
    std::string poolInfo = "A";
    bool isAlternative = false;
};

class VLCyclingManager {
public:
    explicit VLCyclingManager(PoolRegistryManager& pools) : pools_(pools) {}
    // The entry moved one step (direction +1 or -1) through its cycling map, held at both ends.
    ArrangementEntry cycleEntryVoicing(const ArrangementEntry& entry,
                                       const std::vector<int>& intervals, int resultsPerFret,
                                       const Copedent& copedent, int direction);
    CyclingInfo getCyclingInfo(const ArrangementEntry& entry, const std::vector<int>& intervals,
                               int resultsPerFret, const Copedent& copedent);

private:
    PoolRegistryManager& pools_;
};

} // namespace quendel
