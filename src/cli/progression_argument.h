#pragma once

#include "command_registry.h"

#include "core/copedent/copedent.h"
#include "core/voiceleader/progression_file.h"
#include "core/voiceleader/vl_update.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_state.h"

#include <memory>
#include <string>
#include <vector>

namespace quendel::cli {

// A progression file (--progression) read and arranged on a copedent as the Voice Leader does
// it: a chord progression, or a Voice Leader file without an arrangement, is calculated afresh;
// a Voice Leader file's arrangement is kept as saved.
struct ArrangedProgression {
    ProgressionFile file;
    VoiceLeaderState state;
    std::unique_ptr<VoiceLeader> voiceLeader = std::make_unique<VoiceLeader>();
    std::vector<VLToast> toasts;
};

// Refuses (UsageError) unreadable files, files that are no progression, grids without measures,
// unknown chord types and roots that are no notes.
ArrangedProgression arrangeProgressionFile(const std::string& path, const Copedent& copedent,
                                           std::optional<int> resultsPerFret, bool useFavorites);

// The playing commands' common start: --progression arranged on the copedent, with --per-fret
// (1 to 3) and --tempo (the Voice Leader's range) applied when given.
ArrangedProgression arrangeForPlaying(const Options& options, const Copedent& copedent);

} // namespace quendel::cli
