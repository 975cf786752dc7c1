#pragma once

#include "core/progression/measure.h"
#include "core/util/json.h"
#include "core/voiceleader/arrangement_entry.h"
#include "core/voiceleader/voice_leader_state.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendel {

// Reading the two progression files: a chord progression (.cprog: the grid with its key, time
// signature and tempo) and a Voice Leader file (.vlead: the same with the arrangement, filters,
// locks and masks). Files key a chord's filter and lock by progression index (older files lock
// by number); inside the program they are keyed by position, so they follow the grid they came
// with.

inline constexpr std::size_t kMaxProgressionFileBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxProgressionJsonDepth = 32;
// A file may hold more measures than the grid (the grid keeps its first 32 when loading).
inline constexpr std::size_t kMaxFileMeasures = 256;
inline constexpr std::size_t kMaxFileEntries = 4096;

struct ProgressionFile {
    bool isVoiceLeaderFile = false;
    std::optional<std::string> name;
    std::vector<Measure> measures;
    std::optional<std::string> timeSignature;
    std::optional<std::string> tonalCenter;
    std::optional<int> tempo;
    // Voice Leader files only.
    std::optional<int> resultsPerFret;
    std::map<Position, std::vector<int>> chordIntervalFilters;
    std::vector<Position> lockedVoicings;
    std::vector<int> maskedStrings;
    Arrangement voiceLeadingArrangement;
    std::optional<int> playFromMeasure;
    std::optional<std::string> copedentId;
    std::optional<std::string> copedentName;
};

struct ProgressionFileRead {
    std::optional<ProgressionFile> file;
    std::string error; // one sentence when `file` is empty
};

// Parses the text (bounded in size and depth) and reads either kind of file.
ProgressionFileRead readProgressionFile(std::string_view text);

// Index-keyed filters and locks of a file turned into positions of its grid; entries naming no
// chord of the grid are dropped. Locks may be position keys or progression indexes.
std::map<Position, std::vector<int>> filtersFromIndexKeys(const Json& filters,
                                                          const std::vector<Measure>& measures);
std::vector<Position> locksFromJson(const Json& locks, const std::vector<Measure>& measures);

// The other way, for writing files: filters keyed by progression index, locks as position keys.
Json filtersToIndexKeys(const std::map<Position, std::vector<int>>& filters,
                        const std::vector<Measure>& measures);
Json locksToJson(const std::vector<Position>& locks);

// --- checking files from other installations ---
// Every value of a file is held to what the program itself can make; the checks below repair
// rather than refuse, and count what they had to change.

// A chord root the grid can hold: a letter A-G with at most one '#' or 'b'.
bool isRootName(std::string_view text);
// A key: a root name, for a minor key followed by 'm'.
bool isKeyName(std::string_view text);

struct GridCheck {
    std::vector<Measure> measures;
    int droppedChords = 0; // roots that are no notes, types not in the catalogue, cut slots
    std::vector<std::string> repairs;
};
// Reads a measure list as far as it can: at most 32 measures, each with the time signature's
// beats (slots added empty or cut), chords that are no chords emptied; an entry that is not a
// measure becomes an empty one. Nothing when `value` is not a list.
std::optional<GridCheck> checkGrid(const Json& value, std::string_view timeSignature);

// The time signature '3/4' or '4/4' ('4/4' for anything else), a key ('C' for anything else),
// a tempo held to 40-500 (120 when absent or not a number).
std::string checkedTimeSignature(const Json* value);
std::string checkedKey(const Json* value);
int checkedTempo(const Json* value, std::vector<std::string>& repairs);
// A text field cut to `limit` characters (bytes of UTF-8, never inside a character).
std::string checkedText(const Json* value, std::size_t limit, const std::string& fallback = "");
std::vector<std::string> checkedTags(const Json* value, std::size_t maxTags, std::size_t limit);

// A value of a record, or null when absent.
const Json* field(const Json& record, const char* name);

} // namespace quendel
