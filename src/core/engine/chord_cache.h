#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/engine/voicing_search.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// Remembered voicing searches, shared by every mode for the life of the program. Every caller
// gets records of its own, so a caller that edits its results never changes a stored answer.
// A first request writes records for its caller only and stores the answer as positions; a
// repeated one writes the records once more and keeps them, and later ones copy them (quicker
// than writing them). Entries stay until they are cleared; a copedent saved over an existing id
// must be cleared, since entries are found by copedent id.
class ChordCache {
public:
    struct Key {
        std::string copedentId;
        std::string root;           // without octave
        std::string kind;           // always "intervals"
        std::vector<int> intervals; // sorted ascending
        int resultsPerFret = 0;

        auto operator<=>(const Key&) const = default;
    };

    struct Entry {
        std::shared_ptr<const ChordPositions> answer;
        std::shared_ptr<const std::vector<Voicing>> records; // kept from the first repeat on
        std::int64_t timeStored = 0;
        std::int64_t timeLastUsed = 0;
        int hitCount = 0;
        std::string copedentId;
        std::string root;
        std::string type;
    };

    std::vector<Voicing> find(const Copedent& copedent, std::string_view root,
                              const std::vector<int>& intervals, int resultsPerFret);
    std::size_t clearForCopedent(const std::string& copedentId);
    std::size_t clearAll();

    std::size_t size() const;
    std::optional<Entry> entry(const Key& key) const; // a copy, to look at
    static Key keyFor(const Copedent& copedent, std::string_view root,
                      const std::vector<int>& intervals, int resultsPerFret);

    // Called after every clear with the copedent id, or with nothing when everything was
    // cleared; the Voice Leader drops its stored pools there. Answers an id for removal.
    using ClearListener = std::function<void(const std::optional<std::string>& copedentId)>;
    int addClearListener(ClearListener listener);
    void removeClearListener(int id);

private:
    void notify(const std::optional<std::string>& copedentId);

    mutable std::mutex mutex_;
    std::map<Key, Entry> entries_;
    std::vector<std::pair<int, ClearListener>> listeners_;
    int nextListenerId_ = 1;
};

// The one cache of the program.
ChordCache& chordCache();

// findChordVoicings through the cache: a repeated (copedent id, root name, intervals, results
// per fret) search is a lookup and a copy.
std::vector<Voicing> findChordVoicingsWithCache(const Copedent& copedent, std::string_view root,
                                                const std::vector<int>& intervals,
                                                int resultsPerFret);

// Remove that copedent's entries (or all entries) and answer how many there were.
std::size_t clearChordCacheForCopedent(const std::string& copedentId);
std::size_t clearEntireChordCache();

int addChordCacheClearListener(ChordCache::ClearListener listener);
void removeChordCacheClearListener(int id);

} // namespace quendel
