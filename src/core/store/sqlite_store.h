#pragma once

#include "core/store/key_value_store.h"

#include <filesystem>
#include <memory>

struct sqlite3;

namespace quendel {

// The key-value store in one SQLite database file (write-ahead journal, one transaction per write,
// bound parameters only).
class SqliteStore : public KeyValueStore {
public:
    // Opens or creates the database. Answers null and sets `error` when that is impossible.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, std::string* error);
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<std::string> get(const std::string& key) const override;
    StoreResult set(const std::string& key, const std::string& value) override;
    StoreResult remove(const std::string& key) override;
    std::vector<std::string> keys() const override;
    StoreResult clear() override;
    StoreResult apply(const std::vector<StoreChange>& changes) override;

    const std::filesystem::path& file() const { return file_; }

    // Checks the database's pages (SQLite's quick check): nothing when they are sound, otherwise
    // what the check found, in a line or a few. The file is left as it is either way.
    std::optional<std::string> checkIntegrity() const;

    // Caps the database at this many pages, as a full disk would (used by tests).
    void limitPages(int pages);

private:
    SqliteStore(sqlite3* db, std::filesystem::path file);
    StoreResult write(const char* sql, const std::string* key, const std::string* value);

    sqlite3* db_;
    std::filesystem::path file_;
};

} // namespace quendel
