#pragma once

#include "core/util/json.h"
#include "core/voiceleader/vl_file.h"
#include "core/voiceleader/voice_leader_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quendel {

// A chord progression file holds only the progression (grid, key, time signature, tempo) and
// a little metadata: no arrangement and no copedent, so it suits any copedent.

inline constexpr const char* CP_FILE_VERSION = "1.0";
inline constexpr const char* CP_DEFAULT_CATEGORY = "Custom";

// A new record of the state's grid, key, time signature and tempo. `millis` is now.
Json createCPFileData(const VoiceLeaderState& state, const FileMetadata& metadata,
                      std::int64_t millis);

// Checks a progression record: one without a `measures` list is refused; the rest is repaired
// as for Voice Leader files (32 measures, chords that are no chords emptied, tempo 40-500).
// Missing metadata is filled ('' texts, no tags, category 'Custom'); `lastModified` and
// `isPlaceholder` are kept when present.
FileCheck checkCPFileData(const Json& record);
// Reads a '.cprog' text: over 5 MB, not JSON or without measures is refused with
// "Error importing progression - invalid file format".
FileCheck readCPFileText(std::string_view text);

// What importing or loading a progression does to the state: stop playback, replace the grid
// (a copy), take key, time signature and tempo where the progression has them, name the work,
// and drop the arrangement in the same update (toast "Voice Leading arrangement cleared").
struct ProgressionToLoad {
    std::vector<Measure> measures;
    std::optional<std::string> timeSignature;
    std::optional<std::string> tonalCenter;
    std::optional<int> tempo;
    std::optional<std::string> name;
};
// The grid of a checked progression record (or a catalogue progression turned into one).
ProgressionToLoad progressionFromRecord(const Json& record);

} // namespace quendel
