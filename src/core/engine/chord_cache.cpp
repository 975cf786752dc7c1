/*
 * Stores voicing searches keyed by copedent id, root without octave, sorted intervals and results
 * per fret. Each `find` takes one of three paths. With no entry, it searches, stores the positions
 * and returns fresh records. With an entry holding only positions, it builds records, stores them
 * and returns a copy. Once records are stored, later finds copy them. One mutex guards entries and
 * listeners, but searching, building records and calling listeners happen outside it. Each clear
 * erases entries under the lock, then notifies listeners with the copedent id, or with nothing for
 * a full clear.
 */
#include "core/engine/chord_cache.h"

#include "core/util/clock.h"

#include <algorithm>

namespace quendel {

ChordCache::Key ChordCache::keyFor(const Copedent& copedent, std::string_view root,
                                   const std::vector<int>& intervals, int resultsPerFret) {
    Key key;
    key.copedentId = copedent.id;
    // Trailing digits are stripped, so "C#4" and "C#3" share the key "C#".
    while (!root.empty() && root.back() >= '0' && root.back() <= '9')
        root.remove_suffix(1);
    key.root = std::string(root);
    key.kind = "intervals";
    key.intervals = intervals;
    // {7, 4, 0} and {0, 4, 7} map to the same entry; the search itself still receives the caller's
    // order.
    std::sort(key.intervals.begin(), key.intervals.end());
    key.resultsPerFret = resultsPerFret;
    return key;
}

std::vector<Voicing> ChordCache::find(const Copedent& copedent, std::string_view root,
                                      const std::vector<int>& intervals, int resultsPerFret) {
    Key key = keyFor(copedent, root, intervals, resultsPerFret);
    std::shared_ptr<const ChordPositions> answer;
    std::shared_ptr<const std::vector<Voicing>> records;
    {
        std::lock_guard lock(mutex_);
        if (auto it = entries_.find(key); it != entries_.end()) {
            // A hit updates the last-use time and hit count even when records are then built
            // outside the lock.
            it->second.timeLastUsed = nowMillis();
            ++it->second.hitCount;
            answer = it->second.answer;
            records = it->second.records;
        }
    }
    // Records are written and copied outside the lock: stored answers never change.
    if (records) return *records;
    // This is the second request: the positions are stored but records are not yet.
    if (answer) {
        records = std::make_shared<const std::vector<Voicing>>(answer->voicings());
        std::lock_guard lock(mutex_);
        // Unless the entry was cleared and searched afresh meanwhile.
        if (auto it = entries_.find(key); it != entries_.end() && it->second.answer == answer)
            it->second.records = records;
        return *records;
    }
    // The search runs unlocked. If two first requests for one key overlap, both search and the
    // later store replaces the earlier.
    answer = std::make_shared<const ChordPositions>(
        findChordPositions(copedent, root, intervals, resultsPerFret));
    std::vector<Voicing> results = answer->voicings();
    Entry entry;
    entry.answer = std::move(answer);
    entry.timeStored = entry.timeLastUsed = nowMillis();
    entry.copedentId = key.copedentId;
    entry.root = key.root;
    entry.type = key.kind;
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::move(key), std::move(entry));
    return results;
}

std::size_t ChordCache::clearForCopedent(const std::string& copedentId) {
    std::size_t removed = 0;
    {
        std::lock_guard lock(mutex_);
        // `erase_if` on a map returns how many entries it removed.
        removed = std::erase_if(
            entries_, [&](const auto& item) { return item.second.copedentId == copedentId; });
    }
    // Listeners are told even when no entry was removed.
    notify(copedentId);
    return removed;
}

std::size_t ChordCache::clearAll() {
    std::size_t removed = 0;
    {
        std::lock_guard lock(mutex_);
        removed = entries_.size();
        entries_.clear();
    }
    notify(std::nullopt);
    return removed;
}

std::size_t ChordCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::optional<ChordCache::Entry> ChordCache::entry(const Key& key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

int ChordCache::addClearListener(ClearListener listener) {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and only increase, so a removed id is never handed out again.
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void ChordCache::removeClearListener(int id) {
    std::lock_guard lock(mutex_);
    // An unknown id removes nothing.
    std::erase_if(listeners_, [&](const auto& l) { return l.first == id; });
}

void ChordCache::notify(const std::optional<std::string>& copedentId) {
    // Listeners are copied under the lock and called after it is released. The mutex is not
    // recursive, so a listener that calls `find` or removes itself would otherwise deadlock.
    std::vector<ClearListener> listeners;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, listener] : listeners_)
            listeners.push_back(listener);
    }
    // Outside the lock: a listener may search again.
    for (const auto& listener : listeners)
        listener(copedentId);
}

ChordCache& chordCache() {
    // A function-local static is built once, on first use, and its construction is thread-safe in
    // C++.
    static ChordCache cache;
    return cache;
}

std::vector<Voicing> findChordVoicingsWithCache(const Copedent& copedent, std::string_view root,
                                                const std::vector<int>& intervals,
                                                int resultsPerFret) {
    return chordCache().find(copedent, root, intervals, resultsPerFret);
}

std::size_t clearChordCacheForCopedent(const std::string& copedentId) {
    return chordCache().clearForCopedent(copedentId);
}

std::size_t clearEntireChordCache() {
    return chordCache().clearAll();
}

int addChordCacheClearListener(ChordCache::ClearListener listener) {
    return chordCache().addClearListener(std::move(listener));
}

void removeChordCacheClearListener(int id) {
    chordCache().removeClearListener(id);
}

} // namespace quendel
