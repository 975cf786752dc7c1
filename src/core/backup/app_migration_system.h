#pragma once

#include "core/store/key_value_store.h"
#include "core/util/json.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// The whole-setup backup: custom copedents, saved progressions, saved Voice Leader files,
// favourite chords and preferences in one '.quendelbackup' file, and merging such a file back
// into the store. An import checks every record first and writes all that passed in one
// transaction, after an automatic backup of the store.

inline constexpr const char* MIGRATION_VERSION = "1.0";
inline constexpr const char* APP_VERSION = "0.1.0";
inline constexpr const char* kMigrationFileSignature = "QUENDEL_APP_MIGRATION_V1";
inline constexpr std::size_t kMaxMigrationFileBytes = 64 * 1024 * 1024;
inline constexpr const char* kSortPreferenceKey = "quendel-sort-preference";
// Automatic backups beside the store: this many newest are kept.
inline constexpr std::size_t kAutomaticBackupsKept = 10;

struct BackupMetadata {
    std::string name;
    std::string description;
    std::string author;
};

struct AppExport {
    Json record;                             // the backup record without its signature
    std::vector<std::string> unreadableKeys; // store values that could not be read (left out)
};

// Gathers the store's data. `deviceInfo` names the operating system; `millis` is now.
AppExport generateAppExportData(const KeyValueStore& store, const BackupMetadata& metadata,
                                const std::string& deviceInfo, std::int64_t millis);
// The record with its signature: the file's content (write it with dump(2)).
Json createMigrationFile(Json record);

struct ExportSummary {
    int totalItems = 0;
    int copedents = 0;
    int progressions = 0;
    int voiceLeaderFiles = 0;
    int favoriteCollections = 0;
    std::string exportDate;
    std::size_t size = 0; // compact JSON length without the signature
};
ExportSummary generateExportSummary(const Json& record);

// Reads a backup file's text (bounded); nothing with "Invalid JSON file" when it is no JSON
// object.
std::optional<Json> readMigrationFile(std::string_view text, std::string* error = nullptr);

// What an import would do, against the store as it is. Names are compared ignoring case, as
// the import does.
struct KindPreview {
    int total = 0;
    int fresh = 0;     // new items
    int conflicts = 0; // copedents: skipped
    int overwrites = 0;
    int duplicates = 0; // favourites: skipped
    int refused = 0;    // records that fail their check and will not be imported
};
struct ConflictReport {
    KindPreview copedents, cpFiles, vlFiles, favorites;
    int totalConflicts = 0;
    bool hasConflicts = false;
};
ConflictReport detectAllConflicts(const KeyValueStore& store, const Json& file);

struct KindResult {
    std::string kind; // 'userCopedents', 'chordProgressions', 'voiceLeaderFiles', 'favoriteChords',
                      // 'userPreferences'
    bool present = false; // the file had this section
    bool success = false; // the section had its form (a missing section is no failure)
    int imported = 0;
    int skipped = 0; // conflicts and duplicates
    int refused = 0; // records that failed their check
    int total = 0;
    std::string error; // 'Invalid CP files data format', …
};

struct ImportResult {
    bool success = false;
    std::string error; // validation failure or failed write ("Import failed: " + error)
    std::vector<KindResult> kinds;
    int totalImported = 0;
    int totalConflicts = 0;
    std::optional<std::filesystem::path> automaticBackup;
    // The outcome for the user: "Import successful: …" only when every kind went in whole;
    // "Import finished with problems: …" when a kind or record was refused.
    std::string message;
};

// Checks the file (signature, required fields), checks every record, writes an automatic
// backup of the store into `backupDirectory` (when given), then writes everything in one
// transaction. A failed write leaves the store as it was. `millis` is now.
ImportResult validateAndImportAppData(KeyValueStore& store, const Json& file,
                                      const std::optional<std::filesystem::path>& backupDirectory,
                                      std::int64_t millis);

// Writes a backup file of the whole store into `directory` (created when missing), named
// 'Quendel-Auto-Backup-<date>-<millis>.quendelbackup', and deletes all but the newest
// kAutomaticBackupsKept automatic backups there. Answers the file, or nothing with `error`.
std::optional<std::filesystem::path> writeAutomaticBackup(const KeyValueStore& store,
                                                          const std::filesystem::path& directory,
                                                          std::int64_t millis,
                                                          std::string* error = nullptr);

// The folder automatic backups go to for a store in `dataDirectory`.
std::filesystem::path automaticBackupDirectory(const std::filesystem::path& dataDirectory);

} // namespace quendel
