#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quendel {

// Outcome of a write to the store. `error` explains a failure in one sentence.
struct StoreResult {
    bool success = true;
    std::string error;
};

// One change of a batch: a value to write, or nothing to remove the key.
struct StoreChange {
    std::string key;
    std::optional<std::string> value;
};

// The persistent key-value store of text values that holds everything the user keeps between
// sessions (custom copedents, favourites, preferences, saved files).
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<std::string> get(const std::string& key) const = 0;
    virtual StoreResult set(const std::string& key, const std::string& value) = 0;
    virtual StoreResult remove(const std::string& key) = 0;
    // Keys in the order they were first written.
    virtual std::vector<std::string> keys() const = 0;
    virtual StoreResult clear() = 0;
    // Writes every change or none of them: a refused change leaves the store as it was.
    virtual StoreResult apply(const std::vector<StoreChange>& changes) = 0;
};

// A store in memory: used when the database cannot be opened, and by tests.
class MemoryStore : public KeyValueStore {
public:
    std::optional<std::string> get(const std::string& key) const override;
    StoreResult set(const std::string& key, const std::string& value) override;
    StoreResult remove(const std::string& key) override;
    std::vector<std::string> keys() const override;
    StoreResult clear() override;
    StoreResult apply(const std::vector<StoreChange>& changes) override;

    // Makes every following write fail, as a full or read-only disk would.
    void setFailWrites(bool fail) { failWrites_ = fail; }
    // Lets `count` more single changes succeed, then refuses the rest (a disk filling up).
    void failAfterWrites(int count) { writesLeft_ = count; }

private:
    bool refuse();

    std::vector<std::pair<std::string, std::string>> entries_;
    bool failWrites_ = false;
    std::optional<int> writesLeft_;
};

} // namespace quendel
