#pragma once

#include "core/copedent/copedent.h"
#include "core/voiceleader/vl_update.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_state.h"

#include <optional>
#include <vector>

namespace quendel {

// Every string id of the copedent, in its order.
std::vector<int> convertToStringIds(const Copedent& copedent);

// The incremental calculation after a grid change: unchanged chords keep their choice, a
// replaced chord keeps its slot's pool, fret and string states, a new chord starts on its pool's
// first voicing; then the arrangement and the derived lists are published together. `measures`
// replaces the state's grid when given.
VLUpdate smartRecalculateProgression(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                     const Copedent& copedent,
                                     const std::vector<Measure>* measures = nullptr);

// The full build: registers `preserveArrangement` unchanged when given (a loaded file), else
// starts every chord afresh on its pool's first voicing, which needs at least two chords.
VLUpdate handleCalculate(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                         const Copedent& copedent,
                         const std::optional<Arrangement>& preserveArrangement = std::nullopt);

// Publishes `results` and `alternativesByStep` for the state's arrangement; answers whether any
// chord has an empty pool.
bool publishDerivedLists(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                         const Copedent& copedent, bool useFavorites);

} // namespace quendel
