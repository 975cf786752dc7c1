/*
 * Small lookups on the Voice Leader record: a chord's search intervals, whether it is locked, and
 * the playback start held inside the grid.
 */
#include "core/voiceleader/voice_leader_state.h"

#include "core/finder/interval_filters.h"

#include <algorithm>

namespace quendel {

std::vector<int> chordIntervalsAt(const VoiceLeaderState& state, Position position,
                                  const std::string& chordType) {
    // A filter stored for the position wins even when its list is empty.
    if (const auto it = state.chordIntervalFilters.find(position);
        it != state.chordIntervalFilters.end())
        return it->second;
    return chordTypeIntervals(chordType);
}

bool isLocked(const VoiceLeaderState& state, Position position) {
    return std::find(state.lockedVoicings.begin(), state.lockedVoicings.end(), position) !=
           state.lockedVoicings.end();
}

int clampedPlayFromMeasure(const VoiceLeaderState& state) {
    // Keeps the upper bound at least 1, so an empty grid still gives the valid range 1 … 1.
    const int last = std::max(1, static_cast<int>(state.measures.size()));
    return std::clamp(state.playFromMeasure, 1, last);
}

} // namespace quendel
