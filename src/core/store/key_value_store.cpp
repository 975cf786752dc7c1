/*
 * Holds the entries in a vector of key-value pairs kept in first-write order and found by a linear
 * scan, so keys() needs no sorting. Every write passes through refuse(), which lets tests make
 * writes fail for good or after a count. apply() copies the entries first and puts them back when
 * any change in the batch is refused.
 */
#include "core/store/key_value_store.h"

#include <algorithm>

namespace quendel {
namespace {

// One shared result for every simulated refusal, so every refused write reports the same sentence.
const StoreResult kWriteRefused{false, "the store refused the write"};

} // namespace

std::optional<std::string> MemoryStore::get(const std::string& key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e.first == key; });
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

// Answers true when this write must fail. setFailWrites wins over any count left. With
// failAfterWrites(2), two writes pass and lower the count to 0, and the third and every later
// write is refused.
bool MemoryStore::refuse() {
    if (failWrites_) return true;
    if (writesLeft_) {
        if (*writesLeft_ <= 0) return true;
        --*writesLeft_;
    }
    return false;
}

StoreResult MemoryStore::set(const std::string& key, const std::string& value) {
    if (refuse()) return kWriteRefused;
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e.first == key; });
    // An existing key is overwritten in place and keeps its position in keys(); only a new key
    // goes to the end.
    if (it == entries_.end())
        entries_.emplace_back(key, value);
    else
        it->second = value;
    return {};
}

StoreResult MemoryStore::remove(const std::string& key) {
    if (refuse()) return kWriteRefused;
    std::erase_if(entries_, [&](const auto& e) { return e.first == key; });
    return {};
}

std::vector<std::string> MemoryStore::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_)
        out.push_back(e.first);
    return out;
}

StoreResult MemoryStore::clear() {
    if (refuse()) return kWriteRefused;
    entries_.clear();
    return {};
}

StoreResult MemoryStore::apply(const std::vector<StoreChange>& changes) {
    // The snapshot lets a refusal midway undo what set() and remove() already changed. For
    // example, in three changes where the second is refused, the first is undone too and the
    // entries end as they were.
    const auto before = entries_;
    for (const auto& change : changes) {
        const StoreResult r = change.value ? set(change.key, *change.value) : remove(change.key);
        if (!r.success) {
            entries_ = before;
            return r;
        }
    }
    return {};
}

} // namespace quendel
