#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/favorites/customization_save.h"
#include "core/favorites/favorites.h"
#include "core/voiceleader/vl_update.h"
#include "core/voiceleader/voice_leader.h"
#include "core/voiceleader/voice_leader_state.h"

#include <optional>
#include <vector>

namespace quendel {

// Saved customizations on the tablature's chords. A chord that is a favourite can switch
// between its favourite's customizations; the choice is written into its arrangement entry as
// string states.

// The voicing as the tablature shows it: with the entry's string states, chord tones sound
// unless the player muted them, and non-chord tones sound where the player switched them on.
Voicing applyEntryStringStates(const Voicing& voicing, const ArrangementEntry& entry);

// The string states that turn the pool's voicing into this one: false for a chord tone that is
// not played, true for a played non-chord tone; nothing when there are none.
std::optional<ColorButtonStates> colorButtonStatesFromVoicing(const Voicing& voicing);

// Writes the voicing's string states into the chord's entry (removing them when none remain).
VLUpdate applyVoicingToEntry(VoiceLeaderState& state, VoiceLeader& voiceLeader, Position position,
                             const Voicing& voicing);

// Selects customization `id` (0 = Default) of `saved` on the chord: every chord tone plays
// except the strings the customization greys out. An unknown id acts as Default.
VLUpdate selectCustomization(VoiceLeaderState& state, VoiceLeader& voiceLeader,
                             const Copedent& copedent, Position position, int id,
                             const std::vector<Customization>& saved);

} // namespace quendel
