#pragma once

#include "core/copedent/copedent.h"
#include "core/util/json.h"
#include "core/voiceleader/cp_file.h"
#include "core/voiceleader/vl_update.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_state.h"

#include <cstdint>
#include <string>

namespace quendel {

// Loads a Voice Leader record into the state in one step: playback stops first; the grid and
// settings are published, the chord cache is emptied so the loaded filters take effect, then
// the full build registers the stored arrangement unchanged (every chord keeps its saved pool,
// fret and customizations, whatever the number of chords) and computes the derived lists.
// `startedAtMillis` is when the user asked for the load (for the note on large files).
// A failure leaves the state as it was and answers "Error loading VL file: …".
VLUpdate executeProgressiveVLLoad(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                  const Copedent& copedent, const Json& record,
                                  std::int64_t startedAtMillis);

// Replaces the grid by a progression (a catalogue or saved progression, or an imported file):
// playback stops, the grid becomes a copy of the progression's, key, time signature and tempo
// are taken where it has them, `loadedFileName` becomes its name, and the arrangement is
// dropped in the same update. `successToast` is the message shown for it.
VLUpdate loadProgressionIntoState(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                  const ProgressionToLoad& progression,
                                  const std::string& successToast);

} // namespace quendel
