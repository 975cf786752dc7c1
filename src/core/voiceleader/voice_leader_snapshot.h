#pragma once

#include "core/copedent/copedent.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_state.h"

namespace quendel {

// Undo and redo keep whole Voice Leader records. A snapshot stands for the player's work: the
// grid, key and time signature, the arrangement and everything kept per chord (filters, locks,
// string states, chosen customizations), the masked strings and the pool settings
// (results per fret, favourites first). The way the work is looked at and played (tempo, click,
// display modes, string order, fret window and jump, playback start) is not part of it.

// Whether the two records hold the same work.
bool sameVoiceLeaderSnapshot(const VoiceLeaderState& a, const VoiceLeaderState& b);

// Puts the work of `snapshot` back into `state`, keeping the state's own view and playback
// settings. The arrangement service takes the restored arrangement for the copedent and the
// tablature's lists are derived again, as after a calculation.
void restoreVoiceLeaderSnapshot(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                                const Copedent& copedent, const VoiceLeaderState& snapshot);

} // namespace quendel
