#pragma once

#include "core/copedent/copedent.h"
#include "core/util/json.h"
#include "core/voiceleader/voice_leader_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// A Voice Leader file keeps the whole of the Voice Leader's work: the grid, key, tempo and
// display settings, each chord's interval filter and the complete arrangement, tied to the
// copedent it was made for. The library stores the same records the '.vlead' files hold.

inline constexpr const char* VL_FILE_TYPE = "voice-leader-arrangement";
inline constexpr const char* VL_FILE_VERSION = "2.0";
inline constexpr const char* kVLDefaultCategory = "User Arrangements";
inline constexpr const char* kVLExportCategory = "Exports";

// Outside files (and library records) are held to these bounds.
inline constexpr std::size_t kMaxExchangeFileBytes = 5 * 1000 * 1000;
inline constexpr std::size_t kMaxFileNameLength = 100;
inline constexpr std::size_t kMaxFileDescriptionLength = 500;
inline constexpr std::size_t kMaxFileAuthorLength = 100;
inline constexpr std::size_t kMaxFileTags = 10;
inline constexpr std::size_t kMaxFileTagLength = 100;
inline constexpr std::size_t kMaxCategoryNameLength = 35;

struct FileMetadata {
    std::string name; // empty: a name is made from the time
    std::string description;
    std::string author;
    std::vector<std::string> tags;
    std::string category; // empty: the kind's default category
};

// The file record of the current work. `millis` is the time it is made at.
Json createVLFileData(const VoiceLeaderState& state, const Copedent& copedent,
                      const FileMetadata& metadata, std::int64_t millis);

// The outcome of checking a file or a library record: the record in its written form with
// every field present and within bounds, or a refusal. `droppedChords` counts slots emptied
// because their root was no note or their type no chord of the catalogue; `repairs` names
// other changes (measures cut, values clamped), for a log line.
struct FileCheck {
    std::optional<Json> record;
    std::string error;
    int droppedChords = 0;
    std::vector<std::string> repairs;
};

// Checks a Voice Leader record: refuses another file type ("Invalid file type - not a Voice
// Leader arrangement") or a missing arrangement ("Missing arrangement data"); repairs the rest.
FileCheck checkVLFileData(const Json& record);
// Reads a '.vlead' text: over 5 MB or not JSON is refused with "Invalid file format - not a
// valid VL file"; else as checkVLFileData, with "Invalid VL file: " before its refusal.
FileCheck readVLFileText(std::string_view text);

// What loading a Voice Leader record publishes into the state.
struct LoadedVLState {
    std::vector<Measure> measures;
    std::string tonalCenter;
    std::string timeSignature;
    int tempo = 120;
    std::string displayMode;
    bool useSymbols = false;
    bool useSharps = true;
    int resultsPerFret = 1;
    double clickVolume = 0.1;
    std::map<Position, std::vector<int>> chordIntervalFilters;
    std::optional<std::string> copedentId;
    std::optional<std::string> copedentName;
    Arrangement voiceLeadingArrangement;
    std::vector<int> maskedStrings;
    std::vector<Position> lockedVoicings;
    int playFromMeasure = 0;
    std::optional<std::string> loadedFileName;
    bool migrated = false; // some entry had no pool and was put on pool 'A'
};

struct ExtractedVLState {
    std::optional<LoadedVLState> state;
    std::string error; // "Invalid VL file: …"
};

// The loaded state of a record (checked first); entries without a pool get pool 'A' and a
// `migratedAt` of `millis`.
ExtractedVLState extractVLState(const Json& record, std::int64_t millis);

// The work that loading or importing would replace.
struct WorkSummary {
    int chordCount = 0;
    int measureCount = 0;
    bool hasArrangement = false;
    int lockedCount = 0;
    std::optional<std::string> loadedFileName;
    bool hasWork = false;
};
WorkSummary getWorkSummary(const VoiceLeaderState& state);

// The lines of the "Current work that will be lost:" box; empty when there is no work.
std::vector<std::string> workSummaryLines(const WorkSummary& summary);

// How a record's copedent compares with the selected one.
struct CopedentMatch {
    bool matches = false;
    std::string reason; // '', 'no_copedent_info', 'copedent_not_found', 'copedent_mismatch'
    std::optional<Copedent> fileCopedent; // the existing copedent the file names
    std::string fileCopedentName;         // the file's `copedentName`, else 'Unknown'
};
// `known` are every copedent in the system (defaults first, then the user's).
CopedentMatch validateCopedentMatch(const Json& record, const Copedent& selected,
                                    const std::vector<Copedent>& known);

} // namespace quendel
