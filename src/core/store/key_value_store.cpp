#include "core/store/key_value_store.h"

#include <algorithm>

namespace quendel {
namespace {

const StoreResult kWriteRefused{false, "The store refused the write."};

} // namespace

std::optional<std::string> MemoryStore::get(const std::string& key) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e.first == key; });
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

StoreResult MemoryStore::set(const std::string& key, const std::string& value) {
    if (failWrites_) return kWriteRefused;
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e.first == key; });
    if (it == entries_.end())
        entries_.emplace_back(key, value);
    else
        it->second = value;
    return {};
}

StoreResult MemoryStore::remove(const std::string& key) {
    if (failWrites_) return kWriteRefused;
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
    if (failWrites_) return kWriteRefused;
    entries_.clear();
    return {};
}

} // namespace quendel
